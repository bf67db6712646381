/*
 * Tests the pick-list popups and small input dialogs. The picklist placement rules and NumberList
 * are checked as plain functions. TStrList popups opened under a line edit by PickValue and
 * PickNamed write the chosen text into the box and the chosen row into its "tag" property, while
 * Escape or lost focus closes them unchanged. TStrList::current and TSelectDate::current return
 * null once the popup is closed. The Calendar tests use CellarTest's database to check that
 * picking against a Dataset puts it into edit mode and that clearing a date stores NULL.
 */
#include "platform/dataset.h"
#include "shell/pickdialogs.h"
#include "shell/picklogic.h"
#include "shell/strlist.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "support/typing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

TEST(PickListRules, HeightAndPlacement)
{
    // Height is rows × 16 + 3 with at most eight rows: 131 for eight, 51 for three, 19 for the
    // single row an empty list still shows. Not shrinkable keeps eight rows for three entries.
    const QRect screen(0, 0, 800, 600);
    struct Case {
        const char *what;
        QRect box;
        int entries;
        bool shrinkable;
        int offset;
        QRect expected;
    };
    // Row height 16: eight rows plus 3 pixels is 131.
    const Case cases[] = {
        {"just under the box", {10, 100, 200, 24}, 20, true, 24, {10, 124, 200, 131}},
        {"shrunk to three rows", {10, 100, 200, 24}, 3, true, 24, {10, 124, 200, 51}},
        {"not shrinkable: eight rows", {10, 100, 200, 24}, 3, false, 24, {10, 124, 200, 131}},
        {"empty: one row", {10, 100, 200, 24}, 0, false, 24, {10, 124, 200, 19}},
        {"seven rows shrink, eight do not", {10, 100, 200, 24}, 8, true, 24, {10, 124, 200, 131}},
        {"15 pixels below the top edge", {10, 100, 200, 24}, 9, false, 15, {10, 115, 200, 131}},
        {"above the box near the bottom", {10, 500, 200, 24}, 20, false, 24, {10, 500 + 24 - 24 - 131 - 1, 200, 131}},
    };
    // The top is box.top + offset (100 + 24 = 124, or 115 with offset 15). Near the bottom, 524 +
    // 131 would pass 600, so the list goes above at box.top − height − 1 = 368.
    for (const Case &c : cases) {
        picklist::Placement p;
        p.box = c.box;
        p.screen = screen;
        p.offset = c.offset;
        p.rowHeight = 16;
        p.entries = c.entries;
        p.shrinkable = c.shrinkable;
        EXPECT_EQ(picklist::geometry(p), c.expected) << c.what;
    }
}

TEST(PickListRules, NumberList)
{
    // Every number is followed by '\r', the last included. A reversed range gives an empty string
    // and an equal pair gives one entry.
    EXPECT_EQ(NumberList(1990, 1992), QStringLiteral("1990\r1991\r1992\r"));
    EXPECT_EQ(NumberList(5, 4), QString());
    EXPECT_EQ(NumberList(-1, -1), QStringLiteral("-1\r"));
}

class PickList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.resize(400, 300);
        m_box = new QLineEdit(&m_window);
        m_box->setGeometry(20, 20, 220, 24);
        // A second box gives focus somewhere to go.
        m_other = new QLineEdit(&m_window);
        m_other->setGeometry(20, 80, 220, 24);
        m_window.show();
        m_window.activateWindow();
        // Shrinking is a shared setting that ShrinkFlag turns off, so both SetUp and TearDown set
        // it back on.
        picklist::setShrink(true);
    }
    void TearDown() override
    {
        // Closing a popup left open keeps it from reaching the next test.
        if (TStrList::current())
            TStrList::current()->close();
        picklist::setShrink(true);
    }
    // Inverts the height rule: the 3-pixel border is removed and the rest divided by one row's
    // height.
    static int rows(TStrList *list) { return (list->height() - 3) / list->sizeHintForRow(0); }
    QWidget m_window;
    QLineEdit *m_box = nullptr;
    QLineEdit *m_other = nullptr;
};

TEST_F(PickList, ShrinkFlag)
{
    const QString three = QStringLiteral("Rouge\nBlanc\nRosé\n");
    // Three entries shrink the list to three rows; with shrinking off it keeps eight. Either way
    // it matches the box's width and starts at the box's bottom edge in global coordinates.
    EXPECT_EQ(rows(PickValue(m_box, false, three)), 3);
    picklist::setShrink(false);
    TStrList *list = PickValue(m_box, false, three);
    EXPECT_EQ(rows(list), 8);
    EXPECT_EQ(list->width(), m_box->width());
    EXPECT_EQ(list->geometry().top(), m_box->mapToGlobal(QPoint(0, m_box->height())).y());
}

TEST_F(PickList, KeyboardChoiceAndEscape)
{
    m_box->setText(QStringLiteral("Blanc"));
    m_box->setProperty("tag", -1);
    // Passing true sorts the entries, and the box's text preselects Blanc at sorted row 1.
    TStrList *list = PickValue(m_box, true, QStringLiteral("Rouge\nBlanc\nRosé\nAmbré"));
    // Sorted as shown: Ambré, Blanc, Rosé, Rouge; the box's text selected.
    EXPECT_EQ(list->currentRow(), 1);
    // Escape closes the list and leaves both the text and tag -1 untouched.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(TStrList::current(), nullptr);
    EXPECT_EQ(m_box->text(), QStringLiteral("Blanc"));
    EXPECT_EQ(m_box->property("tag").toInt(), -1);

    list = PickValue(m_box, true, QStringLiteral("Rouge\nBlanc\nRosé\nAmbré"));
    // Down moves from Blanc to Rosé and Return writes it. Tag 2 is its sorted row, and the box's
    // text is left selected.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(m_box->text(), QStringLiteral("Rosé"));
    EXPECT_EQ(m_box->property("tag").toInt(), 2);
    EXPECT_TRUE(m_box->hasSelectedText());

    list = PickValue(m_box, false, QStringLiteral("Rouge\nBlanc\nRosé\nAmbré"));
    // Unsorted, typing "bl" finds Blanc at row 1 of the given order, and keypad Enter accepts it
    // like Return.
    typeText(list, QStringLiteral("bl"));
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_EQ(m_box->text(), QStringLiteral("Blanc"));
    EXPECT_EQ(m_box->property("tag").toInt(), 1);
}

// The choice is reported every time, the entry already chosen and the
// empty one included, with the Id of the list as it was shown.
TEST_F(PickList, NamedListReportsEveryChoice)
{
    QList<qint64> chosen;
    const auto record = [&chosen](qint64 id) { chosen << id; };
    const QList<Named> wide{{7, QStringLiteral("Alsace")}, {8, QStringLiteral("Bordeaux")}};
    const QList<Named> narrow{{9, QStringLiteral("Beaujolais")}};
    // Row 0 holds an empty entry reported as -1, so row 1 is each list's first name: 7 for Alsace,
    // 9 for Beaujolais. Picking the empty entry twice reports -1 twice.
    for (const auto &[rows, entry] : {std::pair{wide, 1}, std::pair{narrow, 1}, std::pair{narrow, 0}, std::pair{narrow, 0}}) {
        TStrList *list = PickNamed(m_box, rows, record);
        list->setCurrentRow(entry);
        QTest::keyClick(list, Qt::Key_Return);
    }
    EXPECT_EQ(chosen, (QList<qint64>{7, 9, -1, -1}));
    // Escape chooses nothing.
    QTest::keyClick(PickNamed(m_box, wide, record), Qt::Key_Escape);
    EXPECT_EQ(chosen.size(), 4);
}

TEST_F(PickList, SingleEntryAndLostFocus)
{
    m_box->setText(QStringLiteral("x"));
    TStrList *list = PickValue(m_box, false, QStringLiteral("Seul"));
    // Text matching no entry leaves nothing selected, so Return chooses nothing and "x" stays.
    EXPECT_TRUE(list->selectedItems().isEmpty());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(m_box->text(), QStringLiteral("x"));

    list = PickValue(m_box, false, QStringLiteral("Seul"));
    // Clicking the item chooses it even with nothing selected: text "Seul", tag 0.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(m_box->text(), QStringLiteral("Seul"));
    EXPECT_EQ(m_box->property("tag").toInt(), 0);

    list = PickValue(m_box, false, QStringLiteral("Un\nDeux"));
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    // Losing focus closes the list without choosing, so the text stays "Seul".
    QApplication::sendEvent(list, &out);
    EXPECT_EQ(TStrList::current(), nullptr);
    EXPECT_EQ(m_box->text(), QStringLiteral("Seul"));
}

TEST_F(PickList, EnterStrNeedsText)
{
    // EnterString runs a modal dialog, so the checks are queued to run inside its event loop. An
    // ASSERT there only leaves the lambda.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TEnterStr *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(child<QPushButton>(*d, "Btn_Ok")->isEnabled());
        child<QLineEdit>(*d, "Ed_Str")->clear();
        EXPECT_FALSE(child<QPushButton>(*d, "Btn_Ok")->isEnabled());
        typeText(child<QLineEdit>(*d, "Ed_Str"), QStringLiteral("Millésime à part"));
        QTest::keyClick(child<QLineEdit>(*d, "Ed_Str"), Qt::Key_Return);
    });
    QString value = QStringLiteral("Ancien");
    // Starting from "Ancien", OK is enabled, disabled once the box is empty, and Return accepts
    // the retyped text, which EnterString writes back into value.
    EXPECT_TRUE(EnterString(&m_window, QStringLiteral("Libellé"), value));
    EXPECT_EQ(value, QStringLiteral("Millésime à part"));
}

class Calendar : public CellarTest
{
};

TEST_F(Calendar, StepsAndClearsToNull)
{
    QWidget window;
    auto *box = new QLineEdit(&window);
    box->setGeometry(10, 10, 120, 24);
    window.show();

    box->setText(QStringLiteral("pas une date"));
    // Text that is not a date opens the calendar on today, and Escape leaves the box unchanged.
    TSelectDate *cal = PickDate(box);
    EXPECT_EQ(cal->date(), QDate::currentDate());
    QTest::keyClick(cal, Qt::Key_Escape);
    EXPECT_EQ(TSelectDate::current(), nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("pas une date"));

    box->setText(QStringLiteral("31/01/2024"));
    cal = PickDate(box);
    EXPECT_EQ(child<QLabel>(*cal, "Lab_Month")->text(), QStringLiteral("JANVIER"));
    QTest::mouseClick(child<QToolButton>(*cal, "Btn_NextMonth"), Qt::LeftButton);
    // Next month from 31 January 2024 lands on 29 February, as 2024 is a leap year; next year
    // gives 28 February 2025. OK writes dd/MM/yyyy.
    EXPECT_EQ(cal->date(), QDate(2024, 2, 29));
    QTest::mouseClick(child<QToolButton>(*cal, "Btn_NextYear"), Qt::LeftButton);
    EXPECT_EQ(cal->date(), QDate(2025, 2, 28));
    QTest::mouseClick(child<QPushButton>(*cal, "Btn_Ok"), Qt::LeftButton);
    EXPECT_EQ(box->text(), QStringLiteral("28/02/2025"));

    Dataset &bottle = data().Bottle;
    data().filterOnDossier(1);
    bottle.open();
    ASSERT_TRUE(bottle.locate(QStringLiteral("Id"), 1));
    box->setText(bottle.date(QStringLiteral("PurchaseDate")).toString(QStringLiteral("dd/MM/yyyy")));
    // Given a dataset and field, PickDate puts the record into Edit state. Clear then empties the
    // box, and after post the column reads NULL.
    cal = PickDate(box, &bottle, QStringLiteral("PurchaseDate"));
    EXPECT_EQ(bottle.state(), Dataset::State::Edit);
    EXPECT_EQ(child<QToolButton>(*cal, "Btn_Clear")->toolTip(), QStringLiteral("Effacer la date"));
    QTest::mouseClick(child<QToolButton>(*cal, "Btn_Clear"), Qt::LeftButton);
    EXPECT_EQ(box->text(), QString());
    bottle.post();
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PurchaseDate FROM BOTTLE WHERE Id=1")).isNull());
}

TEST_F(Calendar, PickValueFromAValueList)
{
    QWidget window;
    auto *box = new QLineEdit(&window);
    box->setGeometry(10, 10, 160, 24);
    window.show();
    data().filterOnDossier(1);
    Dataset &wine = data().Wine;
    wine.open();
    // The value list for "Country" comes from ComboItems and starts with an empty entry, so Down
    // selects France at row 1, which becomes the tag. PickValue puts the dataset into editing,
    // which cancel discards.
    TStrList *list = PickValue(box, false, data().ComboItems, QStringLiteral("Country"), &wine);
    EXPECT_TRUE(wine.isEditing());
    ASSERT_GE(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QString());
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("France"));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral("France"));
    EXPECT_EQ(box->property("tag").toInt(), 1);
    wine.cancel();
}
