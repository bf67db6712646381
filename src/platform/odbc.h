#pragma once
#include <QString>
#include <QStringList>

// Registration of an ODBC data source through the unixODBC installer API.
namespace odbc {

QStringList installedDrivers();
enum class Scope { User, System };
// Adds (or updates) the data source name, served by driver, on the database
// file: the user's own unless a system-wide one is asked for (it needs the
// right to write the system's odbc.ini).
bool registerDataSource(const QString &name, const QString &driver, const QString &file, Scope scope = Scope::User);

} // namespace odbc
