#include "schema.h"

#include "dbversion.h"
#include "platform/connection.h"
#include "schematext.h"

#include <QSet>
#include <sqlite3.h>

namespace schema {
namespace {

QList<Table> readTables()
{
    QList<Table> out;
    Connection memory;
    memory.openFile(QStringLiteral(":memory:"));
    memory.exec(createStatements());
    const ResultSet names = memory.select(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY rowid"));
    for (int r = 0; r < names.rowCount(); ++r) {
        Table t{names.at(r, 0).toString(), {}};
        for (const auto &[column, type] : memory.columns(t.name))
            t.columns << column;
        out << t;
    }
    return out;
}

} // namespace

QString createStatements()
{
    return QString::fromUtf8(kSchemaSql);
}

const QList<Table> &tables()
{
    static const QList<Table> all = readTables();
    return all;
}

QStringList problems(Connection &c, const QString &programVersion)
{
    QStringList out;
    const ResultSet integrity = c.select(QStringLiteral("PRAGMA integrity_check(20)"));
    if (integrity.rowCount() != 1 || integrity.at(0, 0).toString() != u"ok") {
        out << QStringLiteral("la base de données est endommagée (le contrôle d'intégrité a échoué)");
        return out;
    }
    const QString version = dbversion::read(c);
    if (dbversion::number(version) > dbversion::number(programVersion))
        out << QStringLiteral("la base de données vient d'une version plus récente du programme (%1)").arg(version);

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

    const ResultSet foreign =
        c.select(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view') ORDER BY type, name"));
    for (int r = 0; r < foreign.rowCount(); ++r)
        out << (foreign.at(r, 0).toString() == u"trigger" ? QStringLiteral("elle contient un déclencheur (%1)")
                                                          : QStringLiteral("elle contient une vue (%1)"))
                   .arg(foreign.at(r, 1).toString());
    return out;
}

} // namespace schema
