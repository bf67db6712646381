#include "datalock.h"

#include "appfolders.h"
#include "platform/singleinstance.h"

#include <QDir>

DataFolderLock::DataFolderLock(const QString &dataFolder)
    : m_path(QDir(dataFolder).filePath(QStringLiteral("tonnel.lock")))
{
}

DataFolderLock::Result DataFolderLock::tryAcquire()
{
    if (isHeld())
        return Result::Acquired;
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a dead owner makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
    if (tryLockOrTakeOver(*m_lock))
        return Result::Acquired;
    return m_lock->error() == QLockFile::LockFailedError ? Result::HeldByOther : Result::Unavailable;
}

QString DataFolderLock::refusal() const
{
    qint64 pid = 0;
    QString host, application;
    QLockFile probe(m_path);
    probe.getLockInfo(&pid, &host, &application);
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_path).absolutePath());
    if (application == u"tonnel-cli")
        return QStringLiteral("Une commande de tonnel-cli (processus %1) travaille sur le dossier de données %2 : "
                              "attendez qu'elle soit terminée, puis recommencez.")
            .arg(pid)
            .arg(folder);
    return QStringLiteral("%1 est ouvert sur le dossier de données %2 (processus %3) : fermez-le, puis recommencez.")
        .arg(app::kDisplayName, folder)
        .arg(pid);
}
