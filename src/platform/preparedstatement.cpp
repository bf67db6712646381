#include "preparedstatement.h"

#include <QDateTime>
#include <sqlite3.h>

namespace {

// The forms Connection stores and reads: dates as ISO text, booleans as 0/1.
QVariant storable(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

QVariant dateFromText(const QString &text)
{
    if (text.size() == 10) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (dt.isValid())
        return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    return text;
}

} // namespace

PreparedStatement::PreparedStatement(Connection &c, const QString &jet)
    : m_c(c)
    , m_jet(jet)
{
    if (!c.isOpen())
        throw DbError(QStringLiteral("La base de données n'est pas ouverte."));
    if (!c.handle())
        return; // ODBC: run through the connection each time
    const QByteArray sql = c.translate(jet).toUtf8();
    if (sqlite3_prepare_v3(c.handle(), sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr)
        != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(c.handle())));
    describe();
}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(m_stmt);
}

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
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    const int count = sqlite3_bind_parameter_count(m_stmt);
    for (int i = 0; i < binds.size() && i < count; ++i) {
        const QVariant v = storable(binds[i]);
        const int p = i + 1;
        if (!v.isValid()) {
            sqlite3_bind_null(m_stmt, p);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::Long:
            sqlite3_bind_int64(m_stmt, p, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(m_stmt, p, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob64(m_stmt, p, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text64(m_stmt, p, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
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
        m_row = -1;
        return;
    }
    bind(binds);
}

bool PreparedStatement::next()
{
    if (!m_stmt)
        return ++m_row < m_rows.rowCount();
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
        return columnType(column) == FieldType::DateTime ? dateFromText(text) : QVariant(text);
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
    m_text = m_rows.at(m_row, column).toString().toUtf8();
    return m_text;
}
