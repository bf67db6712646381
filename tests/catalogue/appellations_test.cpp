/*
 * Drives the country, region and appellation editor window through its widgets and then checks the
 * database. The fixture builds a new TEnterAppellations over the test data on each open() and
 * finds its lists, captions and buttons by object name. Text input goes through a TEnterStr
 * dialog. answer() queues a handler for that dialog before the click or key that opens it, so the
 * handler is already waiting when the dialog appears. Confirmation prompts are read back and
 * answered through the prompt module, which is cleared before and after each test.
 */
#include "catalogue/enterappellations.h"
#include "platform/prompt.h"
#include "shell/pickdialogs.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

class AppellationsTest : public MainWindowTest
{
protected:
    // Each test starts from a cleared prompt state, so answers or records left by an earlier test
    // cannot leak into this one.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        prompt::clear();
    }
    void TearDown() override
    {
        // The window is destroyed before the base class tears down, so it goes before anything the
        // base releases.
        m_window.reset();
        prompt::clear();
        MainWindowTest::TearDown();
    }
    TEnterAppellations &open()
    {
        // Each call replaces any earlier window. If the window never appears on screen, the
        // exposure check fails the test without stopping it.
        m_window = std::make_unique<TEnterAppellations>(data());
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }
    QListWidget *list(const char *name) const { return child<QListWidget>(*m_window, name); }
    QString caption(const char *name) const { return child<QLabel>(*m_window, name)->text(); }
    QPushButton *button(const char *name) const { return child<QPushButton>(*m_window, name); }
    // Answers the text dialog with text (or cancels it when text is null).
    static void answer(const QString &text)
    {
        whenShown<TEnterStr>([text](TEnterStr *e) {
            // Only a null QString cancels. An empty but non-null string would still be typed and
            // confirmed.
            if (text.isNull()) {
                QTest::mouseClick(child<QPushButton>(*e, "Btn_Cancel"), Qt::LeftButton);
                return;
            }
            QLineEdit *box = child<QLineEdit>(*e, "Ed_Str");
            // Selecting everything first makes the typed text replace whatever the box already
            // holds.
            box->selectAll();
            typeText(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        });
    }
    void add(const char *buttonName, const QString &title)
    {
        // The answer must be queued before the click, because the click opens the dialog the
        // handler waits for.
        answer(title);
        QTest::mouseClick(button(buttonName), Qt::LeftButton);
    }
    void choose(const char *listName, const QString &title)
    {
        // The test fails unless exactly one item has that exact title, so a missing or duplicated
        // title cannot lead to a click on the wrong row.
        QListWidget *l = list(listName);
        const auto found = l->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << title.toStdString();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found.first()).center());
    }

    std::unique_ptr<TEnterAppellations> m_window;
};

// A country with two regions of three appellations each, built in the
// window: each new entry is shown chosen and its count follows. Deleting the
// country asks first ("Non" by default), a deletion the database refuses
// leaves all of it, "Oui" removes it whole and nothing else.
TEST_F(AppellationsTest, CountryWithItsRegionsDeletedWhole)
{
    // These counts are the baseline. Every later check is relative to them, so the test does not
    // depend on how many rows the fixture data holds.
    const qint64 countries = count(QStringLiteral("WINE_COUNTRY"));
    const qint64 regions = count(QStringLiteral("WINE_REGION"));
    const qint64 appellations = count(QStringLiteral("WINE_APPELLATION"));
    open();
    add("Btn_Country_Add", QStringLiteral("Arcadie"));
    EXPECT_EQ(list("List_Country")->currentItem()->text(), QStringLiteral("Arcadie"));
    EXPECT_EQ(caption("Lab_Country"), QStringLiteral("Pays (%1)").arg(countries + 1));
    EXPECT_EQ(caption("Lab_Region"), QStringLiteral("Régions (0)"));
    EXPECT_EQ(caption("Lab_Appellation"), QStringLiteral("Appellations (0)"));
    EXPECT_FALSE(button("Btn_Appellation_Add")->isEnabled());
    EXPECT_FALSE(button("Btn_Region_Delete")->isEnabled());
    for (const QString &region : {QStringLiteral("Nord"), QStringLiteral("Sud")}) {
        add("Btn_Region_Add", region);
        EXPECT_EQ(list("List_Region")->currentItem()->text(), region);
        // Each region gets entries such as "Nord 1" to "Nord 3", six in all. That total is what
        // the country deletion prompt must report.
        for (int a = 1; a <= 3; ++a)
            add("Btn_Appellation_Add", QStringLiteral("%1 %2").arg(region).arg(a));
        EXPECT_EQ(caption("Lab_Appellation"), QStringLiteral("Appellations (3)"));
    }
    EXPECT_EQ(caption("Lab_Region"), QStringLiteral("Régions (2)"));
    EXPECT_EQ(count(QStringLiteral("WINE_APPELLATION")), appellations + 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Id_File FROM WINE_COUNTRY WHERE Title='Arcadie'")).toLongLong(), -1);

    QTest::mouseClick(button("Btn_Country_Delete"), Qt::LeftButton);
    const prompt::Message asked = prompt::asked().last().message;
    EXPECT_EQ(asked.defaultButton, prompt::No);
    EXPECT_TRUE(asked.text.contains(QStringLiteral("« Arcadie » : 2 région(s), 6 appellation(s)."))) << asked.text.toStdString();
    EXPECT_EQ(count(QStringLiteral("WINE_COUNTRY")), countries + 1);

    // This trigger aborts every country delete. Even with Yes queued, the regions and appellations
    // must then stay, not only the country row.
    db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON WINE_COUNTRY BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(button("Btn_Country_Delete"), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("WINE_APPELLATION")), appellations + 6);
    EXPECT_EQ(count(QStringLiteral("WINE_REGION")), regions + 2);
    db().exec(QStringLiteral("DROP TRIGGER refuse"));

    prompt::setNextAnswer(prompt::Yes);
    // The Delete key on the country list must behave like the delete button.
    QTest::keyClick(list("List_Country"), Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("WINE_COUNTRY")), countries);
    EXPECT_EQ(count(QStringLiteral("WINE_REGION")), regions);
    EXPECT_EQ(count(QStringLiteral("WINE_APPELLATION")), appellations);
    EXPECT_EQ(caption("Lab_Country"), QStringLiteral("Pays (%1)").arg(countries));
    EXPECT_EQ(list("List_Country")->currentRow(), 0);
}

// A rename reaches every wine that uses the appellation; one cancelled or
// left as it was writes nothing. Deleting a region takes its appellations.
TEST_F(AppellationsTest, RenameAndDeleteARegion)
{
    const qint64 margaux = 306; // Bordeaux, France
    // Wines 1 and 2 are pointed at this appellation so the rename has users to reach.
    db().exec(QStringLiteral("UPDATE WINE SET Id_Appellation=%1 WHERE Id IN (1, 2)").arg(margaux));
    const qint64 users = count(QStringLiteral("WINE"), QStringLiteral("Id_Appellation=%1").arg(margaux));
    open();
    choose("List_Country", QStringLiteral("France"));
    choose("List_Region", QStringLiteral("Bordeaux"));
    choose("List_Appellation", QStringLiteral("Margaux"));
    // This makes three rename attempts, by F2 twice and then by double-click: first cancelled,
    // then the same title, then a new one. Only the last may write anything.
    answer(QString());
    QTest::keyClick(list("List_Appellation"), Qt::Key_F2);
    answer(QStringLiteral("Margaux"));
    QTest::keyClick(list("List_Appellation"), Qt::Key_F2);
    answer(QStringLiteral("Margaux (AOC)"));
    QTest::mouseDClick(list("List_Appellation")->viewport(), Qt::LeftButton, {},
                       list("List_Appellation")->visualItemRect(list("List_Appellation")->currentItem()).center());
    EXPECT_EQ(list("List_Appellation")->currentItem()->text(), QStringLiteral("Margaux (AOC)"));
    // The rename keeps the id, so the same wines still point at it and see the new title through
    // the join.
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id_Appellation=%1").arg(margaux)), users);
    EXPECT_EQ(scalar(QStringLiteral("SELECT WINE_APPELLATION.Title FROM WINE LEFT JOIN WINE_APPELLATION ON "
                                    "WINE.Id_Appellation=WINE_APPELLATION.Id WHERE WINE.Id=1"))
                  .toString(),
              QStringLiteral("Margaux (AOC)"));

    const qint64 bordeaux = scalar(QStringLiteral("SELECT Id FROM WINE_REGION WHERE Title='Bordeaux'")).toLongLong();
    const qint64 below = count(QStringLiteral("WINE_APPELLATION"), QStringLiteral("Id_Region=%1").arg(bordeaux));
    // The region must own appellations, or the later count drop would prove nothing about them
    // going with it.
    ASSERT_GT(below, 0);
    const qint64 all = count(QStringLiteral("WINE_APPELLATION"));
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(button("Btn_Region_Delete"), Qt::LeftButton);
    EXPECT_TRUE(prompt::lastText().startsWith(
        QStringLiteral("Confirmez-vous la suppression de cette région et de toutes ces appellations ?")));
    EXPECT_EQ(count(QStringLiteral("WINE_REGION"), QStringLiteral("Id=%1").arg(bordeaux)), 0);
    EXPECT_EQ(count(QStringLiteral("WINE_APPELLATION")), all - below);
    // Wines keep the id; their editor drops it.
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id_Appellation=%1").arg(margaux)), users);
}

TEST_F(AppellationsTest, OpenedFromTheMainWindow)
{
    show();
    QAction *action = command("Popup_Param_Appellations");
    ASSERT_TRUE(action->isEnabled());
    bool shown = false;
    // The handler checks that the window opens with focus on the country list, then closes it with
    // Escape. The flag catches the case where the handler never fires.
    whenShown<TEnterAppellations>([&shown](TEnterAppellations *w) {
        shown = true;
        EXPECT_EQ(w->focusWidget(), child<QListWidget>(*w, "List_Country"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    action->trigger();
    EXPECT_TRUE(shown);
}
