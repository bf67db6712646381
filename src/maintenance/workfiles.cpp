/*
 * Keeps track of the work files and folders that backup, restore and compaction use, and clears
 * them away after a killed run. newWorkPath builds names from kWorkPrefix, the kind and a random
 * suffix. removeWork deletes only entries whose file name carries that prefix. Work outside the
 * data folder is recorded in a list file inside the data folder, which notePending and
 * forgetPending rewrite whole. At start-up, recoverInterrupted first settles interrupted restores,
 * then sweeps prefixed entries from every known folder and the list, then empties the list.
 */
#include "workfiles.h"

#include "backup.h"
#include "restore.h"
#include "storage/dbsettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

namespace maintenance {
namespace {

// The list's own name does not begin with kWorkPrefix, so the sweep in recoverInterrupted never
// deletes it.
const QString kPendingList = QStringLiteral("tonnel.pending");

bool isWorkName(const QString &path)
{
    return QFileInfo(path).fileName().startsWith(kWorkPrefix);
}

// The entries of a folder whose names begin with prefix, hidden ones too.
// Compared by hand: a name filter would compile a pattern at every start.
QStringList entriesStartingWith(const QString &folder, const QString &prefix, QDir::Filters kinds)
{
    QStringList found;
    QDirIterator it(folder, kinds | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().startsWith(prefix))
            found << it.fileInfo().absoluteFilePath();
    }
    return found;
}

// A missing or unreadable list reads as empty. Each line holds one path, and blank lines are
// dropped.
QStringList pending(const QString &dataFolder)
{
    QFile f(QDir(dataFolder).filePath(kPendingList));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// An empty list deletes the file rather than leaving an empty one. QSaveFile swaps in the new
// content only on commit, so a kill mid-write keeps the previous list. A failed open writes
// nothing.
void writePending(const QString &dataFolder, const QStringList &paths)
{
    const QString file = QDir(dataFolder).filePath(kPendingList);
    if (paths.isEmpty()) {
        QFile::remove(file);
        return;
    }
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write((paths.join(u'\n') + u'\n').toUtf8());
    f.commit();
}

} // namespace

QString newWorkPath(const QString &folder, const QString &kind)
{
    QString path;
    do {
        // The mask keeps 40 random bits, which take at most eight base-36 characters; kind
        // "restore" yields ".tonnel-restore-" followed by those characters.
        path = QDir(folder).filePath(kWorkPrefix + kind + u'-'
                                     + QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36));
    } while (QFileInfo::exists(path));
    return path;
}

void removeWork(const QString &path)
{
    // Only the file name is checked, so a prefixed entry in any folder qualifies.
    if (!isWorkName(path))
        return;
    const QFileInfo info(path);
    // A symbolic link to a folder is removed as a link, so the folder it points to is not emptied.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void notePending(const QString &dataFolder, const QString &path)
{
    QStringList paths = pending(dataFolder);
    // A path already listed is not added twice.
    if (!paths.contains(path))
        writePending(dataFolder, paths << path);
}

void forgetPending(const QString &dataFolder, const QString &path)
{
    QStringList paths = pending(dataFolder);
    // Every copy of the path is dropped, and an emptied list deletes the file.
    paths.removeAll(path);
    writePending(dataFolder, paths);
}

QString recoverInterrupted(const DbSettings &settings, const QString &userData)
{
    QStringList notes;
    const QString data = settings.dataFolder;
    // A restore cut short is settled first: its folder holds the old pictures.
    for (const QString &staging : entriesStartingWith(data, kWorkPrefix + QStringLiteral("restore-"), QDir::Dirs)) {
        const QString note = settleInterruptedRestore(staging, data);
        if (!note.isEmpty())
            notes << note;
    }

    // The database folder or a backup folder can be the data folder itself, hence removeDuplicates
    // before sweeping.
    QStringList folders{data, QFileInfo(settings.databasePath()).absolutePath(), userData + QStringLiteral("Backup/"),
                        backupFolder(settings, userData)};
    folders.removeDuplicates();
    for (const QString &folder : folders)
        for (const QString &path : entriesStartingWith(folder, kWorkPrefix, QDir::AllEntries | QDir::System))
            removeWork(path);
    // Listed paths still pass removeWork's name check, so an entry in the list cannot remove an
    // unprefixed file.
    for (const QString &path : pending(data))
        removeWork(path);
    // The list is cleared even when a removal above failed.
    writePending(data, {});
    return notes.join(u'\n');
}

} // namespace maintenance
