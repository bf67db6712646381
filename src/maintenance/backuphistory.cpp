/*
 * Deletes every BACKUP row through the data module; no archive file is touched.
 */
#include "backuphistory.h"

#include "storage/datamodule.h"

namespace maintenance {

void purgeHistory(TDataModule1 &data)
{
    data.runStatement(data.Backup, QStringLiteral("DELETE FROM Backup"));
}

} // namespace maintenance
