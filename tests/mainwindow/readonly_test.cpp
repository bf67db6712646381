// Every editor on a database that refuses to write: OK and Cancel say why
// in French and leave the window open with what the user typed; once the
// database writes again, the same button finishes the job.
#include "catalogue/enterbottle.h"
#include "catalogue/entercolor.h"
#include "catalogue/enterproducer.h"
#include "catalogue/enterwine.h"
#include "catalogue/listproducer.h"
#include "catalogue/treemisc.h"
#include "catalogue/valuelists.h"
#include "mainwindow/dossierwindows.h"
#include "mainwindow/enterexitcellar.h"
#include "platform/prompt.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// Each test starts with the main window shown; the editors are opened through its commands and
// driven by whenShown actions.
class ReadOnlyTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        show();
    }
    void TearDown() override
    {
        // Restored before the base teardown, because a check that fails between the two writable
        // calls of refusedThenDone would otherwise leave the connection refusing writes.
        writable(true);
        MainWindowTest::TearDown();
    }
    void writable(bool on) { db().exec(on ? QStringLiteral("PRAGMA query_only=OFF") : QStringLiteral("PRAGMA query_only=ON")); }

    // Clicks the button with the database read-only: the window must stay
    // open and say in French why; then clicks again once it writes.
    template <class W>
    void refusedThenDone(W &window, QAbstractButton *button, int answer = -1)
    {
        writable(false);
        // Cleared so that lastText and asked().last() below can only come from this first click.
        prompt::clear();
        // When answer is zero or more, it is set as the reply to the next question before each of
        // the two clicks, for buttons that ask before writing.
        if (answer >= 0)
            prompt::setNextAnswer(answer);
        QTest::mouseClick(button, Qt::LeftButton);
        // The object name is streamed so that a failure says which window closed.
        EXPECT_TRUE(window.isVisible()) << window.objectName().toStdString();
        EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("lecture seule"))) << prompt::lastText().toStdString();
        EXPECT_EQ(prompt::asked().last().message.icon, prompt::Icon::Error);
        writable(true);
        if (answer >= 0)
            prompt::setNextAnswer(answer);
        // The outcome of this second click is checked by the caller, on the data once the window
        // has closed.
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The id is pasted straight into the SQL text.
    QString wineTitle(qint64 id) { return scalar(QStringLiteral("SELECT Title FROM WINE WHERE Id=%1").arg(id)).toString(); }
};

TEST_F(ReadOnlyTest, WineEditor)
{
    // OK on an existing wine.
    m_form->SelectWineAndBottle(2, -1);
    // Expected title: the stored one with the suffix typed at the end; it is checked in the field
    // after the refusal and in the table after the second OK.
    const QString typed = wineTitle(2) + QStringLiteral(" modifié");
    whenShown<TEnterWine>([this, typed](TEnterWine *e) {
        // end(false) moves the cursor to the end without selecting, so the typed suffix is added
        // to the title instead of replacing it.
        child<QLineEdit>(*e, "Ed_Title")->end(false);
        typeText(child<QLineEdit>(*e, "Ed_Title"), QStringLiteral(" modifié"));
        refusedThenDone(*e, child<QPushButton>(*e, "Btn_Ok"));
        EXPECT_EQ(child<QLineEdit>(*e, "Ed_Title")->text(), typed);
    });
    // The action is registered before the command opens the editor; the check after it runs once
    // the editor has gone.
    command("Act_Edit_Wine")->trigger();
    EXPECT_EQ(wineTitle(2), typed);

    // Cancel of a new wine, which must delete it.
    const qint64 wines = count(QStringLiteral("WINE"));
    whenShown<TEnterWine>([this](TEnterWine *e) {
        typeText(child<QLineEdit>(*e, "Ed_Title"), QStringLiteral("Abandonné"));
        refusedThenDone(*e, child<QPushButton>(*e, "Btn_Cancel"));
    });
    command("Act_Add_Wine")->trigger();
    // An equal count means the wine added by Act_Add_Wine is gone after the second Cancel.
    EXPECT_EQ(count(QStringLiteral("WINE")), wines);
}

TEST_F(ReadOnlyTest, BottleEditor)
{
    // Read before the editor opens, so it is the line that Act_Edit_Bottle edits.
    const qint64 line = m_form->currentBottle();
    whenShown<TEnterBottle>([this](TEnterBottle *e) {
        // Selecting everything makes the typing replace the old code, so the field and the table
        // must hold "Z9" exactly.
        child<QLineEdit>(*e, "Ed_Code")->selectAll();
        typeText(child<QLineEdit>(*e, "Ed_Code"), QStringLiteral("Z9"));
        refusedThenDone(*e, child<QPushButton>(*e, "Btn_Ok"));
        EXPECT_EQ(child<QLineEdit>(*e, "Ed_Code")->text(), QStringLiteral("Z9"));
    });
    command("Act_Edit_Bottle")->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Code FROM BOTTLE WHERE Id=%1").arg(line)).toString(), QStringLiteral("Z9"));

    // Cancel of a new line, which must delete it.
    const qint64 lines = count(QStringLiteral("BOTTLE"));
    whenShown<TEnterBottle>([this](TEnterBottle *e) {
        typeText(child<QLineEdit>(*e, "Ed_Quantity"), QStringLiteral("4"));
        refusedThenDone(*e, child<QPushButton>(*e, "Btn_Cancel"));
    });
    command("Act_Add_Bottle")->trigger();
    // An equal count means the line added by Act_Add_Bottle was deleted by the second Cancel.
    EXPECT_EQ(count(QStringLiteral("BOTTLE")), lines);
}

TEST_F(ReadOnlyTest, ExitWindowAndItsListEditor)
{
    m_form->SelectWineAndBottle(2, -1);
    const qint64 movements = count(QStringLiteral("HISTORIC"));
    // The event list editor is opened from inside the exit window and goes through its own refusal
    // before the exit window's OK.
    whenShown<TEnterExitCellar>([this](TEnterExitCellar *w) {
        QTest::mouseClick(child<QToolButton>(*w, "Btn_Up"), Qt::LeftButton);
        typeText(child<QPlainTextEdit>(*w, "Memo_Guest"), QStringLiteral("Chloé"));
        // The list of events, edited by a double-click on its box.
        whenShown<TComboList>([this](TComboList *list) {
            QPlainTextEdit *memo = child<QPlainTextEdit>(*list, "Memo_List");
            // The cursor goes to the end and Return starts a new line, so the new event is added
            // after the existing ones.
            memo->moveCursor(QTextCursor::End);
            QTest::keyClick(memo, Qt::Key_Return);
            typeText(memo, QStringLiteral("Vendanges"));
            refusedThenDone(*list, child<QPushButton>(*list, "Btn_Ok"));
            EXPECT_TRUE(child<QPlainTextEdit>(*list, "Memo_List")->toPlainText().endsWith(QStringLiteral("Vendanges")));
        });
        QTest::mouseDClick(child<QLineEdit>(*w, "Ed_Event"), Qt::LeftButton);
        // The exit window's OK asks a question, so Yes is set as the reply for both clicks.
        refusedThenDone(*w, child<QPushButton>(*w, "Btn_Ok"), prompt::Yes);
        EXPECT_EQ(child<QPlainTextEdit>(*w, "Memo_Guest")->toPlainText(), QStringLiteral("Chloé"));
    });
    command("Act_Exit")->trigger();
    // One movement is written by the second OK, and the new event is stored once.
    EXPECT_EQ(count(QStringLiteral("HISTORIC")), movements + 1);
    EXPECT_EQ(count(QStringLiteral("COMBOITEMS"), QStringLiteral("Event LIKE '%Vendanges%'")), 1);
}

TEST_F(ReadOnlyTest, ReferenceWindowsAndDossier)
{
    // Colours: OK of an edit.
    whenShown<TEnterColor>([this](TEnterColor *w) {
        QListWidget *list = child<QListWidget>(*w, "List_Color");
        list->setCurrentRow(3);
        // Btn_Modify starts editing the selected row, which is then renamed.
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Modify"), Qt::LeftButton);
        child<QLineEdit>(*w, "Ed_Title")->selectAll();
        typeText(child<QLineEdit>(*w, "Ed_Title"), QStringLiteral("Jaune paille"));
        refusedThenDone(*w, child<QPushButton>(*w, "Btn_Ok"));
        // The second OK ends the edit but leaves the colour window open, hence the explicit
        // reject.
        EXPECT_FALSE(w->editing());
        w->reject();
    });
    command("Popup_Param_Color")->trigger();
    EXPECT_EQ(count(QStringLiteral("WINE_COLOR"), QStringLiteral("Title='Jaune paille'")), 1);

    // The characteristics organiser writes its tree back as it closes, by
    // its button or by Escape.
    bool shown = false;
    whenShown<TTreeMisc>([this, &shown](TTreeMisc *w) {
        shown = true;
        refusedThenDone(*w, child<QPushButton>(*w, "Btn_Close"));
    });
    command("Popup_Param_Misc")->trigger();
    EXPECT_TRUE(shown);
    // Escape is driven by hand, since refusedThenDone only clicks buttons.
    whenShown<TTreeMisc>([this](TTreeMisc *w) {
        writable(false);
        prompt::clear();
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("lecture seule")));
        writable(true);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    command("Popup_Param_Misc")->trigger();

    // The dossier's record.
    whenShown<TEnterFile>([this](TEnterFile *w) {
        child<QLineEdit>(*w, "Ed_Name")->selectAll();
        typeText(child<QLineEdit>(*w, "Ed_Name"), QStringLiteral("Cave du bas"));
        refusedThenDone(*w, child<QPushButton>(*w, "Btn_Ok"));
    });
    command("Popup_File_Edit")->trigger();
    // The dossier's name is stored as LoginName in the PROFILES row with ID 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LoginName FROM PROFILES WHERE ID=1")).toString(), QStringLiteral("Cave du bas"));
}

// The producer editor from its list: OK of an edit, and Cancel of a new
// producer, which must delete it.
TEST_F(ReadOnlyTest, ProducerEditor)
{
    const qint64 producers = count(QStringLiteral("COMPAGNY"));
    whenShown<TListProducer>([this](TListProducer *l) {
        QTableView *grid = child<QTableView>(*l, "Grid_Compagny");
        whenShown<TEnterProducer>([this](TEnterProducer *e) {
            QLineEdit *name = child<QLineEdit>(*e, "Ed_Name");
            name->selectAll();
            typeText(name, QStringLiteral("Jeanne Verdelais"));
            refusedThenDone(*e, child<QPushButton>(*e, "Btn_Ok"));
            EXPECT_EQ(name->text(), QStringLiteral("Jeanne Verdelais"));
        });
        // The first row is made current so that currentId tells which producer the Return key
        // opens.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        const qint64 first = l->currentId();
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM COMPAGNY WHERE Id=%1").arg(first)).toString(),
                  QStringLiteral("Jeanne Verdelais"));

        whenShown<TEnterProducer>([this](TEnterProducer *e) {
            typeText(child<QLineEdit>(*e, "Ed_Title"), QStringLiteral("Abandonné"));
            refusedThenDone(*e, child<QPushButton>(*e, "Btn_Cancel"));
        });
        // Btn_Add opens an editor on a new producer, handled by the second action; Btn_Close then
        // closes the list so the command returns.
        QTest::mouseClick(child<QPushButton>(*l, "Btn_Add"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*l, "Btn_Close"), Qt::LeftButton);
    });
    command("Popup_Param_Producer")->trigger();
    // An equal count means the producer added by Btn_Add was deleted by the second Cancel.
    EXPECT_EQ(count(QStringLiteral("COMPAGNY")), producers);
}
