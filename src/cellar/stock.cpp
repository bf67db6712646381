/*
 * Builds the SQL text of the stock threshold test, plus the French headings and counts the panes
 * show. A plural ending is added only for counts above 1.
 */
#include "stock.h"
#include "money.h"

#include <cmath>

namespace figures {

QString belowCondition(const QString &stock, const QString &threshold)
{
    // Example: stock S and threshold T give ((S<T) or ((S is null) and (0<T))). When T is null
    // both comparisons are null, so no row passes.
    return QStringLiteral("((%1<%2) or ((%1 is null) and (0<%2)))").arg(stock, threshold);
}

QString belowHaving(const QString &thresholdColumn)
{
    return QStringLiteral("HAVING ") + belowCondition(kWineStock, QStringLiteral("WINE.") + thresholdColumn);
}

QString wineHeading(int wines, qint64 bottles)
{
    return QStringLiteral("  LIVRE DE CAVE (%1 alcool%2 - %3 bouteille%4)")
        .arg(wines)
        .arg(wines > 1 ? QStringLiteral("s différents") : QString())
        .arg(bottles)
        .arg(bottles > 1 ? QStringLiteral("s") : QString());
}

QString bottleHeading(qint64 bottles)
{
    return QStringLiteral("  DETAIL (%1 bouteille%2)").arg(bottles).arg(bottles > 1 ? QStringLiteral("s") : QString());
}

QString valueLine(double purchase, double value, const QString &symbol)
{
    return QStringLiteral("Achat = %1 %2 - Estim. = %3 %2").arg(moneyText(purchase), symbol, moneyText(value));
}

QString toBuy(const QVariant &purchaseStock, const QVariant &stock)
{
    const qint64 diff =
        (purchaseStock.isNull() ? 0 : purchaseStock.toLongLong()) - (stock.isNull() ? 0 : qint64(stock.toDouble()));
    // The plural depends on the absolute value, so -2 gives 'bouteilles' and 0 gives 'bouteille'.
    return QString::number(diff) + QStringLiteral(" bouteille") + (std::llabs(diff) > 1 ? QStringLiteral("s") : QString());
}

} // namespace figures
