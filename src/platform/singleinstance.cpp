#include "singleinstance.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>

bool tryLockOrTakeOver(QLockFile &lock)
{
    if (lock.tryLock(0))
        return true;
    if (lock.error() != QLockFile::LockFailedError)
        return false;
    qint64 pid = 0;
    QString host, application;
    if (lock.getLockInfo(&pid, &host, &application))
        return false; // a live owner
    // Its owner may be writing it this very moment: give it that moment.
    const QString path = QFileInfo(lock.fileName()).absoluteFilePath();
    constexpr qint64 kMoment = 1000;
    const qint64 age = QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
    if (age >= 0 && age < kMoment)
        QThread::msleep(kMoment - age);
    if (lock.getLockInfo(&pid, &host, &application))
        return false;
    lock.removeStaleLockFile();
    return lock.tryLock(0);
}

SingleInstance::SingleInstance(const QString &name, const QString &folder)
    : m_path(QDir(folder.isEmpty() ? QDir::tempPath() : folder).filePath(name + QStringLiteral(".lock")))
{
}

bool SingleInstance::tryAcquire()
{
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a dead owner makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
    return tryLockOrTakeOver(*m_lock);
}
