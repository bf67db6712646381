#pragma once
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

// Values as the database stores them, for every statement of ours.
namespace sqlitebind {

// Dates as ISO text (a midnight date-time as a date), booleans as 0/1,
// null and invalid as nothing.
QVariant storable(const QVariant &v);
// A stored date or date-time text read back as a date (at midnight) or a
// date-time; any other text as it is.
QVariant dateFromText(const QString &text);
// Binds the values in order to the statement's parameters.
void bind(sqlite3_stmt *stmt, const QVariantList &values);

} // namespace sqlitebind
