/*
 * Formats amounts for display as two-decimal text, maps the locale's currency symbol to the one
 * shown, and joins the two, leaving null amounts empty.
 */
#include "money.h"

namespace figures {

QString moneyText(double amount)
{
    return QString::number(amount, 'f', 2);
}

QString currencySymbol(const QString &localeSymbol)
{
    const QString upper = localeSymbol.toUpper();
    if (upper.isEmpty() || upper == u"FF" || upper == u"FR" || upper == u"F")
        return QStringLiteral("€");
    return localeSymbol;
}

QString money(const QVariant &amount, const QString &symbol)
{
    if (amount.isNull())
        return {};
    return moneyText(amount.toDouble()) + u' ' + symbol;
}

} // namespace figures
