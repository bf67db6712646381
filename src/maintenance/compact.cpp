/*
 * Compacts the database, or rebuilds it when damaged, always by writing a new file and putting it
 * in place with one rename. compactFile makes a compacted copy with VACUUM INTO, used here and by
 * backups; compactInPlace checks the file's health, compacts or salvages it into a work file
 * beside it, checks and syncs that file and replaces the original, keeping a damaged original
 * under another name. compactDatabase closes the live connection around this, reconnects, reports
 * and records the operation in BACKUP; upgradeServices hands the same routines to upgrade code as
 * function values.
 */
#include "compact.h"

#include "backup.h"
#include "platform/durable.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "sqlitefile.h"
#include "storage/datamodule.h"
#include "workfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace maintenance {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// "ok" from the engine's check, else what it found first.
QString check(const QString &file, const char *pragma)
{
    SqliteFile db(file, SqliteFile::Mode::ReadOnly);
    const QStringList result = db.column(pragma);
    return result.isEmpty() ? QStringLiteral("?") : result.first();
}

enum class Health { Sound, Damaged };

// Damage shows as a failed check or as an error that says so; any other
// error (a busy or unreadable file) is not for a repair to mend.
Health healthOf(const QString &file)
{
    try {
        // integrity_check(1) stops at the first problem found.
        return check(file, "PRAGMA integrity_check(1)") == u"ok" ? Health::Sound : Health::Damaged;
    } catch (const DbError &e) {
        // Only corrupt-file and not-a-database errors count as damage; others rethrow and end
        // compactInPlace as a failure with the file left as it is.
        if (e.primaryCode() == SQLITE_CORRUPT || e.primaryCode() == SQLITE_NOTADB)
            return Health::Damaged;
        throw;
    }
}

// Puts a checked copy in place of file, in one rename, once it is on the disk.
void putInPlace(const QString &copy, const QString &file)
{
    // Any answer but "ok" stops here, before the original is touched.
    if (check(copy, "PRAGMA quick_check") != u"ok")
        throw DbError(QStringLiteral("La copie compactée de %1 ne passe pas le contrôle d'intégrité.").arg(native(file)));
    if (!durable::syncFile(copy))
        throw DbError(QStringLiteral("La copie compactée de %1 n'a pas pu être écrite sur le disque.").arg(native(file)));
    QString why;
    if (!durable::replace(copy, file, &why))
        throw DbError(QStringLiteral("Impossible de remplacer %1 par sa copie compactée (%2).").arg(native(file), why));
}

} // namespace

void compactFile(const QString &source, const QString &destination)
{
    // VACUUM INTO refuses an existing non-empty file, so an old destination is removed first.
    if (QFileInfo::exists(destination) && !QFile::remove(destination))
        throw DbError(QStringLiteral("Impossible de remplacer le fichier %1.").arg(native(destination)));
    if (!QFileInfo(source).isFile())
        throw DbError(QStringLiteral("La base de données %1 est introuvable.").arg(native(source)));
    try {
        // Read-write, so that a journal left by a killed writer is rolled
        // back before the copy is read.
        SqliteFile db(source, SqliteFile::Mode::ReadWrite);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db.handle(), "VACUUM INTO ?1", -1, &st, nullptr) != SQLITE_OK)
            throw db.error();
        const QByteArray dest = QFile::encodeName(destination);
        // The path in the file system's encoding; SQLITE_TRANSIENT has the engine copy it.
        sqlite3_bind_text(st, 1, dest.constData(), int(dest.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        // Finalized before the result is tested, so the statement is freed on both paths.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw db.error();
    } catch (const DbError &) {
        // The journal too: left beside a failed copy it would be rolled onto
        // whatever later takes the copy's name.
        removeDatabaseFile(destination);
        throw;
    }
}

QString databaseFile(const TDataModule1 &data)
{
    return data.settings().databasePath();
}

Compaction compactInPlace(const QString &file)
{
    Compaction out;
    if (!QFileInfo(file).isFile()) {
        out.failure = QStringLiteral("La base de données %1 est introuvable : rien n'a été compacté.").arg(native(file));
        return out;
    }
    const QString folder = QFileInfo(file).absolutePath();
    QString work;
    try {
        if (healthOf(file) == Health::Sound) {
            // The work file lies in the database's folder, so the replacement is a rename within
            // one file system.
            work = newWorkPath(folder, QStringLiteral("compact"));
            compactFile(file, work);
            putInPlace(work, file);
        } else {
            work = newWorkPath(folder, QStringLiteral("repair"));
            RepairReport report;
            try {
                // A salvage that reads no table is rewrapped with advice to restore a backup.
                report = salvageInto(file, work);
            } catch (const DbError &e) {
                throw DbError(
                    QStringLiteral("La base de données %1 est endommagée au point qu'aucune table ne peut en être lue : "
                                   "restaurez une sauvegarde.\n%2")
                        .arg(native(file), e.message()));
            }
            // The damaged file stays beside the new one, for inspection.
            report.keptAs = damagedName(file);
            // A link keeps the damaged bytes without copying them, a copy is the fallback; if
            // neither works nothing is replaced.
            if (!durable::link(file, report.keptAs) && !QFile::copy(file, report.keptAs))
                throw DbError(QStringLiteral("Impossible de garder une copie de la base endommagée sous le nom %1 : "
                                             "rien n'a été réparé.")
                                  .arg(native(report.keptAs)));
            putInPlace(work, file);
            out.repair = report;
        }
        // Set only after the replacement succeeded.
        out.done = true;
    } catch (const DbError &e) {
        out.failure = QStringLiteral("Le compactage de %1 a échoué ; la base de données est restée telle quelle.\n%2")
                          .arg(native(file), e.message());
    }
    // Removes the work file together with any journal beside it, on every path that made one.
    if (!work.isEmpty())
        removeDatabaseFile(work);
    return out;
}

bool compactDatabase(TDataModule1 &data)
{
    const QString file = databaseFile(data);
    // Closed so that the file can be replaced while nothing holds it open.
    data.ADOConnection1.close();
    const Compaction result = compactInPlace(file);
    // The repair report is shown even when reconnecting then fails.
    if (result.repair.repaired)
        prompt::warning(result.repair.text());
    QString failure = result.failure;
    try {
        data.reconnect();
    } catch (const DbError &e) {
        failure += (failure.isEmpty() ? QString() : QStringLiteral("\n")) + e.message();
    }
    if (!failure.isEmpty()) {
        prompt::error(failure);
        return false;
    }
    // Recorded in the compacted file, once it is in place.
    try {
        // The recorded path is the data folder joined to the OLE DB file-name setting, written
        // into the compacted file now open.
        recordOperation(data, QStringLiteral("Compactage de la base de données"),
                        data.dataFolder() + paths::fromSetting(data.settings().oledbFileName));
    } catch (const DbError &e) {
        prompt::warning(QStringLiteral("La base de données a été compactée, mais l'historique des sauvegardes n'a pas pu "
                                       "être mis à jour.\n")
                        + e.message());
    }
    return true;
}

upgrade::Services upgradeServices()
{
    upgrade::Services s;
    s.compactCopy = compactFile;
    // Empty means compacted; a repair returns its report although the file was replaced, and a
    // failure returns its text.
    s.compactInPlace = [](const QString &file) -> QString {
        const Compaction done = compactInPlace(file);
        if (done.repair.repaired)
            return QStringLiteral("la base de données était endommagée et a été reconstruite : ") + done.repair.text();
        return done.failure;
    };
    return s;
}

} // namespace maintenance
