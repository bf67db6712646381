/*
 * Rebuilds a damaged SQLite file into a new one with the current schema. Each table's rows are
 * copied by rowid ranges, read in order until an error, then probed past the failing row and split
 * in halves to reach readable data beyond it. Each table has a probe budget. The copying runs in
 * one transaction, after which the rowid counters and the version record are carried over. The
 * resulting RepairReport can be turned into French text for the user, and damagedName picks the
 * dated name the damaged file is kept under.
 */
#include "repair.h"

#include "sqlitefile.h"
#include "storage/appfolders.h"
#include "storage/schema.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace maintenance {
namespace {

// Probes of single rows a table may cost before the rest of its span is
// given up as unreadable: a repair ends in seconds, not hours.
constexpr qint64 kProbeBudget = 2'000'000;

// Owns one prepared statement and finalizes it on destruction. Preparation failure throws
// db.error().
class Statement
{
public:
    Statement(SqliteFile &db, const QString &sql)
        : m_db(db)
    {
        if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &m_st, nullptr) != SQLITE_OK)
            throw db.error();
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_st; }
    void reset()
    {
        // Bindings are cleared as well, so no value from the previous row carries over.
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
    }

private:
    SqliteFile &m_db;
    sqlite3_stmt *m_st = nullptr;
};

QString quoted(const QString &name)
{
    // Embedded double quotes are doubled: my"t becomes "my""t".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// One integer from a statement, or nothing when it cannot be read.
std::optional<qint64> integer(SqliteFile &db, const QString &sql)
{
    // Yields nothing when preparation fails, no row comes back, the step fails or the value is
    // NULL. For example, min(rowid) of an empty table is NULL.
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<qint64> out;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        out = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return out;
}

QStringList columnsOf(SqliteFile &db, const QString &table)
{
    // The table name is passed as a quoted string literal. Any error gives an empty list, which
    // makes salvageTable skip the table.
    try {
        return db.column(QStringLiteral("SELECT name FROM pragma_table_info(%1)")
                             .arg(QStringLiteral("'") + QString(table).replace(u'\'', QStringLiteral("''")) + u'\'')
                             .toUtf8()
                             .constData());
    } catch (const DbError &) {
        return {};
    }
}

// Copies the rows of one table from a damaged file into the new one.
class TableCopy
{
public:
    // The read selects the rowid first, then the columns. The write's placeholders follow the same
    // order: with three columns it is VALUES (?1, ?2, ?3, ?4), with ?1 the rowid. INSERT OR
    // REPLACE lets a row rewritten over the same rowid replace the earlier copy.
    TableCopy(SqliteFile &from, SqliteFile &to, const schema::Table &table, const QStringList &columns)
        : m_read(from, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid")
                           .arg(list(columns), quoted(table.name)))
        , m_write(to, QStringLiteral("INSERT OR REPLACE INTO %1 (rowid, %2) VALUES (?1%3)")
                          .arg(quoted(table.name), list(columns), placeholders(int(columns.size()))))
        , m_columns(int(columns.size()))
    {
    }

    // Copies [low, high]: what can be read in order; past a row that cannot
    // be read, the rest in halves, so that readable pages beyond the damage
    // are reached without probing every row on the way.
    void copy(qint64 low, qint64 high)
    {
        // Trace for [1, 100]: rows up to 40 read, then an error, so bad = 41. Row 41 is probed
        // alone and counted unreadable if it fails. 42..71 are copied recursively, and the loop
        // goes on with 72..100. Only the first half recurses, so the depth stays near log2 of the
        // range.
        while (low <= high) {
            const qint64 last = readFrom(low, high);
            if (last == high)
                return;
            const qint64 bad = last + 1; // reading stopped before this row, or later
            if (m_probes >= kProbeBudget) {
                // Once the budget is spent, every remaining rowid value of the range counts as
                // unreadable, whether or not a row with that id exists.
                m_unreadable += high - bad + 1;
                return;
            }
            ++m_probes;
            // A probe that finds no row with that rowid ends in SQLITE_DONE and returns bad, so a
            // gap in the ids is not counted as lost.
            if (readFrom(bad, bad) != bad)
                ++m_unreadable;
            low = bad + 1;
            if (low > high)
                return;
            const qint64 middle = low + (high - low) / 2;
            copy(low, middle);
            low = middle + 1;
        }
    }

    qint64 copied() const { return m_copied; }
    qint64 unreadable() const { return m_unreadable; }

private:
    static QString list(const QStringList &columns)
    {
        QStringList q;
        for (const QString &c : columns)
            q << quoted(c);
        return q.join(QStringLiteral(", "));
    }
    // Numbering starts at 2 because ?1 is the rowid.
    static QString placeholders(int n)
    {
        QString out;
        for (int i = 0; i < n; ++i)
            out += QStringLiteral(", ?%1").arg(i + 2);
        return out;
    }

    // Copies rows of [low, high] in order until the end or an error; the
    // last rowid dealt with (high when everything was read).
    qint64 readFrom(qint64 low, qint64 high)
    {
        sqlite3_stmt *r = m_read.get();
        m_read.reset();
        sqlite3_bind_int64(r, 1, low);
        sqlite3_bind_int64(r, 2, high);
        // Starting at low - 1 makes an error on the very first row return low - 1, so copy probes
        // low itself next.
        qint64 last = low - 1;
        int rc;
        while ((rc = sqlite3_step(r)) == SQLITE_ROW) {
            last = sqlite3_column_int64(r, 0);
            write(r);
        }
        m_read.reset();
        // High when the read reached the end, even if the last rowid found was smaller. Otherwise,
        // the last rowid written before the error.
        return rc == SQLITE_DONE ? high : last;
    }

    void write(sqlite3_stmt *r)
    {
        sqlite3_stmt *w = m_write.get();
        m_write.reset();
        // m_columns + 1 values are bound: result column 0, the rowid, then each table column.
        for (int c = 0; c <= m_columns; ++c)
            sqlite3_bind_value(w, c + 1, sqlite3_column_value(r, c));
        // An insert that does not finish is counted as unreadable rather than thrown.
        if (sqlite3_step(w) == SQLITE_DONE)
            ++m_copied;
        else
            ++m_unreadable;
        m_write.reset();
    }

    Statement m_read, m_write;
    int m_columns;
    qint64 m_copied = 0, m_unreadable = 0, m_probes = 0;
};

// Only the schema's columns that the damaged file still has are copied, matched
// case-insensitively, in schema order. A table absent from the file, or with none of those
// columns, reports 0 recovered and 0 lost.
TableSalvage salvageTable(SqliteFile &from, SqliteFile &to, const schema::Table &table, const QStringList &present)
{
    TableSalvage out{table.name, 0, 0};
    QStringList columns;
    const QStringList found = columnsOf(from, table.name);
    for (const QString &c : table.columns)
        if (found.contains(c, Qt::CaseInsensitive))
            columns << c;
    if (!present.contains(table.name, Qt::CaseInsensitive) || columns.isEmpty())
        return out;
    const QString name = quoted(table.name);
    // Through an intact index the table may still be counted, and its ends found.
    const std::optional<qint64> counted = integer(from, QStringLiteral("SELECT count(*) FROM %1").arg(name));
    std::optional<qint64> low = integer(from, QStringLiteral("SELECT min(rowid) FROM %1").arg(name));
    std::optional<qint64> high = integer(from, QStringLiteral("SELECT max(rowid) FROM %1").arg(name));
    if (!high)
        high = integer(from, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=%1")
                                 .arg(u'\'' + QString(table.name).replace(u'\'', QStringLiteral("''")) + u'\''));
    if (!low)
        low = 1;
    // Example: a file of 500 pages gives high = 32000. max keeps high at least low.
    if (!high) {
        // Nothing says where the rows end: as many as the file has room for.
        const qint64 pages = integer(from, QStringLiteral("PRAGMA page_count")).value_or(0);
        high = std::max<qint64>(*low, pages * 64);
    }
    try {
        TableCopy copy(from, to, table, columns);
        if (*low <= *high)
            copy.copy(*low, *high);
        out.recovered = copy.copied();
        // An intact count gives lost = counted - recovered, never below 0. Without one, the copy's
        // unreadable tally, counted in rowid values, is the estimate.
        out.lost = counted ? std::max<qint64>(0, *counted - out.recovered) : copy.unreadable();
    } catch (const DbError &) {
        // Reached when a statement cannot be prepared. Nothing is recovered, and the whole count,
        // if known, is lost.
        out.lost = counted.value_or(0);
    }
    return out;
}

// New rows must not take the ids of rows lost or deleted: files are named after them.
void keepCounters(SqliteFile &from, SqliteFile &to)
{
    // Returns silently when the damaged file has no readable sqlite_sequence. Step results are not
    // checked.
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(from.handle(), "SELECT name, seq FROM sqlite_sequence", -1, &st, nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        const qint64 seq = sqlite3_column_int64(st, 1);
        sqlite3_stmt *up = nullptr;
        // Inserting only a missing name, then raising seq to the larger of both values, keeps a
        // counter already pushed higher by the copied rows.
        if (sqlite3_prepare_v2(to.handle(),
                               "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 "
                               "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)",
                               -1, &up, nullptr)
            == SQLITE_OK) {
            const QByteArray n = name.toUtf8();
            sqlite3_bind_text(up, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(up, 2, seq);
            sqlite3_step(up);
        }
        sqlite3_finalize(up);
        if (sqlite3_prepare_v2(to.handle(), "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1", -1, &up, nullptr)
            == SQLITE_OK) {
            const QByteArray n = name.toUtf8();
            sqlite3_bind_text(up, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(up, 2, seq);
            sqlite3_step(up);
        }
        sqlite3_finalize(up);
    }
    sqlite3_finalize(st);
}

} // namespace

qint64 RepairReport::lost() const
{
    qint64 n = 0;
    for (const TableSalvage &t : tables)
        n += t.lost;
    return n;
}

// Tables with neither recovered nor lost rows are left out. The kept-file line appears only when
// keptAs is set.
QString RepairReport::text() const
{
    QStringList lines;
    lines << QStringLiteral("La base de données était endommagée : elle a été reconstruite avec ce qui pouvait être lu.");
    lines << (lost() == 0 ? QStringLiteral("Aucune ligne n'a été perdue.")
                          : QStringLiteral("%1 ligne(s) illisible(s) n'ont pas pu être récupérées.").arg(lost()));
    lines << QString() << QStringLiteral("Par table :");
    for (const TableSalvage &t : tables)
        if (t.recovered > 0 || t.lost > 0)
            lines << QStringLiteral("  %1 : %2 ligne(s) récupérée(s), %3 perdue(s)").arg(t.table).arg(t.recovered).arg(t.lost);
    if (!keptAs.isEmpty())
        lines << QString() << QStringLiteral("Le fichier endommagé est conservé sous le nom :")
              << QDir::toNativeSeparators(keptAs);
    return lines.join(u'\n');
}

RepairReport salvageInto(const QString &damaged, const QString &destination)
{
    // Any existing destination is removed first, so the salvage starts from an empty file.
    removeDatabaseFile(destination);
    SqliteFile from(damaged, SqliteFile::Mode::ReadWrite);
    // Without the list of tables nothing can be found in the file.
    const QStringList present = from.column("SELECT name FROM sqlite_master WHERE type='table'"); // throws: nothing salvageable
    RepairReport report;
    report.repaired = true;
    {
        SqliteFile to(destination, SqliteFile::Mode::Create);
        // With the journal and sync off, an interruption leaves an incomplete destination. The
        // destination is complete only once this function returns.
        to.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
        to.exec(schema::createStatements());
        to.exec("BEGIN");
        for (const schema::Table &t : schema::tables())
            report.tables << salvageTable(from, to, t, present);
        keepCounters(from, to);
        // The version record belongs to the schema the file now has.
        const QString version = app::kVersion;
        // Inserted only when the salvage did not already copy a -99/-99/-99 record.
        to.exec(QStringLiteral("INSERT INTO OBJECT_VAL_STR (ID_CLASS, ID_ATTRIBUTE, USERID, VALUE) SELECT -99, -99, -99, '%1' "
                               "WHERE NOT EXISTS (SELECT 1 FROM OBJECT_VAL_STR WHERE ID_CLASS=-99 AND ID_ATTRIBUTE=-99 "
                               "AND USERID=-99)")
                    .arg(version));
        to.exec("COMMIT");
    }
    return report;
}

QString damagedName(const QString &file)
{
    const QFileInfo info(file);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy_hh_mm_ss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.path() + u'/' + info.completeBaseName() + QStringLiteral("_ENDOMMAGEE_") + stamp;
    QString name = base + suffix;
    // When the dated name is taken, _2, _3 and so on are added before the suffix until a free name
    // is found.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + u'_' + QString::number(n) + suffix;
    return name;
}

} // namespace maintenance
