// Every statement the program sends is Jet SQL; these tests run the texts of
// the windows, lists, searches and reports through the translator against a
// fresh copy of the template database (sample dossier 1), then check a few
// answers that a wrong translation would change.
#include "support/fixtures.h"

#include "platform/connection.h"
#include "platform/jetsql.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pairs a label with one Jet text. The label goes to SCOPED_TRACE and so appears in every failure
// message of that text. The std::string constructor takes labels built by concatenation in the
// loops, such as "wineList ORDER BY WINE.Code". The QString constructor takes the literal labels
// and converts them once with toStdString.
struct Statement {
    Statement(std::string n, QString j)
        : name(std::move(n))
        , jet(std::move(j))
    {
    }
    Statement(const QString &n, QString j)
        : name(n.toStdString())
        , jet(std::move(j))
    {
    }
    std::string name;
    // The untranslated Jet text. runAll chooses between select and exec by its first keyword. The
    // fallback test chooses whether to step it by SQLite's read-only flag after preparing its
    // translation.
    QString jet;
};

// Joins the parts with a newline and adds none at the end. An empty part becomes an empty line, so
// builders that may receive an empty clause (wineList's having, builtQuery's orderBy) leave it out
// of the list instead.
QString lines(const QStringList &l)
{
    return l.join(u'\n');
}

// A select list written one column a line, "expression as [alias],".
using Columns = std::vector<std::pair<QString, QString>>;

// Writes the head on its own line, then one "expression as [alias]" per line, with a comma after
// every entry but the last. For example, {("WINE.Id","Id"),("WINE.Title","Title")} gives "SELECT",
// "WINE.Id as [Id],", "WINE.Title as [Title]". An empty list gives the head alone. searchQuery
// passes "SELECT " with a trailing space as its head.
QString selectLines(const Columns &columns, const QString &head = QStringLiteral("SELECT"))
{
    QStringList out{head};
    // The comma test compares with the position rather than the alias, so repeated aliases, as in
    // historicList, still get correct separators.
    for (size_t i = 0; i < columns.size(); ++i)
        out << columns[i].first + QStringLiteral(" as [") + columns[i].second + u']'
                   + QLatin1StringView(i + 1 < columns.size() ? "," : "");
    return lines(out);
}

// The wine-and-bottle join of the main lists, the searches and the reports.
QString wineJoin()
{
    // The joins nest one parenthesis per join after the first, as Jet requires when several joins
    // are chained. COMPAGNY is joined twice, under the aliases PURCHASECOMPAGNY (through the
    // bottle) and PRODUCER (through the wine), and every list and criterion names these aliases,
    // never COMPAGNY itself. Every join is a LEFT JOIN, so a wine whose country, region,
    // appellation, producer or bottles are missing still yields a row with NULLs there.
    return QStringLiteral(
        "(((((WINE LEFT JOIN WINE_COUNTRY ON WINE.Id_Country = WINE_COUNTRY.Id) LEFT JOIN WINE_REGION ON WINE.Id_Region = "
        "WINE_REGION.Id) LEFT JOIN WINE_APPELLATION ON WINE.Id_Appellation = WINE_APPELLATION.Id) LEFT JOIN BOTTLE ON WINE.Id "
        "= BOTTLE.Id_Wine) LEFT JOIN COMPAGNY AS PURCHASECOMPAGNY ON BOTTLE.Id_PurchaseCompagny = PURCHASECOMPAGNY.Id) LEFT "
        "JOIN COMPAGNY AS PRODUCER ON WINE.Id_Producer = PRODUCER.Id");
}

QString wineFrom()
{
    // searchQuery does not use this. It puts "FROM " and the join on separate lines instead.
    return QStringLiteral("FROM ") + wineJoin();
}

// The bottle pane's line: one more parenthesis and the colour at the end.
QString bottleFrom()
{
    // Wraps the whole wine join in one more parenthesis before the colour join, following the same
    // nesting rule. The colour is joined by text (WINE.Color against WINE_COLOR.Title), not by id.
    // ColourJoinIgnoresCase checks that a colour typed in another case still finds its row.
    return QStringLiteral("FROM (") + wineJoin() + QStringLiteral(") LEFT JOIN WINE_COLOR ON WINE.Color = WINE_COLOR.Title");
}

QString historicFrom()
{
    // Starts from HISTORIC rather than WINE, so each history row appears once even when its wine
    // no longer exists. The wine, producer and place columns are then NULL. No BOTTLE join, so the
    // history lists never multiply rows by bottles.
    return QStringLiteral(
        "FROM ((((HISTORIC LEFT JOIN WINE ON HISTORIC.Id_Wine = WINE.Id) LEFT JOIN COMPAGNY AS PRODUCER ON WINE.Id_Producer = "
        "PRODUCER.Id) LEFT JOIN WINE_COUNTRY ON WINE.Id_Country = WINE_COUNTRY.Id) LEFT JOIN WINE_REGION ON WINE.Id_Region = "
        "WINE_REGION.Id) LEFT JOIN WINE_APPELLATION ON WINE.Id_Appellation = WINE_APPELLATION.Id");
}

// The wine columns every list shows under the same names.
Columns wineColumns()
{
    // The first entry is WINE.Code. wineList relies on that order, because it takes every entry
    // after the first to avoid listing Code twice.
    return {{QStringLiteral("WINE.Code"), QStringLiteral("WineCode")},
            {QStringLiteral("WINE.Title"), QStringLiteral("Title")},
            {QStringLiteral("WINE.Cepage"), QStringLiteral("Cepage")},
            {QStringLiteral("WINE.Color"), QStringLiteral("Color")},
            {QStringLiteral("WINE.Classification"), QStringLiteral("Classification")},
            {QStringLiteral("WINE.Category"), QStringLiteral("Category")},
            {QStringLiteral("WINE.CellarTemperature"), QStringLiteral("CellarTemperature")},
            {QStringLiteral("WINE.ServeTemperature"), QStringLiteral("ServeTemperature")},
            {QStringLiteral("WINE_COUNTRY.Title"), QStringLiteral("Country")},
            {QStringLiteral("WINE_REGION.Title"), QStringLiteral("Region")},
            {QStringLiteral("WINE_APPELLATION.Title"), QStringLiteral("Appellation")},
            {QStringLiteral("PRODUCER.Title"), QStringLiteral("Producer")}};
}

Columns bottleColumns(const QString &idAlias)
{
    // Only the alias of BOTTLE.Id varies: "Id" for the bottle pane, "BottleId" where the row also
    // carries a WineId. The remaining seven columns keep fixed aliases.
    return {{QStringLiteral("BOTTLE.Id"), idAlias},
            {QStringLiteral("BOTTLE.Code"), QStringLiteral("BottleCode")},
            {QStringLiteral("BOTTLE.Vintage"), QStringLiteral("Vintage")},
            {QStringLiteral("BOTTLE.DrinkYearBegin"), QStringLiteral("DrinkYearBegin")},
            {QStringLiteral("BOTTLE.DrinkYearEnd"), QStringLiteral("DrinkYearEnd")},
            {QStringLiteral("BOTTLE.BestYearBegin"), QStringLiteral("BestYearBegin")},
            {QStringLiteral("BOTTLE.BestYearEnd"), QStringLiteral("BestYearEnd")},
            {QStringLiteral("BOTTLE.Format"), QStringLiteral("Format")}};
}

// Takes the left list by value, appends the right one and returns it, so chains such as
// wineColumns() + bottleColumns(...) + Columns{...} build one new list left to right without
// touching their operands.
Columns operator+(Columns a, const Columns &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QString wineMainList(const QString &where, const QString &orderBy)
{
    // Sixteen columns, the last one the only aggregate. Sum(BOTTLE.Quantity) adds up every bottle
    // row the LEFT JOIN brings in for the wine. A wine with no bottle gets a NULL sum but still
    // gets its row.
    const Columns columns = Columns{{QStringLiteral("WINE.Id"), QStringLiteral("Id")},
                                    {QStringLiteral("WINE.Code"), QStringLiteral("WineCode")},
                                    {QStringLiteral("WINE.Title"), QStringLiteral("Title")},
                                    {QStringLiteral("WINE.Cepage"), QStringLiteral("Cepage")},
                                    {QStringLiteral("WINE.Color"), QStringLiteral("Color")},
                                    {QStringLiteral("WINE.Rate"), QStringLiteral("Rate")},
                                    {QStringLiteral("WINE.Classification"), QStringLiteral("Classification")},
                                    {QStringLiteral("WINE.Category"), QStringLiteral("Category")},
                                    {QStringLiteral("WINE.CellarTemperature"), QStringLiteral("CellarTemperature")},
                                    {QStringLiteral("WINE.ServeTemperature"), QStringLiteral("ServeTemperature")},
                                    {QStringLiteral("WINE_COUNTRY.Title"), QStringLiteral("Country")},
                                    {QStringLiteral("WINE_REGION.Title"), QStringLiteral("Region")},
                                    {QStringLiteral("WINE_APPELLATION.Title"), QStringLiteral("Appellation")},
                                    {QStringLiteral("WINE.Remark1"), QStringLiteral("Remark1")},
                                    {QStringLiteral("PRODUCER.Title"), QStringLiteral("Producer")},
                                    {QStringLiteral("Sum(BOTTLE.Quantity)"), QStringLiteral("Quantity")}};
    // The GROUP BY names every non-aggregated column of the select list, plus WINE.Reference,
    // which is not selected. Removing a column from the GROUP BY while keeping it in the select
    // list would give a text that Jet rejects. The where clause goes before GROUP BY and the order
    // clause after it, so callers pass complete "WHERE ..." and "ORDER BY ..." clauses.
    return lines(
        {selectLines(columns), wineFrom(), where,
         QStringLiteral("GROUP BY WINE.Id, WINE.Code, WINE.Reference, WINE.Title, WINE.Cepage, WINE.Color, WINE.Rate, "
                        "WINE.Classification, WINE.Category, WINE.CellarTemperature, WINE.ServeTemperature, WINE_COUNTRY.Title, "
                        "WINE_REGION.Title, WINE_APPELLATION.Title, WINE.Remark1, PRODUCER.Title"),
         orderBy});
}

QString bottleMainList(const QString &where, const QString &orderBy)
{
    // The wine columns, then the bottle columns with the id aliased "Id", then location, purchase
    // fields, row totals, supplier, quantity and the two colour fields. The colour fields come
    // from the join that only bottleFrom adds.
    const Columns columns =
        wineColumns() + bottleColumns(QStringLiteral("Id"))
        + Columns{{QStringLiteral("BOTTLE.Location"), QStringLiteral("Location")},
                  {QStringLiteral("BOTTLE.PurchaseDate"), QStringLiteral("PurchaseDate")},
                  {QStringLiteral("BOTTLE.PurchasePrice"), QStringLiteral("PurchasePrice")},
                  {QStringLiteral("BOTTLE.PurchaseValue"), QStringLiteral("PurchaseValue")},
                  {QStringLiteral("BOTTLE.PurchasePrice*BOTTLE.Quantity"), QStringLiteral("TotalPurchasePrice")},
                  {QStringLiteral("BOTTLE.PurchaseValue*BOTTLE.Quantity"), QStringLiteral("TotalPurchaseValue")},
                  {QStringLiteral("PURCHASECOMPAGNY.Title"), QStringLiteral("PurchaseCompagny")},
                  {QStringLiteral("BOTTLE.Quantity"), QStringLiteral("Quantity")},
                  {QStringLiteral("WINE_COLOR.BackGroundColor"), QStringLiteral("BackGroundColor")},
                  {QStringLiteral("WINE_COLOR.Intensity"), QStringLiteral("Intensity")}};
    // No GROUP BY, so there is one row per bottle row. A wine without bottles still gives one row
    // with NULL bottle columns, because of the LEFT JOIN.
    return lines({selectLines(columns), bottleFrom(), where, orderBy});
}

// The card query of the wine pane; a single-card refresh appends " AND WINE.Id=".
QString refreshWineQuery(const QString &where, const QString &orderBy)
{
    // Uses its own join without BOTTLE, so the cards need no grouping and give one row per wine.
    // The colour join is again by title text. The where clause comes right after the FROM, with
    // the order clause after it. For oneWineCard that is "WHERE WINE.Id_File=1 AND WINE.Id=4".
    return lines(
        {QStringLiteral(
             "SELECT WINE.Id, WINE.Code, WINE.Title, WINE.Cepage, WINE.Color, WINE.Rate, WINE.Classification, WINE.Category, "
             "WINE.CellarTemperature, WINE.ServeTemperature, WINE.AlarmStock, WINE_COUNTRY.Title as [Country], "
             "WINE_REGION.Title as [Region], WINE_APPELLATION.Title as [Appellation], WINE.Remark1, WINE.ImgMini2, "
             "PRODUCER.Title as [Producer], WINE_COLOR.BackGroundColor, WINE_COLOR.Intensity, WINE.Alcohol, WINE.Food FROM "
             "((((WINE LEFT JOIN WINE_COUNTRY ON WINE.Id_Country = WINE_COUNTRY.Id) LEFT JOIN WINE_REGION ON WINE.Id_Region = "
             "WINE_REGION.Id) LEFT JOIN WINE_APPELLATION ON WINE.Id_Appellation = WINE_APPELLATION.Id) LEFT JOIN COMPAGNY AS "
             "PRODUCER ON WINE.Id_Producer = PRODUCER.Id) LEFT JOIN WINE_COLOR ON WINE.Color = WINE_COLOR.Title"),
         where, orderBy});
}

QString wineSummary(const QString &where)
{
    // Groups the whole view by WINE.Id_File, so a view within one dossier gives a single row
    // holding the totals. A view with no wine gives no row at all, which SummariesAddUpTheView
    // checks. Each product is taken per bottle row before summing.
    return lines({QStringLiteral("Select WINE.Id_File, Sum(0) + Sum(BOTTLE.Quantity) as Quantity, "
                                 "Sum(0)+Sum(BOTTLE.Quantity*BOTTLE.PurchasePrice) AS PurchasePrice, "
                                 "Sum(0)+Sum(BOTTLE.Quantity*BOTTLE.PurchaseValue) AS PurchaseValue "),
                  wineFrom(), where, QStringLiteral("GROUP BY WINE.Id_File")});
}

// Same totals as wineSummary, grouped on BOTTLE.Id_File instead. Callers narrow it with bottle
// conditions such as "WHERE Id_Wine=1" or kBottleFilters.
QString bottleSummary(const QString &where)
{
    return lines({QStringLiteral("Select BOTTLE.Id_File, Sum(0) + Sum(BOTTLE.Quantity) as Quantity, "
                                 "Sum(0)+Sum(BOTTLE.Quantity*BOTTLE.PurchasePrice) AS PurchasePrice, "
                                 "Sum(0)+Sum(BOTTLE.Quantity*BOTTLE.PurchaseValue) AS PurchaseValue"),
                  wineFrom(), where, QStringLiteral("GROUP BY BOTTLE.Id_File")});
}

// The wine list window's query; the report "WineStocklist" has the same shape.
QString wineList(const QString &where, const QString &having, const QString &orderBy)
{
    // Kept as a named copy because the iterator range on the next line needs begin() and end() of
    // one and the same object.
    const Columns wine = wineColumns();
    // Id, code, reference and the two stock thresholds come first. Columns(wine.begin() + 1,
    // wine.end()) then appends every wine column but the leading Code, which is already here as
    // WineCode, and the quantity sum closes the list.
    const Columns columns = Columns{{QStringLiteral("WINE.Id"), QStringLiteral("WineId")},
                                    {QStringLiteral("WINE.Code"), QStringLiteral("WineCode")},
                                    {QStringLiteral("WINE.Reference"), QStringLiteral("WineReference")},
                                    {QStringLiteral("WINE.AlarmStock"), QStringLiteral("AlarmStock")},
                                    {QStringLiteral("WINE.PurchaseStock"), QStringLiteral("PurchaseStock")}}
                            + Columns(wine.begin() + 1, wine.end())
                            + Columns{{QStringLiteral("Sum(BOTTLE.Quantity)"), QStringLiteral("Quantity")}};
    // The GROUP BY must cover AlarmStock and PurchaseStock. Both thresholds are selected, and
    // kAlarmHaving and kPurchaseHaving compare against them after grouping.
    QStringList out{
        selectLines(columns), wineFrom(), where,
        QStringLiteral("GROUP BY WINE.Id, WINE.Code, WINE.Reference, WINE.Title, WINE.Cepage, WINE.Color, WINE.Classification, "
                       "WINE.Category, WINE.CellarTemperature, WINE.ServeTemperature, WINE_COUNTRY.Title, WINE_REGION.Title, "
                       "WINE_APPELLATION.Title, WINE.AlarmStock, WINE.PurchaseStock, PRODUCER.Title")};
    // An empty having is left out, so the lists without threshold get no empty line between GROUP
    // BY and ORDER BY.
    if (!having.isEmpty())
        out << having;
    out << orderBy;
    return lines(out);
}

// The bottle list window's query; the reports "Bottlelist" and "WineFich" too.
QString bottleList(const QString &where, const QString &orderBy)
{
    // One row per bottle row, with both ids exposed as WineId and BottleId. No grouping, so a wine
    // without bottles still gives one row with NULL bottle fields. The html and report texts
    // screen those rows out with "[WINE].[Id] <> null".
    const Columns columns =
        Columns{{QStringLiteral("WINE.Id"), QStringLiteral("WineId")}} + wineColumns() + bottleColumns(QStringLiteral("BottleId"))
        + Columns{{QStringLiteral("BOTTLE.Quantity"), QStringLiteral("Quantity")},
                  {QStringLiteral("BOTTLE.PurchaseDate"), QStringLiteral("PurchaseDate")},
                  {QStringLiteral("BOTTLE.PurchasePrice"), QStringLiteral("PurchasePrice")},
                  {QStringLiteral("BOTTLE.PurchaseValue"), QStringLiteral("PurchaseValue")},
                  {QStringLiteral("BOTTLE.PurchasePrice*BOTTLE.Quantity"), QStringLiteral("TotalPurchasePrice")},
                  {QStringLiteral("BOTTLE.PurchaseValue*BOTTLE.Quantity"), QStringLiteral("TotalPurchaseValue")},
                  {QStringLiteral("PURCHASECOMPAGNY.Title"), QStringLiteral("PurchaseCompagny")}};
    return lines({selectLines(columns), wineFrom(), where, orderBy});
}

// The history window's query; the history reports have the same shape.
QString historicList(const QString &where, const QString &orderBy)
{
    // History columns use "Historic_" aliases so they cannot clash with the wine columns appended
    // below. The two price fields are computed as price times quantity, so both the plain and the
    // Total aliases receive products. The list ends with WINE.Id aliased "Id", before the shared
    // wine columns.
    Columns columns{{QStringLiteral("HISTORIC.Id"), QStringLiteral("Id")},
                    {QStringLiteral("HISTORIC.Id_File"), QStringLiteral("Id_File")},
                    {QStringLiteral("HISTORIC.Id_Bottle"), QStringLiteral("Id_Bottle")},
                    {QStringLiteral("HISTORIC.Id_Wine"), QStringLiteral("Id_Wine")},
                    {QStringLiteral("HISTORIC.ActionDate"), QStringLiteral("Historic_ActionDate")},
                    {QStringLiteral("HISTORIC.Code"), QStringLiteral("Historic_BottleCode")},
                    {QStringLiteral("HISTORIC.Vintage"), QStringLiteral("Historic_Vintage")},
                    {QStringLiteral("HISTORIC.Format"), QStringLiteral("Historic_Format")},
                    {QStringLiteral("HISTORIC.Quantity"), QStringLiteral("Historic_Quantity")},
                    {QStringLiteral("HISTORIC.PurchaseDate"), QStringLiteral("Historic_PurchaseDate")},
                    {QStringLiteral("HISTORIC.PurchasePrice*HISTORIC.Quantity"), QStringLiteral("Historic_PurchasePrice")},
                    {QStringLiteral("HISTORIC.PurchaseValue*HISTORIC.Quantity"), QStringLiteral("Historic_PurchaseValue")},
                    {QStringLiteral("HISTORIC.PurchasePrice*HISTORIC.Quantity"), QStringLiteral("Historic_TotalPurchasePrice")},
                    {QStringLiteral("HISTORIC.PurchaseValue*HISTORIC.Quantity"), QStringLiteral("Historic_TotalPurchaseValue")},
                    {QStringLiteral("HISTORIC.PurchaseCompagny"), QStringLiteral("Historic_PurchaseCompagny")},
                    {QStringLiteral("HISTORIC.Event"), QStringLiteral("Historic_Event")},
                    {QStringLiteral("HISTORIC.Appreciation"), QStringLiteral("Historic_Appreciation")},
                    {QStringLiteral("HISTORIC.Guest"), QStringLiteral("Historic_Guest")},
                    {QStringLiteral("HISTORIC.Dish"), QStringLiteral("Historic_Dish")},
                    {QStringLiteral("HISTORIC.Remark"), QStringLiteral("Historic_Remark")},
                    {QStringLiteral("WINE.Id"), QStringLiteral("Id")}};
    // Appends through the operator+ above. It takes columns by value, and the result is assigned
    // back.
    columns = columns + wineColumns();
    // Two columns named Id: the history's and the wine's, as the window has them.
    return lines({selectLines(columns), historicFrom(), where, orderBy});
}

QString bottleExitList(const QString &where)
{
    // Reads BOTTLE on its own with just the supplier, so the exit window sees one row per bottle
    // row, including its Exit mark. ListsOfTheYear reads that mark back after the reset.
    const Columns columns{{QStringLiteral("BOTTLE.Id"), QStringLiteral("Id")},
                          {QStringLiteral("BOTTLE.Code"), QStringLiteral("BottleCode")},
                          {QStringLiteral("BOTTLE.Reference"), QStringLiteral("BottleReference")},
                          {QStringLiteral("BOTTLE.Vintage"), QStringLiteral("Vintage")},
                          {QStringLiteral("BOTTLE.DrinkYearBegin"), QStringLiteral("DrinkYearBegin")},
                          {QStringLiteral("BOTTLE.DrinkYearEnd"), QStringLiteral("DrinkYearEnd")},
                          {QStringLiteral("BOTTLE.BestYearBegin"), QStringLiteral("BestYearBegin")},
                          {QStringLiteral("BOTTLE.BestYearEnd"), QStringLiteral("BestYearEnd")},
                          {QStringLiteral("BOTTLE.Format"), QStringLiteral("Format")},
                          {QStringLiteral("BOTTLE.Quantity"), QStringLiteral("Quantity")},
                          {QStringLiteral("BOTTLE.Exit"), QStringLiteral("Exit")},
                          {QStringLiteral("BOTTLE.PurchaseDate"), QStringLiteral("PurchaseDate")},
                          {QStringLiteral("BOTTLE.PurchasePrice"), QStringLiteral("PurchasePrice")},
                          {QStringLiteral("BOTTLE.PurchaseValue"), QStringLiteral("PurchaseValue")},
                          {QStringLiteral("BOTTLE.PurchasePrice*BOTTLE.Quantity"), QStringLiteral("TotalPurchasePrice")},
                          {QStringLiteral("BOTTLE.PurchaseValue*BOTTLE.Quantity"), QStringLiteral("TotalPurchaseValue")},
                          {QStringLiteral("COMPAGNY.Title"), QStringLiteral("PurchaseCompagny")}};
    // COMPAGNY is joined here without an alias, so the select list names it as COMPAGNY.Title. The
    // identifiers are bracketed on the ON line only. The order clause writes VINTAGE in capitals,
    // which still names the Vintage column because neither Jet nor SQLite distinguishes case in
    // identifiers.
    return lines({selectLines(columns),
                  QStringLiteral("FROM BOTTLE LEFT JOIN COMPAGNY ON [BOTTLE].[Id_PurchaseCompagny]=[COMPAGNY].[Id]"), where,
                  QStringLiteral("ORDER BY BOTTLE.VINTAGE")});
}

QString searchQuery(const QString &where)
{
    // Fourteen wine columns first, then the twelve custom Misc fields added by the loop below,
    // then the producer, the bottle columns aliased with "BottleId", and the purchase fields.
    Columns columns{{QStringLiteral("WINE.Id"), QStringLiteral("WineId")},
                    {QStringLiteral("WINE.Code"), QStringLiteral("WineCode")},
                    {QStringLiteral("WINE.Title"), QStringLiteral("Title")},
                    {QStringLiteral("WINE.Cepage"), QStringLiteral("Cepage")},
                    {QStringLiteral("WINE.Color"), QStringLiteral("Color")},
                    {QStringLiteral("WINE.Classification"), QStringLiteral("Classification")},
                    {QStringLiteral("WINE.Category"), QStringLiteral("Category")},
                    {QStringLiteral("WINE.CellarTemperature"), QStringLiteral("CellarTemperature")},
                    {QStringLiteral("WINE.ServeTemperature"), QStringLiteral("ServeTemperature")},
                    {QStringLiteral("WINE_COUNTRY.Title"), QStringLiteral("Country")},
                    {QStringLiteral("WINE_REGION.Title"), QStringLiteral("Region")},
                    {QStringLiteral("WINE_APPELLATION.Title"), QStringLiteral("Appellation")},
                    {QStringLiteral("WINE.AlarmStock"), QStringLiteral("AlarmStock")},
                    {QStringLiteral("WINE.PurchaseStock"), QStringLiteral("PurchaseStock")}};
    // Runs from 1 to 12 inclusive, giving twelve Misc columns.
    for (int i = 1; i <= 12; ++i) {
        // Pads to two digits with zeros: i = 3 gives "Misc03", i = 12 gives "Misc12". The column
        // and its alias use the same padded name.
        const QString misc = QStringLiteral("Misc%1").arg(i, 2, 10, QChar(u'0'));
        columns.emplace_back(QStringLiteral("WINE.") + misc, misc);
    }
    // The bottle columns bring in BOTTLE.Quantity nowhere, so it is listed here together with the
    // purchase fields.
    columns = columns + Columns{{QStringLiteral("PRODUCER.Title"), QStringLiteral("Producer")}}
              + bottleColumns(QStringLiteral("BottleId"))
              + Columns{{QStringLiteral("BOTTLE.Quantity"), QStringLiteral("Quantity")},
                        {QStringLiteral("BOTTLE.PurchaseDate"), QStringLiteral("PurchaseDate")},
                        {QStringLiteral("BOTTLE.PurchasePrice"), QStringLiteral("PurchasePrice")},
                        {QStringLiteral("BOTTLE.PurchaseValue"), QStringLiteral("PurchaseValue")},
                        {QStringLiteral("PURCHASECOMPAGNY.Title"), QStringLiteral("PurchaseCompagny")}};
    // Head, FROM and join are separate parts, so the text has "SELECT " and "FROM " on lines of
    // their own. The order is fixed by wine title, then vintage, which
    // SortsInFrenchDictionaryOrder checks on scratch wines.
    return lines({selectLines(columns, QStringLiteral("SELECT ")), QStringLiteral("FROM "), wineJoin(), where,
                  QStringLiteral("ORDER BY WINE.Title, BOTTLE.Vintage")});
}

// A fast-search clause: the dossier test and the criteria, each " AND ...".
QString fastSearch(const QString &criteria)
{
    // Prepends the dossier test, so a criterion such as "[BOTTLE].[Vintage]>=1990" becomes "WHERE
    // WINE.Id_File=1 AND [BOTTLE].[Vintage]>=1990". The criteria are pasted as given, so any
    // quotes they hold must already be doubled.
    return searchQuery(QStringLiteral("WHERE WINE.Id_File=1 AND ") + criteria);
}

QString appellationPick(const QString &where)
{
    // The nested join hangs region and country off the appellation, so an appellation whose region
    // is missing still appears. The where is glued right after the last ON with no separator, so a
    // non-empty argument must start with a space. The empty one in wineEditor leaves the text
    // without WHERE.
    return QStringLiteral(
               "SELECT WINE_COUNTRY.Id as [CountryId], WINE_COUNTRY.Title as [CountryTitle], WINE_REGION.Id as [RegionId], "
               "WINE_REGION.Title as [RegionTitle], WINE_APPELLATION.Id as [AppellationId], WINE_APPELLATION.Title as "
               "[AppellationTitle] FROM WINE_APPELLATION LEFT JOIN (WINE_REGION LEFT JOIN WINE_COUNTRY ON "
               "WINE_REGION.Id_Country = WINE_COUNTRY.Id) ON WINE_APPELLATION.Id_Region = WINE_REGION.Id")
           + where + QStringLiteral(" ORDER BY WINE_APPELLATION.Title");
}

QString historyPage(int actionType, const QString &begin, const QString &end)
{
    // The dates go inside Jet's # delimiters. DateLiteralsReadMonthFirst shows that they are read
    // month first.
    return QStringLiteral(
               "SELECT HISTORIC.ActionDate,HISTORIC.Vintage,HISTORIC.Format,HISTORIC.Quantity,HISTORIC.PurchaseDate,"
               "HISTORIC.PurchasePrice,HISTORIC.PurchaseValue,HISTORIC.PurchaseCompagny,HISTORIC.Event,HISTORIC.Appreciation,"
               "HISTORIC.Guest,HISTORIC.Dish,WINE.Title as [Title],WINE.Category as [Category],WINE_APPELLATION.Title as "
               "[Appellation],PRODUCER.Title as [Producer]FROM ((((HISTORIC LEFT JOIN WINE ON HISTORIC.Id_Wine = WINE.Id) LEFT "
               "JOIN COMPAGNY AS PRODUCER ON WINE.Id_Producer = PRODUCER.Id) LEFT JOIN WINE_COUNTRY ON WINE.Id_Country = "
               "WINE_COUNTRY.Id) LEFT JOIN WINE_REGION ON WINE.Id_Region = WINE_REGION.Id) LEFT JOIN WINE_APPELLATION ON "
               "WINE.Id_Appellation = WINE_APPELLATION.Id WHERE HISTORIC.Id_File=1")
           + QStringLiteral(" AND HISTORIC.ActionType=%1 AND ActionDate>=#%2# AND ActionDate<=#%3#")
                 .arg(actionType)
                 .arg(begin, end);
}

// A query builder statement: select and group on the same columns.
QString builtQuery(const QString &columns, const QString &where, const QString &orderBy = {})
{
    // The same column text serves as select list and GROUP BY list, so every selected column is
    // grouped and each distinct combination gives one row. For example, "WINE.[Title],
    // BOTTLE.[Vintage]" gives one row per title and vintage pair, which
    // LikeIgnoresCaseOfAccentedLetters counts.
    QStringList out{QStringLiteral("SELECT ") + columns, wineFrom(), where, QStringLiteral("GROUP BY ") + columns};
    // Empty by default, and left out then rather than becoming an empty line.
    if (!orderBy.isEmpty())
        out << orderBy;
    return lines(out);
}

// Keeps a wine when its summed quantity is below its alarm threshold. A wine with no bottle has a
// NULL sum, so the plain comparison is unknown and would drop it, and the second branch keeps it
// when the threshold is positive. Wine 50 of StockThresholdsCountWinesWithoutBottles, with
// threshold 2 and no bottles, passes only through 0<2.
const QString kAlarmHaving = QStringLiteral(
    "HAVING ((Sum([BOTTLE].[Quantity])<WINE.AlarmStock) or ((Sum([BOTTLE].[Quantity]) is null) and (0<WINE.AlarmStock)))");
// The same test against PurchaseStock, for the list of wines to buy.
const QString kPurchaseHaving = QStringLiteral(
    "HAVING ((Sum([BOTTLE].[Quantity])<WINE.PurchaseStock) or ((Sum([BOTTLE].[Quantity]) is null) and (0<WINE.PurchaseStock)))");

// Wine conditions of the filter bar, in their order, after the dossier test.
const QString kWineFilters =
    QStringLiteral("WHERE WINE.Id_File=1 AND WINE.Category='Vin tranquille' AND WINE.Id_Country=1 AND WINE.Id_Region=4 AND "
                   "WINE.Id_Appellation=422 AND WINE.Cepage='Chardonnay' AND WINE.Id_Producer=2 AND WINE.Color='Blanc' AND "
                   "WINE.Classification='Premier cru'");
// Bottle conditions of the filter bar: format, supplier, vintage.
const QString kBottleFilters = QStringLiteral(
    "WHERE Id_Wine=4 AND BOTTLE.Format='Bouteille (75 cl)' AND BOTTLE.Id_PurchaseCompagny=12 AND BOTTLE.Vintage=2016");
// A dossier test plus one wine-side and one bottle-side condition, written with bracketed names.
// The html pages and reports append " AND [WINE].[Id] <> null" to it for the bottle lists.
const QString kSelection =
    QStringLiteral("WHERE WINE.Id_File=1 AND [WINE_COUNTRY].[Title]='France' AND [BOTTLE].[Vintage]>=1995");

// ORDER BY expressions of the list windows' column sort map, run on the list
// that shows the column.
std::vector<Statement> sortMap()
{
    // Sort expressions of wine fields. Each one is run against the wine list, the bottle list and
    // the history list, since all three carry the wine columns. Some, such as the Misc fields,
    // Alcohol and Food, are not in the select list and are sorted on from the joined tables.
    const QStringList wineSide{QStringLiteral("WINE.Code"),
                               QStringLiteral("WINE.Title"),
                               QStringLiteral("WINE.Cepage"),
                               QStringLiteral("WINE.Color"),
                               QStringLiteral("WINE.Classification"),
                               QStringLiteral("WINE.Category"),
                               QStringLiteral("WINE.CellarTemperature"),
                               QStringLiteral("WINE.ServeTemperature"),
                               QStringLiteral("WINE.AlarmStock"),
                               QStringLiteral("WINE.PurchaseStock"),
                               QStringLiteral("WINE.Misc01"),
                               QStringLiteral("WINE.Misc11"),
                               QStringLiteral("WINE.Alcohol"),
                               QStringLiteral("WINE.Rate"),
                               QStringLiteral("WINE.Food"),
                               QStringLiteral("WINE_COUNTRY.Title"),
                               QStringLiteral("WINE_REGION.Title"),
                               QStringLiteral("WINE_APPELLATION.Title"),
                               QStringLiteral("PRODUCER.Title"),
                               QStringLiteral("WINE.Id")};
    // Sort expressions of bottle fields, run on the bottle list only. "Quantity" is left
    // unqualified, as the sort map has it.
    const QStringList bottleSide{QStringLiteral("BOTTLE.Code"),
                                 QStringLiteral("BOTTLE.Vintage"),
                                 QStringLiteral("BOTTLE.DrinkYearBegin"),
                                 QStringLiteral("BOTTLE.DrinkYearEnd"),
                                 QStringLiteral("BOTTLE.BestYearBegin"),
                                 QStringLiteral("BOTTLE.BestYearEnd"),
                                 QStringLiteral("BOTTLE.Format"),
                                 QStringLiteral("BOTTLE.PurchaseDate"),
                                 QStringLiteral("BOTTLE.PurchasePrice"),
                                 QStringLiteral("BOTTLE.PurchaseValue"),
                                 QStringLiteral("Quantity"),
                                 QStringLiteral("PURCHASECOMPAGNY.Title")};
    // Sort expressions of history fields, run on the history list only.
    const QStringList historicSide{QStringLiteral("HISTORIC.Code"),
                                   QStringLiteral("HISTORIC.ActionDate"),
                                   QStringLiteral("HISTORIC.Vintage"),
                                   QStringLiteral("HISTORIC.Format"),
                                   QStringLiteral("HISTORIC.Quantity"),
                                   QStringLiteral("HISTORIC.PurchaseDate"),
                                   QStringLiteral("HISTORIC.PurchasePrice"),
                                   QStringLiteral("HISTORIC.PurchaseValue"),
                                   QStringLiteral("HISTORIC.PurchaseCompagny"),
                                   QStringLiteral("HISTORIC.Event"),
                                   QStringLiteral("HISTORIC.Appreciation"),
                                   QStringLiteral("HISTORIC.Guest"),
                                   QStringLiteral("HISTORIC.Dish"),
                                   QStringLiteral("HISTORIC.Remark")};
    // With 20 wine-side expressions run three ways, 12 bottle-side ones, the one quantity sort and
    // 14 history ones, the map yields 60 + 12 + 1 + 14 = 87 statements.
    std::vector<Statement> out;
    // Captures out by reference, and labels each text "list ORDER BY expression", for example
    // "bottleList ORDER BY BOTTLE.Vintage", so that a failure shows which sort broke.
    const auto add = [&](const QString &list, const QString &expression, const QString &jet) {
        out.push_back({list.toStdString() + " ORDER BY " + expression.toStdString(), jet});
    };
    // The wine list here carries kAlarmHaving, so every wine-side sort is also tried with a HAVING
    // clause between GROUP BY and ORDER BY.
    for (const QString &e : wineSide) {
        add(QStringLiteral("wineList"), e,
            wineList(QStringLiteral("WHERE WINE.Id_File=1"), kAlarmHaving, QStringLiteral("ORDER BY ") + e));
        add(QStringLiteral("bottleList"), e, bottleList(QStringLiteral("WHERE WINE.Id_File=1"), QStringLiteral("ORDER BY ") + e));
        add(QStringLiteral("historicList"), e,
            historicList(QStringLiteral("WHERE WINE.Id_File=1"), QStringLiteral("ORDER BY ") + e));
    }
    for (const QString &e : bottleSide)
        add(QStringLiteral("bottleList"), e, bottleList(QStringLiteral("WHERE WINE.Id_File=1"), QStringLiteral("ORDER BY ") + e));
    // The quantity sort of the wine list orders by the alias of the Sum, and is paired with the
    // purchase threshold rather than the alarm one.
    add(QStringLiteral("wineList"), QStringLiteral("Quantity"),
        wineList(QStringLiteral("WHERE WINE.Id_File=1"), kPurchaseHaving, QStringLiteral("ORDER BY Quantity")));
    for (const QString &e : historicSide)
        add(QStringLiteral("historicList"), e,
            historicList(QStringLiteral("WHERE WINE.Id_File=1"), QStringLiteral("ORDER BY ") + e));
    return out;
}

std::vector<Statement> dataModule()
{
    // Starts the explicit bottle select list that the bottle texts share below. It is built line
    // by line, with two spaces of indent per column.
    QStringList bottleBase{QStringLiteral("SELECT ")};
    const QStringList bottleColumnNames{QStringLiteral("Id"),
                                        QStringLiteral("Id_File"),
                                        QStringLiteral("Id_PurchaseCompagny"),
                                        QStringLiteral("Id_Wine"),
                                        QStringLiteral("Code"),
                                        QStringLiteral("Reference"),
                                        QStringLiteral("Vintage"),
                                        QStringLiteral("DrinkYearBegin"),
                                        QStringLiteral("DrinkYearEnd"),
                                        QStringLiteral("BestYearBegin"),
                                        QStringLiteral("BestYearEnd"),
                                        QStringLiteral("Format"),
                                        QStringLiteral("Quantity"),
                                        QStringLiteral("Exit"),
                                        QStringLiteral("PurchaseDate"),
                                        QStringLiteral("PurchasePrice"),
                                        QStringLiteral("PurchaseValue"),
                                        QStringLiteral("Location"),
                                        QStringLiteral("Remark1"),
                                        QStringLiteral("Remark2")};
    // The comma is left out by name, not by position. Remark2 must stay the last entry, or the
    // text gets a column without a comma in the middle and a trailing comma at the end.
    for (const QString &c : bottleColumnNames)
        bottleBase << QStringLiteral("  BOTTLE.") + c + QLatin1StringView(c == u"Remark2" ? "" : ",");
    // One flat column list for both COMPAGNY texts. It uses unqualified names because those texts
    // read COMPAGNY alone.
    const QString compagnyColumns = QStringLiteral(
        "SELECT Id, Id_File, CoType, Title, Name, Address, City, CP, Region, Country, Phone, Fax, Email, WebSite, Remark1, "
        "ImgMini1, Img1, Misc01, Misc02, Misc03, Misc04, Misc05, Misc06, Misc07, Misc08, Misc09, Misc10, Misc11, Misc12");
    // The data module's fixed texts. Several come in pairs that differ only in the filter:
    // ID_FILE=-1 in capitals versus Id_File=1, or Id_Tree=-1. This way both spellings and both
    // values go through the translator. mainFile aliases two PROFILES columns with bracketed
    // names.
    std::vector<Statement> out{
        {QStringLiteral("mainFile"),
         QStringLiteral(
             "SELECT ID, FullName, LoginName, LoginPassword, Administrator, Image, Comment as [Color], Custom00144243 as "
             "[Size] FROM PROFILES")},
        {QStringLiteral("wineBase"),
         lines({QStringLiteral("SELECT * FROM WINE"), QStringLiteral("WHERE ID_FILE=-1"), QStringLiteral("ORDER BY TITLE")})},
        {QStringLiteral("wineOfDossier"),
         lines({QStringLiteral("SELECT * FROM WINE"), QStringLiteral("WHERE Id_File=1"), QStringLiteral("ORDER BY TITLE")})},
        {QStringLiteral("bottleBase"), lines(bottleBase
                                             + QStringList{QStringLiteral("FROM BOTTLE"), QStringLiteral("WHERE ID_FILE=-1"),
                                                           QStringLiteral("ORDER BY VINTAGE")})},
        {QStringLiteral("bottleOfDossier"), lines(bottleBase
                                                  + QStringList{QStringLiteral("FROM BOTTLE"), QStringLiteral("WHERE Id_File=1"),
                                                                QStringLiteral("ORDER BY VINTAGE")})},
        {QStringLiteral("historicBase"), lines({QStringLiteral("SELECT * FROM HISTORIC"), QStringLiteral("WHERE ID_FILE=-1"),
                                                QStringLiteral("ORDER BY ACTIONDATE")})},
        {QStringLiteral("historicOfDossier"), lines({QStringLiteral("SELECT * FROM HISTORIC"), QStringLiteral("WHERE Id_File=1"),
                                                     QStringLiteral("ORDER BY ACTIONDATE")})},
        {QStringLiteral("compagnyList"), lines({compagnyColumns, QStringLiteral("FROM COMPAGNY"),
                                                QStringLiteral("WHERE ID_FILE=-1"), QStringLiteral("ORDER BY TITLE")})},
        {QStringLiteral("producerList"), lines({compagnyColumns, QStringLiteral("FROM COMPAGNY"),
                                                QStringLiteral("WHERE CoType=2"), QStringLiteral("ORDER BY TITLE")})},
        {QStringLiteral("wineCountry"), lines({QStringLiteral("SELECT Id, Id_File, Title"), QStringLiteral("FROM WINE_COUNTRY"),
                                               QStringLiteral("WHERE ID_FILE=-1"), QStringLiteral("ORDER BY TITLE")})},
        {QStringLiteral("wineRegion"),
         lines({QStringLiteral("SELECT Id, Id_File, Id_Country, Title"), QStringLiteral("FROM WINE_REGION"),
                QStringLiteral("WHERE ID_FILE=-1"), QStringLiteral("ORDER BY TITLE")})},
        {QStringLiteral("wineRegionOfCountry"),
         lines({QStringLiteral("SELECT Id, Id_File, Id_Country, Title"), QStringLiteral("FROM WINE_REGION"),
                QStringLiteral("WHERE Id_Country=1"), QStringLiteral("ORDER BY TITLE")})},
        {QStringLiteral("wineAppellation"),
         lines({QStringLiteral("SELECT Id, Id_File, Id_Region, Id_Color, Title"), QStringLiteral("FROM WINE_APPELLATION"),
                QStringLiteral("WHERE ID_FILE=-1"), QStringLiteral("ORDER BY TITLE")})},
        {QStringLiteral("wineAppellationOfRegion"),
         lines({QStringLiteral("SELECT Id, Id_File, Id_Region, Id_Color, Title"), QStringLiteral("FROM WINE_APPELLATION"),
                QStringLiteral("WHERE Id_Region=3"), QStringLiteral("ORDER BY TITLE")})},
        {QStringLiteral("wineColors"),
         lines({QStringLiteral("SELECT Id, Id_File, Title, BackGroundColor, TextColor, Intensity, Comment"),
                QStringLiteral("FROM WINE_COLOR"), QStringLiteral("WHERE ID_FILE=-1"), QStringLiteral("ORDER BY TITLE")})},
        {QStringLiteral("treeMisc"), QStringLiteral("SELECT * FROM TREE_MISC")},
        {QStringLiteral("treeLocation"), QStringLiteral("SELECT * FROM TREE_LOCATION")},
        {QStringLiteral("comboItems"), QStringLiteral("SELECT * FROM COMBOITEMS")},
        {QStringLiteral("customLabel"), lines({QStringLiteral("SELECT * FROM CUSTOMLAB"), QStringLiteral("WHERE Id_File=-1")})},
        {QStringLiteral("customLabOfDossier"), QStringLiteral("SELECT * FROM CustomLab WHERE Id_File=1")},
        {QStringLiteral("documentImg"), lines({QStringLiteral("SELECT * FROM DOCUMENTIMG"), QStringLiteral("WHERE ID_REF=-1")})},
        {QStringLiteral("documentFile"),
         lines({QStringLiteral("SELECT * FROM DOCUMENTFILE"), QStringLiteral("WHERE Id_Ref=-1")})},
        {QStringLiteral("documentImgOfWine"),
         lines({QStringLiteral("SELECT * FROM DOCUMENTIMG"), QStringLiteral("WHERE DoType=1 and Id_Ref=1")})},
        {QStringLiteral("documentFileOfWine"),
         lines({QStringLiteral("SELECT * FROM DOCUMENTFILE"), QStringLiteral("WHERE DoType=1 and Id_Ref=1")})},
        {QStringLiteral("backup"), QStringLiteral("SELECT * FROM BACKUP")},
        {QStringLiteral("sqlTree"), lines({QStringLiteral("SELECT * "), QStringLiteral("FROM SQL_TREE"),
                                           QStringLiteral("WHERE Id_File=-1"), QStringLiteral("ORDER BY NODEPOS")})},
        {QStringLiteral("sqlQuery"),
         lines({QStringLiteral("SELECT * "), QStringLiteral("FROM SQL_QUERY"), QStringLiteral("WHERE Id_Tree=-1")})},
        {QStringLiteral("statTree"), lines({QStringLiteral("SELECT * "), QStringLiteral("FROM STAT_TREE"),
                                            QStringLiteral("WHERE Id_File=-1"), QStringLiteral("ORDER BY NODEPOS")})},
        {QStringLiteral("statQuery"),
         lines({QStringLiteral("SELECT * "), QStringLiteral("FROM STAT_QUERY"), QStringLiteral("WHERE Id_Tree=-1")})},
        {QStringLiteral("distinctOfDossier"), QStringLiteral("SELECT DISTINCT [Color] FROM [WINE] WHERE Id_File=1")},
        {QStringLiteral("distinctWithCondition"), QStringLiteral("SELECT DISTINCT [Title] FROM [COMPAGNY] WHERE coType=2")},
        {QStringLiteral("distinctOfDossierWithCondition"),
         QStringLiteral("SELECT DISTINCT [Format] FROM [BOTTLE] WHERE Id_File=1 AND Quantity>0")},
        {QStringLiteral("deleteWineBottles"), QStringLiteral("DELETE FROM BOTTLE WHERE Id_Wine=1")},
        {QStringLiteral("deleteWineHistory"), QStringLiteral("DELETE FROM HISTORIC WHERE Id_Wine=1")},
    };
    // %1 appears twice, and arg replaces every occurrence. For CUSTOMLAB this gives "DELETE FROM
    // CUSTOMLAB WHERE CUSTOMLAB.Id_File=1", labelled "deleteDossier_CUSTOMLAB".
    for (const char *table : {"CUSTOMLAB", "COMBOITEMS", "TREE_LOCATION", "TREE_MISC"})
        out.push_back({std::string("deleteDossier_") + table,
                       QStringLiteral("DELETE FROM %1 WHERE %1.Id_File=1").arg(QLatin1StringView(table))});
    // These six tables are filtered on USERID rather than Id_File. The same double substitution
    // gives, for example, "DELETE FROM OBJECT_VAL_STR WHERE OBJECT_VAL_STR.USERID=1".
    for (const char *table :
         {"OBJECT_VAL_BIT", "OBJECT_VAL_INT", "OBJECT_VAL_MEMO", "OBJECT_VAL_OLE", "OBJECT_VAL_REAL", "OBJECT_VAL_STR"})
        out.push_back({std::string("deleteDossier_") + table,
                       QStringLiteral("DELETE FROM %1 WHERE %1.USERID=1").arg(QLatin1StringView(table))});
    return out;
}

std::vector<Statement> wineEditor()
{
    // The wine editor's lookups, by id and by title, its pickers with and without a parent filter,
    // the appellation picker under four wheres, two history lists, and one delete. The regionPick
    // parts start their clauses with a space, so the joined text has leading blanks on its second
    // and third lines.
    std::vector<Statement> out{
        {QStringLiteral("countryTitle"), QStringLiteral("SELECT Title FROM WINE_COUNTRY WHERE ID=1")},
        {QStringLiteral("regionTitle"), QStringLiteral("SELECT Title FROM WINE_REGION WHERE ID=3")},
        {QStringLiteral("appellationTitle"), QStringLiteral("SELECT Title FROM WINE_APPELLATION WHERE ID=310")},
        {QStringLiteral("producerTitle"), QStringLiteral("SELECT Title FROM COMPAGNY WHERE ID=1")},
        {QStringLiteral("countryPick"), QStringLiteral("SELECT Id, Title FROM WINE_COUNTRY ORDER BY Title")},
        {QStringLiteral("countryByTitle"), QStringLiteral("SELECT Id, Title FROM WINE_COUNTRY WHERE Title='France'")},
        {QStringLiteral("regionPick"),
         lines({QStringLiteral("SELECT Id, Id_Country, Title FROM WINE_REGION"), QStringLiteral(" ORDER BY Title")})},
        {QStringLiteral("regionPickOfCountry"),
         lines({QStringLiteral("SELECT Id, Id_Country, Title FROM WINE_REGION"), QStringLiteral(" WHERE Id_Country=1"),
                QStringLiteral(" ORDER BY Title")})},
        {QStringLiteral("appellationPick"), appellationPick({})},
        {QStringLiteral("appellationPickOfRegion"), appellationPick(QStringLiteral(" WHERE WINE_REGION.Id=3"))},
        {QStringLiteral("appellationPickOfCountry"), appellationPick(QStringLiteral(" WHERE WINE_COUNTRY.Id=1"))},
        {QStringLiteral("appellationChosen"), appellationPick(QStringLiteral(" WHERE WINE_APPELLATION.Id=310"))},
        {QStringLiteral("producerPick"), QStringLiteral("SELECT Id, Title FROM COMPAGNY WHERE CoType=2 ORDER BY Title")},
        {QStringLiteral("regionCountry"),
         QStringLiteral(
             "SELECT WINE_COUNTRY.Id as [CountryId], WINE_COUNTRY.Title as [CountryTitle], WINE_REGION.Id as [RegionId], "
             "WINE_REGION.Title as [RegionTitle] FROM WINE_REGION LEFT JOIN WINE_COUNTRY ON WINE_REGION.Id_Country = "
             "WINE_COUNTRY.Id WHERE WINE_REGION.Id=3")},
        {QStringLiteral("colourPick"), QStringLiteral("SELECT * FROM WINE_COLOR WHERE Id_File=-1 ORDER BY Id")},
        {QStringLiteral("picturePrintList"),
         QStringLiteral("SELECT WINE.Id as [Id], WINE.Title as [Title] FROM WINE WHERE WINE.Id=1")},
        {QStringLiteral("entryHistory"),
         historicList(QStringLiteral("WHERE ActionType=1 AND Id_Wine=1"), QStringLiteral("ORDER BY HISTORIC.ActionDate"))},
        {QStringLiteral("exitHistory"),
         historicList(QStringLiteral("WHERE ActionType=2 AND Id_Wine=1"), QStringLiteral("ORDER BY HISTORIC.ActionDate"))},
        {QStringLiteral("deleteHistoryRow"), QStringLiteral("DELETE FROM HISTORIC WHERE Id=18")},
    };
    // The bottle grid of the editor, under each sort expression of its columns.
    for (const char *e :
         {"Quantity", "BOTTLE.Vintage", "BOTTLE.Code", "BOTTLE.Format", "BOTTLE.DrinkYearBegin", "BOTTLE.BestYearBegin",
          "BOTTLE.PurchaseDate", "PURCHASECOMPAGNY.Title", "BOTTLE.PurchasePrice", "BOTTLE.PurchaseValue", "WINE.Id"})
        out.push_back({std::string("bottleGrid ORDER BY ") + e,
                       bottleMainList(QStringLiteral("WHERE Id_Wine=1"), QStringLiteral("ORDER BY ") + QLatin1StringView(e))});
    // The loop before this adds the editor's bottle grid eleven times, once per sort expression,
    // each on bottleMainList with "WHERE Id_Wine=1", under labels such as "bottleGrid ORDER BY
    // BOTTLE.Format".
    return out;
}

std::vector<Statement> mainWindow()
{
    // Each pane's text as first shown, filtered for the dossier, under its default order, under
    // the filter bar, and under the sort-file orders. The sort-file orders are split over two
    // statements, and the first ends with a DESC key. The three card texts come last.
    return {
        {QStringLiteral("wineListInitial"),
         wineMainList(QStringLiteral("WHERE WINE.Id_File=-1"), QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("wineListOfDossier"),
         wineMainList(QStringLiteral("WHERE WINE.Id_File=1"), QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("wineListDefaultOrder"),
         wineMainList(QStringLiteral("WHERE WINE.Id_File=1"), QStringLiteral("ORDER BY WINE.Id"))},
        {QStringLiteral("wineListFiltered"), wineMainList(kWineFilters, QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("wineListSortFile"),
         wineMainList(
             QStringLiteral("WHERE WINE.Id_File=1"),
             QStringLiteral("ORDER BY WINE.Title, WINE.Code, WINE.Category, WINE.Color, WINE.Cepage, WINE.Classification, "
                            "WINE_COUNTRY.Title, WINE_REGION.Title, PRODUCER.Title, WINE.Rate DESC"))},
        {QStringLiteral("wineListSortFileRest"),
         wineMainList(QStringLiteral("WHERE WINE.Id_File=1"),
                      QStringLiteral("ORDER BY WINE_APPELLATION.Title, WINE.Alcohol, WINE.AlarmStock, WINE.PurchaseStock"))},
        {QStringLiteral("bottleListInitial"),
         bottleMainList(QStringLiteral("WHERE BOTTLE.ID_FILE=-1"), QStringLiteral("ORDER BY BOTTLE.VINTAGE"))},
        {QStringLiteral("bottleListOfWine"),
         bottleMainList(QStringLiteral("WHERE Id_Wine=1"), QStringLiteral("ORDER BY BOTTLE.Vintage"))},
        {QStringLiteral("bottleListDefaultOrder"),
         bottleMainList(QStringLiteral("WHERE Id_Wine=1"), QStringLiteral("ORDER BY BOTTLE.Id"))},
        {QStringLiteral("bottleListFiltered"),
         bottleMainList(
             kBottleFilters,
             QStringLiteral("ORDER BY BOTTLE.Vintage, BOTTLE.Format, BOTTLE.Code, BOTTLE.Quantity, BOTTLE.PurchaseDate, "
                            "BOTTLE.PurchasePrice, BOTTLE.PurchaseValue, BOTTLE.DrinkYearBegin, BOTTLE.DrinkYearEnd, "
                            "BOTTLE.BestYearBegin"))},
        {QStringLiteral("bottleListSortFileRest"),
         bottleMainList(QStringLiteral("WHERE Id_Wine=1"),
                        QStringLiteral("ORDER BY BOTTLE.BestYearEnd, BOTTLE.Location, PURCHASECOMPAGNY.Title"))},
        {QStringLiteral("wineCards"),
         refreshWineQuery(QStringLiteral("WHERE WINE.Id_File=1"), QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("wineCardsFiltered"), refreshWineQuery(kWineFilters, QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("oneWineCard"),
         refreshWineQuery(QStringLiteral("WHERE WINE.Id_File=1 AND WINE.Id=4"), QStringLiteral("ORDER BY WINE.Title"))},
    };
}

std::vector<Statement> summaries()
{
    // Totals of both panes, with and without the filter bar, then the threshold lists and the
    // lists of bottles to drink or at their peak. The sort map's 87 texts are appended after them.
    std::vector<Statement> out{
        {QStringLiteral("wineSummary"), wineSummary(QStringLiteral("WHERE WINE.Id_File=1"))},
        {QStringLiteral("wineSummaryFiltered"), wineSummary(kWineFilters)},
        {QStringLiteral("bottleSummary"), bottleSummary(QStringLiteral("WHERE Id_Wine=1"))},
        {QStringLiteral("bottleSummaryFiltered"), bottleSummary(kBottleFilters)},
        {QStringLiteral("wineAlarm"),
         wineList(QStringLiteral("WHERE WINE.Id_File=1"), kAlarmHaving, QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("winesToBuy"),
         wineList(QStringLiteral("WHERE WINE.Id_File=1"), kPurchaseHaving, QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("bottlesToDrink"),
         bottleList(QStringLiteral("WHERE WINE.Id_File=1 AND BOTTLE.DrinkYearBegin<=2026 AND BOTTLE.DrinkYearEnd>=2026"),
                    QStringLiteral("ORDER BY BOTTLE.Vintage"))},
        {QStringLiteral("bottlesAtPeak"),
         bottleList(QStringLiteral("WHERE WINE.Id_File=1 AND BOTTLE.BestYearBegin<=2026 AND BOTTLE.BestYearEnd>=2026"),
                    QStringLiteral("ORDER BY BOTTLE.Vintage"))},
    };
    // sortMap() returns a temporary, which the range-for keeps alive for the whole loop. Each
    // element can be moved out of it because the vector is not used again.
    for (Statement &s : sortMap())
        out.push_back(std::move(s));
    return out;
}

std::vector<Statement> movements()
{
    // Three of these texts change data: the Exit reset, the delete of emptied bottle rows and the
    // INSERT of an exit. runAll runs each inside its own rolled-back transaction, and the fallback
    // test only prepares them. The INSERT uses # date literals and doubled quotes inside its
    // strings.
    return {
        {QStringLiteral("resetExitMarks"), QStringLiteral("UPDATE BOTTLE SET Exit=0 WHERE Id_Wine=1")},
        {QStringLiteral("exitList"), bottleExitList(QStringLiteral("WHERE Id_Wine=1"))},
        {QStringLiteral("entrySupplier"), QStringLiteral("SELECT Title FROM Compagny WHERE Id=10")},
        {QStringLiteral("exitLine"), QStringLiteral("SELECT Quantity, Exit FROM BOTTLE WHERE Id=1")},
        {QStringLiteral("deleteEmptiedLines"), QStringLiteral("DELETE FROM BOTTLE WHERE Quantity=0 AND Id_Wine=1")},
        {QStringLiteral("recordExit"),
         QStringLiteral(
             "INSERT INTO HISTORIC (Id_File, Id_Wine, Id_Bottle, ActionType, ActionDate, Quantity, Code, Vintage, Format, "
             "PurchaseDate, PurchaseCompagny, PurchasePrice, PurchaseValue, Event, Appreciation, Guest, Dish, Remark) VALUES (1, "
             "1, "
             "1, 2, #1/15/2026#, 1, '', 2015, 'Bouteille (75 cl)', #3/15/2018#, 'Le Comptoir des Millésimes', 68.0, 95.0, "
             "'Noël', "
             "'Excellent', 'Toute la famille', 'Gigot d''agneau', '')")},
        {QStringLiteral("historyInitial"),
         historicList(QStringLiteral("WHERE HISTORIC.ID_FILE=-1"), QStringLiteral("ORDER BY ACTIONDATE"))},
        {QStringLiteral("entriesOfYear"),
         historicList(QStringLiteral("WHERE WINE.Id_File=1 AND ActionType=1 AND Year(HISTORIC.ActionDate)=2025"),
                      QStringLiteral("ORDER BY HISTORIC.ActionDate"))},
        {QStringLiteral("exitsOfYear"),
         historicList(QStringLiteral("WHERE WINE.Id_File=1 AND ActionType=2 AND Year(HISTORIC.ActionDate)=2025"),
                      QStringLiteral("ORDER BY HISTORIC.ActionDate"))},
    };
}

std::vector<Statement> htmlPages()
{
    // The same list builders as the windows, with the page filters. The bottle lists add
    // "[WINE].[Id] <> null", and NullComparisonsBecomeIsNull shows that this comparison keeps
    // every row that has a wine. The period and page texts come in an entry (1) and an exit (2)
    // version.
    return {
        {QStringLiteral("wineSheet"), bottleList(QStringLiteral("WHERE WINE.Id=1"), QStringLiteral("ORDER BY BOTTLE.Vintage"))},
        {QStringLiteral("sheetCaptions"), QStringLiteral("SELECT * FROM CUSTOMLAB WHERE Id_File=1")},
        {QStringLiteral("wineListComplete"),
         wineList(QStringLiteral("WHERE WINE.Id_File=1"), {}, QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("wineListSelection"), wineList(kSelection, {}, QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("wineListView"), wineList(kWineFilters, {}, QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("bottleListComplete"),
         bottleList(QStringLiteral("WHERE BOTTLE.Id_File=1 AND [WINE].[Id] <> null"), QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("bottleListSelection"),
         bottleList(kSelection + QStringLiteral(" AND [WINE].[Id] <> null"), QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("bottleListView"),
         bottleList(kWineFilters + QStringLiteral(" AND [WINE].[Id] <> null"), QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("entryPeriod"),
         QStringLiteral("SELECT * FROM HISTORIC WHERE HISTORIC.Id_File=1 AND ActionType=1 ORDER BY ActionDate")},
        {QStringLiteral("exitPeriod"),
         QStringLiteral("SELECT * FROM HISTORIC WHERE HISTORIC.Id_File=1 AND ActionType=2 ORDER BY ActionDate")},
        {QStringLiteral("entryPage"), historyPage(1, QStringLiteral("3/5/2005"), QStringLiteral("12/31/2025"))},
        {QStringLiteral("exitPage"), historyPage(2, QStringLiteral("12/1/2025"), QStringLiteral("12/31/2025"))},
        {QStringLiteral("producers"), QStringLiteral("SELECT * FROM COMPAGNY WHERE CoType=2 ORDER BY COMPAGNY.Title")},
        {QStringLiteral("suppliers"), QStringLiteral("SELECT * FROM COMPAGNY WHERE CoType=1 ORDER BY COMPAGNY.Title")},
    };
}

std::vector<Statement> fastSearches()
{
    // Each fast-search field with a typical operator: equality, LIKE with % on either side,
    // ordering comparisons, # dates, decimal numbers, a doubled quote, the same field twice, and
    // an OR. placeholder filters on a wine id of -1 and dossierOnly on the dossier alone.
    std::vector<Statement> out{
        {QStringLiteral("placeholder"), searchQuery(QStringLiteral("WHERE WINE.Id=-1"))},
        {QStringLiteral("dossierOnly"), searchQuery(QStringLiteral("WHERE WINE.Id_File=1"))},
        {QStringLiteral("example"), fastSearch(QStringLiteral("[WINE].[Title] LIKE 'Ch%' AND [BOTTLE].[Vintage]=1990"))},
        {QStringLiteral("likeWhateverOperator"), fastSearch(QStringLiteral("[WINE].[Title] LIKE 'Bor%'"))},
        {QStringLiteral("quoteDoubled"), fastSearch(QStringLiteral("[WINE].[Title]='Château d''Yquem'"))},
        {QStringLiteral("wineCode"), fastSearch(QStringLiteral("[WINE].[Code]='BX-001'"))},
        {QStringLiteral("bottleCode"), fastSearch(QStringLiteral("[BOTTLE].[Code]>='A'"))},
        {QStringLiteral("category"), fastSearch(QStringLiteral("[WINE].[Category]='Champagne'"))},
        {QStringLiteral("country"), fastSearch(QStringLiteral("[WINE_COUNTRY].[Title]='France'"))},
        {QStringLiteral("region"), fastSearch(QStringLiteral("[WINE_REGION].[Title]='Bourgogne'"))},
        {QStringLiteral("appellation"), fastSearch(QStringLiteral("[WINE_APPELLATION].[Title]<='Pauillac'"))},
        {QStringLiteral("cepage"), fastSearch(QStringLiteral("[WINE].[Cepage]='Chardonnay'"))},
        {QStringLiteral("color"), fastSearch(QStringLiteral("[WINE].[Color]>'Blanc'"))},
        {QStringLiteral("alcohol"), fastSearch(QStringLiteral("[WINE].[Alcohol]>=13.5"))},
        {QStringLiteral("rate"), fastSearch(QStringLiteral("[WINE].[Rate]<3"))},
        {QStringLiteral("food"), fastSearch(QStringLiteral("[WINE].[Food] LIKE '%Agneau%'"))},
        {QStringLiteral("classification"), fastSearch(QStringLiteral("[WINE].[Classification]='AOP'"))},
        {QStringLiteral("producer"), fastSearch(QStringLiteral("[PRODUCER].[Title]='Domaine Jacquemart-Roussot'"))},
        {QStringLiteral("vintage"), fastSearch(QStringLiteral("[BOTTLE].[Vintage]>=1990"))},
        {QStringLiteral("format"), fastSearch(QStringLiteral("[BOTTLE].[Format]='Magnum (1,5 l)'"))},
        {QStringLiteral("supplier"), fastSearch(QStringLiteral("[PURCHASECOMPAGNY].[Title]='Au Tire-Bouchon d''Or'"))},
        {QStringLiteral("purchaseDate"), fastSearch(QStringLiteral("[BOTTLE].[PurchaseDate]=#3/7/2004#"))},
        {QStringLiteral("purchaseDateFirstOfMonth"), fastSearch(QStringLiteral("[BOTTLE].[PurchaseDate]>#3/1/2004#"))},
        {QStringLiteral("purchasePrice"), fastSearch(QStringLiteral("[BOTTLE].[PurchasePrice]<12.5"))},
        {QStringLiteral("purchaseValue"), fastSearch(QStringLiteral("[BOTTLE].[PurchaseValue]>12.50"))},
        {QStringLiteral("customField"), fastSearch(QStringLiteral("[WINE].[Misc03]='Robe'"))},
        {QStringLiteral("sameFieldTwice"), fastSearch(QStringLiteral("[BOTTLE].[Vintage]>=2010 AND [BOTTLE].[Vintage]<=2020"))},
        {QStringLiteral("selectionExample"), searchQuery(kSelection)},
        {QStringLiteral("selectionWithOr"), fastSearch(QStringLiteral("[WINE].[Color]='Rouge' OR [WINE].[Color]='Blanc'"))},
        {QStringLiteral("customCaptions"), QStringLiteral("SELECT * FROM CustomLab")},
    };
    // Value lists of the catalogue's fields.
    const std::vector<std::pair<const char *, const char *>> perDossier{
        {"WINE", "Code"},           {"BOTTLE", "Code"},    {"WINE", "Title"},          {"WINE", "Alcohol"},
        {"WINE", "Rate"},           {"BOTTLE", "Vintage"}, {"BOTTLE", "PurchaseDate"}, {"BOTTLE", "PurchasePrice"},
        {"BOTTLE", "PurchaseValue"}};
    // The two-argument arg puts the column in %1 and the table in %2. {"WINE","Code"} becomes
    // "SELECT DISTINCT [Code] FROM [WINE] WHERE Id_File=1", labelled "values_WINE_Code".
    for (const auto &[table, column] : perDossier)
        out.push_back(
            {std::string("values_") + table + '_' + column, QStringLiteral("SELECT DISTINCT [%1] FROM [%2] WHERE Id_File=1")
                                                                .arg(QLatin1StringView(column), QLatin1StringView(table))});
    // The label takes std::to_string and the text takes a zero-padded arg, so i = 3 gives the
    // label "values_WINE_Misc3" but reads the column [Misc03]. Only Misc01 to Misc10 get a value
    // list here.
    for (int i = 1; i <= 10; ++i)
        out.push_back({"values_WINE_Misc" + std::to_string(i),
                       QStringLiteral("SELECT DISTINCT [Misc%1] FROM [WINE] WHERE Id_File=1").arg(i, 2, 10, QChar(u'0'))});
    // These four tables are read without a dossier filter. Each gives the distinct titles of its
    // whole table.
    for (const char *table : {"WINE_COUNTRY", "WINE_REGION", "WINE_APPELLATION", "WINE_COLOR"})
        out.push_back(
            {std::string("values_") + table, QStringLiteral("SELECT DISTINCT [Title] FROM [%1]").arg(QLatin1StringView(table))});
    // COMPAGNY is filtered on coType in lower case. The producer list uses 2 and the supplier list
    // uses 1, as in the html pages' producers and suppliers texts.
    out.push_back({QStringLiteral("values_producers"), QStringLiteral("SELECT DISTINCT [Title] FROM [COMPAGNY] WHERE coType=2")});
    out.push_back({QStringLiteral("values_suppliers"), QStringLiteral("SELECT DISTINCT [Title] FROM [COMPAGNY] WHERE coType=1")});
    return out;
}

std::vector<Statement> queryBuilder()
{
    // Bracketed column names behind unbracketed table names, as the builder writes them. The same
    // text serves as select list and GROUP BY list in builtQuery.
    const QString titleVintage = QStringLiteral("WINE.[Title], BOTTLE.[Vintage]");
    // The builder's own tree texts, its lists of filter values on a plain and an aliased table,
    // and one built query per operator kind. orUngrouped and orGrouped differ only in the
    // parentheses around the OR. The Yes/No texts compare a PROFILES column with the words True
    // and False.
    return {
        {QStringLiteral("tree"), lines({QStringLiteral("SELECT * "), QStringLiteral("FROM SQL_TREE"),
                                        QStringLiteral("WHERE Id_File=-1"), QStringLiteral("ORDER BY NODEPOS")})},
        {QStringLiteral("treeNode"), QStringLiteral("SELECT * FROM SQL_TREE WHERE ID=1")},
        {QStringLiteral("filterValues"),
         QStringLiteral("SELECT DISTINCT WINE.[Title] ") + wineFrom() + QStringLiteral(" WHERE WINE.Id_File=1")},
        {QStringLiteral("filterValuesOfAlias"),
         QStringLiteral("SELECT DISTINCT PURCHASECOMPAGNY.[Title] ") + wineFrom() + QStringLiteral(" WHERE WINE.Id_File=1")},
        {QStringLiteral("example"),
         builtQuery(titleVintage,
                    QStringLiteral("WHERE BOTTLE.[Vintage]>=1990 AND WINE.[Title] like '%Château%' AND WINE.Id_File=1"),
                    QStringLiteral("ORDER BY WINE.Title ASC"))},
        {QStringLiteral("dossierOnly"), builtQuery(titleVintage, QStringLiteral("WHERE WINE.Id_File=1"))},
        {QStringLiteral("twoSorts"), builtQuery(titleVintage, QStringLiteral("WHERE WINE.Id_File=1"),
                                                QStringLiteral("ORDER BY WINE.Title ASC, BOTTLE.Vintage DESC"))},
        {QStringLiteral("contains"),
         builtQuery(QStringLiteral("PURCHASECOMPAGNY.[Title]"),
                    QStringLiteral("WHERE PURCHASECOMPAGNY.[Title] like '%d''Or%' AND WINE.Id_File=1"))},
        {QStringLiteral("startsWith"),
         builtQuery(QStringLiteral("PRODUCER.[Title]"), QStringLiteral("WHERE PRODUCER.[Title] like 'Dom%' AND WINE.Id_File=1"))},
        {QStringLiteral("endsWith"), builtQuery(QStringLiteral("PRODUCER.[Title]"),
                                                QStringLiteral("WHERE PRODUCER.[Title] like '%Frères' AND WINE.Id_File=1"))},
        {QStringLiteral("notEqual"),
         builtQuery(QStringLiteral("WINE.[Color]"), QStringLiteral("WHERE WINE.[Color]<>'Rouge' AND WINE.Id_File=1"))},
        {QStringLiteral("number"), builtQuery(QStringLiteral("BOTTLE.[PurchasePrice]"),
                                              QStringLiteral("WHERE BOTTLE.[PurchasePrice]>12.5 AND WINE.Id_File=1"))},
        {QStringLiteral("date"), builtQuery(QStringLiteral("BOTTLE.[PurchaseDate]"),
                                            QStringLiteral("WHERE BOTTLE.[PurchaseDate]>=#1/1/2024# AND WINE.Id_File=1"))},
        {QStringLiteral("orUngrouped"),
         builtQuery(QStringLiteral("WINE.[Color]"),
                    QStringLiteral("WHERE WINE.[Color]='Rouge' OR WINE.[Color]='Blanc' AND WINE.Id_File=1"))},
        {QStringLiteral("orGrouped"),
         builtQuery(QStringLiteral("WINE.[Color]"),
                    QStringLiteral("WHERE (WINE.[Color]='Rouge' OR WINE.[Color]='Blanc') AND WINE.Id_File=1"))},
        {QStringLiteral("yesNoTrue"),
         QStringLiteral(
             "SELECT PROFILES.[LoginName] FROM PROFILES WHERE PROFILES.[Administrator]=True GROUP BY PROFILES.[LoginName]")},
        {QStringLiteral("yesNoFalse"),
         QStringLiteral(
             "SELECT PROFILES.[LoginName] FROM PROFILES WHERE PROFILES.[Administrator]=False GROUP BY PROFILES.[LoginName]")},
    };
}

std::vector<Statement> reports()
{
    // The report's bottle list. Every identifier is bracketed, COMPAGNY is aliased
    // PURCHASECOMPAGNY, and the FROM and its join sit on separate lines. The two texts below add
    // only their where and order clauses.
    const QString bottleLines = lines(
        {QStringLiteral("SELECT "), QStringLiteral("  [BOTTLE].[Id] as [BottleId],"),
         QStringLiteral("  [BOTTLE].[Code] as [BottleCode],"), QStringLiteral("  [BOTTLE].[Vintage] as [Vintage],"),
         QStringLiteral("  [BOTTLE].[DrinkYearBegin] as [DrinkYearBegin],"),
         QStringLiteral("  [BOTTLE].[DrinkYearEnd] as [DrinkYearEnd],"),
         QStringLiteral("  [BOTTLE].[BestYearBegin] as [BestYearBegin],"),
         QStringLiteral("  [BOTTLE].[BestYearEnd] as [BestYearEnd],"), QStringLiteral("  [BOTTLE].[Format] as [Format],"),
         QStringLiteral("  [BOTTLE].[Quantity] as [Quantity],"), QStringLiteral("  [BOTTLE].[PurchaseDate] as [PurchaseDate],"),
         QStringLiteral("  [BOTTLE].[PurchasePrice] as [PurchasePrice],"),
         QStringLiteral("  [BOTTLE].[PurchaseValue] as [PurchaseValue],"),
         QStringLiteral("  [BOTTLE].[PurchasePrice]*[BOTTLE].[Quantity] as [TotalPurchasePrice],"),
         QStringLiteral("  [BOTTLE].[PurchaseValue]*[BOTTLE].[Quantity] as [TotalPurchaseValue],"),
         QStringLiteral("  [PURCHASECOMPAGNY].[Title] as [PurchaseCompagny],"),
         QStringLiteral("  [BOTTLE].[Location] as [Location]"), QStringLiteral("FROM "),
         QStringLiteral("  [BOTTLE] LEFT JOIN [COMPAGNY] AS [PURCHASECOMPAGNY] ON [BOTTLE].[Id_PurchaseCompagny] = "
                        "[PURCHASECOMPAGNY].[Id]")});
    // sheetBottlesBase filters with ">-2", and the complete lists add "Id>-1" tests before the
    // dossier test. This passes these comparisons through the translator as the reports write
    // them, next to the list shapes shared with the windows.
    return {
        {QStringLiteral("sheetBottlesBase"),
         lines({bottleLines, QStringLiteral("WHERE [BOTTLE].[Id_File]>-2"), QStringLiteral("ORDER BY [BOTTLE].[VINTAGE]")})},
        {QStringLiteral("sheetBottles"),
         lines({bottleLines, QStringLiteral("WHERE BOTTLE.Id_Wine=1"), QStringLiteral("ORDER BY [BOTTLE].[VINTAGE]")})},
        {QStringLiteral("sheet"), bottleList(QStringLiteral("WHERE WINE.Id=1"), QStringLiteral("ORDER BY BOTTLE.Vintage"))},
        {QStringLiteral("wineListComplete"),
         wineList(QStringLiteral("WHERE WINE.Id>-1 AND WINE.Id_File=1"), {}, QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("wineListSelection"), wineList(kSelection, {}, QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("bottleListComplete"),
         bottleList(QStringLiteral("WHERE BOTTLE.Id>-1 AND BOTTLE.Id_File=1 AND [WINE].[Id] <> null"),
                    QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("bottleListView"),
         bottleList(kWineFilters + QStringLiteral(" AND [WINE].[Id] <> null"), QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("bottlesToDrink"),
         bottleList(QStringLiteral("WHERE BOTTLE.Id_File=1 AND BOTTLE.DrinkYearBegin<=2026 AND BOTTLE.DrinkYearEnd>=2026"),
                    QStringLiteral("ORDER BY BOTTLE.Vintage"))},
        {QStringLiteral("bottlesAtPeak"),
         bottleList(QStringLiteral("WHERE BOTTLE.Id_File=1 AND BOTTLE.BestYearBegin<=2026 AND BOTTLE.BestYearEnd>=2026"),
                    QStringLiteral("ORDER BY BOTTLE.Vintage"))},
        {QStringLiteral("winesToBuy"),
         wineList(QStringLiteral("WHERE WINE.Id_File=1"), kPurchaseHaving, QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("winesInAlarm"),
         wineList(QStringLiteral("WHERE WINE.Id_File=1"), kAlarmHaving, QStringLiteral("ORDER BY WINE.Title"))},
        {QStringLiteral("historyPreset"), historicList(QStringLiteral("WHERE HISTORIC.Id_File=1 AND ActionType=2"),
                                                       QStringLiteral("ORDER BY HISTORIC.ActionDate"))},
        {QStringLiteral("historyPeriod"),
         historicList(QStringLiteral("WHERE HISTORIC.Id_File=1 AND HISTORIC.ActionType=1 AND ActionDate>=#3/5/2005# AND "
                                     "ActionDate<=#12/31/2025#"),
                      QStringLiteral("ORDER BY HISTORIC.ActionDate"))},
        {QStringLiteral("historyOfYear"),
         historicList(QStringLiteral("WHERE HISTORIC.Id_File=1 AND HISTORIC.ActionType=2 AND Year(HISTORIC.ActionDate)=2025"),
                      QStringLiteral("ORDER BY HISTORIC.ActionDate"))},
    };
}

} // namespace

// Runs every text of a topic on one cellar: SELECTs as they are, changes
// inside a transaction that is rolled back, so that later texts still see
// the sample dossier.
class JetStatements : public CellarTest
{
protected:
    // Runs each text in turn against the same cellar from the fixture. A failing text is recorded
    // and the loop goes on, so one run reports every broken text of a topic.
    void runAll(const std::vector<Statement> &statements)
    {
        for (const Statement &s : statements) {
            // Names the current statement in any failure raised inside this iteration, including
            // failures from gtest assertions within db() calls.
            SCOPED_TRACE(s.name);
            try {
                // Decides by the first keyword after trimming, ignoring case. The summaries'
                // "Select ..." texts therefore also go through select, and every INSERT, UPDATE
                // and DELETE goes through exec.
                if (s.jet.trimmed().startsWith(u"SELECT", Qt::CaseInsensitive)) {
                    db().select(s.jet);
                } else {
                    // Scoped to this branch, so the transaction ends with the statement. Per the
                    // class comment, its change is rolled back before the next text runs, and a
                    // later SELECT in the same topic still sees the sample rows.
                    Transaction rolledBack(db());
                    db().exec(s.jet);
                }
            } catch (const DbError &e) {
                // Shows the Jet text, the connection's SQLite translation of it and the error
                // message together, which is enough to tell a translation slip from a Jet
                // construct that was never handled.
                ADD_FAILURE() << "Jet:    " << s.jet.toStdString() << "\nSQLite: " << db().translate(s.jet).toStdString()
                              << "\nError:  " << e.message().toStdString();
            }
        }
        // Every change was undone.
        EXPECT_EQ(count(QStringLiteral("BOTTLE")), 16);
        EXPECT_EQ(count(QStringLiteral("HISTORIC")), 23);
    }
};

// Each topic runs as its own test on its own fixture cellar, so a change left behind by one topic
// cannot reach another.
TEST_F(JetStatements, DataModule)
{
    runAll(dataModule());
}
TEST_F(JetStatements, WineEditor)
{
    runAll(wineEditor());
}
TEST_F(JetStatements, MainWindow)
{
    runAll(mainWindow());
}
TEST_F(JetStatements, SummariesAndLists)
{
    runAll(summaries());
}
TEST_F(JetStatements, Movements)
{
    runAll(movements());
}
TEST_F(JetStatements, HtmlPages)
{
    runAll(htmlPages());
}
TEST_F(JetStatements, FastSearch)
{
    runAll(fastSearches());
}
TEST_F(JetStatements, QueryBuilder)
{
    runAll(queryBuilder());
}
TEST_F(JetStatements, Reports)
{
    runAll(reports());
}

// The same texts on a connection where nothing of ours is registered, as the
// ODBC data source serves the file. Changes are only prepared: the file is
// opened read-only.
TEST_F(JetStatements, AllRunWithTheBuiltinFallbacks)
{
    // Opens the fixture's file through a second, bare SQLite handle. It is read-only, so no
    // prepared or stepped text can change the file.
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(db().fileName().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Made before the ASSERT because sqlite3_open_v2 can hand back a handle even when it fails,
    // and that handle must still be closed. unique_ptr calls sqlite3_close only when the pointer
    // is not null.
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> plain(raw, sqlite3_close);
    ASSERT_EQ(opened, SQLITE_OK) << db().fileName().toStdString();

    // The braces build a std::initializer_list of the nine topic vectors, so every builder runs
    // once here and all texts are checked on the single read-only handle.
    for (const auto &topic : {dataModule(), wineEditor(), mainWindow(), summaries(), movements(), htmlPages(), fastSearches(),
                              queryBuilder(), reports()})
        for (const Statement &s : topic) {
            SCOPED_TRACE(s.name);
            // Translates with the Builtin dialect instead of going through the connection. The
            // translated text must then compile on the bare handle.
            const QString sql = jetsql::translate(s.jet, jetsql::Dialect::Builtin);
            const QByteArray utf8 = sql.toUtf8();
            sqlite3_stmt *rawStatement = nullptr;
            // The length is passed in bytes of the UTF-8 text, so accented literals are measured
            // correctly.
            int rc = sqlite3_prepare_v2(plain.get(), utf8.constData(), int(utf8.size()), &rawStatement, nullptr);
            // Wraps the statement so it is finalized on every path. A prepare that failed leaves a
            // null pointer, which unique_ptr never passes to sqlite3_finalize.
            const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(rawStatement, sqlite3_finalize);
            // Steps only statements that SQLite reports as read-only, and steps them until they
            // stop returning rows. INSERT, UPDATE and DELETE are prepared but never stepped, and
            // rc stays SQLITE_OK for them.
            if (rc == SQLITE_OK && sqlite3_stmt_readonly(statement.get()))
                while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
                }
            // A SELECT must finish with SQLITE_DONE, and a change must have prepared with
            // SQLITE_OK. Any other code, from prepare or from a step, fails with SQLite's message
            // for this handle.
            EXPECT_TRUE(rc == SQLITE_OK || rc == SQLITE_DONE)
                << "Jet:    " << s.jet.toStdString() << "\nSQLite: " << sql.toStdString()
                << "\nError:  " << sqlite3_errmsg(plain.get());
        }
}

// Answers the sample dossier makes obvious, where a translation slip would
// run without error but give a wrong result.
class JetStatementsResults : public CellarTest
{
protected:
    // Records a failure with both texts when the statement throws, then returns an empty
    // ResultSet. The calling test then fails on its row count or column instead of crashing.
    ResultSet select(const QString &jet)
    {
        try {
            return db().select(jet);
        } catch (const DbError &e) {
            ADD_FAILURE() << "Jet:    " << jet.toStdString() << "\nSQLite: " << db().translate(jet).toStdString()
                          << "\nError:  " << e.message().toStdString();
        }
        return {};
    }
    // Like select, but without the translated text in the message. The INSERTs of the scratch
    // wines go through here.
    void exec(const QString &jet)
    {
        try {
            db().exec(jet);
        } catch (const DbError &e) {
            ADD_FAILURE() << "Jet:    " << jet.toStdString() << "\nError:  " << e.message().toStdString();
        }
    }
    // One column of every row, as texts (empty for NULL).
    static QStringList column(const ResultSet &rs, const QString &name)
    {
        // The column's index is looked up by name once, and a missing name is recorded as a
        // failure before the empty list comes back.
        QStringList out;
        const int c = int(rs.names.indexOf(name));
        EXPECT_GE(c, 0) << name.toStdString();
        if (c < 0)
            return out;
        // QVariant::toString gives an empty string for a NULL cell, so NULLs show as "" in the
        // compared lists.
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.at(r, c).toString();
        return out;
    }
    // The row whose column key holds value; -1 when none.
    static int rowOf(const ResultSet &rs, const QString &key, const QVariant &value)
    {
        // The c >= 0 test in the loop condition makes a missing key column return -1 without
        // touching any cell. The first matching row wins when several rows share the value.
        const int c = int(rs.names.indexOf(key));
        for (int r = 0; c >= 0 && r < rs.rowCount(); ++r)
            if (rs.at(r, c) == value)
                return r;
        return -1;
    }
    static QVariant value(const ResultSet &rs, int row, const QString &name)
    {
        const int c = int(rs.names.indexOf(name));
        // Returns a null QVariant when rowOf found nothing (-1) or the column is missing, so calls
        // chained on rowOf never read outside the result.
        return row >= 0 && c >= 0 ? rs.at(row, c) : QVariant();
    }
    // Adds wines to an otherwise empty dossier 99.
    void addScratchWines(const QStringList &titles, const QString &color = QStringLiteral("Rouge"))
    {
        // The title and the colour are pasted into quotes as given, so a title containing a quote
        // would have to be doubled by the caller. The four link columns get -1.
        for (const QString &t : titles)
            exec(QStringLiteral("INSERT INTO WINE (Id_File, Id_Producer, Id_Country, Id_Region, Id_Appellation, Title, Color) "
                                "VALUES (99, -1, -1, -1, -1, '%1', '%2')")
                     .arg(t, color));
    }
};

TEST_F(JetStatementsResults, MainWineListKeepsWinesWhoseLinksPointNowhere)
{
    // The main wine list of the dossier, used to check that the LEFT JOINs keep wines whose
    // producer or appellation link finds nothing.
    const ResultSet rs = select(wineMainList(QStringLiteral("WHERE WINE.Id_File=1"), QStringLiteral("ORDER BY WINE.Title")));
    // Eleven wines in the sample dossier. An inner join on producer or appellation would drop the
    // wines checked below and fail this count first.
    ASSERT_EQ(rs.rowCount(), 11);
    // Rioja (10) and the malt (11) have no producer, the malt no appellation.
    for (qint64 id : {10, 11})
        EXPECT_TRUE(value(rs, rowOf(rs, QStringLiteral("Id"), id), QStringLiteral("Producer")).isNull()) << id;
    // The malt's quantity sums two bottles, so the grouping works even where the appellation join
    // gives NULL.
    const int malt = rowOf(rs, QStringLiteral("Id"), 11);
    EXPECT_TRUE(value(rs, malt, QStringLiteral("Appellation")).isNull());
    EXPECT_EQ(value(rs, malt, QStringLiteral("Quantity")).toInt(), 2);
    EXPECT_EQ(value(rs, rowOf(rs, QStringLiteral("Id"), 1), QStringLiteral("Quantity")).toInt(), 6); // 5 + 1 over two lines
    EXPECT_EQ(value(rs, rowOf(rs, QStringLiteral("Id"), 1), QStringLiteral("Country")).toString(), u"France");

    // The bottle pane of a wine without producer still lists its lines.
    EXPECT_EQ(select(bottleMainList(QStringLiteral("WHERE Id_Wine=10"), QStringLiteral("ORDER BY BOTTLE.Vintage"))).rowCount(),
              1);
}

TEST_F(JetStatementsResults, SummariesAddUpTheView)
{
    // Dossier 1 gives a single row, because the summary groups by dossier. The quantity and the
    // price total are the sample dossier's sums.
    const ResultSet wines = select(wineSummary(QStringLiteral("WHERE WINE.Id_File=1")));
    ASSERT_EQ(wines.rowCount(), 1);
    EXPECT_EQ(value(wines, 0, QStringLiteral("Quantity")).toInt(), 51);
    EXPECT_NEAR(value(wines, 0, QStringLiteral("PurchasePrice")).toDouble(), 2099.5, 1e-6);

    // The bottle summary for wine 4 adds up the same four bottles that the Champagne's alarm test
    // counts.
    const ResultSet bottles = select(bottleSummary(QStringLiteral("WHERE Id_Wine=4")));
    ASSERT_EQ(bottles.rowCount(), 1);
    EXPECT_EQ(value(bottles, 0, QStringLiteral("Quantity")).toInt(), 4);

    // A view without wine gives no row, and the headings stay bare.
    EXPECT_EQ(select(wineSummary(QStringLiteral("WHERE WINE.Id_File=99"))).rowCount(), 0);
}

TEST_F(JetStatementsResults, StockThresholdsCountWinesWithoutBottles)
{
    // Champagne (4) holds 4 for an alarm at 6; the rosé (7) 3 for a purchase at 6.
    EXPECT_EQ(column(select(wineList(QStringLiteral("WHERE WINE.Id_File=1"), kAlarmHaving, QStringLiteral("ORDER BY WINE.Id"))),
                     QStringLiteral("WineId")),
              QStringList{QStringLiteral("4")});
    EXPECT_EQ(
        column(select(wineList(QStringLiteral("WHERE WINE.Id_File=1"), kPurchaseHaving, QStringLiteral("ORDER BY WINE.Id"))),
               QStringLiteral("WineId")),
        (QStringList{QStringLiteral("4"), QStringLiteral("7")}));

    // The scratch transaction covers the rest of the test, so the inserted wine 50 is part of both
    // later selects.
    Transaction scratch(db());
    // Wine 50 has AlarmStock 2 and no bottle at all. Its Sum is NULL, so it can only enter the
    // alarm list through the "is null" branch of kAlarmHaving.
    exec(QStringLiteral("INSERT INTO WINE (Id, Id_File, Id_Producer, Id_Country, Id_Region, Id_Appellation, Title, AlarmStock) "
                        "VALUES (50, 1, -1, -1, -1, -1, 'Sans bouteille', 2)"));
    EXPECT_EQ(column(select(wineList(QStringLiteral("WHERE WINE.Id_File=1"), kAlarmHaving, QStringLiteral("ORDER BY WINE.Id"))),
                     QStringLiteral("WineId")),
              (QStringList{QStringLiteral("4"), QStringLiteral("50")}));
    // The main list grows from 11 to 12 rows, because the LEFT JOIN to BOTTLE keeps the new wine
    // with a NULL quantity.
    EXPECT_EQ(select(wineMainList(QStringLiteral("WHERE WINE.Id_File=1"), QStringLiteral("ORDER BY WINE.Title"))).rowCount(), 12);
}

TEST_F(JetStatementsResults, DateLiteralsReadMonthFirst)
{
    // 9/7/2024 is the 7th of September (line 8); read day first it would be
    // the 9th of July, when nothing was bought.
    EXPECT_EQ(column(select(fastSearch(QStringLiteral("[BOTTLE].[PurchaseDate]=#9/7/2024#"))), QStringLiteral("BottleId")),
              QStringList{QStringLiteral("8")});
    // Counts the purchases from a year's first day onward, a bound that reads the same in either
    // order since day and month are both 1. This pairs with the month-first check above.
    EXPECT_EQ(select(fastSearch(QStringLiteral("[BOTTLE].[PurchaseDate]>=#1/1/2024#"))).rowCount(), 5);
    // A builtQuery with a strict "<" bound, so the boundary day itself must be excluded.
    EXPECT_EQ(select(builtQuery(QStringLiteral("BOTTLE.[Id]"),
                                QStringLiteral("WHERE BOTTLE.[PurchaseDate]<#3/16/2018# AND WINE.Id_File=1")))
                  .rowCount(),
              2);

    // A period keeps its last day.
    EXPECT_EQ(column(select(historyPage(2, QStringLiteral("12/1/2025"), QStringLiteral("12/31/2025"))), QStringLiteral("Dish")),
              (QStringList{QStringLiteral("Gigot d'agneau aux flageolets"), QStringLiteral("Huîtres et saumon fumé")}));
}

TEST_F(JetStatementsResults, YearTakesTheYearOfStoredDates)
{
    // The action type fills %1 and the year %2, through two single-argument arg calls. Each call
    // replaces the lowest marker left.
    const auto years = [&](int actionType, int year) {
        return select(historicList(QStringLiteral("WHERE WINE.Id_File=1 AND ActionType=%1 AND Year(HISTORIC.ActionDate)=%2")
                                       .arg(actionType)
                                       .arg(year),
                                   QStringLiteral("ORDER BY HISTORIC.ActionDate")))
            .rowCount();
    };
    // Year() must take the year of stored dates, for exits (2) and entries (1) alike. The last
    // call expects a year with no entries to give zero rows rather than an error.
    EXPECT_EQ(years(2, 2025), 3);
    EXPECT_EQ(years(1, 2025), 1);
    EXPECT_EQ(years(2, 2026), 4);
    EXPECT_EQ(years(1, 2019), 0);

    // Year() also appears in the select list here. The three purchases of that year must each read
    // back the year as a number.
    const ResultSet rs = select(QStringLiteral(
        "SELECT BOTTLE.Id, Year(BOTTLE.PurchaseDate) as [Bought] FROM BOTTLE WHERE Year(BOTTLE.PurchaseDate)=2024"));
    EXPECT_EQ(column(rs, QStringLiteral("Bought")),
              (QStringList{QStringLiteral("2024"), QStringLiteral("2024"), QStringLiteral("2024")}));
}

TEST_F(JetStatementsResults, NullComparisonsBecomeIsNull)
{
    // Lines 7, 14 and 16 have no vintage.
    struct Case {
        const char *condition;
        int lines;
    };
    // Spacing, brackets and the case of NULL vary across the cases. Each "= null" form must give
    // the 3 bottles without vintage, and each "<> null" form the other 13, together the 16 bottles
    // that runAll checks.
    const Case cases[] = {
        {"BOTTLE.Vintage = null", 3},       {"[BOTTLE].[Vintage]=Null", 3}, {"BOTTLE.Vintage=null", 3},
        {"[BOTTLE].[Vintage] <> null", 13}, {"BOTTLE.Vintage<>NULL", 13},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            select(QStringLiteral("SELECT Id FROM BOTTLE WHERE Id_File=1 AND ") + QLatin1StringView(c.condition)).rowCount(),
            c.lines)
            << c.condition;
    // Every bottle of the dossier has a wine, so the "[WINE].[Id] <> null" screen of the complete
    // report list keeps all 16.
    EXPECT_EQ(select(bottleList(QStringLiteral("WHERE BOTTLE.Id>-1 AND BOTTLE.Id_File=1 AND [WINE].[Id] <> null"),
                                QStringLiteral("ORDER BY WINE.Title")))
                  .rowCount(),
              16);
}

TEST_F(JetStatementsResults, TextEqualityIgnoresCaseOfAccentedLetters)
{
    struct Case {
        const char *where;
        QStringList ids;
    };
    // Upper, lower and mixed case of accented text must match the same wine, with the literal on
    // either side of "=". The unaccented "Rose" must match nothing. The last case carries a
    // doubled quote.
    const Case cases[] = {
        {"WINE.Title='CHÂTEAU HAUT-VERDELAIS'", {QStringLiteral("1")}},
        {"WINE.Title='château haut-verdelais'", {QStringLiteral("1")}},
        {"WINE.Color='ROSÉ'", {QStringLiteral("7")}},
        {"'rosé' = WINE.Color", {QStringLiteral("7")}},
        {"WINE.Color='Rose'", {}}, // accents still count
        {"[WINE].[Title]='Single malt tourbé 10 ans d''âge'", {QStringLiteral("11")}},
    };
    // QString::fromUtf8 is needed because the conditions are UTF-8 byte strings holding accented
    // letters. QLatin1StringView would read those bytes as separate Latin-1 characters.
    for (const Case &c : cases)
        EXPECT_EQ(column(select(QStringLiteral("SELECT Id FROM WINE WHERE Id_File=1 AND ") + QString::fromUtf8(c.where)
                                + QStringLiteral(" ORDER BY Id")),
                         QStringLiteral("Id")),
                  c.ids)
            << c.where;
    // Accented capitals also match outside the WINE table. The country is found by its title in
    // another case.
    EXPECT_EQ(column(select(QStringLiteral("SELECT Id, Title FROM WINE_COUNTRY WHERE Title='GRÈCE'")), QStringLiteral("Id")),
              QStringList{QStringLiteral("9")});
}

TEST_F(JetStatementsResults, LikeIgnoresCaseOfAccentedLetters)
{
    // arg inserts each pattern in one pass, so the pattern's own % signs are not taken as markers.
    // All three spellings must give wines 1, 6 and 8 across every dossier.
    for (const char *pattern : {"%château%", "%CHÂTEAU%", "%Château%"})
        EXPECT_EQ(
            column(
                select(QStringLiteral("SELECT Id FROM WINE WHERE Title LIKE '%1' ORDER BY Id").arg(QString::fromUtf8(pattern))),
                QStringLiteral("Id")),
            (QStringList{QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("8")}))
            << pattern;

    // The query builder's example: two lines each of wines 1, 6 and 8.
    EXPECT_EQ(
        select(builtQuery(QStringLiteral("WINE.[Title], BOTTLE.[Vintage]"),
                          QStringLiteral("WHERE BOTTLE.[Vintage]>=1990 AND WINE.[Title] like '%Château%' AND WINE.Id_File=1"),
                          QStringLiteral("ORDER BY WINE.Title ASC")))
            .rowCount(),
        6);
    // Supplier 9's lines, through a doubled quote inside the pattern.
    EXPECT_EQ(select(fastSearch(QStringLiteral("[PURCHASECOMPAGNY].[Title] LIKE '%d''or%'"))).rowCount(), 6);
}

TEST_F(JetStatementsResults, SortsInFrenchDictionaryOrder)
{
    Transaction scratch(db());
    // Five scratch wines in the empty dossier 99. They mix capital and small letters, and accented
    // and plain first letters, so a plain byte order would sort them differently from the expected
    // list.
    addScratchWines({QStringLiteral("Fabuleux"), QStringLiteral("Élégance"), QStringLiteral("eden"), QStringLiteral("Ecrin"),
                     QStringLiteral("Zénith")});
    // Accents and case only break ties here: Ecrin, eden and Élégance stay together ahead of
    // Fabuleux, rather than capitals or accented letters going first or last.
    const QStringList expected{QStringLiteral("Ecrin"), QStringLiteral("eden"), QStringLiteral("Élégance"),
                               QStringLiteral("Fabuleux"), QStringLiteral("Zénith")};
    EXPECT_EQ(column(select(wineMainList(QStringLiteral("WHERE WINE.Id_File=99"), QStringLiteral("ORDER BY WINE.Title"))),
                     QStringLiteral("Title")),
              expected);
    // searchQuery's fixed "ORDER BY WINE.Title, BOTTLE.Vintage" gives the same order, since the
    // scratch wines have no bottles.
    EXPECT_EQ(column(select(searchQuery(QStringLiteral("WHERE WINE.Id_File=99"))), QStringLiteral("Title")), expected);
    QStringList reversed = expected;
    // The DESC sort of the query builder must give the exact reverse of the expected order.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(column(select(builtQuery(QStringLiteral("WINE.[Title]"), QStringLiteral("WHERE WINE.Id_File=99"),
                                       QStringLiteral("ORDER BY WINE.Title DESC"))),
                     QStringLiteral("Title")),
              reversed);
}

TEST_F(JetStatementsResults, ColourJoinIgnoresCase)
{
    // The colour box takes free text; a colour typed in another case still
    // paints the card with the colour of that name.
    Transaction scratch(db());
    // The colour is stored in small letters, while WINE_COLOR holds the title that
    // refreshWineQuery joins on. The expected background value is the one stored for that colour's
    // row.
    addScratchWines({QStringLiteral("Minuscule")}, QStringLiteral("rouge"));
    const ResultSet rs = select(refreshWineQuery(QStringLiteral("WHERE WINE.Id_File=99"), QStringLiteral("ORDER BY WINE.Title")));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(value(rs, 0, QStringLiteral("BackGroundColor")).toInt(), 2954390);
}

TEST_F(JetStatementsResults, YesNoAndConcatenation)
{
    // The sample dossier is not an administrator.
    EXPECT_EQ(
        select(
            QStringLiteral(
                "SELECT PROFILES.[LoginName] FROM PROFILES WHERE PROFILES.[Administrator]=False GROUP BY PROFILES.[LoginName]"))
            .rowCount(),
        1);
    EXPECT_EQ(
        select(QStringLiteral(
                   "SELECT PROFILES.[LoginName] FROM PROFILES WHERE PROFILES.[Administrator]=True GROUP BY PROFILES.[LoginName]"))
            .rowCount(),
        0);
    // Jet's & operator joins text. The translated text must give the title, the code in
    // parentheses and the separators as one string.
    EXPECT_EQ(column(select(QStringLiteral("SELECT WINE.Title & ' (' & WINE.Code & ')' as [Label] FROM WINE WHERE WINE.Id=1")),
                     QStringLiteral("Label")),
              QStringList{QStringLiteral("Château Haut-Verdelais (BX-001)")});
}

TEST_F(JetStatementsResults, ListsOfTheYear)
{
    // 2026: every line but 2, 10 (not yet) and the two without years (14, 16).
    EXPECT_EQ(
        select(bottleList(QStringLiteral("WHERE WINE.Id_File=1 AND BOTTLE.DrinkYearBegin<=2026 AND BOTTLE.DrinkYearEnd>=2026"),
                          QStringLiteral("ORDER BY BOTTLE.Vintage")))
            .rowCount(),
        12);
    // The exit window's list of the Champagne, and its reset.
    Transaction scratch(db());
    // The update touches both Champagne rows, and exec's result is compared with that count. The
    // scratch transaction undoes the reset when the test ends.
    EXPECT_EQ(db().exec(QStringLiteral("UPDATE BOTTLE SET Exit=0 WHERE Id_Wine=4")), 2);
    // The exit list reads the marks back after the reset. Both rows must show 0, in vintage order.
    EXPECT_EQ(column(select(bottleExitList(QStringLiteral("WHERE Id_Wine=4"))), QStringLiteral("Exit")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
}
