#pragma once
#include <QDate>
#include <QString>

class Progress;
class TDataModule1;
struct DbSettings;

namespace maintenance {

inline const QString kArchiveDatabaseName = QStringLiteral("TONNEL.MDB");

// Adds a BACKUP row: today, the time as "hh:mm", description and path.
// Returns the row's key.
qint64 recordOperation(TDataModule1 &data, const QString &description, const QString &path);

// Where archives are proposed: the Backup\Path setting when there is one,
// else the user data folder's Backup/. Ends with '/'.
QString backupFolder(const DbSettings &settings, const QString &userData);
QString backupFolder(const TDataModule1 &data, const QString &userData);
// TONNEL_ACCESS_BACKUP_dd_mm_yyyy.bkp in that folder.
QString defaultArchiveName(const QString &folder, const QDate &day = QDate::currentDate());

// Why an archive cannot be written at that place (French), empty when it
// can: never inside the data folder, where it would stand for, or be taken
// for, the program's own files.
QString refusedTarget(const TDataModule1 &data, const QString &archive);

// Saves the whole database, compacted, with every file of the data folder's
// Images/ into a Cabinet archive. The archive appears under its name only
// once complete and on the disk; only then is it recorded in BACKUP (its own
// copy of the database holds the row already). An archive already there is
// replaced. False, with the user told why, when nothing was written; a
// database that cannot record the row (read-only) is still saved, and the
// user told that the history is not updated.
bool backupTo(TDataModule1 &data, const QString &archive, const QString &description, Progress &progress);

// The same, never replacing an archive: when the name is taken, "_2",
// "_3"... is added before the extension. Returns the archive written, empty
// when none was.
QString backupToNewFile(TDataModule1 &data, const QString &archive, const QString &description, Progress &progress);

} // namespace maintenance
