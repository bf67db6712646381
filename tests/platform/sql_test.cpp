/*
 * Tests the French text functions registered into SQLite and the connection layer built on it.
 * frenchCompare, the FR collation and sqlfunctions::like are checked on fixed cases and on seeded
 * random texts, the collation and LIKE against SQLite's own behaviour. Tests on SqlTest use the
 * database from CellarTest through db(), count and scalar, covering functions refused inside
 * triggers, French error texts, date round trips, nested transactions with afterCommit callbacks,
 * refused commits, files that are not databases, and the change stamp.
 */
#include "platform/sqlfunctions.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <sqlite3.h>

using sqlfunctions::frenchCompare;

TEST(FrenchText, SortsInDictionaryOrderAndIgnoresCase)
{
    QStringList words{QStringLiteral("Fabuleux"), QStringLiteral("élégance"), QStringLiteral("Eden"),
                      QStringLiteral("Œuvre"),    QStringLiteral("oeil"),     QStringLiteral("Zèbre"),
                      QStringLiteral("cote"),     QStringLiteral("côte"),     QStringLiteral("Côté")};
    // frenchCompare's sign orders the list; Œ counts as "oe", so "oeil" comes before "Œuvre"
    // because i comes before u.
    std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) { return frenchCompare(a, b) < 0; });
    EXPECT_EQ(words.join(u' '), QStringLiteral("cote côte Côté Eden élégance Fabuleux oeil Œuvre Zèbre"));
    // A difference of case alone compares equal; a difference of accent does not.
    EXPECT_EQ(frenchCompare(u"ÉTÉ", u"été"), 0);
    EXPECT_NE(frenchCompare(u"ete", u"été"), 0);
}

// Statements sort with the collation on UTF-8 texts, which skips what two
// texts begin with and compares plain ASCII without decoding: it must order
// every pair as the comparison of the program's own texts does, whether they
// part on an accent, inside a letter's bytes, on a ligature or on letter
// case.
TEST(FrenchText, StatementsCollateAsTheProgramCompares)
{
    sqlite3 *db = nullptr;
    // A fresh in-memory database, with only the functions registerAll adds.
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_TRUE(sqlfunctions::registerAll(db));
    sqlite3_stmt *st = nullptr;
    // The statement turns the collation into -1, 0 or 1, so it can be set against the sign of
    // frenchCompare.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT CASE WHEN ?1 = ?2 COLLATE FR THEN 0 WHEN ?1 < ?2 COLLATE FR THEN -1 ELSE 1 END", -1,
                                 &st, nullptr),
              SQLITE_OK);
    const auto collated = [st](const QString &a, const QString &b) {
        const QByteArray x = a.toUtf8(), y = b.toUtf8();
        // Reset before binding, so the one statement serves every call.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, x.constData(), int(x.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, y.constData(), int(y.size()), SQLITE_TRANSIENT);
        // 99 marks a step that gave no row; it matches no expected order.
        return sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 99;
    };
    const auto sign = [](int n) { return (n > 0) - (n < 0); };
    struct {
        const char16_t *a, *b;
        // Expected sign of a against b.
        int order;
    } cases[] = {
        {u"Château b", u"Chateau a", 1},
        {u"Chateau", u"Château", -1},
        {u"é", u"è", 1},
        {u"Élan", u"élan", 0},
        {u"Œuvre", u"Oeuvre", 1},
        {u"Œuvre", u"Oeuvres", -1},
        {u"Châteaux", u"Château", 1},
        {u"côte", u"Côte", 0},
        {u"straße", u"strasse", 1},
        {u"ab", u"abc", -1},
        {u"日本", u"日", 1},
        {u"", u"a", -1},
    };
    for (const auto &c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        EXPECT_EQ(collated(a, b), c.order) << a.toStdString() << " / " << b.toStdString();
        // Swapping the texts must flip the sign.
        EXPECT_EQ(collated(b, a), -c.order) << b.toStdString() << " / " << a.toStdString();
        EXPECT_EQ(sign(frenchCompare(a, b)), c.order) << a.toStdString() << " / " << b.toStdString();
    }
    // Texts that often share their beginning, from letters of one to four bytes.
    const QStringList letters{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("e"),  QStringLiteral("é"),
                              QStringLiteral("É"), QStringLiteral("è"), QStringLiteral("o"),  QStringLiteral("œ"),
                              QStringLiteral("Œ"), QStringLiteral("æ"), QStringLiteral("ß"),  QStringLiteral("s"),
                              QStringLiteral(" "), QStringLiteral("ç"), QStringLiteral("日"), QStringLiteral("𝄞")};
    // Seed 7 makes the same 4000 pairs every run.
    QRandomGenerator random(7);
    const auto text = [&] {
        // Half the texts start with "Château ", so many pairs share their beginning and part after
        // a multi-byte letter.
        QString out = random.bounded(2) ? QStringLiteral("Château ") : QString();
        for (int n = random.bounded(5); n > 0; --n)
            out += letters[random.bounded(int(letters.size()))];
        return out;
    };
    // ASSERT stops at the first mismatch instead of printing up to 4000 failures.
    for (int i = 0; i < 4000; ++i) {
        const QString a = text(), b = text();
        ASSERT_EQ(collated(a, b), sign(frenchCompare(a, b))) << a.toStdString() << " / " << b.toStdString();
        ASSERT_EQ(sign(frenchCompare(b, a)), -sign(frenchCompare(a, b))) << a.toStdString() << " / " << b.toStdString();
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(FrenchText, LikeIgnoresCaseOfAccentedLetters)
{
    // '_' stands for one letter even when it is â, letter case is ignored for accented capitals
    // too, and an escaped '%' matches only itself.
    struct {
        const char16_t *pattern, *text;
        bool match;
    } cases[] = {
        {u"%château%", u"GRAND CHÂTEAU", true},
        {u"ch_teau", u"Château", true},
        {u"%a", u"abc", false},
        {u"a%c", u"abbbc", true},
        {u"", u"", true},
        {u"%", u"", true},
        {u"a_", u"a", false},
        {u"100\\%", u"100%", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sqlfunctions::like(c.pattern, c.text, QChar(u'\\')), c.match) << QString::fromUtf16(c.pattern).toStdString();
}

// Against SQLite's own LIKE on the same random patterns and texts (letters
// without accents, where both rules agree), backtracking cases included.
TEST(FrenchText, LikeAgreesWithTheEngineOnRandomPatterns)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    // SQLite's own LIKE, with '!' as escape, is the reference.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ?2 LIKE ?1 ESCAPE '!'", -1, &st, nullptr), SQLITE_OK);
    QRandomGenerator random(1234);
    // A random text of 0 to length characters from the alphabet; letters repeated in an alphabet
    // are drawn more often, so '%' is twice as likely in patterns.
    const auto draw = [&](const char *alphabet, int length) {
        QString s;
        for (int i = int(random.bounded(length + 1)); i > 0; --i)
            s += QLatin1Char(alphabet[random.bounded(int(qstrlen(alphabet)))]);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString pattern = draw("aAb%%_!", 8);
        const QString text = draw("aAbB%_!", 10);
        const QByteArray p = pattern.toUtf8(), t = text.toUtf8();
        sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const bool engine = sqlite3_column_int(st, 0) != 0;
        // Reset only after reading the result, ready for the next binding.
        sqlite3_reset(st);
        ASSERT_EQ(sqlfunctions::like(pattern, text, QChar(u'!')), engine)
            << "'" << text.toStdString() << "' LIKE '" << pattern.toStdString() << "'";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Neither the length of the text nor the number of '%' is bounded by the
// stack: a pattern of 200,000 '%a' against as many letters.
TEST(FrenchText, LikeNeedsNoStackForLongPatterns)
{
    // 400,000 'a' against 200,000 "%a": it matches, and with a 'b' added it must fail after trying
    // the ways the '%' can split the text.
    const QString text(400000, u'a');
    QString pattern;
    for (int i = 0; i < 200000; ++i)
        pattern += QStringLiteral("%a");
    EXPECT_TRUE(sqlfunctions::like(pattern, text));
    EXPECT_FALSE(sqlfunctions::like(QString(pattern + u'b'), text));
}

// Adds nothing to CellarTest; the name only groups these tests.
class SqlTest : public CellarTest
{
};

// A trigger or a view of a database cannot call the program's functions:
// only statements the program runs itself can.
TEST_F(SqlTest, FunctionsAreNotReachableFromTriggers)
{
    db().exec(QStringLiteral("CREATE TABLE trap (a TEXT)"));
    // The trigger calls upper and LIKE, both the program's functions.
    db().exec(QStringLiteral("CREATE TRIGGER spring AFTER INSERT ON trap BEGIN "
                             "DELETE FROM WINE WHERE upper(Title) LIKE '%'; END"));
    const qint64 wines = count(QStringLiteral("WINE"));
    // The insert must fail and the trigger's DELETE must leave WINE untouched.
    EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO trap VALUES ('x')")), DbError);
    EXPECT_EQ(count(QStringLiteral("WINE")), wines);
    // The same expression run directly counts every wine.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM WINE WHERE upper(Title) LIKE '%'")).toLongLong(), wines);
}

// The engine's errors reach the user in French, saying what to do, with the
// engine's own text kept on a detail line.
TEST_F(SqlTest, EngineErrorsSayInFrenchWhatToDo)
{
    struct Case {
        const char *statement;
        const char *french;
        const char *engine;
    };
    const Case cases[] = {
        {"SELECT * FROM BACKUPS", "Une table attendue manque", "no such table: BACKUPS"},
        {"SELECT Nope FROM WINE", "Une colonne demandée n'existe pas", "no such column: Nope"},
        {"SELEKT 1", "La requête SQL est incorrecte", "syntax error"},
        {"PRAGMA query_only=1; DELETE FROM WINE", "La base de données est en lecture seule",
         "attempt to write a readonly database"},
    };
    // The first line of each message gives the French text, the last line starts with "Détail : "
    // and carries the engine's own words.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        try {
            db().exec(QString::fromUtf8(c.statement));
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            const QStringList lines = e.message().split(u'\n');
            EXPECT_TRUE(lines.first().startsWith(QString::fromUtf8(c.french))) << e.message().toStdString();
            EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Détail : "))) << e.message().toStdString();
            EXPECT_TRUE(lines.last().contains(QLatin1String(c.engine))) << e.message().toStdString();
        }
    }
    // Writing is allowed again after the read-only case.
    db().exec(QStringLiteral("PRAGMA query_only=0"));
    // Codes met where no statement shows them here.
    for (const int code : {SQLITE_BUSY, SQLITE_LOCKED, SQLITE_FULL, SQLITE_IOERR_WRITE, SQLITE_CORRUPT, SQLITE_NOTADB,
                           SQLITE_CANTOPEN, SQLITE_READONLY_DBMOVED})
        EXPECT_NE(dberror::frenchText(code, {}), dberror::frenchText(SQLITE_INTERNAL, {})) << code;
}

TEST_F(SqlTest, RegisteredFunctionsWorkInStatements)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT 'Éric' = 'éRIC' COLLATE FR")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT 'CHÂTEAU' LIKE '%château%'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT upper('crème brûlée')")).toString(), QStringLiteral("CRÈME BRÛLÉE"));
    // The literal reads as month/day/year: 3/5/2005 is March 5, so 2005 * 10000 + 3 * 100 + 5 =
    // 20050305.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Year(#3/5/2005#) * 10000 + Month(#3/5/2005#) * 100 + Day(#3/5/2005#)")).toInt(),
              20050305);
    // A text that is not a date gives NULL rather than an error.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Year('pas une date')")).isNull());
}

TEST_F(SqlTest, DatesComeBackAsDatesAndGoInAsIsoText)
{
    // A QDate is stored as ISO text, as the CAST shows, and comes back from a select as a QDate; a
    // QDateTime does the same round trip.
    db().exec(QStringLiteral("UPDATE BOTTLE SET PurchaseDate = ? WHERE Id = 1"), {QDate(2021, 11, 7)});
    EXPECT_EQ(scalar(QStringLiteral("SELECT PurchaseDate FROM BOTTLE WHERE Id = 1")), QVariant(QDate(2021, 11, 7)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(PurchaseDate AS TEXT) FROM BOTTLE WHERE Id = 1")).toString(),
              QStringLiteral("2021-11-07"));
    db().exec(QStringLiteral("UPDATE HISTORIC SET ActionDate = ? WHERE Id = 1"),
              {QDateTime(QDate(2021, 11, 7), QTime(18, 30, 5))});
    EXPECT_EQ(scalar(QStringLiteral("SELECT ActionDate FROM HISTORIC WHERE Id = 1")),
              QVariant(QDateTime(QDate(2021, 11, 7), QTime(18, 30, 5))));
}

TEST_F(SqlTest, ErrorsCarryTheEngineMessage)
{
    try {
        db().select(QStringLiteral("SELECT Nothing FROM WINE"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nothing"))) << e.message().toStdString();
    }
}

TEST_F(SqlTest, TransactionsRollBackAndDropDeferredWork)
{
    const qint64 wines = count(QStringLiteral("WINE"));
    bool ran = false;
    {
        // The outer transaction is never committed, so leaving this block rolls back both
        // deletions, the inner one included, and drops the afterCommit callback.
        Transaction t(db());
        db().exec(QStringLiteral("DELETE FROM WINE"));
        db().afterCommit([&] { ran = true; });
        {
            Transaction inner(db());
            db().exec(QStringLiteral("DELETE FROM BOTTLE"));
            inner.commit();
        }
        EXPECT_EQ(count(QStringLiteral("WINE")), 0);
    }
    EXPECT_EQ(count(QStringLiteral("WINE")), wines);
    EXPECT_GT(count(QStringLiteral("BOTTLE")), 0);
    EXPECT_FALSE(ran);

    // The callback waits for the commit and runs during it.
    Transaction t(db());
    db().afterCommit([&] { ran = true; });
    EXPECT_FALSE(ran);
    t.commit();
    EXPECT_TRUE(ran);
}

TEST_F(SqlTest, InnerRollbackSpoilsTheOuterCommit)
{
    const qint64 wines = count(QStringLiteral("WINE"));
    Transaction outer(db());
    db().exec(QStringLiteral("DELETE FROM WINE"));
    {
        // Destroyed without a commit, the inner transaction rolls back and spoils the outer one.
        Transaction inner(db());
    }
    // The outer commit must throw, and the outer deletion is undone too.
    EXPECT_THROW(outer.commit(), DbError);
    EXPECT_EQ(count(QStringLiteral("WINE")), wines);
}

// A COMMIT the engine refuses ends the transaction: nothing of it stays and
// the next one starts cleanly.
TEST_F(SqlTest, RefusedCommitEndsTheTransaction)
{
    db().exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    db().exec(QStringLiteral("CREATE TABLE Parent (Id INTEGER PRIMARY KEY)"));
    // A deferred foreign key is checked only at COMMIT.
    db().exec(QStringLiteral("CREATE TABLE Child (Id_Parent INTEGER REFERENCES Parent(Id) DEFERRABLE INITIALLY DEFERRED)"));
    bool ran = false;
    {
        Transaction t(db());
        // Parent 7 does not exist, so the commit below is refused.
        db().exec(QStringLiteral("INSERT INTO Child VALUES (7)"));
        db().afterCommit([&] { ran = true; });
        EXPECT_THROW(t.commit(), DbError);
    }
    // After the refused commit the callback has not run and the row is gone.
    EXPECT_FALSE(ran);
    EXPECT_EQ(count(QStringLiteral("Child")), 0);
    // The next transaction starts cleanly and commits once the parent row exists.
    Transaction next(db());
    db().exec(QStringLiteral("INSERT INTO Parent VALUES (7)"));
    db().exec(QStringLiteral("INSERT INTO Child VALUES (7)"));
    next.commit();
    EXPECT_EQ(count(QStringLiteral("Child")), 1);
}

TEST(Connection, RefusesWhatIsNotADatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TONNEL.MDB"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' lack the SQLite file header.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Connection c;
    try {
        c.openFile(path);
        ADD_FAILURE() << "opened";
    } catch (const DbError &e) {
        // The code is SQLITE_NOTADB, the message starts with the French explanation and names the
        // file with native separators.
        EXPECT_EQ(e.primaryCode(), SQLITE_NOTADB);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ce fichier n'est pas une base de données lisible")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path)));
    }
    // A failed open leaves the connection closed, and a file that does not exist fails to open as
    // well.
    EXPECT_FALSE(c.isOpen());
    EXPECT_THROW(c.openFile(dir.filePath(QStringLiteral("absent.mdb"))), DbError);
}

// What was read stays true while the stamp stays the same: reading leaves
// it, a change made here or by another connection moves it, and so does the
// file opened again, which starts its counts afresh.
TEST_F(SqlTest, TheChangeStampMovesWithEveryChange)
{
    // A stamp exists while the file is open; a select leaves it as it is.
    const auto stamp = db().changeStamp();
    ASSERT_TRUE(stamp.has_value());
    db().select(QStringLiteral("SELECT * FROM WINE"));
    EXPECT_EQ(db().changeStamp(), stamp);

    db().exec(QStringLiteral("UPDATE WINE SET AlarmStock=3 WHERE Id=1"));
    const auto own = db().changeStamp();
    EXPECT_NE(own, stamp);

    // A second connection to the same file changes a row, and db() must see a new stamp.
    Connection other;
    other.openFile(db().fileName());
    other.exec(QStringLiteral("UPDATE WINE SET AlarmStock=4 WHERE Id=1"));
    const auto theirs = db().changeStamp();
    EXPECT_NE(theirs, own);

    const QString file = db().fileName();
    db().close();
    // Opening the file again gives a stamp unlike both the last one and the first one.
    db().openFile(file);
    EXPECT_NE(db().changeStamp(), theirs);
    EXPECT_NE(db().changeStamp(), stamp);
}
