/*
 * Checks the ODBC mode: switching db.ini to it, the connection string it gives, a real connection
 * with a read and a write through QODBC, and where app::prepare registers the data source. Data
 * sources are looked up in ~/.odbc.ini for the user and in odbc.ini under ODBCSYSINI for the
 * machine. The connection tests skip when the QODBC driver is missing, but only after the settings
 * have been checked.
 */
#include "platform/ini.h"
#include "platform/progress.h"
#include "storage/dbversion.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>

// The ODBC mode for real: a data source registered through unixODBC on the
// database file, served by the SQLite ODBC driver, reached through QODBC.
class OdbcTest : public CellarTest
{
};

TEST_F(OdbcTest, RegistersTheDataSourceAndConnectsThroughIt)
{
    const QString dbIni = userData() + QStringLiteral("db.ini");
    IniFile ini(dbIni);
    // The mode and the data source name are written to the cellar's db.ini before the settings are
    // loaded again.
    ini.setValue(QStringLiteral("DataBase"), QStringLiteral("Provider"), QStringLiteral("ODBC"));
    ini.setValue(QStringLiteral("ODBC"), QStringLiteral("Name"), QStringLiteral("TONNEL_TEST"));
    ASSERT_TRUE(ini.save());
    m_data.reset();

    const DbSettings settings = DbSettings::load(folders());
    ASSERT_TRUE(settings.isOdbc());
    // In ODBC mode the connection string names the data source, not the file.
    EXPECT_EQ(settings.connectionString(),
              QStringLiteral("Provider=MSDASQL.1;Data Source=TONNEL_TEST;Persist Security Info=True;Mode=ReadWrite"));
    // The checks above still run on a machine without QODBC.
    if (!QSqlDatabase::drivers().contains(QStringLiteral("QODBC")))
        GTEST_SKIP() << "QODBC driver not installed";

    TDataModule1 odbc;
    try {
        odbc.connectTo(settings);
    } catch (const DbError &e) {
        FAIL() << e.message().toStdString();
    }
    ASSERT_TRUE(odbc.isConnected());
    Connection &c = odbc.ADOConnection1;
    EXPECT_TRUE(c.isOdbc());
    EXPECT_EQ(dbversion::read(c), QStringLiteral("1.93"));
    // The query keeps Access syntax, a date between # signs and Year(), and must work over ODBC.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Count(*) FROM WINE WHERE Id_File=1 AND Year(#3/5/2005#)=2005")).toInt(), 11);
    // Bracketed column names are accepted too.
    const ResultSet rs = c.select(QStringLiteral("SELECT [Title] FROM WINE WHERE Color='ROUGE' ORDER BY Title"));
    EXPECT_GT(rs.rowCount(), 0);
    odbc.filterOnDossier(1);
    odbc.Wine.open();
    odbc.Wine.edit();
    odbc.Wine.setValue(QStringLiteral("Title"), QStringLiteral("Renommé par ODBC"));
    odbc.Wine.post();
    odbc.Wine.close();
    // The lowercase search still finds the new title, so the post reached the database.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Count(*) FROM WINE WHERE Title='renommé par odbc'")).toInt(), 1);
}

TEST_F(OdbcTest, NoDataSourceBeforeTheDatabaseIsThere)
{
    QTemporaryDir empty;
    app::Folders f;
    f.userData = empty.path() + u'/';
    f.program = programFolder();
    QFile::copy(programFolder() + QStringLiteral("Ressources/DB/db.ini"), f.userData + QStringLiteral("db.ini"));
    IniFile ini(f.userData + QStringLiteral("db.ini"));
    ini.setValue(QStringLiteral("DataBase"), QStringLiteral("Provider"), QStringLiteral("ODBC"));
    ini.setValue(QStringLiteral("ODBC"), QStringLiteral("Name"), QStringLiteral("TONNEL_ABSENT"));
    ini.save();
    // No database has been copied into this folder, so load alone must not register the data
    // source anywhere.
    DbSettings::load(f);
    const QString userIni = QDir::homePath() + QStringLiteral("/.odbc.ini");
    const IniFile registered(userIni);
    const IniFile system(qEnvironmentVariable("ODBCSYSINI") + QStringLiteral("/odbc.ini"));
    EXPECT_FALSE(registered.hasSection(QStringLiteral("TONNEL_ABSENT")) || system.hasSection(QStringLiteral("TONNEL_ABSENT")));
}

namespace {

// A user data folder whose db.ini asks for the ODBC mode, before any start.
app::Folders odbcFolders(const QTemporaryDir &dir, const QString &dsn, bool systemWide = false)
{
    app::Folders f;
    f.userData = dir.path() + u'/';
    f.program = programFolder();
    QFile::copy(programFolder() + QStringLiteral("Ressources/DB/db.ini"), f.userData + QStringLiteral("db.ini"));
    IniFile ini(f.userData + QStringLiteral("db.ini"));
    ini.setValue(QStringLiteral("DataBase"), QStringLiteral("Provider"), QStringLiteral("ODBC"));
    ini.setValue(QStringLiteral("ODBC"), QStringLiteral("Name"), dsn);
    // SystemDSN asks for a machine-wide data source.
    if (systemWide)
        ini.setBool(QStringLiteral("ODBC"), QStringLiteral("SystemDSN"), true);
    ini.save();
    return f;
}

bool registered(const QString &dsn, bool systemWide)
{
    // Looks in the machine's file or the user's, the two places these tests check.
    const QString file = systemWide ? qEnvironmentVariable("ODBCSYSINI") + QStringLiteral("/odbc.ini")
                                    : QDir::homePath() + QStringLiteral("/.odbc.ini");
    return IniFile(file).hasSection(dsn);
}

} // namespace

// The very first start copies the template, then registers the data source
// on it: the program connects at once. The data source is the user's own.
TEST(OdbcStart, FirstStartRegistersTheUsersDataSourceAndConnects)
{
    QTemporaryDir dir;
    const app::Folders f = odbcFolders(dir, QStringLiteral("TONNEL_PREMIER"));
    NoProgress progress;
    const auto prepared = app::prepare(programFolder(), f.userData, progress);
    ASSERT_TRUE(prepared);
    // Unlike an installation holding its own Data folder, this one leads to a copy of the
    // template.
    EXPECT_EQ(prepared->copy, app::FirstStart::CopiedTemplate);
    // Registered for the user only.
    EXPECT_TRUE(registered(QStringLiteral("TONNEL_PREMIER"), false));
    EXPECT_FALSE(registered(QStringLiteral("TONNEL_PREMIER"), true)) << "not the machine's, even run as root";
    if (!QSqlDatabase::drivers().contains(QStringLiteral("QODBC")))
        GTEST_SKIP() << "QODBC driver not installed";
    TDataModule1 data;
    // prepared->db holds the settings prepare used, pointing at the copied database.
    ASSERT_NO_THROW(data.connectTo(prepared->db));
    ASSERT_TRUE(data.isConnected());
    EXPECT_EQ(dbversion::read(data.ADOConnection1), QStringLiteral("1.93"));
}

TEST(OdbcStart, MachineWideDataSourceWhenTheSettingsSaySo)
{
    QTemporaryDir dir;
    const app::Folders f = odbcFolders(dir, QStringLiteral("TONNEL_MACHINE"), true);
    NoProgress progress;
    ASSERT_TRUE(app::prepare(programFolder(), f.userData, progress));
    // With SystemDSN set, the data source goes to the machine's file and not the user's.
    EXPECT_TRUE(registered(QStringLiteral("TONNEL_MACHINE"), true));
    EXPECT_FALSE(registered(QStringLiteral("TONNEL_MACHINE"), false));
}
