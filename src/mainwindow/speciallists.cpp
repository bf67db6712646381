/*
 * Builds the query for one of the four watch lists, configures a modal bottle or wine window on
 * it, and returns the line chosen when the window closes with OK. Drink and Best list bottles
 * under a year condition taken from mainlists. Purchase and Alarm list wines narrowed by a HAVING
 * clause that compares their stock with a threshold column.
 */
#include "speciallists.h"
#include "bottlelist.h"
#include "cellar/mainlists.h"
#include "cellar/stock.h"
#include "winelist.h"

#include "platform/dataset.h"

namespace speciallists {
namespace {

std::optional<Choice> showBottles(Kind kind, Connection &connection, qint64 dossier, const reports::Setup &output,
                                  QWidget *parent, int year)
{
    const bool drink = kind == Kind::Drink;
    // The same condition narrows the window's rows and, further down, the report printed from the
    // window.
    const QString condition = mainlists::yearCondition(drink);

    Dataset query(connection, QStringLiteral("BottleList"), mainlists::bottleList());
    query.setFilterLine(mainlists::wineFilter(dossier));
    TBottleList window(query, output.currency, parent);
    const QString y = QString::number(year);
    window.setTitle((drink ? QStringLiteral("  Liste des bouteilles consommables en ")
                           : QStringLiteral("  Liste des bouteilles à leur apogée en "))
                    + y);
    window.setCondition(condition);
    window.setReport({QStringLiteral("Bottlelist"), mainlists::bottleReportCondition(dossier, condition), QString(),
                      drink ? QStringLiteral("Liste des bouteilles consommables en ")
                            : QStringLiteral("Liste des bouteilles à boire (apogée) en ")},
                     output);
    window.setDossier(dossier);
    window.setYear(year);
    // A window closed with OK but with no bottle selected gives no choice, just as Cancel does.
    if (window.exec() != QDialog::Accepted || window.selectedBottle() < 0)
        return std::nullopt;
    return Choice{window.selectedWine(), window.selectedBottle()};
}

std::optional<Choice> showWines(Kind kind, Connection &connection, qint64 dossier, const reports::Setup &output, QWidget *parent)
{
    // The column the stock is compared with: AlarmStock for the alarm list, PurchaseStock for the
    // purchase list.
    const QString threshold = kind == Kind::Alarm ? QStringLiteral("AlarmStock") : QStringLiteral("PurchaseStock");
    const QString title =
        kind == Kind::Alarm ? QStringLiteral("Liste des alcools en alertes") : QStringLiteral("Liste des alcools à acheter");

    Dataset query(connection, QStringLiteral("WineList"), mainlists::wineList());
    query.setFilterLine(mainlists::wineFilter(dossier));
    const QString having = figures::belowHaving(threshold);
    // The clause from figures::belowHaving on that column takes the place of the query's HAVING
    // line.
    query.replaceClauseLine(QStringLiteral("HAVING"), having);
    TWineList window(query, parent);
    window.setTitle(QStringLiteral("  ") + title);
    // The report gets the clause without its keyword; mid() cuts the length of "HAVING ", seven
    // characters, from the front.
    window.setReport({QStringLiteral("WineStocklist"), mainlists::wineReportCondition(dossier),
                      having.mid(QStringLiteral("HAVING ").size()), title},
                     output);
    // The wine window is read here, once its query has its filter and HAVING clause.
    window.refresh();
    if (window.exec() != QDialog::Accepted || window.selectedWine() < 0)
        return std::nullopt;
    return Choice{window.selectedWine(), -1};
}

} // namespace

std::optional<Choice> show(Kind kind, Connection &connection, qint64 dossier, const reports::Setup &output, QWidget *parent,
                           int year)
{
    // Only the two bottle kinds use the year; the wine kinds go to showWines, which does not take
    // it.
    if (kind == Kind::Drink || kind == Kind::Best)
        return showBottles(kind, connection, dossier, output, parent, year);
    return showWines(kind, connection, dossier, output, parent);
}

} // namespace speciallists
