/*
 * Builds the expected schema once by running createStatements on an in-memory SQLite database, and
 * checks another database against it. problems runs the chosen checks in order: integrity first,
 * stopping when it fails, then the stored version against the program's, then the tables and
 * columns. Triggers, views and unknown indexes are reported whatever checks asks for.
 */
#include "schema.h"

#include "dbversion.h"
#include "platform/connection.h"
#include "schematext.h"

#include <QSet>
#include <atomic>
#include <sqlite3.h>

namespace schema {
namespace {

struct Known {
    QList<Table> tables;
    QSet<QString> indexes; // upper case
};

Known readSchema()
{
    Known out;
    Connection memory;
    memory.openFile(QStringLiteral(":memory:"));
    // Tables and columns are read back from SQLite, so tables() matches what the statements really
    // create.
    memory.exec(createStatements());
    const ResultSet indexes = memory.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'"));
    for (int r = 0; r < indexes.rowCount(); ++r)
        out.indexes.insert(indexes.at(r, 0).toString().toUpper());
    const ResultSet names = memory.select(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY rowid"));
    for (int r = 0; r < names.rowCount(); ++r) {
        Table t{names.at(r, 0).toString(), {}};
        for (const auto &[column, type] : memory.columns(t.name))
            t.columns << column;
        out.tables << t;
    }
    return out;
}

const Known &known()
{
    // Built on first use and kept for the process; a local static is initialised once even with
    // several threads.
    static const Known schema = readSchema();
    return schema;
}

} // namespace

QString createStatements()
{
    return QString::fromUtf8(kSchemaSql);
}

const QList<Table> &tables()
{
    return known().tables;
}

namespace {

// Triggers and views run statements of their own; an index of its own
// may compute an expression at every write.
QStringList foreignObjects(Connection &c)
{
    QStringList out;
    const ResultSet foreign = c.select(QStringLiteral("SELECT type, name FROM sqlite_master "
                                                      "WHERE type IN ('trigger', 'view', 'index') AND sql IS NOT NULL"));
    for (int r = 0; r < foreign.rowCount(); ++r) {
        const QString type = foreign.at(r, 0).toString();
        const QString name = foreign.at(r, 1).toString();
        if (type == u"trigger")
            out << QStringLiteral("elle contient un déclencheur (%1)").arg(name);
        else if (type == u"view")
            out << QStringLiteral("elle contient une vue (%1)").arg(name);
        else if (!known().indexes.contains(name.toUpper()))
            out << QStringLiteral("elle contient un index inconnu (%1)").arg(name);
    }
    return out;
}

QStringList missingTables(Connection &c)
{
    QStringList out;
    QHash<QString, QSet<QString>> present;
    const ResultSet columns =
        c.select(QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type='table'"));
    for (int r = 0; r < columns.rowCount(); ++r)
        present[columns.at(r, 0).toString().toUpper()].insert(columns.at(r, 1).toString().toLower());
    for (const Table &t : tables()) {
        const auto found = present.constFind(t.name.toUpper());
        if (found == present.constEnd()) {
            out << QStringLiteral("la table %1 manque").arg(t.name);
            continue;
        }
        QStringList missing;
        for (const QString &column : t.columns)
            if (!found->contains(column.toLower()))
                missing << column;
        if (!missing.isEmpty())
            out << QStringLiteral("la table %1 n'a pas les colonnes %2").arg(t.name, missing.join(QStringLiteral(", ")));
    }
    return out;
}

std::atomic<int> integrityChecks{0};

} // namespace

QStringList problems(Connection &c, const QString &programVersion, unsigned checks)
{
    QStringList out;
    if (checks & Integrity) {
        // Counted before the check runs, so a check that throws is counted too.
        ++integrityChecks;
        const ResultSet integrity = c.select(QStringLiteral("PRAGMA integrity_check(20)"));
        // A sound file gives exactly one row reading ok; anything else is damage, and the
        // remaining checks are skipped.
        if (integrity.rowCount() != 1 || integrity.at(0, 0).toString() != u"ok") {
            out << QStringLiteral("la base de données est endommagée (le contrôle d'intégrité a échoué)");
            return out;
        }
    }
    const QString version = dbversion::read(c);
    // Versions are compared as dbversion::number values, so an unreadable stored version counts as
    // 0.
    if (dbversion::number(version) > dbversion::number(programVersion))
        out << QStringLiteral("la base de données vient d'une version plus récente du programme (%1)").arg(version);
    if (checks & Tables)
        out << missingTables(c);
    return out << foreignObjects(c);
}

QStringList problems(Connection &c, const QString &programVersion)
{
    return problems(c, programVersion, Integrity | Tables);
}

QStringList problemsBeforeUpgrade(Connection &c, const QString &programVersion)
{
    return problems(c, programVersion, Integrity);
}

int integrityChecksRun()
{
    return integrityChecks;
}

} // namespace schema
