#pragma once
#include <QString>
#include <QStringList>

class Connection;

// Rules of the wine editor that need no window: which wines the data
// module's Wine dataset holds, the food-pairing text and the bottle grid's
// order. (Its pick lists come from geography and companies.)
namespace wine {

// WHERE lines of the Wine dataset: the wines of a dossier, or one of them
// (the wine editor needs one row, a dossier may hold thousands).
QString dossierFilter(qint64 dossier);
QString oneWineFilter(qint64 dossier, qint64 wine);

// Food pairings: the entries joined with ", "; read back by splitting there.
QString joinFood(const QStringList &entries);
QStringList splitFood(const QString &stored);

// ORDER BY expression of a bottle grid column; "WINE.Id" for any other key.
QString bottleSortExpression(const QString &key);

// What deleting a wine takes along.
struct Stock {
    QString title;
    qint64 lines = 0;
    qint64 bottles = 0;
};
Stock stockOf(Connection &c, qint64 wine);
// The question before deleting it, naming the wine and its lines.
QString deletionQuestion(const Stock &stock);
// Wines of a dossier.
qint64 countIn(Connection &c, qint64 dossier);
// The captions the dossier gives the wine's twelve custom fields, in order;
// empty when the dossier has none.
QStringList customCaptions(Connection &c, qint64 dossier);

} // namespace wine
