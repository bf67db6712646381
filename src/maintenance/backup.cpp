/*
 * Writes the program's backup archives and keeps the BACKUP history. runBackup calls writeArchive,
 * which refuses a target in the data folder, makes a work folder beside the target (noted as
 * pending before it exists), closes the live connection, compacts the database into the work
 * folder, records the row in that copy, gathers the Images files, the copy and, when possible, a
 * sealed list, packs them into a Cabinet file, syncs it and places it under its final name.
 * runBackup then reconnects and records the row in the live database. Failures arrive as DbError
 * or cabinet::Error and become French text shown to the user.
 */
#include "backup.h"

#include "archivedigest.h"
#include "compact.h"
#include "platform/busycursor.h"
#include "platform/cabinet.h"
#include "platform/durable.h"
#include "platform/paths.h"
#include "platform/progress.h"
#include "platform/prompt.h"
#include "sqlitefile.h"
#include "storage/datamodule.h"
#include "workfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace maintenance {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString imagesFolder(const TDataModule1 &data)
{
    return data.dataFolder() + QStringLiteral("Images/");
}

// Lets the progress window repaint during the long work done on this thread.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

void insertRow(Connection &c, const QString &description, const QString &path)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The time keeps only its first five characters, so 14:07:33 is stored as "14:07"; the
    // description is cut to 128 characters.
    c.exec(QStringLiteral("INSERT INTO BACKUP (DateSav, TimeSav, Description, Path) VALUES (?, ?, ?, ?)"),
           {now.date(), now.time().toString(QStringLiteral("hh:mm:ss")).left(5), description.left(128), native(path)});
}

// The path as the file system resolves it, also when its last folders do
// not exist yet: links and ".." cannot hide where it really lies.
QString resolved(const QString &path)
{
    QString existing = QFileInfo(path).absoluteFilePath();
    QString rest;
    // Walks up until a folder exists, gathering the missing names in rest: for /b/link/new/a.bkp
    // with new missing, existing is /b/link and rest is /new/a.bkp; if link leads to /data the
    // result is /data/new/a.bkp.
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        rest = u'/' + info.fileName() + rest;
        // At the root the parent is the path itself, which ends the walk.
        if (info.absolutePath() == existing)
            break;
        existing = info.absolutePath();
    }
    // canonicalFilePath is empty when the path cannot be resolved; the absolute path stands in
    // then.
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

bool inside(const QString &path, const QString &folder)
{
    // The added '/' keeps /data2 from counting as inside /data.
    return path == folder || path.startsWith(folder + u'/');
}

// name.bkp, then name_2.bkp, name_3.bkp...
QString numbered(const QString &archive, int n)
{
    if (n <= 1)
        return archive;
    const QFileInfo info(archive);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // completeBaseName keeps every dot but the last: "a.b.bkp" with n = 3 gives "a.b_3.bkp", and
    // "a" gives "a_3".
    return info.path() + u'/' + info.completeBaseName() + u'_' + QString::number(n) + suffix;
}

// The name the archive is expected to get; the row written into the archive's copy names it.
QString firstFree(const QString &archive)
{
    int n = 1;
    while (QFileInfo::exists(numbered(archive, n)))
        ++n;
    return numbered(archive, n);
}

enum class Placement { Replace, NewName };

// Puts the finished archive under its name in one step; with NewName, under
// the first free name, never over another archive.
QString place(const QString &temp, const QString &archive, Placement placement)
{
    QString why;
    if (placement == Placement::Replace) {
        // Replace overwrites any archive already under that name.
        if (!durable::replace(temp, archive, &why))
            throw cabinet::Error(QStringLiteral("Impossible d'écrire le fichier %1 (%2).").arg(native(archive), why));
        return archive;
    }
    // Tries numbers 1 to 9999 from the name given; a link succeeds only on a free name, so no
    // other archive is ever overwritten.
    for (int n = 1; n < 10000; ++n) {
        const QString name = numbered(archive, n);
        if (QFileInfo::exists(name))
            continue;
        if (durable::link(temp, name)) {
            // The temp name is dropped and the folder synced so that the new name itself survives
            // a crash.
            QFile::remove(temp);
            durable::syncFolder(QFileInfo(name).absolutePath());
            return name;
        }
        if (QFileInfo::exists(name))
            continue; // taken meanwhile
        // A file system without links: the name was free a moment ago.
        if (!durable::replace(temp, name, &why))
            throw cabinet::Error(QStringLiteral("Impossible d'écrire le fichier %1 (%2).").arg(native(name), why));
        return name;
    }
    throw cabinet::Error(QStringLiteral("Aucun nom libre pour la sauvegarde %1.").arg(native(archive)));
}

// The sealed list of what is packed, written when the copy passes the
// engine's full check (the one a restore then needs not run again) and the
// data folder has its key; otherwise the archive goes without, and its
// restore checks the database in full.
bool writeSealedList(const QString &dataFolder, const QString &copy, const QList<cabinet::Item> &items, const QString &list)
{
    try {
        // The copy is opened read-only; integrity_check(1) answers "ok" alone when sound, and any
        // other answer or an engine error leaves the archive without a list.
        SqliteFile db(copy, SqliteFile::Mode::ReadOnly);
        if (db.column("PRAGMA integrity_check(1)") != QStringList{QStringLiteral("ok")})
            return false;
    } catch (const DbError &) {
        return false;
    }
    // Makes the folder key the first time; a folder where it cannot be made gives no list.
    const QByteArray key = archivedigest::folderKey(dataFolder, true);
    if (key.isEmpty())
        return false;
    QList<archivedigest::Entry> entries;
    for (const cabinet::Item &item : items)
        entries << archivedigest::entryOf(item.file, item.name);
    const QByteArray text = archivedigest::sealedList(key, entries);
    QFile f(list);
    return !text.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.flush();
}

struct Written {
    QString archive; // empty when nothing was written
    QString failure;
};

Written writeArchive(TDataModule1 &data, const QString &wanted, const QString &description, Progress &progress,
                     Placement placement)
{
    Written out;
    progress.setTask(QStringLiteral("Sauvegarde de la base"));
    progress.setMessage(QStringLiteral("Quelques instants, SVP ..."));
    progress.setMaximum(1);
    progress.setPosition(0);
    letEventsRun();

    // Checked before any folder or file is made.
    out.failure = refusedTarget(data, wanted);
    if (!out.failure.isEmpty())
        return out;
    const QString folder = QFileInfo(wanted).absolutePath();
    if (!QDir().mkpath(folder)) {
        out.failure = QStringLiteral("Impossible de créer le dossier %1.").arg(native(folder));
        return out;
    }
    // Work files lie beside the archive, so that the finished one is renamed into place.
    // Listed before it exists: a kill at any moment leaves nothing unlisted.
    const QString work = newWorkPath(folder, QStringLiteral("backup"));
    notePending(data.dataFolder(), work);
    if (!QDir().mkdir(work)) {
        forgetPending(data.dataFolder(), work);
        out.failure = QStringLiteral("Impossible d'écrire dans le dossier %1.").arg(native(folder));
        return out;
    }
    // Computed before writing so that the copy's own history names the path the archive is
    // expected under.
    const QString expected = placement == Placement::Replace ? wanted : firstFree(wanted);

    // The live connection is closed so the compaction reads a file no one writes; runBackup
    // reconnects whatever the outcome.
    data.ADOConnection1.close();
    try {
        const QString copy = work + u'/' + kArchiveDatabaseName;
        compactFile(databaseFile(data), copy);
        {
            // The archive's own history lists it.
            Connection c;
            // The scope closes this connection before the copy is checked and packed.
            c.openFile(copy);
            insertRow(c, description, expected);
        }
        QList<cabinet::Item> items;
        // Only files of Images/, by name, hidden ones included; files bearing the database's or
        // the list's name are left out, case-insensitively, so they cannot stand in for the copy
        // or the list.
        const QFileInfoList pictures = QDir(imagesFolder(data)).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo &f : pictures)
            if (f.fileName().compare(kArchiveDatabaseName, Qt::CaseInsensitive) != 0
                && f.fileName().compare(archivedigest::kListName, Qt::CaseInsensitive) != 0)
                items.append({f.absoluteFilePath(), f.fileName()});
        // The database copy follows the pictures, and the list comes last.
        items.append({copy, kArchiveDatabaseName});
        const QString list = work + u'/' + archivedigest::kListName;
        if (writeSealedList(data.dataFolder(), copy, items, list))
            items.append({list, archivedigest::kListName});
        // One progress step per packed item.
        progress.setMaximum(int(items.size()));
        const QString temp = work + QStringLiteral("/temp.cab");
        cabinet::write(temp, items, [&](int, const QString &name) {
            progress.setTask(QStringLiteral("Compression : ") + name);
            progress.step();
            letEventsRun();
        });
        // Synced before it takes its name, so the name never shows an archive not yet on the disk.
        if (!durable::syncFile(temp))
            throw cabinet::Error(QStringLiteral("L'archive %1 n'a pas pu être écrite sur le disque.").arg(native(wanted)));
        out.archive = place(temp, expected, placement);
    } catch (const DbError &e) {
        out.failure = e.message();
    } catch (const cabinet::Error &e) {
        out.failure = e.message();
    }
    // The work folder goes on both success and failure; it is unlisted only after removal, so a
    // kill in between leaves it listed for later cleanup.
    removeWork(work);
    forgetPending(data.dataFolder(), work);
    return out;
}

QString runBackup(TDataModule1 &data, const QString &archive, const QString &description, Progress &progress, Placement placement)
{
    BusyCursor busy;
    const Written written = writeArchive(data, archive, description, progress, placement);
    QString failure = written.failure;
    try {
        // Reconnects even after a failed write; its error is added to the failure text on a new
        // line.
        data.reconnect();
    } catch (const DbError &e) {
        failure += (failure.isEmpty() ? QString() : QStringLiteral("\n")) + e.message();
    }
    // No archive: one error message with every failure, and an empty result.
    if (written.archive.isEmpty()) {
        prompt::error(QStringLiteral("La sauvegarde %1 n'a pas pu être faite.\n%2").arg(native(archive), failure));
        return {};
    }
    // Recorded once the archive is in place: the history lists only archives that exist.
    QString history;
    // When the reconnection failed its error becomes the reason the history was not updated.
    if (data.isConnected()) {
        try {
            recordOperation(data, description, written.archive);
        } catch (const DbError &e) {
            history = e.message();
        }
    } else {
        history = failure;
    }
    if (!history.isEmpty())
        prompt::warning(QStringLiteral("La sauvegarde %1 a été faite, mais l'historique des sauvegardes n'a pas pu être "
                                       "mis à jour.\n%2")
                            .arg(native(written.archive), history));
    return written.archive;
}

} // namespace

qint64 recordOperation(TDataModule1 &data, const QString &description, const QString &path)
{
    insertRow(data.ADOConnection1, description, path);
    // The key of the row just inserted on that connection.
    return data.ADOConnection1.lastInsertId();
}

QString backupFolder(const DbSettings &settings, const QString &userData)
{
    // An empty setting gives userData + "Backup/"; a relative one such as "Saves" is appended to
    // userData and gets a trailing '/'.
    QString setting = paths::fromSetting(settings.backupFolder).trimmed();
    if (setting.isEmpty())
        return userData + QStringLiteral("Backup/");
    if (QDir::isRelativePath(setting))
        setting = userData + setting;
    return setting.endsWith(u'/') ? setting : setting + u'/';
}

QString backupFolder(const TDataModule1 &data, const QString &userData)
{
    return backupFolder(data.settings(), userData);
}

QString defaultArchiveName(const QString &folder, const QDate &day)
{
    // The day as two-digit day and month and four-digit year, joined by underscores.
    return folder + QStringLiteral("TONNEL_ACCESS_BACKUP_") + day.toString(QStringLiteral("dd_MM_yyyy")) + QStringLiteral(".bkp");
}

QString refusedTarget(const TDataModule1 &data, const QString &archive)
{
    // Both sides are resolved, so links and ".." cannot make the data folder look like another
    // place.
    const QString target = resolved(archive);
    const QString database = resolved(databaseFile(data));
    // The database file itself is refused even when it lies outside the data folder; the message
    // proposes a Backup folder beside the data folder.
    if (target == database || inside(target, resolved(data.dataFolder())))
        return QStringLiteral("Une sauvegarde ne peut pas être écrite dans le dossier des données %1, où se trouvent la base "
                              "et les images : choisissez un autre dossier, par exemple %2.")
            .arg(native(data.dataFolder()), native(QDir::cleanPath(data.dataFolder() + QStringLiteral("../Backup"))));
    return {};
}

bool backupTo(TDataModule1 &data, const QString &archive, const QString &description, Progress &progress)
{
    // True when an archive name came back, that is when an archive was placed.
    return !runBackup(data, archive, description, progress, Placement::Replace).isEmpty();
}

QString backupToNewFile(TDataModule1 &data, const QString &archive, const QString &description, Progress &progress)
{
    return runBackup(data, archive, description, progress, Placement::NewName);
}

} // namespace maintenance
