/*
 * Checks the program-information helpers. sizeText writes a byte count with French unit names and
 * a decimal comma. gather reports the database file in use, its size, the data folder, and the
 * SQLite and Qt versions. A file that does not exist is reported with a size of -1.
 */
#include "storage/dbsettings.h"
#include "storage/programinfo.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

TEST(ProgramInfo, SizesInFrenchUnits)
{
    // The cases pin the rounding edges. Units step by 1000, and 99,949 keeps one decimal while
    // 99,950 rounds to a whole "100 Ko". 999,500 moves up to Mo rather than showing "1000 Ko", and
    // To is the last unit, so 4.2e15 bytes reads "4200 To".
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "0 octet"},
        {1, "1 octet"},
        {999, "999 octets"},
        {1000, "1,0 Ko"},
        {12'400'000, "12,4 Mo"},
        {99'949, "99,9 Ko"},
        {99'950, "100 Ko"}, // no "100,0"
        {999'499, "999 Ko"},
        {999'500, "1,0 Mo"}, // never "1000 Ko"
        {1'500'000'000, "1,5 Go"},
        {4'200'000'000'000'000, "4200 To"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(programinfo::sizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

class ProgramInfoTest : public CellarTest
{
};

// The file the connection works on, its size, and the SQLite library that
// connection runs on.
TEST_F(ProgramInfoTest, FactsOfTheDatabaseInUse)
{
    programinfo::Facts f = programinfo::gather(data().settings(), folders());
    EXPECT_EQ(f.databaseFile, QDir::cleanPath(userData() + QStringLiteral("Data/Access/TONNEL.MDB")));
    EXPECT_EQ(f.databaseSize, QFile(f.databaseFile).size());
    EXPECT_GT(f.databaseSize, 0);
    EXPECT_EQ(f.dataFolder, userData());
    EXPECT_EQ(f.sqliteVersion, scalar(QStringLiteral("SELECT sqlite_version()")).toString());
    // Only the major version is fixed; minor and patch can be any digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^6\\.\\d+\\.\\d+$")).match(f.qtVersion).hasMatch())
        << f.qtVersion.toStdString();

    // A file that is gone has no size (rather than 0).
    DbSettings moved = data().settings();
    // A data folder that does not exist makes the database path point at a missing file.
    moved.dataFolder = userData() + QStringLiteral("nowhere/");
    f = programinfo::gather(moved, folders());
    EXPECT_EQ(f.databaseSize, -1);
}
