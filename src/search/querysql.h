#pragma once
#include "definition.h"
#include "definitionfiles.h"

#include <QStringList>

// The SQL of saved queries and statistics, written in Jet SQL one clause a
// line. Every statement runs on the open dossier when DataBase.def names a
// dossier column; the filters are put in brackets so that a filter joined
// by OU cannot reach rows of other dossiers.
namespace queries {

// The condition of a filter line: the column, then LIKE and the quoted
// pattern when the sign is "=" and the value holds "%"; otherwise the sign
// and the value as its type writes it: True/False for a yes/no field
// (OUI in any case is True), #m/d/yyyy# for a date, a number with a decimal
// point (or the current year), a quoted text. Throws DefinitionError for a
// date or number that cannot be read, so that no typed text is ever
// written into the statement bare.
QString condition(const Filter &filter);
// The conditions of the filter lines joined by AND and OR as the links say.
QString conditions(const QList<FilterLine> &filters);
// "WHERE " + head (when given), the bracketed conditions and the dossier
// test joined by AND; empty when there is nothing to test.
QString whereLine(const QString &head, const QList<FilterLine> &filters, const DatabaseDef &db, qint64 dossier);

// The statement of a query: SELECT, FROM, WHERE (when not empty), GROUP BY
// the same columns, ORDER BY (when a field is sorted). Throws
// DefinitionError for a definition without fields or with unreadable lines.
QStringList querySql(const Definition &definition, const DatabaseDef &db, qint64 dossier);

// The column a statistic counts or sums: its own, else the default of
// DataBase.def. Throws DefinitionError when it is not a column reference.
QString countedColumn(const StatDefinition &stat, const DatabaseDef &db);
// COUNT(column) when it ends with ".ID" (any case), else SUM(column).
QString aggregate(const QString &counted);
bool counts(const QString &counted);

// The tables a statistic needs, in order and each once: the reference's,
// the dossier column's, the counted column's, each filter's; a name holding
// "_" stands for its part after the first "_" (WINE_COUNTRY: COUNTRY).
QStringList neededTables(const StatDefinition &stat, const DatabaseDef &db);
// "FROM " and the joins of from that the needed tables use, so that no
// join to an unused table multiplies what is counted. from is a nest of
// joins, each closed by ")", each ON written left.column = joined.column.
QString reducedFrom(const QString &from, QStringList needed);

// The statistic: the reference value and its count or sum as STATVALUE,
// on the reduced FROM clause, grouped and ordered by the reference.
// Throws DefinitionError without a readable reference.
QStringList statSql(const StatDefinition &stat, const DatabaseDef &db, qint64 dossier);
// The list of the statistic's rows: its fields and the reference (once),
// on the whole FROM clause, ordered by the reference then the sorted fields.
QStringList listSql(const StatDefinition &stat, const DatabaseDef &db, qint64 dossier);
// The captions of listSql's columns.
QStringList listCaptions(const StatDefinition &stat);
QList<DataType> listTypes(const StatDefinition &stat);

// The values the filter window offers for a field: its distinct values on
// the open dossier, in order.
QString valueListSql(const FieldRef &ref, const DatabaseDef &db, qint64 dossier);

} // namespace queries
