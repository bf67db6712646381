/*
 * Tests the colour editor against the colour rows that the ColourRows fixture provides. open()
 * builds the window over data() and keeps it in m_window, and TearDown destroys it before the
 * prompt record is cleared and the fixture tears down. commands() encodes, in a fixed order, which
 * of seven controls are enabled, so "1110001" is the browsing state and "0001110" the editing
 * state. The tests cover refused deletion of the first three rows, adding, editing, saving and
 * cancelling, title validation, and opening the editor from the main window's action.
 */
#include "catalogue/entercolor.h"
#include "cellar/colours.h"
#include "cellar/colourstest.h"
#include "cellar/tint.h"
#include "mainwindow/mainform.h"
#include "platform/prompt.h"
#include "storage/appsettings.h"
#include "support/controls.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

class ColoursTest : public ColourRows
{
protected:
    void TearDown() override
    {
        // The window is destroyed first, so it is gone before the prompt record and the fixture
        // are cleared.
        m_window.reset();
        prompt::clear();
        ColourRows::TearDown();
    }
    TEnterColor &open()
    {
        m_window = std::make_unique<TEnterColor>(data());
        m_window->show();
        // Clicks aim at item rectangles, so the window must be exposed and laid out first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }
    void clickRow(int row)
    {
        QListWidget *list = child<QListWidget>(*m_window, "List_Color");
        // List widgets take mouse events on their viewport, so the click lands at the centre of
        // the row's visual rectangle there.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Which of add, modify, delete, ok, cancel, title box and list are enabled.
    QString commands() const
    {
        QString s;
        // The order is add, modify, delete, ok, cancel, title box, list; each enabled control
        // gives '1' and each disabled one '0'.
        for (const QWidget *w : std::initializer_list<const QWidget *>{
                 child<QPushButton>(*m_window, "Btn_Add"), child<QPushButton>(*m_window, "Btn_Modify"),
                 child<QPushButton>(*m_window, "Btn_Delete"), child<QPushButton>(*m_window, "Btn_Ok"),
                 child<QPushButton>(*m_window, "Btn_Cancel"), child<QLineEdit>(*m_window, "Ed_Title"),
                 child<QListWidget>(*m_window, "List_Color")})
            s += w->isEnabled() ? u'1' : u'0';
        return s;
    }

    std::unique_ptr<TEnterColor> m_window;
};

TEST_F(ColoursTest, DeletingRefusedForTheFirstThree)
{
    addWine(1, QStringLiteral("Jaune"));
    addWine(2, QStringLiteral("Jaune"));
    addWine(2, QStringLiteral("Rouge"));
    TEnterColor &w = open();
    const qint64 before = count(QStringLiteral("WINE_COLOR"));
    ASSERT_EQ(child<QListWidget>(w, "List_Color")->count(), before);

    // Each of the first three rows is refused with the same message, and no WINE_COLOR row is
    // removed.
    for (int row : {0, 1, 2}) {
        prompt::clear();
        clickRow(row);
        QTest::mouseClick(child<QPushButton>(w, "Btn_Delete"), Qt::LeftButton);
        EXPECT_EQ(prompt::lastText(), QStringLiteral("Les 3 premieres couleurs ne peuvent pas être modifiés ni supprimés."));
        EXPECT_EQ(count(QStringLiteral("WINE_COLOR")), before);
    }
    // The refused deletions leave the wine colours as they were: the count from wines("Rouge")
    // still matches the WINE rows coloured 'Rouge'.
    EXPECT_EQ(wines(QStringLiteral("Rouge")), count(QStringLiteral("WINE"), QStringLiteral("Color='Rouge'")));

    // The fourth: No keeps it, Yes deletes it and empties its wines everywhere.
    clickRow(3);
    // The fourth row is the "Jaune" colour, which has Id 4 in the checks below.
    EXPECT_EQ(child<QLineEdit>(w, "Ed_Title")->text(), QStringLiteral("Jaune"));
    const qint64 jaune = wines(QStringLiteral("Jaune"));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Delete"), Qt::LeftButton);
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Supprimer la couleur « Jaune » ? Les %1 alcools de cette couleur n'en "
                                                 "auront plus.")
                                      .arg(jaune));
    // The confirmation defaults to No. This first click, with no Yes queued, leaves the row in
    // place.
    EXPECT_EQ(prompt::asked().last().message.defaultButton, prompt::No);
    EXPECT_EQ(count(QStringLiteral("WINE_COLOR")), before);
    // Counted before the delete, so the wines emptied by it can be told apart from those that
    // already had no colour.
    const qint64 emptied = count(QStringLiteral("WINE"), QStringLiteral("Color=''"));
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Delete"), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("WINE_COLOR")), before - 1);
    EXPECT_EQ(count(QStringLiteral("WINE_COLOR"), QStringLiteral("Id=4")), 0);
    EXPECT_EQ(wines(QStringLiteral("Jaune")), 0);
    // Every wine that had "Jaune" is now emptied, so the empty count grows by exactly jaune.
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Color=''")), emptied + jaune);
    EXPECT_EQ(child<QListWidget>(w, "List_Color")->count(), before - 1);
    // After a deletion, the selection goes back to the first row, Rouge.
    EXPECT_EQ(child<QListWidget>(w, "List_Color")->currentRow(), 0);
    EXPECT_EQ(child<QLineEdit>(w, "Ed_Title")->text(), QStringLiteral("Rouge"));
}

TEST_F(ColoursTest, AddEditSaveAndCancelThroughTheWindow)
{
    TEnterColor &w = open();
    const int rows = child<QListWidget>(w, "List_Color")->count();
    EXPECT_EQ(child<QListWidget>(w, "List_Color")->currentRow(), 0);
    EXPECT_EQ(child<QLineEdit>(w, "Ed_Title")->text(), QStringLiteral("Rouge"));
    // The window opens browsing: add, modify, delete and the list are enabled, while OK, Cancel
    // and the title box are disabled.
    EXPECT_EQ(commands(), QStringLiteral("1110001"));

    // Added: stored at once under a title of its own, selected, still browsing.
    QTest::mouseClick(child<QPushButton>(w, "Btn_Add"), Qt::LeftButton);
    ASSERT_EQ(child<QListWidget>(w, "List_Color")->count(), rows + 1);
    EXPECT_EQ(child<QListWidget>(w, "List_Color")->currentRow(), rows);
    const qint64 id = w.selectedId();
    // The added colour is stored at once, as the highest Id.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Max(Id) FROM WINE_COLOR")).toLongLong(), id);
    const colours::Colour added = colours::load(data(), id);
    EXPECT_EQ(added.title, QStringLiteral("Nouvelle couleur"));
    // A new colour starts with a magenta background, white text and intensity 0.
    EXPECT_EQ(added.background, QColor(255, 0, 255));
    EXPECT_EQ(added.text, QColor(255, 255, 255));
    EXPECT_EQ(added.intensity, 0);
    EXPECT_EQ(child<QLineEdit>(w, "Ed_Title")->text(), QStringLiteral("Nouvelle couleur"));
    EXPECT_EQ(commands(), QStringLiteral("1110001"));

    // Edit: a double-click enters editing; typing renames the entry at once.
    QListWidget *list = child<QListWidget>(w, "List_Color");
    // A real double-click starts with a press, which the view needs.
    const QPoint at = list->visualItemRect(list->item(rows)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // The first click selects the item, and the double-click then enters editing, which flips
    // every control in commands().
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(w.editing());
    EXPECT_EQ(commands(), QStringLiteral("0001110"));
    child<QLineEdit>(w, "Ed_Title")->clear();
    typeText(child<QLineEdit>(w, "Ed_Title"), QStringLiteral("Vin d'orange"));
    // The list item follows the title box while typing, before anything is saved.
    EXPECT_EQ(list->item(rows)->text(), QStringLiteral("Vin d'orange"));
    prompt::setNextColor(QColor(230, 140, 30));
    QTest::mouseClick(child<QPushButton>(w, "Btn_BackGroundColor"), Qt::LeftButton);
    // The colour dialog is offered the current background, #ff00ff, as its start.
    EXPECT_EQ(prompt::asked().last().message.text, QStringLiteral("#ff00ff")); // started from the swatch
    prompt::setNextColor(QColor(20, 20, 20));
    QTest::mouseClick(child<QPushButton>(w, "Btn_TextColor"), Qt::LeftButton);
    const QImage before = child<QLabel>(w, "Img_Preview")->pixmap().toImage();
    QTest::keyClick(child<QSlider>(w, "TrackBar_Intensity"), Qt::Key_PageUp);
    QTest::keyClick(child<QSlider>(w, "TrackBar_Intensity"), Qt::Key_Right);
    // From 0, PageUp adds one page step and Right one single step; with the slider defaults of 10
    // and 1 this gives 11.
    EXPECT_EQ(child<QSlider>(w, "TrackBar_Intensity")->value(), 11);
    // Moving the slider redraws the preview.
    EXPECT_NE(child<QLabel>(w, "Img_Preview")->pixmap().toImage(), before);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ok"), Qt::LeftButton);
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(commands(), QStringLiteral("1110001"));
    const colours::Colour saved = colours::load(data(), id);
    EXPECT_EQ(saved.title, QStringLiteral("Vin d'orange"));
    EXPECT_EQ(saved.background, QColor(230, 140, 30));
    EXPECT_EQ(saved.text, QColor(20, 20, 20));
    EXPECT_EQ(saved.intensity, 11);

    // Cancel: nothing stored, the entry and the editor show the stored row again.
    clickRow(1);
    EXPECT_EQ(child<QLineEdit>(w, "Ed_Title")->text(), QStringLiteral("Blanc"));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Modify"), Qt::LeftButton);
    child<QLineEdit>(w, "Ed_Title")->selectAll();
    typeText(child<QLineEdit>(w, "Ed_Title"), QStringLiteral("Gris"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Gris"));
    prompt::setNextColor(QColor(1, 2, 3));
    QTest::mouseClick(child<QPushButton>(w, "Btn_BackGroundColor"), Qt::LeftButton);
    // Escape in the title box cancels the edit only: the window stays open and the stored title is
    // shown again.
    QTest::keyClick(child<QLineEdit>(w, "Ed_Title"), Qt::Key_Escape); // cancels, the window stays
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Blanc"));
    EXPECT_EQ(child<QLineEdit>(w, "Ed_Title")->text(), QStringLiteral("Blanc"));
    EXPECT_EQ(title(2), QStringLiteral("Blanc"));
    // The background picked during the cancelled edit was not saved.
    EXPECT_NE(colours::load(data(), 2).background, QColor(1, 2, 3));

    // The first colours may be edited, just not deleted.
    addWine(1, QStringLiteral("Blanc"));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Modify"), Qt::LeftButton);
    child<QLineEdit>(w, "Ed_Title")->selectAll();
    typeText(child<QLineEdit>(w, "Ed_Title"), QStringLiteral("Blanc sec"));
    // Return saves the edit like OK, and renaming the colour renames its wines from "Blanc" to
    // "Blanc sec".
    QTest::keyClick(child<QLineEdit>(w, "Ed_Title"), Qt::Key_Return);
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(title(2), QStringLiteral("Blanc sec"));
    EXPECT_EQ(wines(QStringLiteral("Blanc")), 0);
    EXPECT_GE(wines(QStringLiteral("Blanc sec")), 1);

    QTest::mouseClick(child<QPushButton>(w, "Btn_Close"), Qt::LeftButton);
    // Closing through Btn_Close sets the result to kClosed.
    EXPECT_EQ(w.result(), TEnterColor::kClosed);
}

// A title is required and belongs to one colour, letter case and accents
// ignored: refused, the edit stays open as typed and nothing is stored.
TEST_F(ColoursTest, EmptyAndTakenTitlesAreRefused)
{
    TEnterColor &w = open();
    QTest::mouseClick(child<QPushButton>(w, "Btn_Add"), Qt::LeftButton);
    // The second new colour is titled "Nouvelle couleur 2", because "Nouvelle couleur" is already
    // taken by the first.
    QTest::mouseClick(child<QPushButton>(w, "Btn_Add"), Qt::LeftButton);
    const qint64 id = w.selectedId();
    EXPECT_EQ(title(id), QStringLiteral("Nouvelle couleur 2"));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Modify"), Qt::LeftButton);
    const struct {
        const char *typed, *said;
    } cases[] = {
        {"", "Donnez un nom à la couleur."},
        {"   ", "Donnez un nom à la couleur."},
        {"ROSE", "La couleur « Rosé » existe déjà : donnez un autre nom."},
        {"rouge ", "La couleur « Rouge » existe déjà : donnez un autre nom."},
        {"Nouvelle Couleur", "La couleur « Nouvelle couleur » existe déjà : donnez un autre nom."},
    };
    for (const auto &c : cases) {
        child<QLineEdit>(w, "Ed_Title")->clear();
        typeText(child<QLineEdit>(w, "Ed_Title"), QString::fromUtf8(c.typed));
        prompt::clear();
        QTest::mouseClick(child<QPushButton>(w, "Btn_Ok"), Qt::LeftButton);
        EXPECT_EQ(prompt::lastText(), QString::fromUtf8(c.said)) << c.typed;
        EXPECT_TRUE(w.editing());
        // A refused title stays in the box exactly as typed, the edit stays open and the stored
        // title is unchanged.
        EXPECT_EQ(child<QLineEdit>(w, "Ed_Title")->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(title(id), QStringLiteral("Nouvelle couleur 2"));
    }
    child<QLineEdit>(w, "Ed_Title")->clear();
    typeText(child<QLineEdit>(w, "Ed_Title"), QStringLiteral("Rosé foncé"));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ok"), Qt::LeftButton);
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(title(id), QStringLiteral("Rosé foncé"));
    // The logic refuses the same, whoever calls it.
    colours::Colour same = colours::load(data(), id);
    same.title = QStringLiteral("Blanc");
    // colours::save itself throws DbError for a taken title, independent of the window, and the
    // stored title is left as it was.
    EXPECT_THROW(colours::save(data(), same, QStringLiteral("Rosé foncé")), DbError);
    EXPECT_EQ(title(id), QStringLiteral("Rosé foncé"));
}

TEST_F(ColoursTest, OpenedFromTheMainWindow)
{
    AppSettings settings;
    TMainForm form(data(), settings, folders());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The colour action is checked only after a dossier is opened.
    form.OpenDossier(1, QStringLiteral("Dossier"));
    auto *command = form.findChild<QAction *>(QStringLiteral("Popup_Param_Color"));
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->isEnabled());

    bool shown = false;
    // Queued before trigger(), so it runs inside the colour window's modal loop, records whether
    // that window became the active modal widget, and closes it so trigger() returns.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TEnterColor *>(QApplication::activeModalWidget());
        shown = w != nullptr;
        if (w)
            QTest::mouseClick(child<QPushButton>(*w, "Btn_Close"), Qt::LeftButton);
    });
    command->trigger();
    EXPECT_TRUE(shown);
}
