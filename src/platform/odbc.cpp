#include "odbc.h"
#include "lazylibrary.h"

#include <odbcinst.h>

namespace odbc {
namespace {

// The installer library is opened when a data source is first registered,
// not at start-up.
struct Installer {
    decltype(&::SQLGetInstalledDrivers) getInstalledDrivers = nullptr;
    decltype(&::SQLSetConfigMode) setConfigMode = nullptr;
    decltype(&::SQLWriteDSNToIni) writeDsnToIni = nullptr;
    decltype(&::SQLWritePrivateProfileString) writePrivateProfileString = nullptr;

    Installer()
    {
        static LazyLibrary library("libodbcinst.so.2", QStringLiteral("sources de données ODBC"));
        getInstalledDrivers = library.get<decltype(getInstalledDrivers)>("SQLGetInstalledDrivers");
        setConfigMode = library.get<decltype(setConfigMode)>("SQLSetConfigMode");
        writeDsnToIni = library.get<decltype(writeDsnToIni)>("SQLWriteDSNToIni");
        writePrivateProfileString = library.get<decltype(writePrivateProfileString)>("SQLWritePrivateProfileString");
    }
};

// Null when the library is missing: nothing can be registered then.
const Installer *installer()
{
    try {
        static const Installer functions;
        return &functions;
    } catch (const LazyLibrary::Missing &e) {
        qWarning("%s", qPrintable(e.message()));
        return nullptr;
    }
}

} // namespace

QStringList installedDrivers()
{
    const Installer *odbc = installer();
    if (!odbc)
        return {};
    char buffer[8192] = {};
    WORD used = 0;
    if (!odbc->getInstalledDrivers(buffer, sizeof buffer, &used))
        return {};
    QStringList names;
    for (const char *p = buffer; *p && p < buffer + sizeof buffer; p += qstrlen(p) + 1)
        names << QString::fromLocal8Bit(p);
    return names;
}

bool registerDataSource(const QString &name, const QString &driver, const QString &file, Scope scope)
{
    // Written straight into odbc.ini: the driver's own setup routine is not
    // needed, and not every driver ships one.
    const Installer *odbc = installer();
    if (!odbc)
        return false;
    const QByteArray dsn = name.toLocal8Bit();
    const QByteArray d = driver.toLocal8Bit();
    const QByteArray database = file.toLocal8Bit();
    odbc->setConfigMode(scope == Scope::System ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
    const bool ok = odbc->writeDsnToIni(dsn.constData(), d.constData())
                    && odbc->writePrivateProfileString(dsn.constData(), "Database", database.constData(), "odbc.ini");
    odbc->setConfigMode(ODBC_BOTH_DSN);
    return ok;
}

} // namespace odbc
