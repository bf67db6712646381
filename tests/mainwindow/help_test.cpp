/*
 * Tests the help commands: which manual page each window maps to, how that page reaches the
 * desktop or the program's own HTML viewer, what is said when the manual or a browser is missing,
 * and whether the shipped manual's pages link to each other. The desktop and prompt layers are
 * read back through desktop::opened(), prompt::asked() and prompt::lastText(), so each test clears
 * them before it acts. HelpTest also clears the desktop record after each test. The plain TEST
 * cases build their own app::Folders, pointing at a missing or temporary program folder instead of
 * the fixture's.
 */
#include "exchange/htmlview.h"
#include "mainwindow/helpcommands.h"
#include "platform/desktop.h"
#include "platform/prompt.h"
#include "storage/appfolders.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/mainwindowtest.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Turns an address handed to the desktop back into a local path, so it can be compared with folder
// paths. QUrl::toLocalFile gives an empty string for an address that is not a file URL, so a web
// address never equals a manual page here.
QString fileOf(const QString &address)
{
    return QUrl(address).toLocalFile();
}

} // namespace

class HelpTest : public MainWindowTest
{
protected:
    // The base set-up runs first, then both records are emptied, so no call from an earlier test
    // or from building the window counts toward this test's expectations.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        desktop::clear();
        prompt::clear();
    }
    // The desktop record is emptied before the base tear-down, so the plain TEST cases that follow
    // also start with an empty list.
    void TearDown() override
    {
        desktop::clear();
        MainWindowTest::TearDown();
    }
    // Expected path of a manual page: the folder holding folders().helpFile(), a slash, then the
    // page name. For example "sauvegarde.htm" becomes that folder followed by "/sauvegarde.htm".
    QString manualPage(const QString &page) const { return QFileInfo(folders().helpFile()).absolutePath() + u'/' + page; }
};

// No fixture here, so the desktop record is cleared by hand. The program folder points nowhere, so
// no help file can exist: the message is expected and nothing must be opened.
TEST(Help, HelpFileMissingIsSaid)
{
    desktop::clear();
    app::Folders folders;
    folders.program = QStringLiteral("/nonexistent/");
    help::open(folders);
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Le fichier d'aide est introuvable !"));
    EXPECT_TRUE(desktop::opened().isEmpty());
}

// A page the manual lacks opens its index rather than nothing.
TEST(Help, AMissingPageOpensTheIndex)
{
    // The temporary folder and the manual written into it are removed when the test ends.
    QTemporaryDir dir;
    app::Folders folders;
    folders.program = dir.path() + u'/';
    // Only the folder and the index are written, so the requested "dossiers.htm" is surely absent
    // and the index is the only file that can be opened.
    QDir().mkpath(dir.filePath(QStringLiteral("manual")));
    writeFile(folders.helpFile(), "<html><body>Sommaire</body></html>");
    desktop::clear();
    help::open(folders, QStringLiteral("dossiers.htm"));
    // Exactly one address must be opened, and it must be the index.
    ASSERT_EQ(desktop::opened().size(), 1);
    EXPECT_EQ(fileOf(desktop::opened().constFirst()), folders.helpFile());
}

// F1 goes to the window's own page, else up to the dialog it came from;
// a window without a page of its own under the main window gets the index.
TEST(Help, TheWindowAtHandChoosesThePage)
{
    // Pages are chosen from object names and from the chain of parents, so each window gets only
    // the name its case needs. "lone" keeps an empty name and sits directly under the main window.
    QMainWindow main;
    main.setObjectName(QStringLiteral("TMainForm"));
    QDialog lone(&main);
    QDialog backups(&main);
    backups.setObjectName(QStringLiteral("TBackupList"));
    // "overBackups" has no name of its own, so its page must come from its parent "TBackupList".
    QDialog overBackups(&backups);
    QDialog historic(&main);
    historic.setObjectName(QStringLiteral("HistoricExit"));
    const struct {
        const char *name;
        const QWidget *window;
        const char *page;
    } cases[] = {
        {"main window", &main, "premier-demarrage.htm"},
        {"dialog without a page", &lone, ""},
        {"own page", &backups, "sauvegarde.htm"},
        {"opened from a dialog", &overBackups, "sauvegarde.htm"},
        {"list by its name", &historic, "entrees-sorties.htm"},
    };
    // Each case is checked by help::pageAt alone, with nothing shown or opened. The empty page in
    // the "dialog without a page" case is the one that falls back to the index.
    for (const auto &c : cases) {
        // SCOPED_TRACE tags any failure with the case's name, since all cases share one EXPECT
        // line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(help::pageAt(c.window), QLatin1String(c.page));
    }
}

TEST_F(HelpTest, F1OnTheMainWindowOpensItsPage)
{
    show();
    // F1 is sent straight to the main form, so the page is chosen from the main window itself.
    QTest::keyClick(m_form.get(), Qt::Key_F1);
    ASSERT_EQ(desktop::opened().size(), 1);
    EXPECT_EQ(fileOf(desktop::opened().constFirst()), manualPage(QStringLiteral("premier-demarrage.htm")));
    // Beyond the expected path, the page must really be in the shipped manual, or the desktop
    // would be handed a dead file.
    EXPECT_TRUE(QFile::exists(fileOf(desktop::opened().constFirst())));
}

TEST_F(HelpTest, TheDocumentationMenuOpensTheIndex)
{
    show();
    // The documentation entry of the Help menu ignores the window at hand and opens the index
    // itself.
    command("Popup_Help_Doc")->trigger();
    ASSERT_EQ(desktop::opened().size(), 1);
    EXPECT_EQ(fileOf(desktop::opened().constFirst()), folders().helpFile());
}

// F1 in a modal editor opens the editor's page, not the main window's.
TEST_F(HelpTest, F1OnAnEditorOpensItsPage)
{
    show();
    // Selects wine 2 first, so the editors that work on the current wine or bottle have one to
    // open on.
    m_form->SelectWineAndBottle(2, -1);
    const struct {
        const char *command, *page;
    } editors[] = {
        {"Act_Edit_Wine", "vins-bouteilles.htm"},
        {"Act_Edit_Bottle", "vins-bouteilles.htm"},
        {"Popup_Param_Color", "caracteristiques-couleurs.htm"},
        {"Popup_Param_Producer", "producteurs-lieux.htm"},
        {"Popup_Param_Location", "producteurs-lieux.htm"},
        {"Popup_Tools_DataBase_History", "sauvegarde.htm"},
        {"Popup_File_Properties", "courriel-proprietes.htm"},
    };
    for (const auto &e : editors) {
        SCOPED_TRACE(e.command);
        // Cleared on each pass, so the size check below counts only this editor's F1.
        desktop::clear();
        bool shown = false;
        // The editor is modal, so the handler has to close it with reject() or trigger() would not
        // return. It sends F1 to the focused field when there is one, as a real key press would,
        // so the page must be found from inside the dialog.
        whenShown<QDialog>([&shown](QDialog *w) {
            shown = true;
            QWidget *target = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(target, Qt::Key_F1);
            w->reject();
        });
        command(e.command)->trigger();
        // If the editor never showed, no F1 was sent and the checks below would be meaningless, so
        // the test stops here.
        ASSERT_TRUE(shown);
        ASSERT_EQ(desktop::opened().size(), 1);
        const QString file = fileOf(desktop::opened().constFirst());
        EXPECT_EQ(file, manualPage(QLatin1String(e.page)));
        EXPECT_TRUE(QFile::exists(file));
    }
}

// Without a browser the manual opens in the program's viewer, whose links
// between pages are followed in place.
TEST_F(HelpTest, WithoutABrowserTheManualOpensInTheViewer)
{
    show();
    // The desktop now refuses to open anything, which forces the fallback to the program's viewer.
    // The refused attempt is still recorded, which is why exactly one address is expected
    // afterwards.
    desktop::setTestRefusal(true);
    QString page, followed;
    // Runs while the viewer is shown: it records the page, follows a link by emitting
    // anchorClicked as a click would, records where the browser went, then closes the viewer so
    // the F1 press below returns.
    whenShown<THtmlView>([&](THtmlView *view) {
        page = view->page();
        auto *browser = child<QTextBrowser>(*view, "WebBrowser");
        // A relative link, so the source the browser ends up on shows that it was resolved against
        // the current page's folder.
        emit browser->anchorClicked(QUrl(QStringLiteral("dossiers.htm")));
        followed = browser->source().toLocalFile();
        // F1 in the manual's own viewer opens no second one.
        QTest::keyClick(browser, Qt::Key_F1);
        view->accept();
    });
    QTest::keyClick(m_form.get(), Qt::Key_F1);
    EXPECT_EQ(page, manualPage(QStringLiteral("premier-demarrage.htm")));
    // The followed link must land on the sibling page in the same manual folder, inside the same
    // viewer.
    EXPECT_EQ(followed, manualPage(QStringLiteral("dossiers.htm")));
    EXPECT_EQ(desktop::opened().size(), 1); // the first attempt only
    // Falling back to the viewer asks the user nothing.
    EXPECT_TRUE(prompt::asked().isEmpty());
}

TEST_F(HelpTest, TheWebSiteOpensInTheBrowserOrItsAddressIsGiven)
{
    show();
    // With a working desktop the web address is opened and nothing is asked.
    command("MenuItem13")->trigger();
    EXPECT_EQ(desktop::opened(), QStringList{app::kWebAddress});
    EXPECT_TRUE(prompt::asked().isEmpty());

    desktop::clear();
    // With the desktop refusing, the address must instead appear in the one message shown.
    desktop::setTestRefusal(true);
    command("MenuItem13")->trigger();
    ASSERT_EQ(prompt::asked().size(), 1);
    EXPECT_TRUE(prompt::lastText().contains(app::kWebAddress));
}

// Every page of the manual reaches its pictures and the pages it links to,
// leads back to the index, and the index leads to every page.
TEST_F(HelpTest, TheManualsLinksAndPicturesAreThere)
{
    // Checks the real manual beside the fixture's help file, so more than one page must be found
    // for the checks to mean anything.
    const QDir manual(QFileInfo(folders().helpFile()).absolutePath());
    const QStringList pages = manual.entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_GT(pages.size(), 1);
    // Captures a href or src value up to its first '#' or quote, dropping any fragment.
    // href="dossiers.htm#top" yields "dossiers.htm", and href="#top" yields an empty capture,
    // which is skipped below.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#]*)[^\"]*\""));
    QStringList fromIndex;
    for (const QString &page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString text = QString::fromUtf8(readFile(manual.filePath(page)));
        QStringList targets;
        for (auto m = reference.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            // Empty captures are links within the same page. Anything with a colon carries a
            // scheme, such as http: or mailto:, and is not a file in the manual.
            if (target.isEmpty() || target.contains(u':'))
                continue;
            targets << target;
            EXPECT_TRUE(QFile::exists(manual.filePath(target))) << target.toStdString();
        }
        if (page == QStringLiteral("index.htm")) {
            // The index's targets are kept for the second pass, where every other page must appear
            // among them.
            fromIndex = targets;
        } else {
            // Every page other than the index must link back to it.
            EXPECT_TRUE(targets.contains(QStringLiteral("index.htm")));
        }
    }
    // Runs after the first loop, so fromIndex is complete before any page is looked up in it.
    for (const QString &page : pages) {
        if (page != QStringLiteral("index.htm")) {
            EXPECT_TRUE(fromIndex.contains(page)) << page.toStdString();
        }
    }
}
