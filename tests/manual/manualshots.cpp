// The manual's pictures, taken from the real windows on the sample dossier
// "Ma cave". Run by tools/manual-screenshots.sh, which names the folder in
// TONNEL_MANUAL_SHOTS; without it every test is skipped. With
// TONNEL_MANUAL_PAGES naming a folder, every page of the manual is also
// saved there as the program's own viewer shows it, to be looked at.
#include "catalogue/enterbottle.h"
#include "catalogue/locationbrowser.h"
#include "catalogue/sendemail.h"
#include "exchange/htmlview.h"
#include "platform/prompt.h"
#include "search/querymainform.h"
#include "search/statmainform.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace {

// An empty value makes SetUp skip every ManualShots test, so save is only ever reached with a
// folder named.
QString folder()
{
    return qEnvironmentVariable("TONNEL_MANUAL_SHOTS");
}

void save(QWidget *w, const QString &name)
{
    // The short wait lets pending paints and queued events run, so the grab shows the window as it
    // has settled; mkpath also succeeds when the folder already exists.
    QTest::qWait(60);
    QDir().mkpath(folder());
    // The picture is written as name.png, and the name is printed when the write fails.
    EXPECT_TRUE(w->grab().save(folder() + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
}

// Bumped by every shot, so that a window that never came up leaves no
// waiting action behind for the next one.
int generation = 0;

// Acts on the modal window of class T once it is up (other than under, the
// window it is opened from); a period asked on the way is taken as proposed.
template <class T>
void whenUp(std::function<void(T *)> action, const QWidget *under = nullptr, int gen = generation, int tries = 3000)
{
    // Each try is a zero-delay timer, so it runs inside whatever modal event loop is spinning at
    // that moment; gen is fixed when the try is scheduled.
    QTimer::singleShot(0, [action, under, gen, tries] {
        // Once the caller has bumped generation, any tries still queued stop here instead of
        // running an action whose captured locals are gone.
        if (gen != generation)
            return;
        // Under keeps an outer window of the same class from being taken again while its inner
        // window is awaited.
        QWidget *w = QApplication::activeModalWidget();
        if (auto *t = qobject_cast<T *>(w); t && w != under) {
            action(t);
            return;
        }
        // The answered property makes the prompt's OK be clicked once only, even though more polls
        // may come before the queued click runs.
        if (auto *period = qobject_cast<TEnterPeriod *>(w); period && !period->property("answered").toBool()) {
            period->setProperty("answered", true);
            // The click is queued so that it runs after this callback returns, not inside it.
            QMetaObject::invokeMethod(child<QPushButton>(*period, "Btn_Ok"), "click", Qt::QueuedConnection);
        }
        // Up to tries polls are made (3000 by default); if they all run out the action never runs
        // and the caller's shown stays false.
        if (tries > 0)
            whenUp<T>(action, under, gen, tries - 1);
    });
}

QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &text)
{
    // The search is exact and walks the whole tree, and the first match is returned, or null when
    // nothing matches.
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.constFirst();
}

} // namespace

class ManualShots : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // The skip comes before MainWindowTest::SetUp, so no main window is built when there is no
        // folder.
        if (folder().isEmpty())
            GTEST_SKIP() << "TONNEL_MANUAL_SHOTS names no folder";
        MainWindowTest::SetUp();
        show();
        // A fixed size makes the pictures come out the same from one run to the next.
        m_form->resize(1024, 728);
    }

    // Runs the command, saves the modal window of class T it opens (after
    // prepare, when given), and closes it.
    template <class T = QDialog>
    void shoot(const char *commandName, const QString &name, std::function<void(T *)> prepare = {})
    {
        SCOPED_TRACE(name.toStdString());
        // The bump comes before whenUp so that the poller captures the new generation.
        ++generation;
        bool shown = false;
        // The action captures shown and prepare by reference; it can only run while trigger below
        // is still inside the dialog's modal loop.
        whenUp<T>([&](T *w) {
            shown = true;
            if (prepare)
                prepare(w);
            save(w, name);
            // Reject ends the modal loop, which lets trigger return.
            w->reject();
        });
        command(commandName)->trigger();
        // This second bump turns away any polls left over from this shot, so they cannot touch
        // this frame's locals or act on the next shot's window.
        ++generation;
        EXPECT_TRUE(shown);
    }

    // The same for a window opened by a button of the command's window.
    template <class Inner = QDialog>
    void shootInner(const char *commandName, const char *opener, const QString &name)
    {
        SCOPED_TRACE(name.toStdString());
        ++generation;
        bool shown = false;
        // The outer poller finds the command's window and then starts an inner poller that ignores
        // that window and waits for the one its button opens.
        whenUp<QDialog>([&](QDialog *outer) {
            whenUp<Inner>(
                [&, outer](Inner *w) {
                    shown = true;
                    save(w, name);
                    w->reject();
                    // Rejecting the inner window first and the outer one second unwinds the two
                    // nested modal loops in order.
                    outer->reject();
                },
                outer);
            // The click is queued so the inner window's modal loop starts after this callback
            // returns, and the inner poller runs inside that loop.
            QMetaObject::invokeMethod(outer->findChild<QAbstractButton *>(QLatin1String(opener)), "click", Qt::QueuedConnection);
        });
        command(commandName)->trigger();
        ++generation;
        EXPECT_TRUE(shown);
    }

    // This context feeds the query and statistics forms, which are built directly rather than
    // through a command.
    ViewerContext context() { return {data(), folders().program, m_form->currentDossier()}; }
};

TEST_F(ManualShots, MainWindow)
{
    m_form->SelectWineAndBottle(2, -1);
    save(m_form.get(), QStringLiteral("fenetre-principale"));
}

TEST_F(ManualShots, DossiersWinesAndMovements)
{
    shoot("Popup_File_Edit", QStringLiteral("dossier"));
    m_form->SelectWineAndBottle(1, 1);
    shoot("Act_Edit_Wine", QStringLiteral("fiche-vin"));
    // The same command is shot a second time, with its last tab brought forward, to give the
    // documents picture.
    shoot<QDialog>("Act_Edit_Wine", QStringLiteral("fiche-vin-documents"), [](QDialog *w) {
        auto *pages = child<QTabWidget>(*w, "PageControl");
        pages->setCurrentIndex(pages->count() - 1);
    });
    shoot("Act_Edit_Bottle", QStringLiteral("fiche-bouteille"));
    shoot("Act_Exit", QStringLiteral("sortie-cave"));
    shoot("Popup_List_Wine_Historic_Enter", QStringLiteral("historique-entrees"));
    shoot("Popup_List_Wine_Drink", QStringLiteral("bouteilles-a-boire"));
    shoot("Popup_List_Wine_Purchase", QStringLiteral("alcools-a-acheter"));
}

TEST_F(ManualShots, ReferenceData)
{
    shoot("Popup_Param_Misc", QStringLiteral("caracteristiques"));
    shoot("Popup_Param_Color", QStringLiteral("couleurs"));
    shoot("Popup_Param_Producer", QStringLiteral("producteurs"));
    // The producers window's Btn_Modify opens the single-producer window, and only that inner
    // window is saved.
    shootInner("Popup_Param_Producer", "Btn_Modify", QStringLiteral("producteur"));
    shoot("Popup_Param_Appellations", QStringLiteral("appellations"));
    shoot("Popup_Param_Location", QStringLiteral("localisations"));
    // The browser as a card's pin opens it: on a place and its lines.
    TTree browser(data(), m_form->currentDossier(), QStringLiteral("Cave/Casier A/Rangée 1"));
    browser.show();
    save(&browser, QStringLiteral("localisation-en-cave"));
}

TEST_F(ManualShots, SortsAndSearches)
{
    shoot("Act_Sort_Wine", QStringLiteral("tri-vins"));
    shoot<QDialog>("Popup_Search_FastSearch", QStringLiteral("recherche-rapide"),
                   [](QDialog *w) { typeText(child<QLineEdit>(*w, "Ed_Data03"), QStringLiteral("Ch%")); });
    shoot<QDialog>("Popup_Search_Research", QStringLiteral("recherche-multicriteres"), [](QDialog *w) {
        auto *data = child<QLineEdit>(*w, "Ed_Data");
        typeText(data, QStringLiteral("BX%"));
        // Return in the criterion field runs its action before the window is saved.
        QTest::keyClick(data, Qt::Key_Return);
    });
    // These are shootInner's steps written out, because here the inner window is opened by OK
    // after typing rather than by a button name alone; the search window is itself a QDialog, so
    // passing it as under keeps the inner poller off it.
    ++generation;
    bool shown = false;
    whenUp<QDialog>([&](QDialog *search) {
        typeText(child<QLineEdit>(*search, "Ed_Data03"), QStringLiteral("Ch%"));
        whenUp<QDialog>(
            [&](QDialog *result) {
                shown = true;
                save(result, QStringLiteral("resultat-recherche"));
                result->reject();
            },
            search);
        QMetaObject::invokeMethod(child<QPushButton>(*search, "Btn_Ok"), "click", Qt::QueuedConnection);
    });
    command("Popup_Search_FastSearch")->trigger();
    ++generation;
    EXPECT_TRUE(shown);
}

TEST_F(ManualShots, QueriesAndStatistics)
{
    // These forms are shown without a modal loop, so they can be grabbed straight away; the first
    // is hidden before the second is built.
    TQueryMainForm queries(context(), nullptr);
    queries.resize(1000, 640);
    queries.show();
    auto *tree = child<QTreeWidget>(queries, "tree_Query");
    // The tree is expanded so the picture shows every node, with the named node chosen as the
    // current item.
    tree->expandAll();
    tree->setCurrentItem(findNode(tree, QStringLiteral("Inventaire de la cave")));
    save(&queries, QStringLiteral("requeteur"));
    queries.hide();

    TStatMainForm statistics(context(), nullptr);
    statistics.resize(1000, 640);
    statistics.show();
    auto *stats = child<QTreeWidget>(statistics, "tree_Query");
    stats->expandAll();
    stats->setCurrentItem(findNode(stats, QStringLiteral("Vins par pays")));
    save(&statistics, QStringLiteral("statistiques"));
}

TEST_F(ManualShots, ExchangeAndOutputs)
{
    shoot("Popup_Tools_Export", QStringLiteral("exportation"));
    const QString path = userData() + QStringLiteral("achats.csv");
    // The file has CRLF line ends, semicolon separators and a decimal comma in the price.
    writeFile(path, "Wine;Vintage;Producer;Country;Qty;Price\r\n"
                    "Ch\xc3\xa2teau Lestage;2015;Ch\xc3\xa2teau Lestage;France;6;18,5\r\n"
                    "Rioja Reserva;2016;Bodegas Ollauri;Espagne;3;12\r\n");
    // The import command's file prompt is answered with this path.
    prompt::setNextFileName(path);
    shoot("Popup_Tools_Import", QStringLiteral("importation"));
    m_form->SelectWineAndBottle(1, -1);
    // The preview is enlarged before the grab.
    shoot<QDialog>("Popup_Report_Fich_Wine", QStringLiteral("apercu-impression"), [](QDialog *w) { w->resize(1040, 720); });
    shoot("Popup_Html_Fich_Wine", QStringLiteral("fiche-html"));
}

TEST_F(ManualShots, MailPropertiesAndBackups)
{
    // The mail window is built directly, with one attachment whose picture is a plain 32 by 32
    // colour square.
    TSendEmail mail(m_settings, nullptr);
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(QColor(0x7a, 0x1f, 0x35));
    mail.setAttachments({QStringLiteral("%&a%/tmp/Etiquette Chateau Haut-Verdelais.jpg%&b%Image JPEG%&c%182 Ko%&d%")}, {picture});
    mail.show();
    typeText(child<QLineEdit>(mail, "Ed_To"), QStringLiteral("ami@exemple.fr"));
    typeText(child<QLineEdit>(mail, "Ed_Subject"), QStringLiteral("L'étiquette du Château Haut-Verdelais"));
    save(&mail, QStringLiteral("courriel"));
    mail.hide();
    shoot("Popup_File_Properties", QStringLiteral("proprietes"));
    // One backup, so that the history shows a line.
    QTemporaryDir away;
    // The backup's file goes into a temporary folder that is removed when the test ends.
    prompt::setNextFileName(away.filePath(QStringLiteral("cave.bkp")));
    command("Popup_Tools_DataBase_Backup")->trigger();
    shoot("Popup_Tools_DataBase_History", QStringLiteral("sauvegardes"));
}

// Each page of the built manual in the program's viewer, scrolled a screen
// at a time.
TEST(ManualPages, AsTheViewerShowsThem)
{
    // This test does not use the fixture, so it builds no main window and depends only on its own
    // variable.
    const QString pages = qEnvironmentVariable("TONNEL_MANUAL_PAGES");
    if (pages.isEmpty())
        GTEST_SKIP() << "TONNEL_MANUAL_PAGES names no folder";
    QDir().mkpath(pages);
    const QDir manual(QStringLiteral(TONNEL_TEST_PROGRAM_DIR "manual"));
    for (const QString &page : manual.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        // Each .htm page of the built manual gets its own viewer.
        THtmlView view(manual.filePath(page), page, QDir::tempPath() + u'/');
        view.show();
        QTest::qWait(60);
        auto *browser = child<QTextBrowser>(view, "WebBrowser");
        QScrollBar *bar = browser->verticalScrollBar();
        // The scroll bar clamps values past its maximum. With a pageStep of 500 and a maximum of
        // 1200, the values are 0, 500, 1000 and then 1200, giving four files numbered 0 to 3. A
        // page that fits on one screen has a maximum of 0 and gives screen 0 only.
        for (int screen = 0;; ++screen) {
            bar->setValue(screen * bar->pageStep());
            QTest::qWait(20);
            // Files are named after the page's base name and the screen number.
            view.grab().save(pages + u'/' + QFileInfo(page).baseName() + u'-' + QString::number(screen) + QStringLiteral(".png"));
            if (bar->value() >= bar->maximum())
                break;
        }
    }
}
