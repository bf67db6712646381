/*
 * Drives the main window (TMainForm) through the MainWindowTest fixture against the sample
 * database. It covers what the window shows when it opens a dossier, how a first list read ahead
 * is handed to it and reused, when commands are enabled, how a long cellar's cards are read as
 * they come into sight, and how failures are reported. Several tests count the SQL statements
 * prepared on the window's own connection, through sqlite3_trace_v2, to prove that something was
 * not read again. Modal dialogs are handled by whenShown callbacks that close them so the
 * triggering call returns, and prompt answers are set beforehand with prompt::setNextAnswer.
 */
#include "cellar/mainlists.h"
#include "cellar/money.h"
#include "cellar/readahead.h"
#include "cellar/sortfiles.h"
#include "cellar/stock.h"
#include "cellar/wines.h"
#include "mainwindow/helpcommands.h"
#include "mainwindow/mainform.h"
#include "platform/prompt.h"
#include "shell/carddelegates.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/mainwindowtest.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <thread>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

class MainFormTest : public MainWindowTest
{
protected:
    // Clicks the centre of a row's visual rectangle on the viewport, which is the widget that
    // receives mouse events in an item view.
    void clickCard(QListView *view, int row)
    {
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Row of a wine among the cards. Tests check the result against zero before using it as a row.
    int wineRowOf(qint64 id) const { return m_form->wineCards().rowOf(id); }

    // The first list read ahead, as the program starts.
    std::unique_ptr<WineListReadAhead> readAhead()
    {
        // The request names the database file, the user data folder, and the first-rows and page
        // sizes the card model uses, so the result can match what the window would read itself.
        auto ahead = std::make_unique<WineListReadAhead>(
            WineListReadAhead::Request{db().fileName(), userData(), WineCardModel::kFirstRows, WineCardModel::kPageSize});
        // Started on the fixture's connection, as at program start. Callers that need it finished
        // call wait() on it.
        ahead->start(db());
        return ahead;
    }
    // The window (made now unless it was) shown with it.
    void showWith(std::unique_ptr<WineListReadAhead> ahead)
    {
        // A window made beforehand by the test is kept, so the read-ahead meets it in whatever
        // state the test built.
        if (!m_form)
            m_form = std::make_unique<TMainForm>(data(), m_settings, folders());
        // The read-ahead is handed over before the first show, because the first show is what uses
        // it.
        m_form->setReadAhead(std::move(ahead));
        m_form->show();
        // Waits until the window is exposed, so the statements of its first display all fall
        // within this call.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }
    // How many statements of the window's own connection hold one of the
    // needles.
    int statementsWith(const QByteArrayList &needles, const std::function<void()> &action)
    {
        // Holds the needles by reference and the running count. It lives on this function's stack,
        // so the trace must be removed before returning.
        struct Count {
            const QByteArrayList &needles;
            int statements = 0;
        } count{needles};
        // SQLITE_TRACE_STMT calls back as each statement starts, passing the prepared statement as
        // the third argument. The lambda captures nothing, so it can serve as a C callback, and it
        // reaches the count through the context pointer.
        sqlite3_trace_v2(
            db().handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *context, void *statement, void *) {
                auto *c = static_cast<Count *>(context);
                // sqlite3_sql gives the statement's text as prepared, so the needles match the SQL
                // the program wrote.
                const QByteArray sql(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
                // A statement is counted once even when it holds several needles.
                if (std::any_of(c->needles.begin(), c->needles.end(), [&](const QByteArray &n) { return sql.contains(n); }))
                    ++c->statements;
                return 0;
            },
            &count);
        action();
        // Removing the trace matters: left in place, it would write through a pointer to a Count
        // that no longer exists.
        sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        return count.statements;
    }
    // How many times it read the list's rows (or its first rows).
    int rowReads(const std::function<void()> &action) { return statementsWith({"PurchaseTotal", "\nLIMIT "}, action); }
};

// With no password on the first dossier, the window opens it by itself on showing.
TEST_F(MainFormTest, OpensTheFirstDossierWithoutPassword)
{
    show();
    EXPECT_EQ(m_form->currentDossier(), 1);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Korvane Tonnel à vin 1.93 - Ma cave"));
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Title")->text(), QStringLiteral(" Korvane Tonnel à vin 1.93 - Ma cave"));
    EXPECT_EQ(m_form->wineCards().cardCount(), 11);
    // The card model pads the list with rows that are not cards, so rowCount exceeds cardCount.
    EXPECT_GT(m_form->wineCards().rowCount(), 11); // filler rows
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(),
              QStringLiteral("  LIVRE DE CAVE (11 alcools différents - 51 bouteilles)"));
    // The expected purchase total is summed here, straight from BOTTLE, independently of the
    // window.
    const double purchase = scalar(QStringLiteral("SELECT Sum(Quantity*PurchasePrice) FROM BOTTLE WHERE Id_File=1")).toDouble();
    EXPECT_TRUE(child<QLabel>(*m_form, "Lab_Wine_Value")
                    ->text()
                    .startsWith(QStringLiteral("Achat = ") + figures::moneyText(purchase) + QStringLiteral(" €")))
        << child<QLabel>(*m_form, "Lab_Wine_Value")->text().toStdString();
    // The first card becomes the current wine, and its bottle lines fill the lower pane.
    const qint64 first = m_form->wineCards().idAt(0);
    EXPECT_EQ(m_form->currentWine(), first);
    EXPECT_EQ(m_form->bottleCards().cardCount(), count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=%1").arg(first)));
    EXPECT_TRUE(child<QLabel>(*m_form, "Lab_Bottle")->text().startsWith(QStringLiteral("  DETAIL (")));
    // Wines follow the sort file: by title.
    QStringList titles;
    for (int r = 0; r < m_form->wineCards().cardCount(); ++r)
        titles << m_form->wineCards().card(r).title;
    EXPECT_EQ(titles.first(), QStringLiteral("Château Haut-Verdelais"));
}

// A password on dossier 1 stops the automatic opening. The window then shows no dossier (-1),
// empty panes, bare headings and a title without a dossier name.
TEST_F(MainFormTest, NoDossierWhenTheFirstHasAPassword)
{
    db().exec(QStringLiteral("UPDATE PROFILES SET LoginPassword='secret' WHERE ID=1"));
    show();
    EXPECT_EQ(m_form->currentDossier(), -1);
    EXPECT_EQ(m_form->wineCards().cardCount(), 0);
    EXPECT_EQ(m_form->bottleCards().rowCount(), 0);
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(), QStringLiteral("  LIVRE DE CAVE "));
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Bottle")->text(), QStringLiteral("  DETAIL "));
    EXPECT_TRUE(child<QLabel>(*m_form, "Lab_Wine_Value")->text().isEmpty());
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Korvane Tonnel à vin 1.93"));
}

// The window is built first and the showing with the read-ahead is traced. None of the listed
// markers may appear: no list rows, no first rows, no card pictures, no bottle lines or sums.
// Everything shown comes from the read-ahead.
TEST_F(MainFormTest, TheFirstListReadAheadIsShownWithoutReadingItAgain)
{
    // Made first, the window lays out its sort files as at every start but
    // the first.
    m_form = std::make_unique<TMainForm>(data(), m_settings, folders());
    // Nor its first cards, nor the first wine's lines and their sums.
    EXPECT_EQ(statementsWith({"PurchaseTotal", "\nLIMIT ", "ImgMini2", "TotalPurchasePrice", "Sum(BOTTLE.Quantity)"},
                             [&] { showWith(readAhead()); }),
              0);
    // The checks below prove the data shown is complete even though none of it was read by the
    // window.
    EXPECT_EQ(m_form->currentDossier(), 1);
    EXPECT_EQ(m_form->wineCards().cardCount(), 11);
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(), figures::wineHeading(11, 51));
    EXPECT_EQ(m_form->wineCards().card(0).title, QStringLiteral("Château Haut-Verdelais"));
    EXPECT_TRUE(m_form->wineCards().card(0).background.isValid()) << "its colour";
    const qint64 first = m_form->wineCards().idAt(0);
    EXPECT_EQ(m_form->bottleCards().cardCount(), count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=%1").arg(first)));
    const QString bottles = QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_Wine=%1").arg(first);
    // A later refresh must read the rows exactly once, so the read-ahead serves only the first
    // display and later lists are the window's own.
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Bottle")->text(), figures::bottleHeading(scalar(bottles).toLongLong()));
    // Later lists are the window's own.
    EXPECT_EQ(rowReads([&] { m_form->RefreshWineList(-1, true, true, true); }), 1);
}

// The pictures of the first cards are made beside the window from the rows
// read ahead, once: its first paint draws none of its own.
TEST_F(MainFormTest, TheFirstCardsPicturesAreMadeBesideTheWindow)
{
    // The second argument of setReadAhead runs the picture job. Here it runs on a thread that is
    // joined at once, so the job has finished when the lambda records the picture count.
    m_form = std::make_unique<TMainForm>(data(), m_settings, folders());
    const int before = cardPictureCount();
    int jobs = 0, made = 0;
    m_form->setReadAhead(readAhead(), [&](std::function<void()> job) {
        ++jobs;
        std::thread(std::move(job)).join();
        made = cardPictureCount();
    });
    m_form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    // grab() forces a paint. After it the picture count must not have grown, so the first paint
    // drew no picture of its own.
    ASSERT_FALSE(m_form->grab().isNull());
    EXPECT_EQ(jobs, 1);
    EXPECT_GT(made, before);
    EXPECT_EQ(cardPictureCount(), made);
    m_form->RefreshWineList(-1, true, true, true);
    // A refresh after the start must not call the runner again: the job runs once.
    EXPECT_EQ(jobs, 1);
}

TEST_F(MainFormTest, AChangeAfterTheReadAheadIsReadAgain)
{
    m_form = std::make_unique<TMainForm>(data(), m_settings, folders());
    auto ahead = readAhead();
    // The read is finished before the write, so its rows are surely stale.
    ahead->wait();
    // Adds 10 bottles to one line of dossier 1, so the heading must go from 51 to 61 bottles. That
    // can only happen if the window reads the list again, once.
    db().exec(QStringLiteral("UPDATE BOTTLE SET Quantity=Quantity+10 WHERE Id=(SELECT Min(Id) FROM BOTTLE WHERE Id_File=1)"));
    EXPECT_EQ(rowReads([&] { showWith(std::move(ahead)); }), 1);
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(), figures::wineHeading(11, 61));
}

// A list longer than its first rows: they come first, read ahead, and the
// rest follows from the same read unless something was written meanwhile.
TEST_F(MainFormTest, TheRestOfAListReadAheadFollowsUnlessChangedMeanwhile)
{
    // Adds 200 wines named "Vin 1" to "Vin 200" to dossier 1's 11, making 211 cards, more than the
    // first rows read ahead.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                             "WHERE i<200) SELECT 1, 'Vin ' || i FROM n"));
    // Each new wine gets one line of 2 bottles at 5, so the heading's totals change visibly.
    db().exec(QStringLiteral("INSERT INTO BOTTLE (Id_File, Id_Wine, Quantity, PurchasePrice) SELECT 1, Id, 2, 5 FROM WINE "
                             "WHERE Id_File=1 AND Title LIKE 'Vin %'"));
    const auto bottles = [&] { return scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_File=1")).toLongLong(); };
    // Waits for the rest of the list to arrive, since it comes after the first rows are shown.
    const auto whole = [&] { return QTest::qWaitFor([&] { return m_form->wineCards().cardCount() == 211; }); };
    // Meanwhile: nothing, a write, or the list read again (dropping the rest).
    struct Case {
        // "reads" is how many full row reads may happen while the rest arrives.
        const char *what;
        std::function<void()> meanwhile;
        int reads;
    };
    // With nothing meanwhile, the rest comes from the read-ahead with no new read. A write, or a
    // refresh of the list, means one fresh read.
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"a write",
         [&] { db().exec(QStringLiteral("UPDATE BOTTLE SET Quantity=Quantity+10 WHERE Id=(SELECT Max(Id) FROM BOTTLE)")); }, 1},
        {"the list read again", [&] { m_form->RefreshWineList(-1, true, true, true); }, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new window and a new read-ahead for each case, so no case inherits another's state.
        m_form = std::make_unique<TMainForm>(data(), m_settings, folders());
        auto ahead = readAhead();
        ahead->wait();
        qint64 cardsShown = 0;
        const int reads = rowReads([&] {
            m_form->setReadAhead(std::move(ahead));
            m_form->show();
            // Only the first rows are shown at first, and the heading stays bare until the counts
            // are known.
            EXPECT_EQ(m_form->wineCards().cardCount(), WineCardModel::kFirstRows);
            EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(), QStringLiteral("  LIVRE DE CAVE ")) << "no counts yet";
            // The number of cards read so far is recorded, to show that the cards already in sight
            // are not read again when the rest arrives.
            cardsShown = m_form->wineCards().cardsRead();
            c.meanwhile();
            ASSERT_TRUE(whole());
        });
        EXPECT_EQ(reads, c.reads);
        if (c.reads == 0) {
            EXPECT_EQ(m_form->wineCards().cardsRead(), cardsShown) << "the cards in sight are not read again";
        }
        EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(), figures::wineHeading(211, bottles()));
        EXPECT_EQ(m_form->currentWine(), m_form->wineCards().idAt(0));
        // What the window reads itself.
        const WineCardModel &cards = m_form->wineCards();
        // The window's own query, run here directly, must give the same ids and stocks in the same
        // order as the rows that arrived in the model.
        const std::vector<mainlists::WineRow> own = mainlists::wineRows(db(), m_form->wineMainList().sql());
        ASSERT_EQ(cards.rows().size(), own.size());
        for (size_t i = 0; i < own.size(); ++i) {
            EXPECT_EQ(cards.rows()[i].id, own[i].id) << i;
            EXPECT_EQ(cards.rows()[i].stock(), own[i].stock()) << i;
        }
        // Destroyed before the next case builds its own window.
        m_form.reset();
    }
}

// A read ahead that failed leaves the window to read, fail and say so as
// it does without one.
TEST_F(MainFormTest, AFailedReadAheadLeavesTheWindowsOwnReadAndMessage)
{
    // Renaming the colour table makes the list query fail, with or without a read-ahead.
    db().exec(QStringLiteral("ALTER TABLE WINE_COLOR RENAME TO WINE_COLOR_OLD"));
    show();
    // The messages from a window that reads alone are kept as the reference.
    const QList<prompt::Asked> alone = prompt::asked();
    ASSERT_FALSE(alone.isEmpty());
    m_form.reset();
    prompt::clear();
    showWith(readAhead());
    // With a failed read-ahead, the window must produce the same number of messages with the same
    // texts, which proves it read and failed itself.
    ASSERT_EQ(prompt::asked().size(), alone.size());
    for (qsizetype i = 0; i < alone.size(); ++i)
        EXPECT_EQ(prompt::asked()[i].message.text, alone[i].message.text);
    EXPECT_EQ(m_form->wineCards().cardCount(), 0);
}

TEST_F(MainFormTest, NoReadAheadIsShownWhenTheFirstDossierHasAPassword)
{
    // The first dossier is locked while another, open one exists. The window must still open
    // nothing, rather than show the read-ahead's list or pick the other dossier.
    db().exec(QStringLiteral("UPDATE PROFILES SET LoginPassword='secret' WHERE ID=1"));
    db().exec(QStringLiteral("INSERT INTO PROFILES (LoginName) VALUES ('Ouverte')"));
    showWith(readAhead());
    EXPECT_EQ(m_form->currentDossier(), -1);
    EXPECT_EQ(m_form->wineCards().cardCount(), 0);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Korvane Tonnel à vin 1.93"));
}

TEST_F(MainFormTest, CommandsFollowTheState)
{
    show();
    // A menu's enabled state is that of its menuAction.
    const auto menu = [&](const char *name) {
        return m_form->findChild<QMenu *>(QLatin1String(name))->menuAction()->isEnabled();
    };
    EXPECT_TRUE(menu("Menu_Param"));
    EXPECT_TRUE(menu("Menu_List"));
    EXPECT_TRUE(command("Popup_File_Close")->isEnabled());
    EXPECT_TRUE(command("Popup_List_Wine_Alarm")->isEnabled());
    EXPECT_FALSE(command("Popup_File_Open")->isEnabled());
    EXPECT_TRUE(child<QToolButton>(*m_form, "Btn_Delete_Wine")->isEnabled());
    EXPECT_TRUE(child<QToolButton>(*m_form, "Btn_Lists")->isEnabled());
    // The sample holds a wine in alarm, so the alarm button is shown while the dossier is open.
    EXPECT_FALSE(child<QToolButton>(*m_form, "Btn_WineAlarm")->isHidden()); // the sample has a wine in alarm
    EXPECT_TRUE(command("Popup_File_Properties")->isEnabled());
    EXPECT_NE(command("Popup_File_Properties")->toolTip(), QStringLiteral("Bientôt disponible"));
    EXPECT_TRUE(child<QToolButton>(*m_form, "Btn_Sort_Wine")->isEnabled());
    EXPECT_TRUE(child<QToolButton>(*m_form, "Btn_Add_Wine")->isEnabled());
    EXPECT_TRUE(child<QToolButton>(*m_form, "Btn_Edit_Wine")->isEnabled());

    // Closing the dossier must disable every menu and button that needs one, and hide the alarm
    // button.
    command("Popup_File_Close")->trigger();
    EXPECT_EQ(m_form->currentDossier(), -1);
    for (const char *name : {"Menu_Param", "Menu_List", "Menu_Search", "Menu_Report", "Menu_Html"})
        EXPECT_FALSE(menu(name)) << name;
    EXPECT_TRUE(menu("Menu_File"));
    EXPECT_TRUE(menu("Menu_Tools"));
    EXPECT_TRUE(menu("Menu_Help"));
    EXPECT_TRUE(command("Popup_File_Exit")->isEnabled());
    EXPECT_FALSE(command("Popup_File_Close")->isEnabled());
    EXPECT_FALSE(command("Popup_List_Wine_Drink")->isEnabled());
    // The initializer_list is typed as QWidget pointers because child<QToolButton> yields
    // QToolButton pointers, and a plain braced list of them would not match the loop.
    for (QWidget *w : std::initializer_list<QWidget *>{
             child<QToolButton>(*m_form, "Btn_Add_Wine"), child<QToolButton>(*m_form, "Btn_Edit_Wine"),
             child<QToolButton>(*m_form, "Btn_Delete_Wine"), child<QToolButton>(*m_form, "Btn_Lists"),
             child<QToolButton>(*m_form, "Btn_Stat"), child<QToolButton>(*m_form, "Btn_Search")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(child<QToolButton>(*m_form, "Btn_WineAlarm")->isHidden());
    EXPECT_EQ(m_form->wineCards().cardCount(), 0);
    EXPECT_EQ(m_form->bottleCards().cardCount(), 0);
}

// The state of the commands is worked out from what the window holds:
// choosing a card asks nothing of the database beyond the card's lines.
TEST_F(MainFormTest, UpdatingTheCommandsRunsNoStatement)
{
    show();
    int statements = 0;
    // Counts every statement on the window's connection, whatever its text. Three updates must add
    // none.
    sqlite3_trace_v2(
        db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *count, void *, void *) {
            ++*static_cast<int *>(count);
            return 0;
        },
        &statements);
    for (int i = 0; i < 3; ++i)
        m_form->UpdateCommands();
    sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
    EXPECT_EQ(statements, 0);
    // The alarm button keeps its state from what the window already holds.
    EXPECT_FALSE(child<QToolButton>(*m_form, "Btn_WineAlarm")->isHidden());
}

// The alarm follows the stock of a wine read again on its own.
TEST_F(MainFormTest, TheAlarmButtonFollowsTheStock)
{
    // The sample has exactly one wine in alarm. The test toggles that wine's alarm through its
    // stock.
    const QSet<qint64> inAlarm = mainlists::winesInAlarm(db(), 1);
    ASSERT_EQ(inAlarm.size(), 1);
    const qint64 wine = *inAlarm.begin();
    show();
    QWidget *alarm = child<QToolButton>(*m_form, "Btn_WineAlarm");
    EXPECT_FALSE(alarm->isHidden());
    // Adds 50 bottles to every line of that wine. The refresh reads that one wine, the alarm
    // clears, and the button hides after UpdateCommands. Taking the 50 back restores the alarm.
    db().exec(QStringLiteral("UPDATE BOTTLE SET Quantity = Quantity + 50 WHERE Id_Wine=?"), {wine});
    m_form->RefreshWineList(wine, false, false, false);
    m_form->UpdateCommands();
    EXPECT_TRUE(alarm->isHidden());
    db().exec(QStringLiteral("UPDATE BOTTLE SET Quantity = Quantity - 50 WHERE Id_Wine=?"), {wine});
    m_form->RefreshWineList(wine, false, false, false);
    m_form->UpdateCommands();
    EXPECT_FALSE(alarm->isHidden());
}

TEST_F(MainFormTest, AnEmptyDossierOffersNoWineCommand)
{
    // A dossier with an empty password and no wines.
    db().exec(QStringLiteral("INSERT INTO PROFILES (LoginName, LoginPassword) VALUES ('Vide', '')"));
    show();
    // Closed first, so OpenDossier starts from no dossier. lastInsertId still holds the new
    // profile's id.
    m_form->CloseDossier();
    m_form->OpenDossier(db().lastInsertId(), QStringLiteral("Vide"));
    EXPECT_EQ(m_form->wineCards().cardCount(), 0);
    EXPECT_FALSE(child<QToolButton>(*m_form, "Btn_Delete_Wine")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(*m_form, "Btn_Edit_Bottle")->isEnabled());
    EXPECT_TRUE(child<QToolButton>(*m_form, "Btn_WineAlarm")->isHidden());
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(), QStringLiteral("  LIVRE DE CAVE "));
    // "Entrée en cave" starts with the first wine, in its editor.
    QAction *enter = command("Act_Enter");
    ASSERT_TRUE(enter->isEnabled());
    bool shown = false;
    whenShown<QDialog>([&shown](QDialog *editor) {
        shown = editor->objectName() == u"TEnterWine";
        editor->reject();
    });
    enter->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(MainFormTest, ClickingACardShowsItsBottleLines)
{
    show();
    // Picks a wine with more than one bottle line, so selecting a second line below can actually
    // change the current bottle.
    const qint64 wine = scalar(QStringLiteral("SELECT Id_Wine FROM BOTTLE GROUP BY Id_Wine HAVING Count(*) > 1")).toLongLong();
    const int row = wineRowOf(wine);
    // On failure the last prompt's text is printed, in case the list failed to load.
    ASSERT_GE(row, 0) << prompt::lastText().toStdString();
    clickCard(child<QListView>(*m_form, "Grid_WineList"), row);
    EXPECT_EQ(m_form->currentWine(), wine);
    EXPECT_EQ(m_form->bottleCards().cardCount(), count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=%1").arg(wine)));
    const qint64 bottles = scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_Wine=%1").arg(wine)).toLongLong();
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Bottle")->text(), figures::bottleHeading(bottles));
    // The first bottle card becomes the current bottle when a wine is chosen.
    EXPECT_EQ(m_form->bottleCards().cards().front().id, m_form->currentBottle());

    clickCard(child<QListView>(*m_form, "Grid_BottleList"), 1);
    EXPECT_EQ(m_form->currentBottle(), m_form->bottleCards().idAt(1));
    // A filler row selects nothing new.
    clickCard(child<QListView>(*m_form, "Grid_WineList"), m_form->wineCards().cardCount());
    EXPECT_EQ(m_form->currentWine(), wine);
    EXPECT_FALSE(child<QToolButton>(*m_form, "Btn_Delete_Wine")->isEnabled());
}

TEST_F(MainFormTest, OneCardIsReadAgainAfterAChange)
{
    show();
    // Wine 4 is in alarm in the sample.
    const int row = wineRowOf(4);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(m_form->wineCards().card(row).alarm);
    const mainlists::WineCard before = m_form->wineCards().card(row);
    const mainlists::WineCard beforeOther = m_form->wineCards().card(wineRowOf(5));
    // Wine 4 gains 20 bottles per line, and wine 5 is renamed in the database without being
    // refreshed.
    db().exec(QStringLiteral("UPDATE BOTTLE SET Quantity = Quantity + 20 WHERE Id_Wine=4"));
    db().exec(QStringLiteral("UPDATE WINE SET Title='Zzz renommé' WHERE Id=5"));
    clickCard(child<QListView>(*m_form, "Grid_WineList"), row);
    // Refreshes wine 4 alone. Its stock must grow by 20 times its number of lines; with 2 lines
    // that is 40.
    m_form->RefreshWineList(4, false, false, false);
    const mainlists::WineCard &after = m_form->wineCards().card(row);
    EXPECT_EQ(after.stock, before.stock + 20 * count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=4")));
    EXPECT_FALSE(after.alarm);
    // The heading follows without summing the cellar again.
    const qint64 bottles = scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_File=1")).toLongLong();
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(), figures::wineHeading(11, bottles));
    const double purchase = scalar(QStringLiteral("SELECT Sum(Quantity*PurchasePrice) FROM BOTTLE WHERE Id_File=1")).toDouble();
    EXPECT_TRUE(
        child<QLabel>(*m_form, "Lab_Wine_Value")->text().startsWith(QStringLiteral("Achat = ") + figures::moneyText(purchase)));
    // Wine 5 keeps its old title, which proves only wine 4's card was read again.
    EXPECT_EQ(m_form->wineCards().card(wineRowOf(5)).title, beforeOther.title); // not re-read
}

// The pane keeps a row per wine but reads the cards (texts and pictures)
// of those in sight only, a page at a time, as they come into sight.
TEST_F(MainFormTest, ScrollingALongCellarReadsOnlyTheCardsInSight)
{
    // A password keeps this dossier from opening on its own at start. It is opened by hand below.
    db().exec(QStringLiteral("INSERT INTO PROFILES (LoginName, LoginPassword) VALUES ('Grande cave', 'secret')"));
    const qint64 dossier = db().lastInsertId();
    // 20000 wines with five-digit names, "Vin 00001" to "Vin 20000", so that title order equals
    // insertion order.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                             "WHERE i<20000) SELECT %1, 'Vin ' || substr('0000' || i, -5) FROM n")
                  .arg(dossier));
    // Only wines whose id ends in 0 get a line of 2 bottles: 2000 lines and 4000 bottles, as the
    // heading expects.
    db().exec(QStringLiteral("INSERT INTO BOTTLE (Id_File, Id_Wine, Quantity) SELECT Id_File, Id, 2 FROM WINE "
                             "WHERE Id_File=%1 AND Id % 10 = 0")
                  .arg(dossier));
    show();
    m_form->CloseDossier();
    m_form->OpenDossier(dossier, QStringLiteral("Grande cave"));
    const WineCardModel &cards = m_form->wineCards();
    QListView *view = child<QListView>(*m_form, "Grid_WineList");
    // The first cards show before the rest of the list is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards.cardCount() == 20000; }));
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(), figures::wineHeading(20000, 4000));
    EXPECT_EQ(m_form->currentWine(), cards.idAt(0));
    EXPECT_EQ(view->currentIndex().row(), 0);
    const int page = WineCardModel::kPageSize;
    // At start, at most four pages of cards may have been read.
    EXPECT_LE(cards.cardsRead(), 4 * page);

    // Rows at the viewport's top and bottom edges: the first and last rows in sight.
    const auto sight = [&] {
        return std::pair{view->indexAt(QPoint(1, 1)).row(), view->indexAt(QPoint(1, view->viewport()->height() - 1)).row()};
    };
    const qint64 before = cards.cardsRead();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    // The repaint makes the view ask for the rows now in sight, and those requests make the model
    // read them.
    view->viewport()->repaint();
    const auto [first, last] = sight();
    ASSERT_GT(first, 9000);
    ASSERT_GE(last, first);
    // What is in sight, a screen above and below, rounded to whole pages.
    const int shown = last - first + 1;
    EXPECT_LE(cards.cardsRead() - before, ((first + 2 * shown) / page - (first - shown) / page + 1) * page);
    for (int row = first; row <= last; ++row) {
        ASSERT_TRUE(cards.isRead(row)) << row;
        // Row r holds "Vin" followed by r + 1 in five digits, and its stock is 2 only when its id
        // ends in 0.
        EXPECT_EQ(cards.card(row).title, QStringLiteral("Vin %1").arg(row + 1, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(cards.card(row).stock, (cards.idAt(row) % 10 == 0) ? 2 : 0);
    }
    // Rows four pages away on either side, and the very last row, must not have been read.
    for (int row : {first - 4 * page, last + 4 * page, 19999})
        EXPECT_FALSE(cards.isRead(row)) << row;

    // Screen after screen down, each card is read once.
    const qint64 atMiddle = cards.cardsRead();
    // Twenty screens down, one viewport height at a time, with a repaint after each step.
    for (int step = 0; step < 20; ++step) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->viewport()->height());
        view->viewport()->repaint();
    }
    const int end = sight().second;
    // Each card is read once: the cards read on the way down may not exceed the rows passed, plus
    // the margin below and one page.
    EXPECT_LE(cards.cardsRead() - atMiddle, end + 2 * shown - last + page);
}

TEST_F(MainFormTest, AnUnknownWineSelectsTheFirstCard)
{
    show();
    // An id matching no wine: the first card is selected instead.
    m_form->RefreshWineList(999999, true, true, true);
    EXPECT_EQ(child<QListView>(*m_form, "Grid_WineList")->currentIndex().row(), 0);
    EXPECT_EQ(m_form->currentWine(), m_form->wineCards().idAt(0));
}

TEST_F(MainFormTest, DeletingAWineAsksFirst)
{
    show();
    const qint64 current = m_form->currentWine();
    // "Non" unless told otherwise; the question names the wine and its lines.
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Delete_Wine"), Qt::LeftButton);
    const wine::Stock stock = wine::stockOf(db(), current);
    // The chosen wine must have more than one line, so the plural message form is the one tested.
    ASSERT_GT(stock.lines, 1);
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Supprimer l'alcool « %1 » et ses %2 lignes de bouteilles (%3 bouteilles) ?")
                                      .arg(stock.title)
                                      .arg(stock.lines)
                                      .arg(stock.bottles));
    // "Non" is the default button, so Enter alone cannot delete.
    EXPECT_EQ(prompt::asked().last().message.defaultButton, prompt::No);
    EXPECT_EQ(m_form->wineCards().cardCount(), 11);
    // With "Oui" set in advance, the wine and all its lines go, and another wine becomes current.
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Delete_Wine"), Qt::LeftButton);
    EXPECT_EQ(m_form->wineCards().cardCount(), 10);
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id=%1").arg(current)), 0);
    EXPECT_EQ(count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=%1").arg(current)), 0);
    EXPECT_NE(m_form->currentWine(), current);
}

TEST_F(MainFormTest, SortFilesOrderThePanes)
{
    // The sort file is rewritten under the user data folder. The find call checks that the program
    // already found it there.
    const QString sortFile = userData() + sortfiles::kWineFile;
    show();
    ASSERT_TRUE(QFile::exists(sortfiles::find(userData(), sortfiles::kWineFile)));
    // A leading '*' marks a key as ticked, so here the order is rate descending, then id
    // descending. The title key is not ticked.
    writeFile(sortFile, " Nom=WINE.Title\r\n*Notation=WINE.Rate DESC\r\n*Code=WINE.Id DESC\r\n");
    m_form->RefreshWineList(-1, false, true, true);
    const WineCardModel &cards = m_form->wineCards();
    // Each neighbouring pair must follow that order: a higher rate first, or the same rate and a
    // higher id.
    for (int i = 1; i < cards.cardCount(); ++i)
        EXPECT_TRUE(cards.card(i - 1).rate > cards.card(i).rate
                    || (cards.card(i - 1).rate == cards.card(i).rate && cards.card(i - 1).id > cards.card(i).id));
    // With no key ticked, wines come by id, so wine 1 is first.
    writeFile(sortFile, " Nom=WINE.Title\r\n");
    m_form->RefreshWineList(-1, false, true, true);
    EXPECT_EQ(m_form->wineCards().idAt(0), 1); // nothing ticked: by id
}

TEST_F(MainFormTest, GridLayoutShowsTheSameRows)
{
    // The old design switches the window to grid layout: the wine grid is visible and the card
    // list is hidden.
    m_settings.oldDesign = true;
    show();
    EXPECT_FALSE(m_form->cardLayout());
    EXPECT_TRUE(child<QTableView>(*m_form, "Grid_Wine")->isVisible());
    EXPECT_FALSE(child<QListView>(*m_form, "Grid_WineList")->isVisible());
    QAbstractItemModel *wines = child<QTableView>(*m_form, "Grid_Wine")->model();
    ASSERT_EQ(wines->rowCount(), 11);
    // The first column is the stock, headed "Stock".
    EXPECT_EQ(wines->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Stock"));
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(),
              QStringLiteral("  LIVRE DE CAVE (11 alcools différents - 51 bouteilles)"));
    // Choosing a row moves the wine and its bottle lines.
    child<QTableView>(*m_form, "Grid_Wine")->selectRow(3);
    // Selecting the fourth row makes its id current, and the bottle grid lists that wine's lines.
    EXPECT_EQ(m_form->currentWine(), m_form->wineMainList().valueAt(3, QStringLiteral("Id")).toLongLong());
    EXPECT_EQ(child<QTableView>(*m_form, "Grid_Bottle")->model()->rowCount(),
              count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=%1").arg(m_form->currentWine())));
    // A wine without bottle lines has an empty total.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, AlarmStock) VALUES (1, 'AAA sans bouteille', 1)"));
    // A new wine with no bottle lines is added. After the refresh its row must show an empty stock
    // cell, not zero.
    m_form->RefreshWineList(-1, false, true, true);
    EXPECT_EQ(wines->rowCount(), 12);
    bool found = false;
    for (int r = 0; r < wines->rowCount(); ++r)
        if (wines->index(r, 2).data().toString() == u"AAA sans bouteille") {
            EXPECT_TRUE(wines->index(r, 0).data().toString().isEmpty());
            found = true;
        }
    EXPECT_TRUE(found);
}

// The card layout never shows a data grid, so it builds none: a grid and
// its header cost the start about half a millisecond a pane.
TEST_F(MainFormTest, TheCardLayoutBuildsNoGrid)
{
    // The test requires the card layout and no QTableView anywhere among the window's children.
    show();
    ASSERT_TRUE(m_form->cardLayout());
    EXPECT_TRUE(m_form->findChildren<QTableView *>().isEmpty());
    EXPECT_TRUE(child<QListView>(*m_form, "Grid_WineList")->isVisible());
}

TEST_F(MainFormTest, GeometryOutsideTheScreenIsCentred)
{
    // A stored position far off screen. The window must fall back to 800 × 600, cut to the
    // screen's available size, instead of the stored 600 × 400.
    m_settings.left = 5000;
    m_settings.top = 10;
    m_settings.width = 600;
    m_settings.height = 400;
    show();
    EXPECT_EQ(m_form->size(), QSize(800, 600).boundedTo(m_form->screen()->availableGeometry().size()));
    m_form->close();
    // The settings saved when the window closes must hold a normal state and a left edge that is
    // not negative.
    const AppSettings saved = AppSettings::read(folders().settingsFile(), 1);
    EXPECT_EQ(saved.state, QStringLiteral("wsNormal"));
    EXPECT_GE(saved.left, 0);
}

// Colours that share a title (in another letter case, or two left empty)
// never multiply a wine's bottle lines, in either layout or in the editor.
TEST_F(MainFormTest, BottleLinesAreListedOnceWhateverTheColours)
{
    // Adds a lower-case "rouge" and two colours with empty titles, all matching titles already in
    // use. Wine 2's colour is then emptied, so it matches the empty ones.
    db().exec(QStringLiteral("INSERT INTO WINE_COLOR (Id_File, Title, BackGroundColor, Intensity) VALUES "
                             "(-1, 'rouge', 255, 0), (-1, '', 0, 0), (-1, '', 0, 0)"));
    db().exec(QStringLiteral("UPDATE WINE SET Color='' WHERE Id=2"));
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid" : "cards");
        // Rebuilt for each layout, because the layout is read from the settings when the window is
        // built.
        m_form.reset();
        m_settings.oldDesign = grid;
        show();
        for (const qint64 wine : {1, 2}) { // "Rouge", then no colour
            const qint64 lines = count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=%1").arg(wine));
            ASSERT_GT(lines, 1);
            m_form->SelectWineAndBottle(wine, -1);
            ASSERT_EQ(m_form->currentWine(), wine);
            // Wine 1 ("Rouge") and wine 2 (no colour) must each list exactly their own number of
            // lines, in the pane and in the editor's bottle grid.
            EXPECT_EQ(grid ? child<QTableView>(*m_form, "Grid_Bottle")->model()->rowCount() : m_form->bottleCards().cardCount(),
                      lines);
            bool shown = false;
            whenShown<QDialog>([&shown, lines](QDialog *editor) {
                shown = true;
                EXPECT_EQ(child<QTableView>(*editor, "Grid_Bottle")->model()->rowCount(), lines);
                editor->reject();
            });
            command("Act_Edit_Wine")->trigger();
            EXPECT_TRUE(shown);
        }
    }
}

// In the grid layout the wine's "Total" follows an exit, as its card does.
TEST_F(MainFormTest, GridTotalFollowsAnExit)
{
    // Grid layout, with wine 2, whose stock is 5.
    m_settings.oldDesign = true;
    show();
    m_form->SelectWineAndBottle(2, -1);
    QAbstractItemModel *wines = child<QTableView>(*m_form, "Grid_Wine")->model();
    const int row = child<QTableView>(*m_form, "Grid_Wine")->currentIndex().row();
    ASSERT_EQ(wines->index(row, 2).data().toString(), m_form->wineMainList().valueAt(row, QStringLiteral("Title")).toString());
    EXPECT_EQ(wines->index(row, 0).data().toString().trimmed(), QStringLiteral("5"));
    whenShown<QDialog>([](QDialog *w) {
        // Two presses of Up mark two bottles for exit, and the confirmation is answered "Oui"
        // before OK.
        QTest::mouseClick(child<QToolButton>(*w, "Btn_Up"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(*w, "Btn_Up"), Qt::LeftButton);
        prompt::setNextAnswer(prompt::Yes);
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
    });
    command("Act_Exit")->trigger();
    // The Total cell of the same row goes from 5 to 3, and wine 2 stays current.
    EXPECT_EQ(wines->index(row, 0).data().toString().trimmed(), QStringLiteral("3"));
    EXPECT_EQ(m_form->currentWine(), 2);
}

// The cards answer the keyboard: arrows, Page Up/Down, Home and End move
// among the wines (never onto a filler row) and their lines follow; Enter
// opens the wine ("Fiche"), Delete asks to delete it ("Supp.").
TEST_F(MainFormTest, CardsAnswerTheKeyboard)
{
    // With 11 cards, rows run from 0 to 10. Down on the last card stays on it instead of reaching
    // a filler row, and Up on the first card stays at 0. Page Down only has to land further down,
    // within the cards.
    show();
    QListView *cards = child<QListView>(*m_form, "Grid_WineList");
    EXPECT_EQ(m_form->focusWidget(), cards);
    const WineCardModel &wines = m_form->wineCards();
    const auto press = [cards](Qt::Key key) { QTest::keyClick(cards, key); };
    const struct {
        Qt::Key key;
        int row;
    } moves[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1},     {Qt::Key_End, 10},     {Qt::Key_Down, 10},
                 {Qt::Key_Home, 0}, {Qt::Key_Up, 0},   {Qt::Key_PageUp, 0}, {Qt::Key_PageDown, -1}};
    for (const auto &m : moves) {
        press(m.key);
        if (m.row < 0) { // a page further, within the cards
            EXPECT_GT(cards->currentIndex().row(), 1);
            EXPECT_LE(cards->currentIndex().row(), 10);
            continue;
        }
        EXPECT_EQ(cards->currentIndex().row(), m.row) << m.key;
        EXPECT_EQ(m_form->currentWine(), wines.idAt(m.row)) << m.key;
        EXPECT_EQ(m_form->bottleCards().cardCount(),
                  count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=%1").arg(wines.idAt(m.row))));
    }
    press(Qt::Key_Home);
    press(Qt::Key_Down);
    const qint64 chosen = m_form->currentWine();
    qint64 opened = -1;
    // The editor reads the wine it opens on from data().Wine, which must be the card chosen by
    // Home then Down.
    whenShown<QDialog>([this, &opened](QDialog *editor) {
        opened = data().Wine.integer(QStringLiteral("Id"));
        editor->reject();
    });
    press(Qt::Key_Return);
    EXPECT_EQ(opened, chosen);
    prompt::clear();
    press(Qt::Key_Delete);
    ASSERT_EQ(prompt::asked().size(), 1);
    // The question names card 1's title, and "Non" by default keeps all 11 cards.
    EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("Supprimer l'alcool « %1 »").arg(wines.card(1).title)));
    EXPECT_EQ(wines.cardCount(), 11); // "Non" by default

    // The grid layout: Enter and Delete the same.
    m_form.reset();
    // The same keys are checked on the grid layout's wine grid, which must have focus on showing.
    m_settings.oldDesign = true;
    show();
    QTableView *grid = child<QTableView>(*m_form, "Grid_Wine");
    EXPECT_EQ(m_form->focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Down);
    const qint64 second = m_form->currentWine();
    EXPECT_EQ(second, m_form->wineMainList().valueAt(1, QStringLiteral("Id")).toLongLong());
    opened = -1;
    whenShown<QDialog>([this, &opened](QDialog *editor) {
        opened = data().Wine.integer(QStringLiteral("Id"));
        editor->reject();
    });
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(opened, second);
    prompt::clear();
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(prompt::asked().size(), 1);
}

// Reading the dossiers when the window first shows can fail for two kinds of
// reasons: the database lacks what this program expects (a version
// mismatch, with its warning and the web site), or the file cannot be read
// now (the error says what and what to do; the web site is not opened).
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Registers this object as the handler for https addresses, so QDesktopServices::openUrl calls
    // the open slot instead of a browser. The destructor removes the handler, so it never outlives
    // the object.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    // Every address that was opened, in order.
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

TEST_F(MainFormTest, AFailedFirstReadSaysWhatHappened)
{
    UrlCatcher urls;
    {
        // Another program writes to the file and keeps it.
        sqlite3 *other = nullptr;
        // A second connection to the same file takes an exclusive lock and holds it while the
        // window shows.
        ASSERT_EQ(sqlite3_open(data().settings().databasePath().toUtf8().constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // A busy timeout of 0 makes the window's reads fail at once instead of waiting for the
        // lock.
        sqlite3_busy_timeout(db().handle(), 0);
        show();
        // The lock is released only after show(), so the first read has already failed.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    EXPECT_EQ(m_form->currentDossier(), -1);
    ASSERT_FALSE(prompt::asked().isEmpty());
    // One error message saying the file is busy, and no web site opened.
    EXPECT_EQ(prompt::asked().first().message.icon, prompt::Icon::Error);
    EXPECT_TRUE(prompt::asked().first().message.text.contains(QStringLiteral("occupée par un autre programme")))
        << prompt::lastText().toStdString();
    EXPECT_EQ(prompt::asked().size(), 1) << "one message for one problem";
    EXPECT_TRUE(urls.opened.isEmpty());
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(), QStringLiteral("  LIVRE DE CAVE "));

    m_form.reset();
    prompt::clear();
    // With PROFILES renamed, the database no longer has what the program expects. The result is
    // the instability warning and the web site opened once.
    db().exec(QStringLiteral("ALTER TABLE PROFILES RENAME TO PROFILES_OLD"));
    show();
    EXPECT_EQ(m_form->currentDossier(), -1);
    ASSERT_FALSE(prompt::asked().isEmpty());
    EXPECT_TRUE(prompt::asked().first().message.text.startsWith(QStringLiteral("INSTABILITE DETECTEE !!")));
    EXPECT_EQ(prompt::asked().size(), 1) << "one message for one problem";
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(help::kWebSite)});
    // Opening stays disabled with no dossier list, while adding a dossier stays enabled.
    EXPECT_FALSE(command("Popup_File_Open")->isEnabled());
    EXPECT_TRUE(command("Popup_File_Add")->isEnabled());
}

#include "mainform_test.moc"
