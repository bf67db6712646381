#pragma once
#include "platform/connection.h"

#include <QString>
#include <QVariant>

// How tonnel-cli writes rows: one line each, values separated by tabs, NULL
// as empty, dates as dd/mm/yyyy, numbers with a decimal point, and tabs and
// line breaks inside values as \t, \n and \r.
namespace tsv {

void printLine(const QString &line);
QString cellText(const QVariant &value);
// The header line of the column names, then one line per row.
void printRows(const ResultSet &rows);

} // namespace tsv
