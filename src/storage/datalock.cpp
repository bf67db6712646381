/*
 * Places the lock file "tonnel.lock" in the given data folder and, when another process holds it,
 * turns its recorded owner into a French message for the user.
 */
#include "datalock.h"

#include "appfolders.h"

#include <QDir>
#include <QFileInfo>

DataFolderLock::DataFolderLock(const QString &dataFolder)
    : m_lock(QDir(dataFolder).filePath(QStringLiteral("tonnel.lock")))
{
}

QString DataFolderLock::refusal() const
{
    const FileLock::Owner owner = FileLock::ownerOf(m_lock.path());
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_lock.path()).absolutePath());
    // A holder registered as tonnel-cli gets a message to wait; any other holder is named as the
    // windowed program to close.
    if (owner.application == u"tonnel-cli")
        return QStringLiteral("Une commande de tonnel-cli (processus %1) travaille sur le dossier de données %2 : "
                              "attendez qu'elle soit terminée, puis recommencez.")
            .arg(owner.pid)
            .arg(folder);
    return QStringLiteral("%1 est ouvert sur le dossier de données %2 (processus %3) : fermez-le, puis recommencez.")
        .arg(app::kDisplayName, folder)
        .arg(owner.pid);
}
