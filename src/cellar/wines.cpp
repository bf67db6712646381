#include "wines.h"

#include "sortfiles.h"

namespace wine {

namespace {
const QString kSeparator = QStringLiteral(", ");
} // namespace

QString dossierFilter(qint64 dossier)
{
    return QStringLiteral("WHERE Id_File=") + QString::number(dossier);
}

QString oneWineFilter(qint64 dossier, qint64 wine)
{
    return QStringLiteral("WHERE Id_File=%1 AND Id=%2").arg(dossier).arg(wine);
}

QString joinFood(const QStringList &entries)
{
    return entries.join(kSeparator);
}

QStringList splitFood(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    return stored.split(kSeparator);
}

QString bottleSortExpression(const QString &key)
{
    static const QStringList columns{QStringLiteral("Quantity"),      QStringLiteral("Vintage"),
                                     QStringLiteral("BottleCode"),    QStringLiteral("Format"),
                                     QStringLiteral("DrinkYear"),     QStringLiteral("BestYear"),
                                     QStringLiteral("PurchaseDate"),  QStringLiteral("PurchaseCompagny"),
                                     QStringLiteral("PurchasePrice"), QStringLiteral("PurchaseValue")};
    return columns.contains(key) ? sortfiles::sortExpression(key) : QStringLiteral("WINE.Id");
}

} // namespace wine
