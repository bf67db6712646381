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
    qputenv("ODBCSYSINI", odbc.toUtf8());
}
