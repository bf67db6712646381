#pragma once

class TDataModule1;

namespace maintenance {

// Empties the history of backups, restores and compactions (BACKUP rows);
// the archives stay where they are.
void purgeHistory(TDataModule1 &data);

} // namespace maintenance
