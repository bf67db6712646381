/*
 * Collects the database path and size, the user data folder and the Qt and SQLite library
 * versions, and writes byte counts in French units of 1000.
 */
#include "programinfo.h"

#include "appfolders.h"
#include "dbsettings.h"

#include <QDir>
#include <QFileInfo>
#include <iterator>
#include <sqlite3.h>

namespace programinfo {

Facts gather(const DbSettings &db, const app::Folders &folders)
{
    Facts f;
    f.databaseFile = QDir::cleanPath(db.databasePath());
    const QFileInfo file(f.databaseFile);
    // databaseSize stays -1 unless the path is a regular file.
    if (file.isFile())
        f.databaseSize = file.size();
    f.dataFolder = folders.userData;
    f.qtVersion = QString::fromLatin1(qVersion());
    f.sqliteVersion = QString::fromLatin1(sqlite3_libversion());
    return f;
}

QString sizeText(qint64 bytes)
{
    if (bytes < 1000)
        return QStringLiteral("%1 %2").arg(bytes).arg(bytes < 2 ? QStringLiteral("octet") : QStringLiteral("octets"));
    static const char *const units[] = {"Ko", "Mo", "Go", "To"};
    double value = double(bytes);
    for (const char *unit : units) {
        value /= 1000;
        // One decimal below 100; a value that rounds up to 1000 goes to the next unit.
        if (value < 99.95)
            return QString::number(value, 'f', 1).replace(u'.', u',') + u' ' + QLatin1String(unit);
        // 99 960 bytes give 99.96 Ko, not below 99.95, so "100 Ko"; 999 600 000 bytes reach 999.6
        // Mo, go on, and show as "1,0 Go"; To keeps any larger value.
        if (value < 999.5 || unit == units[std::size(units) - 1])
            return QString::number(qRound64(value)) + u' ' + QLatin1String(unit);
    }
    return {};
}

} // namespace programinfo
