#pragma once
#include "searchfields.h"

#include "platform/dataset.h"
#include "shell/listcolumns.h"

#include <QObject>
#include <vector>

// The search query and what runs it: the wine-and-bottle lines a WHERE
// clause selects, one line per bottle line of each matching wine (and one
// with empty bottle columns for a wine without any), by title and vintage.
namespace search {

// The lines of SearchQuery: "SELECT ", the columns one a line, the
// wine-and-bottle join, the WHERE line each run replaces, the ORDER BY line.
QStringList searchQueryLines();

// The grid columns of a search result, with the two computed year ranges
// (BestYear "Apogée", DrinkYear "Boire") and amounts in the money format.
std::vector<ListColumn> resultColumns(const QString &currency);
// The two computed columns of a result line, as the grid and the command
// line show them: "2026 - 2035", "2026" or "".
QString bestYear(const Dataset &query, int row);
QString drinkYear(const Dataset &query, int row);

// The fifteen rows the fast search opens with: the default field of each
// row, "=" and no data.
QList<Criterion> defaultFastRows(const FieldCatalogue &catalogue);
// Whether the fast search can run: at least one row has data, and every row
// with data is valid.
bool fastSearchAccepted(const FieldCatalogue &catalogue, const QList<Criterion> &rows);
// "WHERE WINE.Id_File=" + dossier, then each valid row in order joined by AND.
QString fastSearchWhere(const FieldCatalogue &catalogue, const QList<Criterion> &rows, qint64 dossier);

} // namespace search

// The query data module: the search query on the application's connection.
class TDataModuleQuery : public QObject
{
    Q_OBJECT
public:
    explicit TDataModuleQuery(Connection &connection, QObject *parent = nullptr);

    // Replaces the WHERE line of SearchQuery by where and opens it. On a
    // database error (DbError) the query stays closed; the caller's grid
    // must not read it meanwhile (reset its model around the call).
    void runSearch(const QString &where);

    Dataset SearchQuery;
};
