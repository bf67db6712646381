#pragma once
#include "upgrade.h"

#include <QStringList>

class Connection;
struct DbSettings;
class TDataModule1;
namespace app {
struct Folders;
}

// When the upgrade scripts run: at start-up on the user's database and the
// template, and on a database restored from an older backup.
namespace upgrade {

// The log of the user data folder.
QString logPath(const QString &userData);

struct Pending {
    QStringList scripts;  // those that were run, in order
    QStringList failures; // one French line per script that stopped
    bool versionWritten = false;
};

// Start-up on the open database: a developer's copy (tonnel.dpr in the
// program folder) stamps the program's version first; an older database gets
// the shipped script copied into the user data folder; then every "*.maj"
// of the user data folder runs, interactively, in name order. The version
// is written once every script ran to its end; a script that stopped stays
// for the next start and the version is left as it was.
Pending upgradeDatabase(TDataModule1 &data, const app::Folders &folders, const Services &services, Log &log,
                        const std::function<void(const QString &)> &status = {}, Progress *gauge = nullptr);

// Whether upgradeDatabase or upgradeTemplate has anything to do, found
// without a window and without writing: the start runs them, with their
// questions and gauges, only then. When it cannot be told, they have.
bool pending(Connection &c, const app::Folders &folders, const DbSettings &db);

// The database file of the installation's Data/ folder (program folder +
// "Data/" + the OLE DB file name), when it is there and older: the shipped
// script of Maj/ runs on it, non-interactively, and is kept. Its version
// record may still be in a column named VAL. Returns what went wrong
// (French), empty when nothing did or there was nothing to do.
QString upgradeTemplate(const app::Folders &folders, const DbSettings &db, const Services &services, Log &log);

// A database from an older version (a restored backup): the shipped script
// of Maj/ runs on it non-interactively, then the version is written. Returns
// the outcome; finished with nothing run when the database is not older.
Outcome upgradeOlder(const Target &target, const app::Folders &folders, const Services &services, Log &log,
                     const std::function<void(const QString &)> &status = {});

} // namespace upgrade
