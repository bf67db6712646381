#pragma once
#include <QString>
#include <QStringList>

struct DbSettings;

// The work files and folders of backup, restore and compaction, and what is
// done about those a killed run leaves behind.
namespace maintenance {

// Every work file or folder is named ".tonnel-<kind>-<random>": what a killed
// run leaves is recognised by its name, and nothing else is ever removed.
inline const QString kWorkPrefix = QStringLiteral(".tonnel-");

// A new path of that form in folder (nothing is created).
QString newWorkPath(const QString &folder, const QString &kind);
// Removes a work file or folder with its content; anything else is left.
void removeWork(const QString &path);

// Work outside the data folder (beside an archive being written) is listed
// in the data folder while it lasts, so that a later start finds it.
void notePending(const QString &dataFolder, const QString &path);
void forgetPending(const QString &dataFolder, const QString &path);

// What killed backups, restores and compactions left: an interrupted
// restore is undone (or finished, when only its clean-up was missing), and
// the work files and folders are removed from the data folder, the database
// folder, the backup folders and the pending list. Runs while the data
// folder lock is held. Returns what the user is to be told (French; empty
// when there is nothing to say).
QString recoverInterrupted(const DbSettings &settings, const QString &userData);

} // namespace maintenance
