#pragma once
#include "definition.h"
#include "definitionfiles.h"

#include "platform/connection.h"

#include <QStringList>

class Dataset;

// Running a saved query or statistic and what is made of its rows: the
// HTML pages the viewers show and the tab-separated text they export.
namespace queries {

// The rows of a run, with the caption and kind of each column.
struct QueryResult {
    QStringList captions;
    QList<DataType> types;
    ResultSet rows;
};

// Sets the lines as the query's SQL, opens it, keeps its rows and closes it
// again. Throws DbError when the database refuses the statement.
QueryResult run(Dataset &query, const QStringList &sql, const QStringList &captions, const QList<DataType> &types);
// A query's rows, each column captioned with its field's label.
QueryResult runQuery(Dataset &query, const Definition &definition, const DatabaseDef &db, qint64 dossier);
// A statistic's rows: the reference value captioned with its label, then
// the count or sum captioned "Nombre".
QueryResult runStat(Dataset &query, const StatDefinition &stat, const DatabaseDef &db, qint64 dossier);
// The list of the statistic's rows ("Toute la liste").
QueryResult runList(Dataset &query, const StatDefinition &stat, const DatabaseDef &db, qint64 dossier);

// What the viewers say when the database refuses a statement: the item's
// caption, then the database's own text.
QString failureMessage(const QString &caption, const QString &databaseText);

// "Nombre", the caption of a statistic's value column.
QString statValueCaption();

// A value as the pages and the text export show it: "Oui"/"Non" for a
// yes/no column, dates dd/mm/yyyy, decimals with a comma; line breaks are
// removed from texts longer than five characters.
QString cellText(const QVariant &value, DataType type);
// Every row as those texts.
QList<QStringList> textRows(const QueryResult &result);

// The captions separated by TAB, then one line per row, each line ended by
// CR LF.
QString textTable(const QueryResult &result);
// The page of a query or list: a centred table, a blue header row, one
// grey row per result row; every text escaped.
QString resultPage(const QString &title, const QueryResult &result);

// The rows of a statistic as the table and the chart show them: those
// whose reference value is empty are left out.
struct StatRow {
    QString label;
    double value = 0;
};
QList<StatRow> statRows(const QueryResult &stat);
// The values added one by one, the running sum rounded to a whole number.
qint64 statTotal(const QList<StatRow> &rows);
// A value of a statistic as text: a whole number without decimals.
QString statValueText(double value);
// The statistic's page: the full-width table of values and a TOTAL row.
QString statPage(const QString &title, const QueryResult &stat);

// The slices of a statistic's pie: the rows in order, except that rows
// below minShare of the whole (and those past maxSlices - 1 largest ones)
// are added into one last slice "Autres", so that no two labels crowd
// each other. Negative values are left out: a pie cannot show them.
QList<StatRow> pieSlices(const QList<StatRow> &rows, double minShare = 0.015, int maxSlices = 10);
// The mark of a slice: its label and its share ("France 81,8 %"), or its
// label and its value ("France 9").
QString sliceLabel(const StatRow &slice, double total, bool percentage);

} // namespace queries
