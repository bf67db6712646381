/*
 * Tests WineListReadAhead, which reads on another thread what the main window will show first for
 * a dossier. start(db) begins the read. take(dossier, lines, changeStamp) hands the result over
 * once, and only when the dossier, the SQL lines of the window's wine view and the database's
 * change stamp all match what was read. After a take whose rows were partial, takeRest with the
 * same lines and stamp gives the whole list once. Every result is compared with the mainlists and
 * filters calls the window makes itself.
 */
#include "cellar/filters.h"
#include "cellar/readahead.h"
#include "cellar/sortfiles.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <functional>
#include <gtest/gtest.h>

// The first list read on another thread against the window's own read.
class ReadAhead : public CellarTest
{
protected:
    // The read-ahead gives at most 64 rows first and builds cards for the first 8 of them.
    static constexpr int kFirstRows = 64, kFirstCards = 8;

    std::unique_ptr<WineListReadAhead> start(const QString &file = {})
    {
        auto readAhead = std::make_unique<WineListReadAhead>(
            WineListReadAhead::Request{file.isEmpty() ? db().fileName() : file, userData(), kFirstRows, kFirstCards});
        readAhead->start(db());
        return readAhead;
    }
    // The lines of the dossier's list as the window makes them.
    QStringList lines(qint64 dossier)
    {
        // Filters come from the user's saved file and are resolved against the database, as the
        // window does, so the lines match only if both sides build the same SQL.
        filters::Filters criteria = filters::load(userData() + filters::kFile, dossier);
        filters::resolve(db(), criteria);
        return mainlists::wineView(dossier, &criteria, userData()).lines();
    }
    std::optional<WineListReadAhead::Read> take(WineListReadAhead &readAhead, qint64 dossier = 1)
    {
        // The current change stamp is passed, so a write made after the read makes take give
        // nothing.
        return readAhead.take(dossier, lines(dossier), db().changeStamp());
    }
};

TEST_F(ReadAhead, ReadsWhatTheWindowReads)
{
    const auto filtered = [&] {
        filters::Filters f;
        // Filters dossier 1 on the colour of the lowest-id coloured wine and on a wine's country.
        // The sort file offers two orders; the checks at the end confirm Rate DESC and the country
        // condition reached the SQL.
        f.color = scalar(QStringLiteral("SELECT Color FROM WINE WHERE Id_File=1 AND Color<>'' ORDER BY Id")).toString();
        f.country = scalar(QStringLiteral("SELECT WINE_COUNTRY.Title FROM WINE INNER JOIN WINE_COUNTRY ON "
                                          "WINE.Id_Country=WINE_COUNTRY.Id WHERE WINE.Id_File=1"))
                        .toString();
        ASSERT_TRUE(filters::save(userData() + filters::kFile, 1, f));
        writeFile(userData() + sortfiles::kWineFile, " Nom=WINE.Title\r\n*Notation=WINE.Rate DESC\r\n");
    };
    // Wines with bottle lines on every third, in titles out of order.
    const auto wines = [&](qint64 count) {
        return [this, count] {
            // Titles are 'Vin ' || (i × 7919) mod count, so title order differs from insert order:
            // with count 2000, i = 1 gives "Vin 1919" and i = 2 gives "Vin 1838".
            db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, Rate) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                     "SELECT i+1 FROM n WHERE i<%1) SELECT 1, 'Vin ' || ((i * 7919) % %1), i % 5 FROM n")
                          .arg(count));
            // Every wine whose Id is a multiple of 3 gets a bottle line with quantity Id mod 4 at
            // a price of 7.5, so quantities, values and zero-quantity lines vary.
            db().exec(QStringLiteral("INSERT INTO BOTTLE (Id_File, Id_Wine, Quantity, PurchasePrice) SELECT 1, Id, Id % 4, 7.5 "
                                     "FROM WINE WHERE Id_File=1 AND Id % 3 = 0"));
        };
    };
    // More wines than come first: the first rows come alone, then the whole
    // list, whatever the dossier's size.
    struct Case {
        const char *what;
        std::function<void()> prepare;
        bool partial;
    };
    // Cases run in order on the same database, so each prepare adds to what came before. The
    // filtered case, run last after thousands of wines were inserted, narrows the list back to a
    // single read.
    const Case cases[] = {{"sample", [] {}, false},
                          {"2,000 wines", wines(2000), true},
                          {"larger than read at once", wines(mainlists::kReadAtOnceUpTo), true},
                          {"filtered and sorted", filtered, false}};
    const auto expectSame = [](const std::vector<mainlists::WineRow> &read, const std::vector<mainlists::WineRow> &own,
                               const std::string &what) {
        // An empty list would make the comparison prove nothing, so it is refused.
        ASSERT_EQ(read.size(), own.size()) << what;
        ASSERT_FALSE(own.empty()) << what;
        for (size_t i = 0; i < own.size(); ++i) {
            EXPECT_EQ(read[i].id, own[i].id) << what << " " << i;
            EXPECT_EQ(read[i].totals.quantity, own[i].totals.quantity) << what;
            EXPECT_EQ(read[i].totals.value, own[i].totals.value) << what;
            EXPECT_EQ(read[i].alarm, own[i].alarm) << what;
        }
    };
    for (const auto &[what, prepare, partial] : cases) {
        prepare();
        auto readAhead = start();
        const auto read = take(*readAhead);
        ASSERT_TRUE(read.has_value()) << what;
        EXPECT_EQ(read->dossier, 1) << what;
        const QStringList own = lines(1);
        EXPECT_EQ(read->lines, own) << what;
        EXPECT_EQ(read->rows.partial, partial) << what;
        const std::vector<mainlists::WineRow> whole = mainlists::wineRows(db(), own);
        if (partial) {
            // A partial read holds exactly the rows firstWineRows returns for kFirstRows.
            expectSame(read->rows.rows, *mainlists::firstWineRows(db(), own, kFirstRows), what);
            // The window's own first rows of a larger dossier are the same.
            const mainlists::OpeningRows opening = mainlists::openingRows(db(), own, 1, kFirstRows);
            // The window reads its opening rows partially only when the dossier exceeds
            // kReadAtOnceUpTo, while the read-ahead is partial with far fewer wines. Its first
            // rows are compared only when both are partial.
            EXPECT_EQ(opening.partial, mainlists::dossierSize(db(), 1) > mainlists::kReadAtOnceUpTo) << what;
            if (opening.partial)
                expectSame(read->rows.rows, opening.rows, what);
            // The rest, taken with the same lines and stamp, is the whole list, the first rows
            // included.
            const auto rest = readAhead->takeRest(own, db().changeStamp());
            ASSERT_TRUE(rest.has_value()) << what;
            expectSame(*rest, whole, std::string(what) + ", whole");
        } else {
            expectSame(read->rows.rows, whole, what);
            EXPECT_FALSE(readAhead->takeRest(own, db().changeStamp()).has_value()) << what;
        }
        EXPECT_EQ(read->colours.keys(), mainlists::colours(db()).keys()) << what;
        // The first cards, as the window reads them.
        std::vector<qint64> ids;
        // Cards are made for the first kFirstCards rows read, with the colours read alongside
        // them.
        for (size_t i = 0; i < read->rows.rows.size() && i < size_t(kFirstCards); ++i)
            ids.push_back(read->rows.rows[i].id);
        const std::vector<mainlists::WineCard> cards = mainlists::wineCards(db(), ids, read->colours, true);
        ASSERT_EQ(read->cards.size(), cards.size()) << what;
        for (size_t i = 0; i < cards.size(); ++i) {
            EXPECT_EQ(read->cards[i].id, cards[i].id) << what << " " << i;
            EXPECT_EQ(read->cards[i].title, cards[i].title) << what << " " << i;
            EXPECT_EQ(read->cards[i].background, cards[i].background) << what << " " << i;
            EXPECT_EQ(read->cards[i].thumbnail, cards[i].thumbnail) << what << " " << i;
        }
        // The first wine's lines and their sums, as the bottle pane reads them.
        ASSERT_TRUE(read->bottles.has_value()) << what;
        // The bottle pane's data is read for the first wine of the list.
        const qint64 wine = read->rows.rows.front().id;
        filters::Filters criteria = filters::load(userData() + filters::kFile, 1);
        filters::resolve(db(), criteria);
        const mainlists::BottleView view = mainlists::bottleView(wine, &criteria, userData());
        EXPECT_EQ(read->bottles->wine, wine) << what;
        EXPECT_EQ(read->bottles->lines, view.lines()) << what;
        // The bottle view's SQL lines are joined with newlines and run directly; names, row count
        // and the first column must agree.
        const ResultSet bottles = db().select(view.lines().join(u'\n'));
        EXPECT_EQ(read->bottles->rows.names, bottles.names) << what;
        EXPECT_EQ(read->bottles->rows.rowCount(), bottles.rowCount()) << what;
        for (int r = 0; r < bottles.rowCount() && r < read->bottles->rows.rowCount(); ++r)
            EXPECT_EQ(read->bottles->rows.at(r, 0), bottles.at(r, 0)) << what << " " << r;
        const auto totals = mainlists::bottleTotals(db(), view.where);
        ASSERT_EQ(read->bottles->totals.has_value(), totals.has_value()) << what;
        if (totals) {
            EXPECT_EQ(read->bottles->totals->quantity, totals->quantity) << what;
        }
    }
    EXPECT_TRUE(lines(1).join(u'\n').contains(QStringLiteral("ORDER BY WINE.Rate DESC")));
    EXPECT_TRUE(lines(1).join(u'\n').contains(QStringLiteral("WINE.Id_Country=")));
}

TEST_F(ReadAhead, TakenOnceAndOnlyForWhatItRead)
{
    {
        auto readAhead = start();
        EXPECT_TRUE(take(*readAhead).has_value());
        EXPECT_FALSE(take(*readAhead).has_value()) << "taken once";
    }
    // The read-ahead here is a temporary destroyed at the end of the statement. A request for
    // dossier 2 must not receive dossier 1's read.
    EXPECT_FALSE(take(*start(), 2).has_value()) << "another dossier";
    {
        auto readAhead = start();
        QStringList other = lines(1);
        // Appending " DESC" changes the SQL, so these lines differ from what was read.
        other.last() += QStringLiteral(" DESC");
        EXPECT_FALSE(readAhead->take(1, other, db().changeStamp()).has_value()) << "other lines";
    }
    {
        // Written after the read: what was read is no longer true.
        auto readAhead = start();
        // Waiting makes the read finish before the update, so the stale stamp, not timing, is what
        // makes take refuse.
        readAhead->wait();
        db().exec(QStringLiteral("UPDATE BOTTLE SET Quantity=Quantity+1 WHERE Id=(SELECT Min(Id) FROM BOTTLE WHERE Id_File=1)"));
        EXPECT_FALSE(take(*readAhead).has_value()) << "changed since";
    }
    // The rest of a longer list: given once, for the lines of the first
    // rows taken, nothing having been written since.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                             "WHERE i<%1) SELECT 1, 'Vin ' || i FROM n")
                  .arg(2 * kFirstRows));
    const QStringList own = lines(1);
    {
        auto readAhead = start();
        // takeRest before any take gives nothing.
        EXPECT_FALSE(readAhead->takeRest(own, db().changeStamp()).has_value()) << "before the first rows";
        ASSERT_TRUE(take(*readAhead).has_value());
        QStringList other = own;
        other.last() += QStringLiteral(" DESC");
        EXPECT_FALSE(readAhead->takeRest(other, db().changeStamp()).has_value()) << "other lines";
        EXPECT_TRUE(readAhead->takeRest(own, db().changeStamp()).has_value());
        EXPECT_FALSE(readAhead->takeRest(own, db().changeStamp()).has_value()) << "taken once";
    }
    {
        auto readAhead = start();
        ASSERT_TRUE(take(*readAhead).has_value());
        db().exec(QStringLiteral("UPDATE BOTTLE SET Quantity=Quantity+1 WHERE Id=(SELECT Min(Id) FROM BOTTLE WHERE Id_File=1)"));
        EXPECT_FALSE(readAhead->takeRest(own, db().changeStamp()).has_value()) << "changed since";
    }
    // Dropped while it reads the rest, it stops.
    ASSERT_TRUE(take(*start()).has_value());
}

// Whatever fails, nothing is given and nothing is thrown: the window reads
// as it would have and tells what went wrong.
TEST_F(ReadAhead, GivesNothingWhenTheReadFails)
{
    const QStringList own = lines(1);
    // Each call starts a new read-ahead and reports only whether take gave anything.
    const auto read = [&](const QString &file = {}) { return start(file)->take(1, own, db().changeStamp()).has_value(); };
    // Renaming a table the read needs makes it fail; renaming it back shows the same request
    // succeeds again.
    db().exec(QStringLiteral("ALTER TABLE WINE_COLOR RENAME TO WINE_COLOR_OLD"));
    EXPECT_FALSE(read()) << "missing table";
    db().exec(QStringLiteral("ALTER TABLE WINE_COLOR_OLD RENAME TO WINE_COLOR"));
    ASSERT_TRUE(read());
    // The program's connection is on another file, or the file is missing.
    EXPECT_FALSE(read(userData() + QStringLiteral("autre.mdb"))) << "another file";
    // Giving the first profile a login password makes the read-ahead give nothing.
    db().exec(QStringLiteral("UPDATE PROFILES SET LoginPassword='secret' WHERE ID=1"));
    EXPECT_FALSE(read()) << "first dossier with a password";
    // Never started, it ends all the same.
    WineListReadAhead({db().fileName(), userData(), kFirstRows});
}
