/*
 * Reads the database settings from db.ini in the user data folder, writes the defaults back when
 * the file is absent, and resolves the data folder the database file lives in. The loaded settings
 * then give the file path, the ADO connection string and, for ODBC, the data source to register
 * with the driver found installed. Two free checks report whether the linked SQLite library is
 * recent enough and, when ODBC is configured, whether Qt's ODBC driver is present.
 */
#include "dbsettings.h"

#include "appfolders.h"
#include "platform/ini.h"
#include "platform/odbc.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <sqlite3.h>

namespace {

const QString kDataBase = QStringLiteral("DataBase");
const QString kOdbc = QStringLiteral("ODBC");
const QString kOledb = QStringLiteral("OLEDB");

} // namespace

QString DbSettings::databasePath() const
{
    // databaseFile is odbcPath or oledbFileName depending on the provider, as load sets it.
    return dataFolder + paths::fromSetting(databaseFile);
}

bool DbSettings::databaseFilePresent() const
{
    // Tests the file named by oledbFileName under the data folder.
    return QFile::exists(dataFolder + paths::fromSetting(oledbFileName));
}

QString DbSettings::connectionString() const
{
    // ODBC strings name only the DSN, OLEDB strings name the provider and the full file path, and
    // any other provider gives an empty string.
    if (isOdbc())
        return QStringLiteral("Provider=MSDASQL.1;Data Source=%DATASOURCE%;Persist Security Info=True;Mode=ReadWrite")
            .replace(QStringLiteral("%DATASOURCE%"), dsnName);
    if (!isOledb())
        return {};
    return QStringLiteral("Provider=%PROVIDER%;Data Source=%DATASOURCE%;Mode=ReadWrite;Jet OLEDB:Engine Type=5;"
                          "Jet OLEDB:Database Locking Mode=1;Jet OLEDB:Global Partial Bulk Ops=2;"
                          "Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:Create System Database=False;"
                          "Jet OLEDB:Encrypt Database=False;Jet OLEDB:Don't Copy Locale on Compact=False;"
                          "Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False")
        .replace(QStringLiteral("%PROVIDER%"), oledbProvider)
        .replace(QStringLiteral("%DATASOURCE%"), dataFolder + paths::fromSetting(oledbFileName));
}

QString odbcDriverFor(const QString &configured)
{
    const QStringList installed = odbc::installedDrivers();
    // The configured driver is kept only when it is installed under that exact name; otherwise
    // "SQLite3" is used.
    if (installed.contains(configured))
        return configured;
    return QStringLiteral("SQLite3");
}

DbSettings DbSettings::load(const app::Folders &folders, const QString &defaultDataFolder, const QString &defaultDsn,
                            const QString &defaultFile, const QString &defaultSubfolder)
{
    const QString iniPath = folders.userData + QStringLiteral("db.ini");
    // copyMissingFile runs before the file is read, so what it puts in place is what the keys
    // below come from.
    app::copyMissingFile(QStringLiteral("db.ini"), folders);
    IniFile ini(iniPath);

    DbSettings s;
    s.provider = ini.value(kDataBase, QStringLiteral("Provider"), QStringLiteral("OLEDB"));
    const QString path = ini.value(kDataBase, QStringLiteral("Path"), defaultDataFolder);
    s.dsnName = ini.value(kOdbc, QStringLiteral("Name"), defaultDsn);
    s.driverName = ini.value(kOdbc, QStringLiteral("Driver"), QStringLiteral("Microsoft Access Driver (*.mdb)"));
    s.odbcPath = ini.value(kOdbc, QStringLiteral("Path"), defaultSubfolder + defaultFile);
    s.oledbProvider = ini.value(kOledb, QStringLiteral("Provider"), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    s.oledbFileName = ini.value(kOledb, QStringLiteral("FileName"), defaultSubfolder + defaultFile);
    s.backupFolder = ini.value(QStringLiteral("Backup"), QStringLiteral("Path"));
    s.odbcSystemWide = ini.boolValue(kOdbc, QStringLiteral("SystemDSN"), false);

    // With still no file on disk, the values just resolved are saved so the next start reads the
    // same ones; Backup Path and SystemDSN are not written.
    if (!QFile::exists(iniPath)) {
        ini.setValue(kDataBase, QStringLiteral("Provider"), s.provider);
        ini.setValue(kDataBase, QStringLiteral("Path"), path);
        ini.setValue(kOdbc, QStringLiteral("Name"), s.dsnName);
        ini.setValue(kOdbc, QStringLiteral("Driver"), s.driverName);
        ini.setValue(kOdbc, QStringLiteral("Path"), s.odbcPath);
        ini.setValue(kOledb, QStringLiteral("Provider"), s.oledbProvider);
        ini.setValue(kOledb, QStringLiteral("FileName"), s.oledbFileName);
        ini.saveAs(iniPath);
    }

    // Only the exact default names the folder inside the user data folder;
    // another relative folder lies there too, whatever the current directory.
    QString folder = paths::fromSetting(path == defaultDataFolder ? QStringLiteral("Data/") : path);
    // Example: the default Path gives userData + "Data/", "Cave/" gives userData + "Cave/", and an
    // absolute path is kept.
    if (QDir::isRelativePath(folder))
        folder = folders.userData + folder;
    s.dataFolder = paths::folder(folder);
    s.databaseFile = s.isOdbc() ? s.odbcPath : s.oledbFileName;
    // Registration is attempted on every load and does nothing for OLEDB.
    s.registerDataSource();
    return s;
}

bool DbSettings::registerDataSource() const
{
    // Needs ODBC, a non-empty odbcPath and the file on disk; any miss returns false without
    // registering.
    if (!isOdbc() || odbcPath.isEmpty())
        return false;
    const QString file = dataFolder + paths::fromSetting(odbcPath);
    if (!QFile::exists(file))
        return false;
    return odbc::registerDataSource(dsnName, odbcDriverFor(driverName), file,
                                    odbcSystemWide ? odbc::Scope::System : odbc::Scope::User);
}

bool versionAtLeast(const QString &version, int major, int minor)
{
    // Reads a leading major number and an optional minor one after a dot or comma: "3.45.1" gives
    // 3 and 45, "3" gives minor 0, and text not starting with a digit gives false.
    static const QRegularExpression number(QStringLiteral(R"(^\s*(\d+)(?:[.,](\d+))?)"));
    const auto m = number.match(version);
    if (!m.hasMatch())
        return false;
    const int ma = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    return ma > major || (ma == major && mi >= minor);
}

bool dataAccessSufficient()
{
    // Compares the SQLite library loaded at run time against 3.37.
    return versionAtLeast(QString::fromLatin1(sqlite3_libversion()), 3, 37);
}

QString dataAccessProblem(const DbSettings &settings)
{
    // Empty when ODBC is not configured or Qt's QODBC driver is available.
    if (!settings.isOdbc() || QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return {};
    return QStringLiteral("Le pilote ODBC de Qt (QODBC) est introuvable : installez le paquet libqt6sql6-odbc.");
}
