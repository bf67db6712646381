/*
 * Decides and runs the database upgrades of a start and of a restored backup. upgradeDatabase runs
 * every "*.maj" script waiting in the user data folder against the open connection. pending tells
 * ahead, without writing, whether that or the template upgrade has work. upgradeTemplate runs the
 * shipped script on the installation's own database file, and upgradeOlder runs it on a given
 * target. Each compares the stored version with app::kVersion and writes kVersion only once its
 * scripts finished, leaving runScript to carry out each script.
 */
#include "upgradesteps.h"

#include "appfolders.h"
#include "datamodule.h"
#include "dbversion.h"
#include "platform/connection.h"
#include "platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace upgrade {
namespace {

// The versions are compared through dbversion::number, not as strings; every path below uses this
// one test to decide whether a database needs the shipped script.
bool older(const QString &version)
{
    return dbversion::number(version) < dbversion::number(app::kVersion);
}

// Program folder + "Maj/" + the script name; upgradeTemplate and upgradeOlder run this file in
// place, and writableTemplate requires it to exist.
QString shippedScript(const app::Folders &folders)
{
    return folders.program + QStringLiteral("Maj/") + app::upgradeScriptName();
}

// The template databases of older versions kept their version in VAL.
QString versionColumn(Connection &c)
{
    // "WHERE 1=0" returns no row, only the column names, so the probe costs nothing on a large
    // table. The name test ignores case, and a table without a VAL column is read through VALUE.
    const QStringList names = c.select(QStringLiteral("SELECT * FROM OBJECT_VAL_STR WHERE 1=0")).names;
    return names.contains(QStringLiteral("VAL"), Qt::CaseInsensitive) ? QStringLiteral("VAL") : QStringLiteral("VALUE");
}

// The installation's own database, when the shipped script can bring it up
// to date: an installation for every user of the machine cannot be written
// to, and its template stays as it came. Empty when there is none such.
QString writableTemplate(const app::Folders &folders, const DbSettings &db)
{
    // The file name comes from the settings and is resolved under program + "Data/". It must be a
    // regular file, writable by this process, with a shipped script to run on it. Otherwise the
    // empty string tells callers there is nothing to do.
    const QString file = folders.program + QStringLiteral("Data/") + paths::fromSetting(db.oledbFileName);
    if (!QFileInfo(file).isFile() || !QFileInfo(file).isWritable() || !QFileInfo::exists(shippedScript(folders)))
        return {};
    return file;
}

// A ".dpr" named after the executable beside the program marks a developer's copy. pending reports
// work for it, and upgradeDatabase stamps it with the program's version.
bool developerCopy(const app::Folders &folders)
{
    return QFile::exists(folders.program + app::kExecutableName + QStringLiteral(".dpr"));
}

// Whether a script waits in the folder, as the name filter "*.maj" would
// find it; compared by hand, as a filter compiles a pattern at every start.
bool anyScriptIn(const QString &folder)
{
    // Stops at the first match, so a folder with many files is read only as far as the first
    // script. QDir::Files skips folders, and the extension test ignores case.
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().endsWith(QStringLiteral(".maj"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

// userData is expected to end with a separator; every path here is built by plain concatenation
// ("Data/", "Maj/", "Maj.Log").
QString logPath(const QString &userData)
{
    return userData + QStringLiteral("Maj.Log");
}

Pending upgradeDatabase(TDataModule1 &data, const app::Folders &folders, const Services &services, Log &log,
                        const std::function<void(const QString &)> &status, Progress *gauge)
{
    // out gathers each script attempted and each failure line; versionWritten stays false unless
    // the final write succeeds.
    Pending out;
    Connection &c = data.ADOConnection1;
    // A failed stamp of a developer's copy is reported but does not keep the scripts from running.
    try {
        if (developerCopy(folders))
            dbversion::write(c, app::kVersion);
    } catch (const DbError &e) {
        out.failures << QStringLiteral("La version de la base de données n'a pas pu être écrite : %1").arg(e.message());
    }
    // Read after a successful stamp, so a stamped developer's copy is not older here and gets no
    // script copied.
    if (older(dbversion::read(c)))
        app::copyMissingFile(app::upgradeScriptName(), folders);

    // QDir::Name sets the run order. The list is taken once, so a ".maj" that appears during the
    // loop does not run in this pass.
    const QStringList scripts = QDir(folders.userData).entryList({QStringLiteral("*.maj")}, QDir::Files, QDir::Name);
    // With no script, nothing is reopened and the stored version is left as it was.
    if (scripts.isEmpty())
        return out;
    // The reopen callback goes through the data module, which is captured by reference and must
    // outlive the loop. The target's path and folder are those of the user's database.
    const Target target{c, data.settings().databasePath(), data.dataFolder(), [&data] { data.reconnect(); }};
    Options options;
    options.programFolder = folders.program;
    options.userData = folders.userData;
    // Only this path asks questions and reports to a gauge; upgradeTemplate leaves interactive,
    // status and gauge at their defaults.
    options.interactive = true;
    options.status = status;
    options.gauge = gauge;
    // Every script runs even after an earlier one stops; each stop adds one French line with the
    // script's name and the reason runScript gave.
    for (const QString &name : scripts) {
        out.scripts << name;
        const Outcome done = runScript(target, folders.userData + name, options, services, log);
        if (!done.finished)
            out.failures << QStringLiteral("Le script de mise à jour %1 s'est arrêté : %2.").arg(name, done.failure);
    }
    // A script may leave the connection closed; then neither the version write nor the reopen is
    // tried.
    if (!c.isOpen())
        return out;
    // Written only when no step failed, including the stamp above. A stopped script thus leaves
    // the database older, and the next start runs the scripts again.
    if (out.failures.isEmpty()) {
        try {
            dbversion::write(c, app::kVersion);
            out.versionWritten = true;
        } catch (const DbError &e) {
            out.failures << QStringLiteral("La version de la base de données n'a pas pu être écrite : %1").arg(e.message());
        }
    }
    try {
        // Opened again, the connection knows the columns the scripts added.
        data.reconnect();
    } catch (const DbError &e) {
        out.failures << QStringLiteral("La base de données n'a pas pu être rouverte après sa mise à jour : %1").arg(e.message());
    }
    return out;
}

bool pending(Connection &c, const app::Folders &folders, const DbSettings &db)
{
    // Any DbError counts as work to do, so the start goes on to the real upgrade steps rather than
    // skipping them.
    try {
        // Cheapest tests first: a developer's copy, an older open database, or a waiting script.
        // Only after these is the template file opened.
        if (developerCopy(folders) || older(dbversion::read(c))
            || anyScriptIn(folders.userData))
            return true;
        const QString file = writableTemplate(folders, db);
        if (file.isEmpty())
            return false;
        // A second connection on the template, opened with Origin::Outside and only read. Its
        // version may still sit in VAL, hence versionColumn.
        Connection installed;
        installed.openFile(file, Connection::Origin::Outside);
        return older(dbversion::read(installed, QStringLiteral("OBJECT_VAL_STR"), versionColumn(installed)));
    } catch (const DbError &) {
        return true;
    }
}

QString upgradeTemplate(const app::Folders &folders, const DbSettings &db, const Services &services, Log &log)
{
    // The same test as pending: an absent or read-only template, or no shipped script, returns
    // empty, which is not an error.
    const QString file = writableTemplate(folders, db);
    if (file.isEmpty())
        return {};
    const QString script = shippedScript(folders);
    try {
        Connection c;
        c.openFile(file);
        // The column is found once and used both to read the version and to write it back, so an
        // old template keeps its VAL layout.
        const QString column = versionColumn(c);
        // An up-to-date template returns empty without running anything.
        if (!older(dbversion::read(c, QStringLiteral("OBJECT_VAL_STR"), column)))
            return {};
        // The target is the template itself, with the installation's Data folder. Its reopen
        // callback reopens the same file on the local c, captured by reference, so the Target
        // lives no longer than c.
        const Target target{c, file, folders.program + QStringLiteral("Data/"), [&c, file] { c.openFile(file); }};
        Options options;
        options.programFolder = folders.program;
        options.userData = folders.userData;
        const Outcome done = runScript(target, script, options, services, log);
        // A stopped script returns its message without writing the version, so the next start
        // finds the template still older and runs the script again.
        if (!done.finished)
            return QStringLiteral("La mise à jour de la base modèle %1 s'est arrêtée : %2.")
                .arg(QDir::toNativeSeparators(file), done.failure);
        dbversion::write(c, app::kVersion, QStringLiteral("OBJECT_VAL_STR"), column);
    } catch (const DbError &e) {
        return QStringLiteral("La mise à jour de la base modèle %1 a échoué : %2")
            .arg(QDir::toNativeSeparators(file), e.message());
    }
    return {};
}

Outcome upgradeOlder(const Target &target, const app::Folders &folders, const Services &services, Log &log,
                     const std::function<void(const QString &)> &status)
{
    // finished starts true, so the early return reports success with nothing run.
    Outcome out;
    out.finished = true;
    const QString script = shippedScript(folders);
    // A missing shipped script also counts as nothing to do, not as a failure.
    if (!older(dbversion::read(target.connection)) || !QFileInfo::exists(script))
        return out;
    Options options;
    options.programFolder = folders.program;
    options.userData = folders.userData;
    options.status = status;
    // The script's outcome replaces out whole. The version is written only when it finished; a
    // DbError from the read or the write is not caught here and reaches the caller.
    out = runScript(target, script, options, services, log);
    if (out.finished)
        dbversion::write(target.connection, app::kVersion);
    return out;
}

} // namespace upgrade
