/*
 * GUI tests that drive the cellar exit dialog and the movement history list with simulated clicks
 * and keys against a sample database, then check the BOTTLE and HISTORIC tables. Confirmation
 * answers are queued with prompt::setNextAnswer before OK is clicked, because the question is
 * modal. Modal dialogs opened by a call are driven either from zero-delay timers or from whenShown
 * callbacks, always set up before that call, since the call only returns once the dialog closes.
 * Wine 2 starts with 5 bottles over two lines, which the counts below build on.
 */
#include "cellar/movements.h"
#include "exchange/reports.h"
#include "mainwindow/enterexitcellar.h"
#include "mainwindow/historiclist.h"
#include "platform/prompt.h"
#include "shell/reportpreview.h"
#include "shell/strlist.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Readable failures.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Wine 2 holds line 3 (2 bottles, 2018) and line 4 (3 bottles, 2021).
constexpr qint64 kWine = 2;

// Clicks the centre of the cell in column 3 of the given row so that row becomes the current line,
// which the Up and Down buttons then act on.
void selectLine(TEnterExitCellar &w, int row)
{
    // visualRect gives viewport coordinates, which is why the click below goes to the viewport
    // rather than to the view itself.
    const QRect r = child<QTableView>(w, "Grid_Exit")->visualRect(child<QTableView>(w, "Grid_Exit")->model()->index(row, 3));
    QTest::mouseClick(child<QTableView>(w, "Grid_Exit")->viewport(), Qt::LeftButton, {}, r.center());
}

// Clicks the button the given number of times; zero or a negative count clicks nothing.
void press(QToolButton *b, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// Fixture for the exit dialog and history tests, with wine 2 in dossier 1.
class MovementsTest : public CellarTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, then dossier 1 is made current, the same dossier passed to
        // showHistory below.
        CellarTest::SetUp();
        data().setCurrentDossier(1);
    }
    // Marks 1 bottle on the 2018 line (row 0) and 3 on the 2021 line (row 1).
    void markFour(TEnterExitCellar &w)
    {
        // Row 1 holds 3 bottles, so the fourth Up leaves its count at 3; adding 1 on row 0 makes 4
        // in all.
        selectLine(w, 1);
        press(child<QToolButton>(w, "Btn_Up"), 4); // the fourth stops at the stock
        selectLine(w, 0);
        press(child<QToolButton>(w, "Btn_Up"), 1);
    }
    // Sums every line of wine 2: 2 + 3 = 5 while nothing has left the cellar.
    qint64 stock() { return scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_Wine=2")).toLongLong(); }
};

TEST_F(MovementsTest, ExitLowersLinesWritesMovementsAndDropsEmptiedLine)
{
    db().exec(QStringLiteral("UPDATE BOTTLE SET Exit=2 WHERE Id_Wine=2")); // left by an earlier cancelled exit
    TEnterExitCellar w(data(), kWine, QStringLiteral("€"));
    w.show();
    EXPECT_EQ(child<QTableView>(w, "Grid_Exit")->model()->index(0, 1).data().toInt(), 0);
    // OK stays disabled until at least one bottle is marked.
    EXPECT_FALSE(child<QPushButton>(w, "Btn_Ok")->isEnabled());
    markFour(w);
    EXPECT_EQ(child<QLabel>(w, "Lab_Header")->text(),
              QStringLiteral("DETAIL DES BOUTEILLES EN CAVE (TOTAL : 4 bouteilles à sortir)"));
    // Row 0 was selected last and marked once, so this label shows 1.
    EXPECT_EQ(child<QLabel>(w, "Lab_Exit")->text(), QStringLiteral("1"));
    child<QLineEdit>(w, "Ed_Date")->clear();
    typeText(child<QLineEdit>(w, "Ed_Date"), QStringLiteral("31/12/2025"));
    typeText(child<QPlainTextEdit>(w, "Memo_Guest"), QStringLiteral("Chloé"));
    // Return opens the occasion list; Down then Return picks an entry, and its text is read back
    // rather than assumed.
    QTest::keyClick(child<QLineEdit>(w, "Ed_Event"), Qt::Key_Return); // the occasion comes from its list
    TStrList *list = TStrList::current();
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    const QString event = child<QLineEdit>(w, "Ed_Event")->text();
    EXPECT_FALSE(event.isEmpty());
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ok"), Qt::LeftButton);
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Confirmez-vous la sortie de 4 bouteilles ?"));
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // The 2021 line lost all 3 bottles and is gone; the 2018 line keeps 2 - 1 = 1.
    EXPECT_EQ(count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=2")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Quantity FROM BOTTLE WHERE Id=3")).toInt(), 1);
    const ResultSet rows = db().select(QStringLiteral(
        "SELECT Id_Bottle, Quantity, ActionDate, Guest, PurchaseCompagny, Event FROM HISTORIC WHERE ActionType=2 AND Id_Wine=2 "
        "AND Id>23 ORDER BY Id_Bottle"));
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.at(0, 0).toInt(), 3);
    EXPECT_EQ(rows.at(0, 1).toInt(), 1);
    EXPECT_EQ(rows.at(1, 0).toInt(), 4);
    EXPECT_EQ(rows.at(1, 1).toInt(), 3);
    EXPECT_EQ(rows.at(0, 2).toDate(), QDate(2025, 12, 31));
    EXPECT_EQ(rows.at(0, 3).toString(), QStringLiteral("Chloé"));
    // The purchase source is not typed in the dialog, so it comes from the bottle's own data.
    EXPECT_EQ(rows.at(0, 4).toString(), QStringLiteral("Achat au domaine"));
    EXPECT_EQ(rows.at(1, 5).toString(), event);
}

TEST_F(MovementsTest, NoOrFailureChangesNoStock)
{
    struct Case {
        const char *name;
        bool yes;
        bool failing;
    };
    // The "no" case answers No; the "failure" case answers Yes, but a trigger aborts the insert
    // for bottle 4.
    for (const Case c : {Case{"no", false, false}, Case{"failure", true, true}}) {
        SCOPED_TRACE(c.name);
        // The trigger is only created in the second iteration, so the "no" case runs without it.
        if (c.failing) // the second movement fails, after the first line was lowered
            db().exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON HISTORIC WHEN NEW.Id_Bottle=4 "
                                     "BEGIN SELECT RAISE(ABORT, 'refusé'); END"));
        const qint64 movements = count(QStringLiteral("HISTORIC"));
        TEnterExitCellar w(data(), kWine, QStringLiteral("€"));
        w.show();
        // Row 0 ends at 1 after up 1, down 2 and up 1; row 1 adds 1, giving a total of 2.
        selectLine(w, 0);
        press(child<QToolButton>(w, "Btn_Up"), 1);
        press(child<QToolButton>(w, "Btn_Down"), 2); // the second stops at 0
        press(child<QToolButton>(w, "Btn_Up"), 1);
        selectLine(w, 1);
        press(child<QToolButton>(w, "Btn_Up"), 1);
        EXPECT_EQ(w.total(), 2);
        prompt::setNextAnswer(c.yes ? prompt::Yes : prompt::No);
        QTest::mouseClick(child<QPushButton>(w, "Btn_Ok"), Qt::LeftButton);
        EXPECT_EQ(stock(), 5);
        EXPECT_EQ(count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=2")), 2);
        EXPECT_EQ(count(QStringLiteral("HISTORIC")), movements);
        // Answering No still ends the dialog as Accepted, while the failure leaves the result at
        // 0.
        EXPECT_EQ(w.result(), c.failing ? 0 : int(QDialog::Accepted));
    }
}

// A date that does not read is refused at OK, never taken for today; the
// guests and dishes are kept whole however long.
TEST_F(MovementsTest, ExitDateMustReadAndMemosAreKeptWhole)
{
    const qint64 movements = count(QStringLiteral("HISTORIC"));
    TEnterExitCellar w(data(), kWine, QStringLiteral("€"));
    w.show();
    selectLine(w, 0);
    press(child<QToolButton>(w, "Btn_Up"), 1);
    QLineEdit *date = child<QLineEdit>(w, "Ed_Date");
    // An impossible day and month, a day that does not exist in February, a word, and an empty
    // field.
    for (const char *typed : {"32/13/2026", "31/02/2026", "demain", ""}) {
        SCOPED_TRACE(typed);
        date->clear();
        typeText(date, QString::fromLatin1(typed));
        // Every non-empty entry is flagged invalid while typing; the empty one is not flagged, yet
        // OK still refuses it.
        EXPECT_EQ(date->property("invalid").toBool(), *typed != 0);
        // Clears the recorded questions so that asked() counts only the question raised by this
        // click.
        prompt::clear();
        QTest::mouseClick(child<QPushButton>(w, "Btn_Ok"), Qt::LeftButton);
        ASSERT_EQ(prompt::asked().size(), 1); // no question about the exit
        EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("Le champ « Date » n'est pas valide.\n")));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(count(QStringLiteral("HISTORIC")), movements);
    }
    // The field is empty after the last loop pass; 2024 is a leap year, so this date reads.
    typeText(date, QStringLiteral("29/02/2024"));
    // 13 characters repeated 40 times gives 520, to show that long memos are stored without being
    // cut.
    const QString guests = QStringLiteral("Chloé, Marc, ").repeated(40);
    typeText(child<QPlainTextEdit>(w, "Memo_Guest"), guests);
    typeText(child<QPlainTextEdit>(w, "Memo_Dish"), QString(300, u'x'));
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ok"), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // One bottle marked gives one movement.
    ASSERT_EQ(count(QStringLiteral("HISTORIC")), movements + 1);
    const ResultSet row =
        db().select(QStringLiteral("SELECT ActionDate, Guest, Dish FROM HISTORIC WHERE Id=(SELECT Max(Id) FROM HISTORIC)"));
    EXPECT_EQ(row.at(0, 0).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(row.at(0, 1).toString(), guests);
    EXPECT_EQ(row.at(0, 2).toString().size(), 300);
}

TEST_F(MovementsTest, HistoryListsPerKindAndYearAndReturnsChoice)
{
    struct Case {
        THistoricList::Kind kind;
        int year;
        int rowsShown; // rows of the year shown first
        int rowsPrev;  // after the "previous year" button
        const char *grid;
    };
    // The 2018 entry case has nothing in 2017, which exercises the empty year where OK is
    // disabled.
    const Case cases[] = {
        {THistoricList::Kind::Exit, 2026, 4, 3, "Grid_Historic_Exit_Result"},
        {THistoricList::Kind::Enter, 2026, 1, 1, "Grid_Historic_Enter_Result"},
        {THistoricList::Kind::Enter, 2018, 1, 0, "Grid_Historic_Enter_Result"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year);
        bool driven = false;
        // The zero-delay timer fires inside the dialog's modal loop; driven proves it ran, since
        // an ASSERT inside the lambda only leaves the lambda.
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<THistoricList *>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            driven = true;
            auto *grid = w->findChild<QTableView *>(QLatin1String(c.grid));
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->model()->rowCount(), c.rowsShown);
            EXPECT_TRUE(w->windowTitle().endsWith(QString::number(c.year)));
            EXPECT_EQ(child<QPushButton>(*w, "Btn_Ok")->isEnabled(), c.rowsShown > 0);
            // The previous-year button must update the label and the title and reload the grid.
            QTest::mouseClick(child<QToolButton>(*w, "Btn_YearPrev"), Qt::LeftButton);
            EXPECT_EQ(child<QLabel>(*w, "Lab_Year")->text(), QString::number(c.year - 1));
            EXPECT_TRUE(w->windowTitle().endsWith(QString::number(c.year - 1)));
            EXPECT_EQ(grid->model()->rowCount(), c.rowsPrev);
            if (c.rowsPrev == 0) {
                EXPECT_FALSE(child<QPushButton>(*w, "Btn_Ok")->isEnabled());
                // Rejecting an empty year makes showHistory return no choice.
                w->reject();
                return;
            }
            // Sorted by quantity, the largest exit comes last.
            QHeaderView *h = grid->horizontalHeader();
            const int col = 1;
            // One click on the centre of the quantity column header sorts ascending, so the
            // largest exit comes last.
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
            const int last = grid->model()->rowCount() - 1;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(last, 0)).center());
            QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
        });
        // Blocks until the dialog closes, then returns the chosen movement's wine and bottle, or
        // nothing.
        const auto chosen = movements::showHistory(c.kind, db(), 1, {folders().reports(), data().dataFolder()}, nullptr, c.year);
        EXPECT_TRUE(driven);
        if (c.rowsPrev == 0) {
            EXPECT_FALSE(chosen);
            continue;
        }
        ASSERT_TRUE(chosen);
        if (c.kind == THistoricList::Kind::Exit) {
            EXPECT_EQ(chosen->wine, 4); // three bottles on the last day of 2025
            EXPECT_EQ(chosen->bottle, 6);
        } else {
            EXPECT_EQ(chosen->wine, 11);
        }
    }
}

class MainExitTest : public MainWindowTest
{
};

TEST_F(MainExitTest, ExitFromTheMainWindowUpdatesTheCardAndHistoryLeadsBack)
{
    show();
    // Finds wine 2's card and clicks it so that it becomes the current wine.
    const int row = m_form->wineCards().rowOf(kWine);
    ASSERT_GE(row, 0);
    QTest::mouseClick(child<QListView>(*m_form, "Grid_WineList")->viewport(), Qt::LeftButton, {},
                      child<QListView>(*m_form, "Grid_WineList")->visualRect(m_form->wineCards().index(row)).center());
    ASSERT_TRUE(child<QToolButton>(*m_form, "Btn_Delete_Bottle")->isEnabled());
    ASSERT_TRUE(child<QToolButton>(*m_form, "Btn_Exit")->isEnabled());
    // The handler is registered before the click that opens the dialog, since the dialog is modal.
    whenShown<TEnterExitCellar>([](TEnterExitCellar *w) {
        selectLine(*w, 0);
        // The 2018 line holds 2 bottles, so two clicks take the whole line.
        press(child<QToolButton>(*w, "Btn_Up"), 2); // the whole 2018 line
        prompt::setNextAnswer(prompt::Yes);
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
    });
    // Btn_Delete_Bottle is the button that opens the exit dialog here.
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Delete_Bottle"), Qt::LeftButton);
    // Stock drops from 5 to 3, and the emptied line no longer has a bottle card.
    EXPECT_EQ(m_form->wineCards().card(row).stock, 3);
    EXPECT_EQ(m_form->bottleCards().cardCount(), 1);

    QAction *history = command("Popup_List_Wine_Historic_Exit");
    ASSERT_TRUE(history->isEnabled());
    whenShown<THistoricList>([](THistoricList *w) {
        // The exit just made is the latest of the year.
        QTableView *grid = child<QTableView>(*w, "Grid_Historic_Exit_Result");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(grid->model()->rowCount() - 1, 0)).center());
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
    });
    // Wine 1 is selected first, so landing back on wine 2 can only come from the history choice.
    m_form->SelectWineAndBottle(1, -1);
    history->trigger();
    EXPECT_EQ(m_form->currentWine(), kWine);
}

TEST_F(MovementsTest, HistoryPrintButtonPrintsTheYearShown)
{
    QStringList shown;
    // The outer timer drives the history list; the inner one is queued before Print is clicked and
    // fires inside the viewer's modal loop, where it collects every page's text and closes the
    // viewer before the list is rejected.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<THistoricList *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        QTimer::singleShot(0, [&] {
            auto *viewer = qobject_cast<TFreeReportPrintViewer *>(QApplication::activeModalWidget());
            ASSERT_NE(viewer, nullptr);
            for (int page = 0; page < viewer->document().pageCount(); ++page)
                shown += viewer->document().pageText(page);
            viewer->reject();
        });
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Print"), Qt::LeftButton);
        w->reject();
    });
    movements::showHistory(THistoricList::Kind::Exit, db(), 1, {folders().reports(), data().dataFolder()}, nullptr, 2025);
    // The report title names the year that was shown.
    EXPECT_EQ(reports::titleVariable(), QStringLiteral("HISTORIQUE DES SORTIES DE CAVE EN 2025"));
    // The sample's exits of 2025: three movements, five bottles.
    EXPECT_TRUE(shown.contains(QStringLiteral("04/10/2025")));
    // A 2026 date must not appear, because only the shown year is printed.
    EXPECT_FALSE(shown.contains(QStringLiteral("14/02/2026")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Total : 5 bouteilles sorties de cave en 3 sorties")))
        << shown.join(u'|').toStdString();
}
