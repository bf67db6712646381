/*
 * Converts Qt values into the forms the SQLite database stores, and binds them to prepared
 * statements. bind runs each value through storable first, so dates arrive as ISO text and
 * booleans as 0/1 before its type switch picks an sqlite3_bind call. dateFromText turns such date
 * texts back into QDate or QDateTime values.
 */
#include "sqlitebind.h"

#include <QDateTime>
#include <sqlite3.h>

namespace sqlitebind {

QVariant storable(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time exactly at midnight is written as the 10-character date alone, which
        // dateFromText recognises by its length; any other date-time keeps its seconds, and the
        // format drops milliseconds and time zone.
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::Bool:
        // Booleans become int so that bind takes its int64 branch.
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

QVariant dateFromText(const QString &text)
{
    // Ten characters is the length of a yyyy-MM-dd date; a ten-character text that does not parse
    // comes back unchanged as text.
    if (text.size() == 10) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (dt.isValid())
        return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    return text;
}

void bind(sqlite3_stmt *stmt, const QVariantList &values)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    // Values past the statement's parameter count are ignored; SQLite numbers parameters from 1,
    // hence p = i + 1.
    for (int i = 0; i < values.size() && i < count; ++i) {
        const QVariant v = storable(values[i]);
        const int p = i + 1;
        if (!v.isValid()) {
            sqlite3_bind_null(stmt, p);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::Long:
            sqlite3_bind_int64(stmt, p, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, p, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, since b is destroyed
            // at the end of this block.
            sqlite3_bind_blob64(stmt, p, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Every other type, including strings and the date texts from storable, is bound as
            // UTF-8 text from toString().
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text64(stmt, p, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
}

} // namespace sqlitebind
