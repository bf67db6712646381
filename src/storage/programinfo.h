#pragma once
#include <QString>

struct DbSettings;
namespace app {
struct Folders;
}

// What the About window and "tonnel-cli about" say of the program and of
// the data it works on.
namespace programinfo {

// The program's licence (SPDX), and where Debian keeps its text.
inline const QString kLicence = QStringLiteral("GPL-3.0-or-later");
inline const QString kLicenceFile = QStringLiteral("/usr/share/common-licenses/GPL-3");

struct Facts {
    QString databaseFile;     // the file in use, full path
    qint64 databaseSize = -1; // bytes; -1 when the file cannot be read
    QString dataFolder;       // the user data folder
    QString qtVersion;        // of the libraries the program runs on
    QString sqliteVersion;
};
Facts gather(const DbSettings &db, const app::Folders &folders);

// A size in French units of 1000 (as the documents' sizes): "1 octet",
// "532 octets", "12,4 Ko", "124 Mo", "1,5 Go".
QString sizeText(qint64 bytes);

} // namespace programinfo
