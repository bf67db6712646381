/*
 * Builds the lock file's path from the program name and the folder, and reports whether this
 * process now holds that lock.
 */
#include "singleinstance.h"

#include <QDir>

SingleInstance::SingleInstance(const QString &name, const QString &folder)
    : m_lock(QDir(folder.isEmpty() ? QDir::tempPath() : folder).filePath(name + QStringLiteral(".lock")))
{
}

bool SingleInstance::tryAcquire()
{
    return m_lock.tryAcquire() == FileLock::Result::Acquired;
}
