#include "restore.h"

#include "archivedigest.h"
#include "backup.h"
#include "compact.h"
#include "platform/busycursor.h"
#include "platform/cabinet.h"
#include "platform/cryptolib.h"
#include "platform/durable.h"
#include "platform/progress.h"
#include "platform/prompt.h"
#include "sqlitefile.h"
#include "storage/appfolders.h"
#include "storage/datamodule.h"
#include "storage/dbversion.h"
#include "storage/schema.h"
#include "storage/upgradesteps.h"
#include "texts/language.h"
#include "workfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <vector>

namespace maintenance {

namespace {

// An archive of the program holds a compacted database and pictures: a few
// times smaller once compressed, never hundreds of times.
constexpr qint64 kMaxExpansion = 200;
constexpr qint64 kExpansionSlack = 64LL << 20;
constexpr int kMaxItems = 100000;

const QString kManifest = QStringLiteral("manifest");

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

bool isPicture(const QString &name)
{
    return name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive);
}

bool isDatabase(const QString &name)
{
    return name.compare(kArchiveDatabaseName, Qt::CaseInsensitive) == 0;
}

QString bareName(const QString &name)
{
    return name.mid(qMax(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1);
}

QStringList pictures(const QString &folder)
{
    QStringList out;
    for (const QString &n : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (isPicture(n))
            out << n;
    return out;
}

// Moves the named files from one folder to the other, then flushes both
// folders once: the renames of a batch reach the disk together, before
// whatever follows. Every name is tried; returns the first that could not
// be moved, empty when all were.
QString moveAll(const QStringList &names, const QString &from, const QString &to)
{
    if (names.isEmpty())
        return {};
    QString failed;
    for (const QString &n : names)
        if (!durable::rename(from + n, to + n) && failed.isEmpty())
            failed = n;
    durable::syncFolder(from);
    durable::syncFolder(to);
    return failed;
}

// The work folder of a restore, beside the data: new/ holds what was
// extracted, old/ the pictures taken out of Images/, and the manifest the
// names of the new pictures once the switch has begun.
struct Staging {
    QString root;
    QString fresh() const { return root + QStringLiteral("/new/"); }
    QString old() const { return root + QStringLiteral("/old/"); }
    QString manifest() const { return root + u'/' + kManifest; }
    QString oldDatabase() const { return root + QStringLiteral("/old.mdb"); }

    QStringList newPictures() const
    {
        QFile f(manifest());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

// Puts the old pictures back: the new ones that reached Images/ go back to
// new/, the old ones return from old/. Done again after a kill, it ends the same.
bool undoSwitch(const Staging &s, const QString &images)
{
    QStringList arrived;
    for (const QString &n : s.newPictures())
        if (QFile::exists(images + n) && !QFile::exists(s.fresh() + n))
            arrived << n;
    const bool sentBack = moveAll(arrived, images, s.fresh()).isEmpty();
    const bool broughtBack = moveAll(pictures(s.old()), s.old(), images).isEmpty();
    return sentBack && broughtBack;
}

// A journal of the live database left hot by a killed writer would be
// rolled onto the file that takes its name: it is rolled back onto its own
// first, by opening it. What stays is not hot and is left to the engine.
void settleJournal(const QString &database)
{
    if (!QFile::exists(database + QStringLiteral("-journal")))
        return;
    try {
        SqliteFile db(database, SqliteFile::Mode::ReadWrite);
        db.column("SELECT count(*) FROM sqlite_master");
    } catch (const DbError &) {
    }
}

// Pictures first, database last by one rename: until that rename the old
// state is whole and is put back on any failure. Returns why it failed.
QString switchIn(const Staging &s, const QString &images, const QString &database, const QString &extracted)
{
    QDir().mkpath(images);
    if (!QDir().mkpath(s.old()))
        return QStringLiteral("Impossible d'écrire dans le dossier %1.").arg(native(s.root));
    const QStringList incoming = pictures(s.fresh());
    QSaveFile manifest(s.manifest());
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write((incoming.join(u'\n') + u'\n').toUtf8()) < 0 || !manifest.commit())
        return QStringLiteral("Impossible d'écrire dans le dossier %1.").arg(native(s.root));
    durable::syncFolder(s.root);

    // Every old picture is out of Images/, on the disk too, before a new
    // one takes a name there.
    QString failure;
    if (const QString n = moveAll(pictures(images), images, s.old()); !n.isEmpty())
        failure = QStringLiteral("Impossible de mettre de côté l'image %1.").arg(native(images + n));
    else if (const QString m = moveAll(incoming, s.fresh(), images); !m.isEmpty())
        failure = QStringLiteral("Impossible de mettre en place l'image %1.").arg(native(images + m));
    if (failure.isEmpty()) {
        settleJournal(database);
        // A second name keeps the old database's blocks from being freed by
        // the rename: they go with the work folder, after the switch.
        durable::link(database, s.oldDatabase());
    }
    QString why;
    if (failure.isEmpty() && !durable::replace(extracted, database, &why))
        failure = QStringLiteral("Impossible de remplacer la base de données %1 (%2).").arg(native(database), why);
    if (failure.isEmpty())
        return {};
    if (!undoSwitch(s, images))
        failure += QStringLiteral("\nLes images d'avant n'ont pas toutes pu être remises en place : elles se trouvent dans %1.")
                       .arg(native(s.old()));
    return failure;
}

void letEventsRun()
{
    QCoreApplication::processEvents();
}

// A database of an older version is brought up to date by the shipped
// script while it is still beside the data, once it has passed the checks
// that need no table; what stops the script keeps the restore from going on.
QStringList upgradeExtracted(const QString &extracted, const app::Folders &folders, Progress &progress)
{
    try {
        Connection c;
        c.openFile(extracted);
        upgrade::Log log(upgrade::logPath(folders.userData));
        const upgrade::Target target{c, extracted, QFileInfo(extracted).absolutePath() + u'/',
                                     [&c, extracted] { c.openFile(extracted); }};
        const upgrade::Outcome done =
            upgrade::upgradeOlder(target, folders, upgradeServices(), log, [&progress](const QString &text) {
                progress.setTask(text);
                letEventsRun();
            });
        if (!done.finished)
            return {QStringLiteral("sa mise à jour s'est arrêtée (%1)").arg(done.failure)};
    } catch (const DbError &e) {
        return {QStringLiteral("sa mise à jour a échoué (%1)").arg(e.message())};
    }
    return {};
}

// What was extracted, and whether the archive's sealed list vouched for it.
struct Extracted {
    QString database;
    bool vouched = false;
};

// Extracts the archive, whose items are listed, into the staging folder.
// An archive that carries a list sealed under this data folder's key is
// read in one pass that takes each file's digest as it is written, and
// writes only the database and the pictures; the list must then match to
// the last byte. Throws cabinet::Error with the reason.
Extracted extract(const QString &archive, const QList<cabinet::Entry> &items, const Staging &s, const QString &dataFolder,
                  Progress &progress)
{
    if (!QDir().mkpath(s.fresh()))
        throw cabinet::Error(QStringLiteral("impossible d'écrire dans le dossier %1").arg(native(s.root)));
    progress.setMaximum(int(items.size()) + 1);
    progress.setPosition(0);
    QHash<int, QString> announced; // the items read, by index
    // Set as the items are announced, read on the thread the bytes are handed to.
    std::atomic<int> listIndex{-1};
    const auto onItem = [&](int index, const QString &name) {
        announced.insert(index, name);
        if (name == archivedigest::kListName)
            listIndex = index;
        progress.setTask(QStringLiteral("Décompression des fichiers ..."));
        progress.step();
        letEventsRun();
    };
    const QByteArray key = std::any_of(items.begin(), items.end(),
                                       [](const cabinet::Entry &e) { return bareName(e.name) == archivedigest::kListName; })
                               ? archivedigest::folderKey(dataFolder, false)
                               : QByteArray();
    // The digests are taken on the writer thread: a missing library is said here.
    if (!key.isEmpty())
        cryptolib::functions();
    // The list is kept in memory, at most as much of it as a list can hold.
    constexpr qsizetype kMaxList = 1 << 24;
    QByteArray list;
    struct Taken {
        archivedigest::Digest digest;
        qint64 size = 0;
    };
    std::map<int, Taken> taken;
    const bool digested =
        !key.isEmpty()
        && cabinet::extractStreamed(
            archive, s.fresh(), onItem,
            [&](int index, const char *data, qsizetype size) {
                if (index == listIndex) {
                    list.append(data, std::min(size, kMaxList - list.size()));
                    return;
                }
                Taken &t = taken[index];
                t.digest.add(data, size);
                t.size += size;
            },
            [](int, const QString &name) { return isDatabase(name) || isPicture(name); });
    if (!digested)
        cabinet::extractAll(archive, s.fresh(), onItem);
    progress.step();

    Extracted out;
    if (digested) {
        const QByteArray nothing = archivedigest::Digest().hex();
        QHash<QString, archivedigest::Entry> extracted;
        for (auto it = announced.cbegin(); it != announced.cend(); ++it) {
            if (it.key() == listIndex)
                continue;
            const auto t = taken.find(it.key());
            extracted.insert(it.value(), t == taken.end() ? archivedigest::Entry{it.value(), 0, nothing}
                                                          : archivedigest::Entry{it.value(), t->second.size, t->second.digest.hex()});
        }
        const archivedigest::Finding found = archivedigest::compare(list, key, extracted);
        if (found.verdict == archivedigest::Verdict::Altered)
            throw cabinet::Error(texts::lookup(QStringLiteral("Restauration"), QStringLiteral("FichierModifie"),
                                               QStringLiteral("le fichier %1 de l'archive n'est plus celui qui a été "
                                                              "sauvegardé (il a été modifié ou endommagé depuis)"),
                                               found.file));
        out.vouched = found.verdict == archivedigest::Verdict::Sound;
    }
    // Only the database and the pictures are taken: a journal beside the
    // database would be rolled onto it.
    for (const QString &n : QDir(s.fresh()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isDatabase(n))
            out.database = s.fresh() + n;
        else if (!isPicture(n))
            QFile::remove(s.fresh() + n);
    }
    if (out.database.isEmpty())
        throw cabinet::Error(QStringLiteral("l'archive ne contient pas de base de données (%1)").arg(kArchiveDatabaseName));
    return out;
}

// The first file of the extracted pictures and database that could not be
// flushed to the disk; empty when all were. Their writeback began while
// they were extracted.
QString unflushedFile(const QString &database)
{
    const QString folder = QFileInfo(database).absolutePath() + u'/';
    for (const QString &n : pictures(folder))
        if (!durable::syncFile(folder + n))
            return n;
    return durable::syncFile(database) ? QString() : QFileInfo(database).fileName();
}

// Checks the extracted database, bringing an older one up to date. The
// engine's integrity check runs once, and not at all for a database the
// archive's sealed list vouched for: the backup ran it before packing.
void check(const Extracted &extracted, const app::Folders &folders, Progress &progress)
{
    const QString &file = extracted.database;
    // The files are flushed on a second thread while the database is checked.
    std::future<QString> flushed = std::async(std::launch::async, [file] { return unflushedFile(file); });
    QStringList problems;
    bool older = false;
    try {
        Connection probe;
        probe.openFile(file, Connection::Origin::Outside);
        problems = schema::problems(probe, app::kVersion, extracted.vouched ? 0u : unsigned(schema::Integrity));
        older = dbversion::number(dbversion::read(probe)) < dbversion::number(app::kVersion);
        // A database of this version needs no script: its tables are checked on the same connection.
        if (problems.isEmpty() && !older)
            problems = schema::problems(probe, app::kVersion, schema::Tables);
    } catch (const DbError &e) {
        problems << e.message();
    }
    if (problems.isEmpty() && older) {
        // What the schema lacks says more than why the script could not end.
        const QStringList upgrading = upgradeExtracted(file, folders, progress);
        try {
            Connection probe;
            probe.openFile(file, Connection::Origin::Outside);
            // What the script changed is checked in full.
            problems = schema::problems(probe, app::kVersion, schema::Integrity | schema::Tables);
        } catch (const DbError &e) {
            problems << e.message();
        }
        problems << upgrading;
    }
    if (!problems.isEmpty())
        throw cabinet::Error(QStringLiteral("%1 n'est pas une base de données utilisable : %2")
                                 .arg(kArchiveDatabaseName, problems.join(QStringLiteral(" ; "))));
    const QString unflushed = flushed.get();
    if (!unflushed.isEmpty() && !isDatabase(unflushed))
        throw cabinet::Error(texts::lookup(QStringLiteral("Restauration"), QStringLiteral("ImageNonEcrite"),
                                           QStringLiteral("l'image %1 n'a pas pu être écrite sur le disque"), unflushed));
    // What the upgrade script wrote is flushed too.
    if (!unflushed.isEmpty() || (older && !durable::syncFile(file)))
        throw cabinet::Error(QStringLiteral("la base extraite n'a pas pu être écrite sur le disque"));
}

// Why the archive cannot be restored, from its listing, which items receives.
QStringList problemsOf(const QString &archive, const QString &dataFolder, QList<cabinet::Entry> &items)
{
    if (!QFileInfo(archive).isFile())
        return {QStringLiteral("il est introuvable")};
    try {
        items = cabinet::entries(archive);
    } catch (const cabinet::Error &) {
        return {QStringLiteral("ce n'est pas une archive de sauvegarde")};
    }
    QStringList problems;
    const auto databases =
        std::count_if(items.begin(), items.end(), [](const cabinet::Entry &e) { return isDatabase(bareName(e.name)); });
    if (databases == 0)
        problems << QStringLiteral("l'archive ne contient pas de base de données (%1)").arg(kArchiveDatabaseName);
    else if (databases > 1)
        problems << QStringLiteral("l'archive contient plusieurs bases de données (%1)").arg(kArchiveDatabaseName);
    if (items.size() > kMaxItems)
        problems << QStringLiteral("l'archive annonce %1 fichiers").arg(items.size());
    qint64 declared = 0;
    for (const cabinet::Entry &e : items)
        declared += e.size;
    const qint64 size = QFileInfo(archive).size();
    if (declared > size * kMaxExpansion + kExpansionSlack)
        problems << QStringLiteral("l'archive annonce %1 Mo une fois décompressée pour %2 Mo : ce n'est pas une sauvegarde "
                                   "du programme")
                        .arg(megabytes(declared), megabytes(size));
    else if (const QStorageInfo disk(dataFolder);
             disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < declared + (declared >> 4) + (1 << 20))
        problems << QStringLiteral("il faut %1 Mo de libre sur le disque des données, il en reste %2 Mo")
                        .arg(megabytes(declared), megabytes(disk.bytesAvailable()));
    return problems;
}

} // namespace

QStringList archiveProblems(const QString &archive, const QString &dataFolder)
{
    QList<cabinet::Entry> items;
    return problemsOf(archive, dataFolder, items);
}

bool restoreFrom(TDataModule1 &data, const QString &archive, Progress &progress, const QString &userData)
{
    app::Folders folders;
    folders.program = app::findProgramFolder();
    folders.userData = userData.isEmpty() ? QDir::cleanPath(data.dataFolder() + QStringLiteral("/..")) + u'/' : userData;
    BusyCursor busy;
    progress.setTask(QStringLiteral("Préparation de la restauration"));
    progress.setMessage(QStringLiteral("Quelques instants, SVP ..."));
    letEventsRun();
    const QString refused = QStringLiteral("Le fichier %1 ne peut pas être restauré : ").arg(native(archive));
    const QString dataFolder = data.dataFolder();
    QList<cabinet::Entry> items;
    const QStringList problems = problemsOf(archive, dataFolder, items);
    if (!problems.isEmpty()) {
        prompt::error(refused + problems.join(QStringLiteral(" ; ")) + QStringLiteral(".\nRien n'a été remplacé."));
        return false;
    }

    const Staging staging{newWorkPath(dataFolder, QStringLiteral("restore"))};
    Extracted extracted;
    try {
        extracted = extract(archive, items, staging, dataFolder, progress);
        check(extracted, folders, progress);
    } catch (const cabinet::Error &e) {
        removeWork(staging.root);
        prompt::error(refused + e.message() + QStringLiteral(".\nRien n'a été remplacé."));
        return false;
    }

    progress.setTask(QStringLiteral("Restauration de la base"));
    letEventsRun();
    data.ADOConnection1.close();
    QString failure = switchIn(staging, dataFolder + QStringLiteral("Images/"), databaseFile(data), extracted.database);
    // The old pictures and database are deleted while the new one is opened
    // and the history written; joined when this function returns. When the
    // old pictures could not all go back, they stay where the next start finds them.
    std::future<void> cleared;
    if (failure.isEmpty() || QDir(staging.old()).isEmpty())
        cleared = std::async(std::launch::async, [root = staging.root] { removeWork(root); });
    try {
        data.reconnect();
    } catch (const DbError &e) {
        failure += (failure.isEmpty() ? QString() : QStringLiteral("\n")) + e.message();
    }
    if (!failure.isEmpty()) {
        prompt::error(QStringLiteral("La restauration de %1 a échoué.\n%2").arg(native(archive), failure));
        return false;
    }
    try {
        recordOperation(data, QStringLiteral("Restauration de la base de données"), archive);
    } catch (const DbError &e) {
        prompt::warning(QStringLiteral("La sauvegarde %1 a été restaurée, mais l'historique des sauvegardes n'a pas pu être "
                                       "mis à jour.\n%2")
                            .arg(native(archive), e.message()));
    }
    return true;
}

QString settleInterruptedRestore(const QString &root, const QString &dataFolder)
{
    const Staging s{root};
    const QString images = dataFolder + QStringLiteral("Images/");
    QString note;
    if (QFile::exists(s.manifest())) {
        bool databaseWaiting = false;
        for (const QString &n : QDir(s.fresh()).entryList(QDir::Files | QDir::Hidden))
            databaseWaiting |= isDatabase(n);
        if (databaseWaiting) {
            if (!undoSwitch(s, images))
                return QStringLiteral("Une restauration interrompue n'a pas pu être annulée entièrement : les images d'avant "
                                      "se trouvent dans %1.")
                    .arg(native(s.old()));
            note = QStringLiteral("Une restauration interrompue a été annulée : la base de données et les images sont "
                                  "celles d'avant la restauration.");
        } else {
            note = QStringLiteral("Une restauration interrompue avait déjà remplacé la base de données : elle a été "
                                  "terminée, avec les images de la sauvegarde.");
        }
    }
    removeWork(root);
    return note;
}

} // namespace maintenance
