#include "environment.h"

#include <QDir>
#include <QFile>

TestEnvironment::TestEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/.local/share")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    // ODBC data sources registered by tests stay in the temporary home.
    const QString odbc = m_home.path() + QStringLiteral("/odbc");
    QDir().mkpath(odbc);
    QFile::copy(QStringLiteral("/etc/odbcinst.ini"), odbc + QStringLiteral("/odbcinst.ini"));
    QFile system(odbc + QStringLiteral("/odbc.ini")); // as the system has it, empty
    system.open(QIODevice::WriteOnly);
    qputenv("ODBCSYSINI", odbc.toUtf8());
    // unixODBC finds the user's data sources from the password database, not HOME.
    qputenv("ODBCINI", (m_home.path() + QStringLiteral("/.odbc.ini")).toUtf8());
}
