#pragma once
#include "repair.h"
#include "storage/upgrade.h"

#include <QString>

class TDataModule1;

namespace maintenance {

// Rewrites source into destination without free space; source is left as
// it was. Any destination already there is replaced. Throws DbError, and
// leaves no partial destination (nor a journal of it) behind.
void compactFile(const QString &source, const QString &destination);

// The database file the maintenance operations act on.
QString databaseFile(const TDataModule1 &data);

struct Compaction {
    bool done = false;
    QString failure;     // why nothing was changed (French), when not done
    RepairReport repair; // when the database was found damaged and rebuilt
};

// Compacts a closed database file in place: the copy is written beside it,
// checked, flushed, then renamed over it in one step, so that a crash or a
// full disk leaves the file as it was or compacted, never anything else. A
// database that fails the engine's integrity check is rebuilt instead
// (repair.h), the damaged file kept beside it under a dated name.
Compaction compactInPlace(const QString &file);

// Closes the connection, compacts (or repairs) the database, reconnects
// and records the operation in BACKUP. The user is told what a repair
// recovered. False, with the user told why, when nothing was compacted.
bool compactDatabase(TDataModule1 &data);

// What the upgrade scripts need of this layer: the safety copy and the
// compaction in place.
upgrade::Services upgradeServices();

} // namespace maintenance
