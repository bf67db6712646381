/*
 * Builds the bottle list window: its columns put the bottle's own columns around the shared wine
 * columns, and its query filter is the dossier's wine filter followed by a condition in which
 * "%year" becomes the year shown. refresh re-runs the query each time the year changes, and
 * printRequest gives the report the same substitution so the printout matches the screen.
 */
#include "bottlelist.h"

#include "cellar/mainlists.h"
#include "platform/dataset.h"
#include "shell/listcolumns.h"
#include "texts/languagehook.h"

namespace {

std::vector<ListColumn> bottleColumns(const QString &currency)
{
    // years joins a begin and an end field for the drink and peak columns; money formats an amount
    // field with the currency.
    const auto years = listcolumns::yearRange;
    const auto money = [&currency](const char *field) { return listcolumns::money(field, currency); };
    const Qt::Alignment right = Qt::AlignRight;
    // Columns come in this order: code, stock and vintage, then the wine columns, then the
    // bottle's own.
    return concat({
        {listColumn("WineCode", "Code produit", 10), listColumn("Quantity", "Stock", 5, right),
         listColumn("Vintage", "Millésime", 4, right)},
        wineColumns(),
        {listColumn("BottleCode", "Code bouteille", 10), listColumn("Format", "Format", 20),
         listColumn("DrinkYear", "Boire", 10, Qt::AlignLeft, years("DrinkYearBegin", "DrinkYearEnd")),
         listColumn("BestYear", "Apogée", 10, Qt::AlignLeft, years("BestYearBegin", "BestYearEnd")),
         listColumn("PurchaseDate", "Date d'achat", 10), listColumn("PurchaseCompagny", "Fournisseur", 20),
         listColumn("PurchasePrice", "Prix d'achat (unit.)", 12, right, money("PurchasePrice")),
         listColumn("PurchaseValue", "Valeur estimée (unit.)", 12, right, money("PurchaseValue"))},
    });
}

} // namespace

TBottleList::TBottleList(Dataset &bottleList, const QString &currency, QWidget *parent)
    : ListWindow(bottleList, QStringLiteral("BottleList"), QStringLiteral("BottleId"), bottleColumns(currency), parent)
{
    setTitle(QStringLiteral("  Liste des bouteilles"));
    sortBy(QStringLiteral("Vintage"));
    texts::translateWindow(this, QStringLiteral("BottleList"));
}

void TBottleList::refresh()
{
    showYear();
    const QString year = QString::number(this->year());
    // replace works in place, so it runs on a copy and m_condition keeps its placeholder for the
    // next year shown.
    QString condition = m_condition;
    // The condition is appended to the wine filter with no separator, so it carries its own
    // joining text.
    query().setFilterLine(mainlists::wineFilter(m_dossier) + condition.replace(QStringLiteral("%year"), year));
    reopen();
}

reports::Request TBottleList::printRequest() const
{
    const QString y = QString::number(year());
    // The report's own condition gets the same substitution; the year follows its title with no
    // space.
    return {report().name, report().title + y, {.where = QString(report().condition).replace(QStringLiteral("%year"), y)}};
}
