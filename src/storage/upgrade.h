#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "definitionimport.h"

class Connection;
class Progress;

// Running upgrade scripts on a database, with their log.
namespace upgrade {

// Maj.Log: one line per entry, "dd/mm/yyyy-hh:mm:ss : message"; an empty
// entry is an empty line. Each entry rewrites the file whole.
class Log
{
public:
    explicit Log(QString path);
    void add(const QString &message);
    // The lines this log has added, in order.
    const QStringList &added() const { return m_added; }
    QString path() const { return m_path; }

private:
    QString m_path;
    QStringList m_added;
};

QString logLine(const QDateTime &when, const QString &message);

// The database a script works on.
struct Target {
    Connection &connection;
    QString databaseFile; // the file on the disk
    QString dataFolder;   // Access/ and Images/ are there
    // Opens the connection again after a compaction closed it.
    std::function<void()> reopen;
};

// What this layer cannot do itself; the callers bring it.
struct Services {
    // A compacted copy of a closed database file (the safety copy); throws DbError.
    std::function<void(const QString &source, const QString &destination)> compactCopy;
    // Compacts a closed database file in place; the failure in French, empty when done.
    std::function<QString(const QString &file)> compactInPlace;
    // The shipped saved-query and statistics definitions put into the shared
    // trees; return the number of nodes added, throw DbError.
    std::function<int(Connection &c, const QString &queryFolder)> importQueries = definitionimport::importQueries;
    std::function<int(Connection &c, const QString &statFolder, const QString &text)> importStatistics =
        definitionimport::importStatistics;
};

struct Options {
    QString programFolder; // Stat/ and Query/ are there
    QString userData;      // Backup/Maj/ is there
    // Asks for a safety copy first and deletes the script once run.
    bool interactive = false;
    std::function<void(const QString &)> status; // may be empty
    Progress *gauge = nullptr;                   // may be null
};

struct Outcome {
    bool finished = false; // every line was run
    // Why the script stopped (a test whose query failed, a block without
    // END, a safety copy that could not be made); the script is kept.
    QString failure;
    QString safetyCopy; // the copy made before the upgrade, when one was
};

// Runs the script file line by line. Errors of SQL and conversion commands
// are logged and the next line runs; a test that cannot be run stops the
// script, logged, and is reported in the outcome.
Outcome runScript(const Target &target, const QString &script, const Options &options, const Services &services, Log &log);

// The safety copy's name: Backup/Maj/ + the database file's name without its
// last four characters, upper-cased, + "_ACCESS_BACKUP_MAJ_" + ddMMyyyyhhmmss + ".bkp".
QString safetyCopyPath(const QString &userData, const QString &databaseFile, const QDateTime &when);

} // namespace upgrade
