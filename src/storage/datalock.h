#pragma once
#include <QLockFile>
#include <QString>
#include <memory>

// One program at a time on a data folder: the windowed program holds this
// lock for its whole run, tonnel-cli for each command that writes. A lock
// file in the data folder; it goes with its process, also when it is killed.
class DataFolderLock
{
public:
    explicit DataFolderLock(const QString &dataFolder);

    enum class Result {
        Acquired,
        HeldByOther, // the program or a command works on the folder
        Unavailable  // no lock file can be made there (a read-only folder): nothing can write there either
    };
    Result tryAcquire();
    bool isHeld() const { return m_lock && m_lock->isLocked(); }
    QString lockPath() const { return m_path; }
    // Who holds the lock, for the user: what to close or wait for.
    QString refusal() const;

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
