#pragma once
#include <QString>
#include <QVariant>

// The stock of the cellar: the alarm and purchase thresholds, the headings
// of the panes and what is left to buy.
namespace figures {

// A wine's stock as the pane and list queries sum it.
inline const QString kWineStock = QStringLiteral("Sum([BOTTLE].[Quantity])");

// The threshold rule, written once for the alarm list, the purchase list and
// the cards' alarm flag: the stock is strictly below the threshold; an empty
// stock counts as 0 and an empty threshold never triggers. A Jet condition
// over the two expressions; SQL NULL (never true) when the threshold is empty.
QString belowCondition(const QString &stock, const QString &threshold);
// HAVING line of the wines whose stock is below the threshold column
// ("AlarmStock" or "PurchaseStock").
QString belowHaving(const QString &thresholdColumn);

// The headings of the two panes.
QString wineHeading(int wines, qint64 bottles);
QString bottleHeading(qint64 bottles);
QString valueLine(double purchase, double value, const QString &symbol);

// "4 bouteilles", "1 bouteille", "-2 bouteilles": what is left to buy.
QString toBuy(const QVariant &purchaseStock, const QVariant &stock);

} // namespace figures
