/*
 * Builds the text of the search query from a table of column expressions and aliases, supplies the
 * result grid's columns, and turns the fifteen fast-search rows into a WHERE clause. The query is
 * built with a WHERE line reading "WHERE WINE.Id=-1". TDataModuleQuery::runSearch closes the
 * dataset, replaces that line by a real clause and opens it again. fastSearchAccepted decides
 * whether a fast search may run. fastSearchWhere builds its clause regardless, dropping the rows
 * appendCriterion rejects, so with no valid row it yields only the dossier test.
 */
#include "searchquery.h"

#include "cellar/mainlists.h"
#include "cellar/years.h"

namespace search {
namespace {

// Each pair is an SQL expression and its alias, in SELECT order. The aliases are what readers look
// up by name, such as the grid columns of resultColumns, "WineId" in chosenWine and the year
// columns in years, so renaming one here breaks those lookups.
constexpr std::pair<const char *, const char *> kColumns[] = {
    {"WINE.Id", "WineId"},
    {"WINE.Code", "WineCode"},
    {"WINE.Title", "Title"},
    {"WINE.Cepage", "Cepage"},
    {"WINE.Color", "Color"},
    {"WINE.Classification", "Classification"},
    {"WINE.Category", "Category"},
    {"WINE.CellarTemperature", "CellarTemperature"},
    {"WINE.ServeTemperature", "ServeTemperature"},
    {"WINE_COUNTRY.Title", "Country"},
    {"WINE_REGION.Title", "Region"},
    {"WINE_APPELLATION.Title", "Appellation"},
    {"WINE.AlarmStock", "AlarmStock"},
    {"WINE.PurchaseStock", "PurchaseStock"},
    {"WINE.Misc01", "Misc01"},
    {"WINE.Misc02", "Misc02"},
    {"WINE.Misc03", "Misc03"},
    {"WINE.Misc04", "Misc04"},
    {"WINE.Misc05", "Misc05"},
    {"WINE.Misc06", "Misc06"},
    {"WINE.Misc07", "Misc07"},
    {"WINE.Misc08", "Misc08"},
    {"WINE.Misc09", "Misc09"},
    {"WINE.Misc10", "Misc10"},
    {"WINE.Misc11", "Misc11"},
    {"WINE.Misc12", "Misc12"},
    {"PRODUCER.Title", "Producer"},
    {"BOTTLE.Id", "BottleId"},
    {"BOTTLE.Code", "BottleCode"},
    {"BOTTLE.Vintage", "Vintage"},
    {"BOTTLE.DrinkYearBegin", "DrinkYearBegin"},
    {"BOTTLE.DrinkYearEnd", "DrinkYearEnd"},
    {"BOTTLE.BestYearBegin", "BestYearBegin"},
    {"BOTTLE.BestYearEnd", "BestYearEnd"},
    {"BOTTLE.Format", "Format"},
    {"BOTTLE.Quantity", "Quantity"},
    {"BOTTLE.PurchaseDate", "PurchaseDate"},
    {"BOTTLE.PurchasePrice", "PurchasePrice"},
    {"BOTTLE.PurchaseValue", "PurchaseValue"},
    {"PURCHASECOMPAGNY.Title", "PurchaseCompagny"},
};

QString years(const Dataset &query, int row, const char *begin, const char *end)
{
    // Reads the two year columns of the row by alias and lets figures::yearRange combine them into
    // one text.
    return figures::yearRange(query.valueAt(row, QLatin1String(begin)), query.valueAt(row, QLatin1String(end)));
}

} // namespace

QStringList searchQueryLines()
{
    // "SELECT " stands alone on the first line; each column follows on its own line ending in a
    // comma.
    QStringList lines{QStringLiteral("SELECT ")};
    for (const auto &[expression, name] : kColumns)
        lines << QStringLiteral("%1 as [%2],").arg(QLatin1String(expression), QLatin1String(name));
    // Removes the comma after the last column so that the FROM lines follow a well-formed list.
    // kColumns is never empty, so last() always exists.
    lines.last().chop(1);
    // The WHERE line must stay a line of its own, because runSearch replaces it by key "WHERE".
    // ORDER BY follows it, so every replaced clause keeps the title-then-vintage order.
    lines << mainlists::wineFrom() << QStringLiteral("WHERE WINE.Id=-1") << QStringLiteral("ORDER BY WINE.Title, BOTTLE.Vintage");
    return lines;
}

QString bestYear(const Dataset &query, int row)
{
    return years(query, row, "BestYearBegin", "BestYearEnd");
}

QString drinkYear(const Dataset &query, int row)
{
    return years(query, row, "DrinkYearBegin", "DrinkYearEnd");
}

std::vector<ListColumn> resultColumns(const QString &currency)
{
    const Qt::Alignment right = Qt::AlignRight;
    // Shorthand for plain columns that use listColumn's default alignment and no computed value.
    const auto text = [](const char *name, const char *label, int width) { return listColumn(name, label, width); };
    return {
        text("WineCode", "Code vin", 10),
        text("Title", "Titre", 20),
        text("Cepage", "Cépage", 20),
        text("Color", "Couleur", 10),
        text("Classification", "Classement", 20),
        text("Category", "Catégorie", 20),
        text("Country", "Pays", 20),
        text("Region", "Région", 20),
        text("Appellation", "Appellation", 20),
        text("Producer", "Producteur", 20),
        text("BottleCode", "Code bouteille", 10),
        listColumn("Vintage", "Millésime", 5, right),
        listColumn("BestYear", "Apogée", 10, Qt::AlignLeft, [](const Dataset &q, int row) { return QVariant(bestYear(q, row)); }),
        listColumn("DrinkYear", "Boire", 10, Qt::AlignLeft,
                   [](const Dataset &q, int row) { return QVariant(drinkYear(q, row)); }),
        text("Format", "Format", 20),
        listColumn("Quantity", "Stock", 5, right),
        text("PurchaseDate", "Date d'achat", 10),
        listColumn("PurchasePrice", "Prix d'achat (unit.)", 0, right, listcolumns::money("PurchasePrice", currency)),
        listColumn("PurchaseValue", "Valeur estimée (unit.)", 0, right, listcolumns::money("PurchaseValue", currency)),
        text("PurchaseCompagny", "Fournisseur", 20),
    };
}

QList<Criterion> defaultFastRows(const FieldCatalogue &catalogue)
{
    // Fifteen default criteria: empty field and data, operator "=", link And.
    QList<Criterion> rows(15);
    // A field with fastRow 3 names rows[2]. A row that no field claims keeps an empty field, and
    // when two fields share a row, the later one in catalogue order wins.
    for (const SearchField &f : catalogue.fields())
        if (f.fastRow > 0)
            rows[f.fastRow - 1].field = f.label;
    return rows;
}

bool fastSearchAccepted(const FieldCatalogue &catalogue, const QList<Criterion> &rows)
{
    bool any = false;
    for (const Criterion &row : rows) {
        // Rows left empty neither block nor count. One invalid row with data rejects the whole
        // search, and all-empty rows give false.
        if (row.data.isEmpty())
            continue;
        if (!isValid(catalogue, row))
            return false;
        any = true;
    }
    return any;
}

QString fastSearchWhere(const FieldCatalogue &catalogue, const QList<Criterion> &rows, qint64 dossier)
{
    QString where = dossierTest(dossier);
    // The row is taken by value so that its link can be forced to And without touching the
    // caller's list. Fast rows are always ANDed, e.g. "WHERE WINE.Id_File=3 AND [WINE].[Title] =
    // 'x'".
    for (Criterion row : rows) {
        row.link = Link::And;
        where = appendCriterion(where, catalogue, row);
    }
    return where;
}

} // namespace search

TDataModuleQuery::TDataModuleQuery(Connection &connection, QObject *parent)
    : QObject(parent)
    , SearchQuery(connection, QStringLiteral("SearchQuery"), search::searchQueryLines(), this)
{
}

void TDataModuleQuery::runSearch(const QString &where)
{
    // Closing first means the dataset is never altered while open. If open then fails, the query
    // is left closed.
    SearchQuery.close();
    SearchQuery.replaceClauseLine(QStringLiteral("WHERE"), where);
    SearchQuery.open();
}
