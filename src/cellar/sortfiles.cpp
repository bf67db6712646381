#include "sortfiles.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace sortfiles {

QString readSortOrder(const QString &path, const QString &fallback)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fallback;
    QStringList taken;
    for (const QString &raw : codepage::decode(f.readAll()).split(u'\n')) {
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        const qsizetype eq = line.indexOf(u'=');
        if (line.startsWith(u'*') && eq >= 0)
            taken << line.mid(eq + 1);
    }
    const QString order = taken.join(QStringLiteral(", ")).left(255);
    return order.isEmpty() ? fallback : order;
}

QString find(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

QString sortExpression(const QString &column)
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        m.insert(QStringLiteral("WineCode"), QStringLiteral("WINE.Code"));
        for (const char *c : {"Title", "Cepage", "Color", "Classification", "Category", "CellarTemperature", "ServeTemperature",
                              "AlarmStock", "PurchaseStock"})
            m.insert(QLatin1String(c), QStringLiteral("WINE.") + QLatin1String(c));
        for (int i = 1; i <= 12; ++i) {
            const QString misc = QStringLiteral("Misc%1").arg(i, 2, 10, QChar(u'0'));
            m.insert(misc, QStringLiteral("WINE.") + misc);
        }
        m.insert(QStringLiteral("Degré d'alcool"), QStringLiteral("WINE.Alcohol"));
        m.insert(QStringLiteral("Notation"), QStringLiteral("WINE.Rate"));
        m.insert(QStringLiteral("Alliance mets-vins"), QStringLiteral("WINE.Food"));
        m.insert(QStringLiteral("Country"), QStringLiteral("WINE_COUNTRY.Title"));
        m.insert(QStringLiteral("Region"), QStringLiteral("WINE_REGION.Title"));
        m.insert(QStringLiteral("Appellation"), QStringLiteral("WINE_APPELLATION.Title"));
        m.insert(QStringLiteral("Producer"), QStringLiteral("PRODUCER.Title"));
        m.insert(QStringLiteral("BottleCode"), QStringLiteral("BOTTLE.Code"));
        for (const char *c : {"Vintage", "DrinkYearBegin", "DrinkYearEnd", "BestYearBegin", "BestYearEnd", "Format",
                              "PurchaseDate", "PurchasePrice", "PurchaseValue"})
            m.insert(QLatin1String(c), QStringLiteral("BOTTLE.") + QLatin1String(c));
        m.insert(QStringLiteral("DrinkYear"), QStringLiteral("BOTTLE.DrinkYearBegin"));
        m.insert(QStringLiteral("BestYear"), QStringLiteral("BOTTLE.BestYearBegin"));
        m.insert(QStringLiteral("Quantity"), QStringLiteral("Quantity"));
        m.insert(QStringLiteral("PurchaseCompagny"), QStringLiteral("PURCHASECOMPAGNY.Title"));
        m.insert(QStringLiteral("Historic_BottleCode"), QStringLiteral("HISTORIC.Code"));
        for (const char *c : {"ActionDate", "Vintage", "Format", "Quantity", "PurchaseDate", "PurchasePrice", "PurchaseValue",
                              "PurchaseCompagny", "Event", "Appreciation", "Guest", "Dish", "Remark"})
            m.insert(QStringLiteral("Historic_") + QLatin1String(c), QStringLiteral("HISTORIC.") + QLatin1String(c));
        return m;
    }();
    return map.value(column, QStringLiteral("WINE.Id"));
}

} // namespace sortfiles
