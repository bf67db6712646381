#pragma once
#include "platform/filelock.h"

#include <QString>

// One program at a time on a data folder: the windowed program holds this
// lock for its whole run, tonnel-cli for each command that writes. A lock
// file in the data folder; it goes with its process, also when it is killed.
class DataFolderLock
{
public:
    explicit DataFolderLock(const QString &dataFolder);

    // HeldByOther: the program or a command works on the folder.
    // Unavailable: no lock file can be made there (a read-only folder):
    // nothing can write there either.
    using Result = FileLock::Result;
    Result tryAcquire() { return m_lock.tryAcquire(); }
    bool isHeld() const { return m_lock.isHeld(); }
    QString lockPath() const { return m_lock.path(); }
    // Who holds the lock, for the user: what to close or wait for.
    QString refusal() const;

private:
    FileLock m_lock;
};
