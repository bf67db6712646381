// The keyboard alone works the windows: each editor opens on its first field
// with a default button, and the star rating and the exit marks take keys.
#include "platform/prompt.h"
#include "shell/stars.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// Every test here needs the main window on screen, so SetUp shows it once the base set-up has run.
class KeyboardTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        show();
    }
};

TEST_F(KeyboardTest, EditorsOpenOnTheirFirstFieldWithADefaultButton)
{
    // Each row gives a command, the object name of the dialog it opens, the field that must hold
    // focus on opening, and the button that must be the default.
    const struct {
        const char *command, *window, *first, *button;
    } cases[] = {
        {"Act_Add_Wine", "TEnterWine", "Ed_Title", "Btn_Ok"},
        {"Act_Edit_Wine", "TEnterWine", "Ed_Title", "Btn_Ok"},
        {"Act_Add_Bottle", "TEnterBottle", "Ed_Code", "Btn_Ok"},
        {"Act_Edit_Bottle", "TEnterBottle", "Ed_Code", "Btn_Ok"},
        {"Act_Exit", "TEnterExitCellar", "Grid_Exit", "Btn_Ok"},
        {"Popup_Param_Color", "TEnterColor", "List_Color", "Btn_Close"},
        {"Popup_Param_Misc", "TTreeMisc", "Tree_Misc", "Btn_Close"},
        {"Popup_Param_Producer", "TListProducer", "Grid_Compagny", "Btn_Close"},
        {"Popup_Param_Compagny", "TListCompagny", "Grid_Compagny", "Btn_Close"},
        {"Popup_Param_Appellations", "TEnterAppellations", "List_Country", "Btn_Close"},
        {"Popup_Param_Location", "TTreeLocation", "Tree_Location", "Btn_Close"},
        {"Localisationencave1", "TTree", "Tree_Location", "Btn_Ok"},
        {"Popup_File_Edit", "TEnterFile", "Ed_Name", "Btn_Ok"},
        {"Popup_Tools_DataBase_History", "TBackupList", "Grid_Backup", "Btn_Close"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        bool shown = false;
        // Checks the dialog while it is shown and then rejects it, since the modal dialog would
        // otherwise keep trigger() from returning.
        whenShown<QDialog>([&c, &shown](QDialog *w) {
            shown = true;
            EXPECT_EQ(w->objectName(), QLatin1String(c.window));
            ASSERT_NE(w->focusWidget(), nullptr);
            EXPECT_EQ(w->focusWidget()->objectName(), QLatin1String(c.first));
            EXPECT_TRUE(child<QPushButton>(*w, c.button)->isDefault());
            w->reject();
        });
        command(c.command)->trigger();
        // Fails when the command opened no dialog at all, which the handler's own checks could not
        // notice.
        EXPECT_TRUE(shown);
    }
}

TEST_F(KeyboardTest, StarRatingTakesKeys)
{
    // Wine 2 becomes current, so "Act_Edit_Wine" opens its editor.
    m_form->SelectWineAndBottle(2, -1);
    whenShown<QDialog>([](QDialog *e) {
        TRating *rating = child<TRating>(*e, "Rating");
        // With StrongFocus the rating accepts focus from Tab and from clicks, so the keys below
        // can reach it.
        EXPECT_EQ(rating->focusPolicy(), Qt::StrongFocus);
        // Each key is followed by the rate it must leave, starting from whatever the wine had. A
        // digit sets the rate; Right and Plus add one but stop at 5; Left and Minus take one away;
        // Home gives 0 and Down stays at 0; End gives 5. The last key, "2", leaves 2.
        const struct {
            Qt::Key key;
            int rate;
        } keys[] = {{Qt::Key_3, 3},     {Qt::Key_Right, 4}, {Qt::Key_Plus, 5}, {Qt::Key_Right, 5}, {Qt::Key_Left, 4},
                    {Qt::Key_Minus, 3}, {Qt::Key_Home, 0},  {Qt::Key_Down, 0}, {Qt::Key_End, 5},   {Qt::Key_2, 2}};
        for (const auto &k : keys) {
            QTest::keyClick(rating, k.key);
            EXPECT_EQ(rating->rate(), k.rate) << k.key;
        }
        // OK saves the editor, so the last rate (2) must be stored in WINE.
        QTest::mouseClick(child<QPushButton>(*e, "Btn_Ok"), Qt::LeftButton);
    });
    command("Act_Edit_Wine")->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Rate FROM WINE WHERE Id=2")).toInt(), 2);
}

// Wine 2: line 3 (2 bottles, 2018) then line 4 (3 bottles, 2021).
TEST_F(KeyboardTest, ExitMarksTakeKeys)
{
    m_form->SelectWineAndBottle(2, -1);
    // Stock is taken before the exit, so the check at the end depends only on the difference.
    const qint64 stock = scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_Wine=2")).toLongLong();
    whenShown<QDialog>([](QDialog *w) {
        QTableView *grid = child<QTableView>(*w, "Grid_Exit");
        for (Qt::Key key : {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Down, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus})
            QTest::keyClick(grid, key);
        EXPECT_EQ(grid->model()->index(0, 1).data().toInt(), 2); // stops at the stock
        EXPECT_EQ(grid->model()->index(1, 1).data().toInt(), 1);
        EXPECT_EQ(child<QLabel>(*w, "Lab_Exit")->text(), QStringLiteral("1"));
        // The exit asks for confirmation and the answer is set in advance. Return on the grid
        // reaches the default OK button and saves.
        prompt::setNextAnswer(prompt::Yes);
        QTest::keyClick(grid, Qt::Key_Return); // OK is the default button
    });
    command("Act_Exit")->trigger();
    // 2 + 1 bottles taken out, so the wine's stock must drop by exactly 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_Wine=2")).toLongLong(), stock - 3);
}
