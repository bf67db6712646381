/*
 * Wraps one statement for a Connection that is either SQLite or ODBC. For SQLite it is prepared
 * once with sqlite3_prepare_v3 and stepped row by row. For ODBC m_stmt stays null and each exec or
 * query passes the text to the connection, with query buffering all rows in m_rows. Every accessor
 * branches on m_stmt, so callers use one sequence: query, then next until it returns false,
 * reading columns through value or the typed accessors.
 */
#include "preparedstatement.h"
#include "sqlitebind.h"

#include <QDateTime>
#include <sqlite3.h>

PreparedStatement::PreparedStatement(Connection &c, const QString &jet)
    : m_c(c)
    , m_jet(jet)
{
    if (!c.isOpen())
        throw DbError(QStringLiteral("La base de données n'est pas ouverte."));
    // No native handle means ODBC: nothing is prepared and m_stmt stays null.
    if (!c.handle())
        return; // ODBC: run through the connection each time
    const QByteArray sql = c.translate(jet).toUtf8();
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be reused many times.
    if (sqlite3_prepare_v3(c.handle(), sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr)
        != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(c.handle())));
    describe();
}

PreparedStatement::~PreparedStatement()
{
    // sqlite3_finalize of a null statement does nothing, so the ODBC case needs no test.
    sqlite3_finalize(m_stmt);
}

// Names and types come from the declared column types, known before any row is read. value relies
// on them to turn integers into Bool and text into dates.
void PreparedStatement::describe()
{
    const int n = sqlite3_column_count(m_stmt);
    for (int i = 0; i < n; ++i) {
        m_names << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        m_types.push_back(fieldTypeOf(QString::fromUtf8(sqlite3_column_decltype(m_stmt, i))));
    }
}

void PreparedStatement::bind(const QVariantList &binds)
{
    // The reset comes first, since SQLite refuses new bindings on a statement still running from
    // an unfinished earlier query.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    sqlitebind::bind(m_stmt, binds);
}

qint64 PreparedStatement::exec(const QVariantList &binds)
{
    if (!m_stmt) {
        const qint64 changed = m_c.exec(m_jet, binds);
        m_lastInsertId = m_c.lastInsertId();
        return changed;
    }
    bind(binds);
    int rc;
    // Any rows the statement returns are stepped through and dropped until SQLITE_DONE.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail();
    sqlite3_reset(m_stmt);
    m_lastInsertId = sqlite3_last_insert_rowid(m_c.handle());
    return sqlite3_changes64(m_c.handle());
}

void PreparedStatement::query(const QVariantList &binds)
{
    if (!m_stmt) {
        m_rows = m_c.select(m_jet, binds);
        m_names = m_rows.names;
        m_types = m_rows.types;
        // Starts at −1 so the first next() lands on row 0.
        m_row = -1;
        return;
    }
    bind(binds);
}

bool PreparedStatement::next()
{
    if (!m_stmt)
        return ++m_row < m_rows.rowCount();
    // At the end the statement is reset so it can be bound again; an error throws through fail
    // instead.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    sqlite3_reset(m_stmt);
    return false;
}

void PreparedStatement::fail()
{
    // The message first: resetting may replace it.
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_c.handle()));
    sqlite3_reset(m_stmt);
    throw DbError(message);
}

bool PreparedStatement::isNull(int column) const
{
    if (!m_stmt)
        return m_rows.at(m_row, column).isNull();
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant PreparedStatement::value(int column) const
{
    if (!m_stmt)
        return m_rows.at(m_row, column);
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 n = sqlite3_column_int64(m_stmt, column);
        return columnType(column) == FieldType::Bool ? QVariant(n != 0) : QVariant(qlonglong(n));
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)), sqlite3_column_bytes(m_stmt, column));
    default: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        const QString text = QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
        return columnType(column) == FieldType::DateTime ? sqlitebind::dateFromText(text) : QVariant(text);
    }
    }
}

PreparedStatement::Storage PreparedStatement::storage(int column) const
{
    if (m_stmt) {
        switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_NULL:
            return Storage::Null;
        case SQLITE_INTEGER:
            return Storage::Integer;
        case SQLITE_FLOAT:
            return Storage::Real;
        case SQLITE_BLOB:
            return Storage::Blob;
        default:
            return Storage::Text;
        }
    }
    // Buffered rows take their storage class from the QVariant type the connection produced.
    const QVariant &v = m_rows.at(m_row, column);
    if (v.isNull())
        return Storage::Null;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return Storage::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Storage::Real;
    case QMetaType::QByteArray:
        return Storage::Blob;
    default:
        return Storage::Text;
    }
}

qint64 PreparedStatement::integer(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : m_rows.at(m_row, column).toLongLong();
}

double PreparedStatement::real(int column) const
{
    return m_stmt ? sqlite3_column_double(m_stmt, column) : m_rows.at(m_row, column).toDouble();
}

QByteArrayView PreparedStatement::utf8(int column) const
{
    if (m_stmt) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QByteArrayView(p, sqlite3_column_bytes(m_stmt, column));
    }
    // m_text keeps the bytes alive after return, so the view stays valid until the next utf8 call.
    m_text = m_rows.at(m_row, column).toString().toUtf8();
    return m_text;
}
