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
    static constexpr int kFirstRows = 64;

    std::unique_ptr<WineListReadAhead> start(const QString &file = {})
    {
        auto readAhead = std::make_unique<WineListReadAhead>(
            WineListReadAhead::Request{file.isEmpty() ? db().fileName() : file, userData(), kFirstRows});
        readAhead->start(db());
        return readAhead;
    }
    // The lines of the dossier's list as the window makes them.
    QStringList lines(qint64 dossier)
    {
        filters::Filters criteria = filters::load(userData() + filters::kFile, dossier);
        filters::resolve(db(), criteria);
        return mainlists::wineView(dossier, &criteria, userData()).lines();
    }
    std::optional<WineListReadAhead::Read> take(WineListReadAhead &readAhead, qint64 dossier = 1)
    {
        return readAhead.take(dossier, lines(dossier), db().changeStamp());
    }
};

TEST_F(ReadAhead, ReadsWhatTheWindowReads)
{
    const auto filtered = [&] {
        filters::Filters f;
        f.color = scalar(QStringLiteral("SELECT Color FROM WINE WHERE Id_File=1 AND Color<>'' ORDER BY Id")).toString();
        f.country = scalar(QStringLiteral("SELECT WINE_COUNTRY.Title FROM WINE INNER JOIN WINE_COUNTRY ON "
                                          "WINE.Id_Country=WINE_COUNTRY.Id WHERE WINE.Id_File=1"))
                        .toString();
        ASSERT_TRUE(filters::save(userData() + filters::kFile, 1, f));
        writeFile(userData() + sortfiles::kWineFile, " Nom=WINE.Title\r\n*Notation=WINE.Rate DESC\r\n");
    };
    // More wines than are read at once: the first rows come alone.
    const auto large = [&] {
        db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 "
                                 "FROM n WHERE i<%1) SELECT 1, 'Vin ' || i FROM n")
                      .arg(mainlists::kReadAtOnceUpTo));
    };
    struct Case {
        const char *what;
        std::function<void()> prepare;
        bool partial;
    };
    const Case cases[] = {{"sample", [] {}, false}, {"large", large, true}, {"large, filtered and sorted", filtered, false}};
    for (const auto &[what, prepare, partial] : cases) {
        prepare();
        const auto read = take(*start());
        ASSERT_TRUE(read.has_value()) << what;
        EXPECT_EQ(read->dossier, 1) << what;
        const QStringList own = lines(1);
        EXPECT_EQ(read->lines, own) << what;
        const mainlists::OpeningRows rows = mainlists::openingRows(db(), own, 1, kFirstRows);
        EXPECT_EQ(rows.partial, partial) << what;
        EXPECT_EQ(read->rows.partial, partial) << what;
        ASSERT_EQ(read->rows.rows.size(), rows.rows.size()) << what;
        ASSERT_FALSE(rows.rows.empty()) << what;
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            EXPECT_EQ(read->rows.rows[i].id, rows.rows[i].id) << what << " " << i;
            EXPECT_EQ(read->rows.rows[i].totals.quantity, rows.rows[i].totals.quantity) << what;
            EXPECT_EQ(read->rows.rows[i].totals.value, rows.rows[i].totals.value) << what;
            EXPECT_EQ(read->rows.rows[i].alarm, rows.rows[i].alarm) << what;
        }
        EXPECT_EQ(read->colours.keys(), mainlists::colours(db()).keys()) << what;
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
    EXPECT_FALSE(take(*start(), 2).has_value()) << "another dossier";
    {
        auto readAhead = start();
        QStringList other = lines(1);
        other.last() += QStringLiteral(" DESC");
        EXPECT_FALSE(readAhead->take(1, other, db().changeStamp()).has_value()) << "other lines";
    }
    {
        // Written after the read: what was read is no longer true.
        auto readAhead = start();
        readAhead->wait();
        db().exec(QStringLiteral("UPDATE BOTTLE SET Quantity=Quantity+1 WHERE Id=(SELECT Min(Id) FROM BOTTLE WHERE Id_File=1)"));
        EXPECT_FALSE(take(*readAhead).has_value()) << "changed since";
    }
}

// Whatever fails, nothing is given and nothing is thrown: the window reads
// as it would have and tells what went wrong.
TEST_F(ReadAhead, GivesNothingWhenTheReadFails)
{
    const QStringList own = lines(1);
    const auto read = [&](const QString &file = {}) { return start(file)->take(1, own, db().changeStamp()).has_value(); };
    db().exec(QStringLiteral("ALTER TABLE WINE_COLOR RENAME TO WINE_COLOR_OLD"));
    EXPECT_FALSE(read()) << "missing table";
    db().exec(QStringLiteral("ALTER TABLE WINE_COLOR_OLD RENAME TO WINE_COLOR"));
    ASSERT_TRUE(read());
    // The program's connection is on another file, or the file is missing.
    EXPECT_FALSE(read(userData() + QStringLiteral("autre.mdb"))) << "another file";
    db().exec(QStringLiteral("UPDATE PROFILES SET LoginPassword='secret' WHERE ID=1"));
    EXPECT_FALSE(read()) << "first dossier with a password";
    // Never started, it ends all the same.
    WineListReadAhead({db().fileName(), userData(), kFirstRows});
}
