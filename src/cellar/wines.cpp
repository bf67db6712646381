/*
 * Builds the Wine dataset's WHERE lines and turns food pairings into one stored text and back. It
 * also reads what the wine editor asks of the database: a wine's title and bottle counts before
 * deletion, the number of wines in a dossier and the dossier's custom field captions.
 */
#include "wines.h"

#include "platform/connection.h"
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
    // An empty text gives no entries, not one empty entry.
    return stored.split(kSeparator);
}

QString bottleSortExpression(const QString &key)
{
    static const QStringList columns{QStringLiteral("Quantity"),      QStringLiteral("Vintage"),
                                     QStringLiteral("BottleCode"),    QStringLiteral("Format"),
                                     QStringLiteral("DrinkYear"),     QStringLiteral("BestYear"),
                                     QStringLiteral("PurchaseDate"),  QStringLiteral("PurchaseCompagny"),
                                     QStringLiteral("PurchasePrice"), QStringLiteral("PurchaseValue")};
    // Only the bottle grid's keys reach the shared map, so a wine list key such as Title gives
    // WINE.Id here.
    return columns.contains(key) ? sortfiles::sortExpression(key) : QStringLiteral("WINE.Id");
}

Stock stockOf(Connection &c, qint64 wine)
{
    Stock s;
    s.title = c.scalar(QStringLiteral("SELECT Title FROM WINE WHERE Id=?"), {wine}).toString();
    const ResultSet r = c.select(QStringLiteral("SELECT Count(*), Sum(Quantity) FROM BOTTLE WHERE Id_Wine=?"), {wine});
    // Count and Sum are read from the first row only. lines and bottles stay 0 when no row comes
    // back.
    if (r.rowCount() > 0) {
        s.lines = r.at(0, 0).toLongLong();
        s.bottles = r.at(0, 1).toLongLong();
    }
    return s;
}

QString deletionQuestion(const Stock &s)
{
    const QString wine = QStringLiteral("l'alcool « %1 »").arg(s.title);
    // With no lines the question names only the wine. One line and several lines get different
    // wording, and the bottle total takes a plural above 1.
    if (s.lines == 0)
        return QStringLiteral("Supprimer %1 ?").arg(wine);
    const QString bottles = QStringLiteral("%1 bouteille%2").arg(s.bottles).arg(s.bottles > 1 ? QStringLiteral("s") : QString());
    if (s.lines == 1)
        return QStringLiteral("Supprimer %1 et sa ligne de bouteilles (%2) ?").arg(wine, bottles);
    return QStringLiteral("Supprimer %1 et ses %2 lignes de bouteilles (%3) ?").arg(wine).arg(s.lines).arg(bottles);
}

qint64 countIn(Connection &c, qint64 dossier)
{
    return c.scalar(QStringLiteral("SELECT Count(*) FROM WINE WHERE Id_File=?"), {dossier}).toLongLong();
}

QStringList customCaptions(Connection &c, qint64 dossier)
{
    QStringList columns;
    for (int n = 1; n <= 12; ++n)
        columns << QStringLiteral("Wine_Misc%1").arg(n, 2, 10, QLatin1Char('0'));
    const ResultSet rs =
        c.select(QStringLiteral("SELECT %1 FROM CUSTOMLAB WHERE Id_File=?").arg(columns.join(QStringLiteral(", "))), {dossier});
    QStringList captions;
    if (rs.rowCount() == 0)
        return captions;
    for (const QString &column : columns)
        captions << rs.at(0, int(rs.names.indexOf(column))).toString();
    return captions;
}

} // namespace wine
