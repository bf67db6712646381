/*
 * Turns a query result into Id/title pairs for pick lists, with a null Id becoming -1, and finds a
 * title by Id.
 */
#include "named.h"

#include "platform/connection.h"

QList<Named> namedRows(const ResultSet &rs, const QString &idField, const QString &titleField)
{
    const int id = int(rs.names.indexOf(idField));
    const int title = int(rs.names.indexOf(titleField));
    QList<Named> out;
    // Either column missing gives an empty list, not rows half read.
    if (id < 0 || title < 0)
        return out;
    out.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append({rs.at(r, id).isNull() ? -1 : rs.at(r, id).toLongLong(), rs.at(r, title).toString()});
    return out;
}

QString titleOf(const QList<Named> &rows, qint64 id)
{
    for (const Named &n : rows)
        if (n.id == id)
            return n.title;
    return {};
}
