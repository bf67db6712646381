/*
 * Runs the program's Jet SQL against either a SQLite file, through the SQLite C API, or an ODBC
 * source, through QODBC, and turns rows into ResultSet values or RowReader calls. select,
 * forEachRow and exec each check that a connection is open, translate the text with the column
 * kinds learned at opening, then branch on m_odbc. Column types come from the declared SQLite type
 * or the Qt field type; a column with no declared type takes its type from its values once every
 * row is read. Transactions nest on a depth counter: an inner rollback marks the whole transaction
 * for rollback, and actions queued by afterCommit run only after the outermost commit.
 */
#include "connection.h"
#include "sqlfunctions.h"
#include "sqlitebind.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <atomic>
#include <cstring>
#include <sqlite3.h>
#include <utility>

// Order of the tests decides overlaps. "VARCHAR(128)" has no BOOL, INT, DATE or TIME, is no exact
// memo name, and contains CHAR, so it is Text. Bare "TEXT" is Memo because the exact test comes
// first, while "TEXT(255)" falls through to Text. An empty declared type, as on expression
// columns, gives Unknown; selectSqlite resolves that later from the values.
FieldType fieldTypeOf(const QString &declaredType)
{
    const QString t = declaredType.trimmed().toUpper();
    if (t.isEmpty())
        return FieldType::Unknown;
    if (t.startsWith(u"BOOL") || t == u"BIT")
        return FieldType::Bool;
    if (t.contains(u"INT") || t == u"COUNTER")
        return FieldType::Integer;
    if (t.startsWith(u"DATE") || t.startsWith(u"TIME"))
        return FieldType::DateTime;
    if (t == u"LONGTEXT" || t == u"MEMO" || t == u"TEXT" || t == u"CLOB")
        return FieldType::Memo;
    if (t.contains(u"CHAR") || t.startsWith(u"TEXT"))
        return FieldType::Text;
    if (t.contains(u"BLOB") || t.contains(u"BINARY") || t == u"IMAGE" || t == u"OLEOBJECT")
        return FieldType::Blob;
    if (t.contains(u"DOUB") || t.contains(u"REAL") || t.contains(u"FLOA") || t.startsWith(u"NUMERIC") || t.startsWith(u"DECIMAL")
        || t == u"CURRENCY")
        return FieldType::Double;
    return FieldType::Unknown;
}

namespace {

// Owns one prepared statement and finalizes it once, since copying is deleted. The constructor
// prepares only the first statement between sql and end and moves sql to the rest, so exec can
// loop over a text holding several statements. When only whitespace or comments remain, preparing
// succeeds with no statement: operator bool is then false and callers stop. A prepare error throws
// the engine's DbError.
class Statement
{
public:
    Statement(sqlite3 *db, const char *&sql, const char *end)
    {
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, sql, int(end - sql), &m_stmt, &tail) != SQLITE_OK)
            throw dberror::fromEngine(db);
        sql = tail;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }

    void bind(const QVariantList &binds) { sqlitebind::bind(m_stmt, binds); }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// The stored class of the cell decides the QVariant, not the declared type. The declared type only
// turns an integer into a bool and text into a date. So 1 in a Bool column gives true, while 1
// elsewhere gives qlonglong 1, and a float in an Integer column stays a double.
QVariant columnValue(sqlite3_stmt *st, int c, FieldType type)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return type == FieldType::Bool ? QVariant(sqlite3_column_int64(st, c) != 0)
                                       : QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, c);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
    default: {
        // The text pointer is fetched before the byte count, the order SQLite needs for the count
        // to match the UTF-8 form.
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        const QString text = QString::fromUtf8(p, sqlite3_column_bytes(st, c));
        return type == FieldType::DateTime ? sqlitebind::dateFromText(text) : QVariant(text);
    }
    }
}

// Maps a Qt type id, from a value or from an ODBC field, to a FieldType. Every unlisted id,
// strings included, gives Text, never Memo or Unknown.
FieldType fieldTypeOfMeta(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Double;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Bool;
    default:
        return FieldType::Text;
    }
}

bool isIsoDate(const QVariant &v)
{
    // Only a QString of the form "2021-03-04" or "2021-03-04 10:15:00" counts. A "T" separator or
    // fractional seconds do not match.
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d\d-\d\d( \d\d:\d\d:\d\d)?$)"));
    return v.typeId() == QMetaType::QString && iso.match(v.toString()).hasMatch();
}

// An expression column (Min(PurchaseDate), a #date# literal) has no declared
// type: it takes the type of its values, dates included.
void typeFromValues(ResultSet &rs, int c)
{
    // The first non-null value that is not an ISO date string decides the type from its Qt type,
    // and the cells are left as they are. With values null, "2020-01-05" and 12, the 12 makes the
    // column Integer and the date string stays text.
    bool dates = false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QVariant &v = rs.at(r, c);
        if (v.isNull())
            continue;
        if (!isIsoDate(v)) {
            rs.types[c] = fieldTypeOfMeta(v.typeId());
            return;
        }
        dates = true;
    }
    // Every value was null: the column stays Unknown.
    if (!dates)
        return;
    rs.types[c] = FieldType::DateTime;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // Written through values because at() is const; the index follows the row-major layout.
        QVariant &v = rs.values[qsizetype(r) * rs.columnCount() + c];
        if (!v.isNull())
            v = sqlitebind::dateFromText(v.toString());
    }
}

} // namespace

// A unique name per connection, used as the QSqlDatabase connection name, so that close can remove
// exactly this connection's ODBC registration.
Connection::Connection()
    : m_name(QStringLiteral("tonnel-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Connection::~Connection()
{
    close();
}

// The static's initializer runs on the first call only, so later openings do not call
// sqlite3_config again.
void Connection::configureEngine()
{
    // Unless told otherwise, SQLite counts every allocation under one lock
    // for the whole process, which connections on different threads (the
    // window's and the wine list's read-ahead) take turns at. Nothing here
    // reads those counts. Told after the engine's first use, it refuses and
    // nothing changes.
    [[maybe_unused]] static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

void Connection::openFile(const QString &path, Origin origin, int busyWaitMs)
{
    configureEngine();
    // Closing first drops any earlier SQLite or ODBC connection and resets transaction depth,
    // rollback-only state and column kinds.
    close();
    const QByteArray name = path.toUtf8();
    sqlite3 *db = nullptr;
    // One thread uses the connection: SQLite need not lock it at every call.
    const int access = origin == Origin::Outside ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(name.constData(), &db, access | SQLITE_OPEN_NOMUTEX, nullptr);
    // sqlite3_open_v2 can hand back a handle even on failure. The error is built while the handle
    // can still give its message, then the handle is closed.
    if (rc != SQLITE_OK) {
        const DbError error = dberror::fromOpen(db, rc, path);
        sqlite3_close(db);
        throw error;
    }
    // Process-wide and atomic, so that openings on different threads get distinct numbers. A
    // ChangeStamp taken before a reopening then differs even when the change counts happen to
    // match.
    static std::atomic<qint64> openings = 0;
    m_sqlite = db;
    m_file = path;
    m_opening = ++openings;
    sqlite3_busy_timeout(db, busyWaitMs);
    // A schema from elsewhere may hold triggers and views written to act on
    // the program's data: they run with no function that has side effects.
    if (origin == Origin::Outside)
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlfunctions::registerAll(db);
    // A file that is not a database only shows itself at the first read.
    try {
        learnColumns();
    } catch (const DbError &e) {
        // The partly opened file is closed and the error is thrown again with the path attached.
        close();
        throw DbError(e.code(), e.engineText(), path);
    }
}

// Names that hold text in every table that has them, and names that never do.
// Read from the engine as they are, not typed as a select types its rows:
// this runs at every opening, before the window's first read.
void Connection::learnColumns()
{
    // A name that is text in one table and not text in another lands in both sets, and the set
    // differences at the end drop it from both. For example, "code" declared TEXT in one table and
    // INTEGER in another is in neither m_columns.text nor m_columns.other. Names are lowercased;
    // an empty declared type counts as other.
    QSet<QString> text, other;
    const char *sql = "SELECT p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type='table'";
    const Statement st(m_sqlite, sql, sql + std::strlen(sql));
    const auto textAt = [&st](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), column)),
                                 sqlite3_column_bytes(st.get(), column));
    };
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const FieldType type = fieldTypeOf(textAt(1));
        (type == FieldType::Text || type == FieldType::Memo ? text : other).insert(textAt(0).toLower());
    }
    if (rc != SQLITE_DONE)
        throw dberror::fromEngine(m_sqlite);
    m_columns.text = text - other;
    m_columns.other = other - text;
}

void Connection::openOdbc(const QString &dataSource)
{
    close();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    m_db.setDatabaseName(dataSource);
    if (!m_db.open()) {
        // The message is copied before close(), which removes the database and its last error.
        const QString message = m_db.lastError().text();
        close();
        throw DbError(-1, message, dataSource);
    }
    m_odbc = true;
    m_file = dataSource;
    // Any DbError while reading the schema is absorbed: the source stays open and the translator
    // gets no column kinds.
    try {
        learnColumns();
    } catch (const DbError &) {
        m_columns = {}; // not our schema: comparisons stay as written
    }
}

void Connection::close()
{
    if (m_sqlite) {
        // sqlite3_close_v2 lets the engine finish closing once any statement still open is
        // finalized.
        sqlite3_close_v2(m_sqlite);
        m_sqlite = nullptr;
    }
    if (m_db.isValid()) {
        m_db.close();
        // The handle is reset to an invalid one before removeDatabase, so Qt does not find this
        // connection still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_odbc = false;
    m_columns = {};
    m_depth = 0;
    m_rollbackOnly = false;
}

bool Connection::isOpen() const
{
    return m_sqlite || (m_odbc && m_db.isOpen());
}

QString Connection::translate(const QString &jet) const
{
    // The dialect follows the back end, and the column kinds learned at opening let the translator
    // treat comparisons on known text columns apart from others.
    return jetsql::translate(jet, m_odbc ? jetsql::Dialect::Builtin : jetsql::Dialect::Native, &m_columns);
}

ResultSet Connection::select(const QString &jet, const QVariantList &binds) const
{
    // Throws before translating when nothing is open.
    requireOpen();
    const QString sql = translate(jet);
    return m_odbc ? selectOdbc(sql, binds) : selectSqlite(sql, binds);
}

namespace {

// Reads the row the statement is on; the values change at the next sqlite3_step, so the reader is
// only good during the callback.
class SqliteRow : public RowReader
{
public:
    explicit SqliteRow(sqlite3_stmt *st)
        : m_st(st)
    {
    }
    bool isNull(int column) const override { return sqlite3_column_type(m_st, column) == SQLITE_NULL; }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_st, column); }
    double number(int column) const override { return sqlite3_column_double(m_st, column); }

private:
    sqlite3_stmt *m_st;
};

// Holds a reference to the query, so it lives no longer than the loop stepping it.
class OdbcRow : public RowReader
{
public:
    explicit OdbcRow(const QSqlQuery &q)
        : m_q(q)
    {
    }
    bool isNull(int column) const override { return m_q.isNull(column); }
    qint64 integer(int column) const override { return m_q.value(column).toLongLong(); }
    double number(int column) const override { return m_q.value(column).toDouble(); }

private:
    const QSqlQuery &m_q;
};

} // namespace

void Connection::forEachRow(const QString &jet, const QVariantList &binds,
                            const std::function<void(const RowReader &)> &row) const
{
    requireOpen();
    const QString sql = translate(jet);
    if (m_odbc) {
        QSqlQuery q = runOdbc(sql, binds);
        const OdbcRow reader(q);
        while (q.next())
            row(reader);
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    const char *p = utf8.constData();
    Statement st(m_sqlite, p, utf8.constData() + utf8.size());
    // A text with no statement in it calls row zero times.
    if (!st)
        return;
    st.bind(binds);
    const SqliteRow reader(st.get());
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        row(reader);
    // An error while stepping throws after the rows already handed to the callback. An exception
    // from the callback leaves through here, and Statement's destructor still finalizes.
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_sqlite)));
}

// Equal stamps mean nothing has changed. total_changes counts rows changed by this connection
// since it opened; data_version moves only when another connection commits. For example, an UPDATE
// of two rows here turns {5, 10, 3} into {5, 12, 3}. ODBC or a closed connection gives none.
std::optional<Connection::ChangeStamp> Connection::changeStamp() const
{
    if (m_odbc || !m_sqlite)
        return std::nullopt;
    // Rows changed here since the file was opened; the data version moves
    // when another connection commits.
    const char *sql = "PRAGMA data_version";
    const Statement st(m_sqlite, sql, sql + std::strlen(sql));
    if (!st || sqlite3_step(st.get()) != SQLITE_ROW)
        return std::nullopt;
    return ChangeStamp{m_opening, qint64(sqlite3_total_changes64(m_sqlite)), qint64(sqlite3_column_int64(st.get(), 0))};
}

ResultSet Connection::selectSqlite(const QString &sql, const QVariantList &binds) const
{
    const QByteArray utf8 = sql.toUtf8();
    const char *p = utf8.constData();
    // Only the first statement of the text is prepared and run here.
    Statement st(m_sqlite, p, utf8.constData() + utf8.size());
    ResultSet rs;
    if (!st)
        return rs;
    st.bind(binds);
    const int n = sqlite3_column_count(st.get());
    for (int c = 0; c < n; ++c) {
        rs.names << QString::fromUtf8(sqlite3_column_name(st.get(), c));
        // An expression column has no declared type; the null result gives an empty string and so
        // Unknown, resolved after all rows by typeFromValues.
        rs.types.push_back(fieldTypeOf(QString::fromUtf8(sqlite3_column_decltype(st.get(), c))));
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        for (int c = 0; c < n; ++c)
            rs.values.append(columnValue(st.get(), c, rs.types[c]));
    if (rc != SQLITE_DONE)
        throw dberror::fromEngine(m_sqlite);
    for (int c = 0; c < n; ++c)
        if (rs.types[c] == FieldType::Unknown)
            typeFromValues(rs, c);
    return rs;
}

QSqlQuery Connection::runOdbc(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery q(m_db);
    // Forward-only: rows are read once in order, and the driver need not keep those already
    // passed.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(-1, q.lastError().text());
    for (const QVariant &b : binds)
        q.addBindValue(sqlitebind::storable(b));
    if (!q.exec())
        throw DbError(-1, q.lastError().text());
    return q;
}

void Connection::requireOpen() const
{
    if (!isOpen())
        throw DbError(QStringLiteral("La base de données n'est pas ouverte."));
}

// Types come from the record's fields, and values are reshaped to match what the SQLite path
// returns.
ResultSet Connection::selectOdbc(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery q = runOdbc(sql, binds);
    ResultSet rs;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) {
        rs.names << rec.fieldName(c);
        rs.types.push_back(fieldTypeOfMeta(rec.field(c).metaType().id()));
    }
    while (q.next())
        for (int c = 0; c < rec.count(); ++c) {
            QVariant v = q.value(c);
            // A date-time at exactly midnight becomes a QDate, following the ResultSet rule that a
            // time appears only when one is stored; a stored 00:00:00 is read as a plain date too.
            if (v.typeId() == QMetaType::QDateTime && v.toDateTime().time() == QTime(0, 0))
                v = v.toDate();
            // A null of any Qt type becomes an invalid QVariant, as SQLite NULL does in
            // columnValue.
            rs.values.append(v.isNull() ? QVariant() : v);
        }
    return rs;
}

qint64 Connection::exec(const QString &jet, const QVariantList &binds)
{
    requireOpen();
    const QString sql = translate(jet);
    if (m_odbc) {
        const QSqlQuery q = runOdbc(sql, binds);
        // When neither the driver nor the follow-up query gives an id, m_lastInsertId keeps its
        // earlier value.
        QVariant id = m_db.driver()->hasFeature(QSqlDriver::LastInsertId) ? q.lastInsertId() : QVariant();
        // The SQLite ODBC driver does not give it: the database behind it does.
        if (!id.isValid() && sql.trimmed().startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive)) {
            QSqlQuery last = runOdbc(QStringLiteral("SELECT last_insert_rowid()"), {});
            id = last.next() ? last.value(0) : QVariant();
        }
        if (id.isValid())
            m_lastInsertId = id.toLongLong();
        return q.numRowsAffected();
    }
    const QByteArray utf8 = sql.toUtf8();
    const char *p = utf8.constData();
    const char *end = p + utf8.size();
    qint64 changed = 0;
    // Runs every statement of the text in turn, each bound with the same binds, stepping through
    // and discarding any rows. The row counts are summed, so two DELETEs removing 3 and 2 rows
    // return 5.
    while (p < end) {
        Statement st(m_sqlite, p, end);
        if (!st)
            break;
        st.bind(binds);
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            throw dberror::fromEngine(m_sqlite);
        changed += sqlite3_changes64(m_sqlite);
    }
    // Taken after the last statement, so it is the connection's last inserted rowid even when this
    // text inserted nothing.
    m_lastInsertId = sqlite3_last_insert_rowid(m_sqlite);
    return changed;
}

// Runs every statement of the text with no binds and no open check; only the SQLite paths of begin
// and commit use it. The engine's error string is freed, and the DbError takes its message from
// the handle instead.
void Connection::run(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    char *error = nullptr;
    if (sqlite3_exec(m_sqlite, utf8.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        sqlite3_free(error);
        throw dberror::fromEngine(m_sqlite);
    }
}

QVariant Connection::scalar(const QString &jet, const QVariantList &binds) const
{
    const ResultSet rs = select(jet, binds);
    // No row, no column and a NULL first cell all give an invalid QVariant.
    if (rs.rowCount() == 0 || rs.columnCount() == 0)
        return {};
    return rs.at(0, 0);
}

QStringList Connection::tables() const
{
    if (m_odbc)
        return m_db.tables(QSql::Tables);
    QStringList names;
    const ResultSet rs =
        select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
    for (int r = 0; r < rs.rowCount(); ++r)
        names << rs.at(r, 0).toString();
    return names;
}

std::vector<std::pair<QString, QString>> Connection::columns(const QString &table) const
{
    std::vector<std::pair<QString, QString>> out;
    const ResultSet rs = select(QStringLiteral("SELECT name, type FROM pragma_table_info(%1)").arg(jetsql::quote(table)));
    for (int r = 0; r < rs.rowCount(); ++r)
        out.emplace_back(rs.at(r, 0).toString(), rs.at(r, 1).toString());
    return out;
}

void Connection::begin()
{
    // Only the step from depth 0 to 1 reaches the database. Nested calls just count, and the
    // outermost one clears any rollback-only mark left from before.
    if (m_depth++ > 0)
        return;
    m_rollbackOnly = false;
    if (m_odbc) {
        if (!m_db.transaction())
            throw DbError(-1, m_db.lastError().text());
        return;
    }
    run(QStringLiteral("BEGIN"));
}

void Connection::commit()
{
    // A commit with no open transaction does nothing.
    if (m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    // An inner rollback marked the whole transaction: depth is put back to 1 so that rollback()
    // reaches the database, then the commit fails. For example begin, begin, rollback, commit
    // rolls back everything and throws.
    if (m_rollbackOnly) {
        m_depth = 1;
        rollback();
        throw DbError(QStringLiteral("Transaction annulée."));
    }
    try {
        if (m_odbc) {
            if (!m_db.commit())
                throw DbError(-1, m_db.lastError().text());
        } else {
            run(QStringLiteral("COMMIT"));
        }
    } catch (...) {
        // A refused COMMIT (busy, disk full) leaves the transaction open:
        // end it so the next command does not run inside it.
        m_depth = 1;
        rollback();
        throw;
    }
    // The list is taken out before the actions run, so each runs once. An action that calls
    // afterCommit then runs its new action at once, since depth is already 0.
    const auto deferred = std::exchange(m_deferred, {});
    for (const auto &action : deferred)
        action();
}

void Connection::afterCommit(std::function<void()> action)
{
    // With no transaction open the action runs immediately.
    if (m_depth == 0)
        action();
    else
        m_deferred.push_back(std::move(action));
}

void Connection::rollback()
{
    if (m_depth == 0)
        return;
    // An inner rollback cannot undo part of the work; it only marks the outermost transaction for
    // rollback.
    if (--m_depth > 0) {
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    // Queued actions were tied to changes that are now undone, so none of them ever runs.
    m_deferred.clear();
    if (m_odbc) {
        m_db.rollback();
        return;
    }
    // ROLLBACK is sent only while the engine is really in a transaction; after some errors SQLite
    // has already rolled back on its own. Its result is ignored, so rollback does not throw from
    // Transaction's destructor.
    if (m_sqlite && !sqlite3_get_autocommit(m_sqlite))
        sqlite3_exec(m_sqlite, "ROLLBACK", nullptr, nullptr, nullptr);
}
