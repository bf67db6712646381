// The main window's "&Impression" and "&Html" menus, driven as a user does:
// the period window, the preview, the designer word, the HTML viewer.
#include "catalogue/enterbottle.h"
#include "exchange/htmlview.h"
#include "exchange/reportdesigner.h"
#include "exchange/reports.h"
#include "platform/prompt.h"
#include "shell/reportpreview.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/mainwindowtest.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

// Drives the main window's print and HTML commands as a user would, through the shared
// MainWindowTest fixture. Each test registers a handler with whenShown for a dialog a command will
// open, then triggers the command by its action name. The handler reads the dialog, clicks its
// buttons and closes it, so it is set before the trigger. choosePeriod fills and confirms the
// period window the history commands open; pages joins a report's page text into one list;
// saveShot writes a PNG of a window only when TONNEL_SHOTS names a folder.
class OutputCommandsTest : public MainWindowTest
{
protected:
    // Sets the period window's dates and confirms them.
    static void choosePeriod(const char *from, const char *to)
    {
        whenShown<TEnterPeriod>([from, to](TEnterPeriod *w) {
            child<QLineEdit>(*w, "Ed_Begin")->setText(QLatin1String(from));
            child<QLineEdit>(*w, "Ed_End")->setText(QLatin1String(to));
            QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
        });
    }
    static QStringList pages(const report::Document &doc)
    {
        QStringList lines;
        for (int page = 0; page < doc.pageCount(); ++page)
            lines += doc.pageText(page);
        return lines;
    }
    static void saveShot(QWidget *w, const char *name)
    {
        const QByteArray folder = qgetenv("TONNEL_SHOTS");
        if (!folder.isEmpty())
            w->grab().save(QString::fromLocal8Bit(folder) + u'/' + QLatin1String(name) + QStringLiteral(".png"));
    }
};

} // namespace

TEST_F(OutputCommandsTest, EveryPrintAndHtmlItemIsBoundAndTheSelectionOnesWaitForCriteria)
{
    show();
    // Every item of both menus has a real tooltip; the Partial ones stay disabled until criteria
    // are chosen and every other item is enabled.
    for (const char *prefix : {"Popup_Report", "Popup_Html"})
        for (const char *item : {"_Fich_Wine", "_List_Wine_Full", "_List_Wine_Sort", "_List_Bottle_Full", "_List_Bottle_Sort",
                                 "_Historic_Enter", "_Historic_Exit", "_List_Wine_Partial", "_List_Bottle_Partial"}) {
            const QByteArray name = QByteArray(prefix) + item;
            QAction *a = command(name.constData());
            SCOPED_TRACE(name.constData());
            EXPECT_NE(a->toolTip(), QStringLiteral("Bientôt disponible"));
            EXPECT_EQ(a->isEnabled(), !name.endsWith("Partial"));
        }
    // The producer and purchase-company lists are enabled from the start in both menus.
    for (const char *name : {"Popup_Report_List_Procucer", "Popup_Report_List_PurchaseCompagny", "Popup_Html_List_Producer",
                             "Popup_Html_List_PurchaseCompagny"})
        EXPECT_TRUE(command(name)->isEnabled()) << name;
}

TEST_F(OutputCommandsTest, APrintedHistoryOfANarrowerPeriodListsOnlyItAndNamesItsDates)
{
    show();
    // The period handler is registered first, because the history command opens the period window
    // before its preview.
    choosePeriod("01/01/2026", "31/03/2026");
    QStringList shown;
    whenShown<TFreeReportPrintViewer>([&](TFreeReportPrintViewer *viewer) {
        shown = pages(viewer->document());
        saveShot(viewer, "preview-history");
        viewer->reject();
    });
    command("Popup_Report_Historic_Exit")->trigger();
    // The title is upper case and names both dates of the chosen period, and it is also set as the
    // report's title variable.
    const QString title = QStringLiteral("HISTORIQUE DES SORTIES DE CAVE (DU 01/01/2026 AU 31/03/2026)");
    EXPECT_EQ(reports::titleVariable(), title);
    EXPECT_TRUE(shown.contains(title)) << shown.join(u'|').toStdString();
    // The sample's exits of that period: 14/02/2026 and 08/03/2026, one bottle each.
    EXPECT_TRUE(shown.contains(QStringLiteral("14/02/2026")));
    EXPECT_TRUE(shown.contains(QStringLiteral("08/03/2026")));
    // 31/12/2025 lies before the period, so that exit must not be listed; the total counts only
    // the two exits inside it.
    EXPECT_FALSE(shown.contains(QStringLiteral("31/12/2025")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Total : 2 bouteilles sorties de cave en 2 sorties")));
}

TEST_F(OutputCommandsTest, TheDesignerWordOpensTheTemplateOfTheReportShown)
{
    show();
    bool designed = false;
    // The designer handler is registered inside the preview's handler, before "cave" is typed into
    // the viewer; typing that word must open the designer on a template that names frDSBottle.
    whenShown<TFreeReportPrintViewer>([&](TFreeReportPrintViewer *viewer) {
        saveShot(viewer, "preview-sheet");
        whenShown<TReportDesigner>([&](TReportDesigner *designer) {
            designed = true;
            EXPECT_TRUE(child<QPlainTextEdit>(*designer, "Memo_Template")->toPlainText().contains(QStringLiteral("frDSBottle")));
            saveShot(designer, "designer");
            QTest::mouseClick(child<QPushButton>(*designer, "Btn_Close"), Qt::LeftButton);
        });
        QTest::keyClicks(viewer, QStringLiteral("cave"));
        viewer->reject();
    });
    command("Popup_Report_Fich_Wine")->trigger();
    EXPECT_TRUE(designed);
}

TEST_F(OutputCommandsTest, TheHtmlHistoryIsShownAndSavedWithItsTitle)
{
    show();
    // Earlier messages are cleared so lastText can only come from this save.
    prompt::clear();
    choosePeriod("05/03/2018", "31/12/2019");
    QString text, title;
    // The target sits in a subfolder that is made first.
    const QString target = m_dir.filePath(QStringLiteral("copie/entrees.htm"));
    QDir().mkpath(m_dir.filePath(QStringLiteral("copie")));
    whenShown<THtmlView>([&](THtmlView *view) {
        title = view->windowTitle();
        text = child<QTextBrowser>(*view, "WebBrowser")->toPlainText();
        saveShot(view, "htmlview-history");
        // The file name is set before Save is clicked, so the save prompt gets the target.
        prompt::setNextFileName(target);
        QTest::mouseClick(child<QPushButton>(*view, "Btn_Save"), Qt::LeftButton);
        view->accept();
    });
    command("Popup_Html_Historic_Enter")->trigger();
    // The window title starts with a space and keeps the period's dates in lower case.
    EXPECT_EQ(title, QStringLiteral(" Historique des entrées en cave (du 05/03/2018 au 31/12/2019)"));
    EXPECT_TRUE(text.contains(QStringLiteral("HISTORIQUE DES ENTREES EN CAVE (du 05/03/2018 au 31/12/2019)")));
    EXPECT_FALSE(text.contains(QStringLiteral("12/11/2016")));
    EXPECT_TRUE(text.contains(QStringLiteral("15/03/2018")));
    // Accented letters read back as written, not as replacement marks.
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    // The saved copy must match the generated index.htm under the user data's Html/Temp byte for
    // byte.
    EXPECT_EQ(readFile(target), readFile(userData() + QStringLiteral("Html/Temp/index.htm")));
    // The closing message names the saved file with the platform's separators.
    EXPECT_TRUE(prompt::lastText().contains(QDir::toNativeSeparators(target)));
}

TEST_F(OutputCommandsTest, AnEmptyHtmlListSaysSoAndShowsNothing)
{
    show();
    prompt::clear();
    // With every bottle deleted, the full bottle list has no rows.
    db().exec(QStringLiteral("DELETE FROM BOTTLE"));
    bool viewed = false;
    whenShown<THtmlView>(
        [&](THtmlView *view) {
            viewed = true;
            view->accept();
        },
        20);
    command("Popup_Html_List_Bottle_Full")->trigger();
    // No viewer opens, and the only message is the no-rows text.
    EXPECT_FALSE(viewed);
    EXPECT_EQ(prompt::lastText(), reports::noRowsMessage());
}

TEST_F(OutputCommandsTest, TheViewerAndTheDesignerFitA1366By768Screen)
{
    // The viewer and the designer are built directly here, with no command behind them.
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("index.htm"));
    writeFile(page, "<html><body>Page</body></html>");
    THtmlView view(page, QStringLiteral(" Liste des alcools"), dir.path() + u'/');
    TReportDesigner designer(folders().reports() + QStringLiteral("Winelist.frf"));
    for (QWidget *w : std::initializer_list<QWidget *>{&view, &designer}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        // Room for the window's frame and a panel.
        EXPECT_LE(w->width(), 1366 - 16);
        EXPECT_LE(w->height(), 768 - 80);
        EXPECT_LE(w->minimumSizeHint().width(), 1366 - 16);
        w->hide();
    }
    // The page takes focus on opening, and Enter presses Close.
    EXPECT_EQ(view.focusWidget(), child<QTextBrowser>(view, "WebBrowser"));
    EXPECT_TRUE(child<QPushButton>(view, "Btn_Close")->isDefault());
}
