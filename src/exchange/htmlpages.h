#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

class Connection;
class Progress;

// The cellar as static web pages, without windows: the sheet of a wine, the
// wine list, the bottle list, the history of a period, the producers and the
// suppliers. Each page set is written into a folder as "index.htm" with its
// pictures beside it: for an item of kind "wine" or "producer" and number n,
// kind_imgn.jpg (its thumbnail, a white 10 × 10 picture when it has none),
// and when its full-size picture exists, kind_imgfullsizen.jpg (a copy) and
// kind_imgn.htm (a page showing it alone, opened by a click on the
// thumbnail). Every text is escaped, and every character beyond ASCII
// written as a character reference, so that the pages read the same in any
// browser whatever its guess of their encoding.
namespace html {

// What the pages are made from: the reports folder (Winelist.rpt and
// Bottlelist.rpt give the rows), the data folder (its Images/ holds the
// full-size pictures, as the program names them: Wine12.jpg, Producer3.jpg),
// the currency symbol and the dossier.
struct Setup {
    QString reportsFolder;
    QString dataFolder;
    QString currency = QStringLiteral("€");
    qint64 dossier = -1;
};

// The text with & < > " escaped and other characters than ASCII as &#n;.
QString escape(const QString &text);

// "Html/" and "Html/Temp/" of the user data folder, made when missing, the
// working folder emptied of its pages and pictures (*.jpg, *.bmp, *.htm).
// Returns the working folder, with its final '/'.
QString prepareWorkFolder(const QString &userData);
void clearPageFiles(const QString &folder);

// The conditions of the commands. A clause beginning "WHERE " (any letter
// case) loses those six characters.
QString withoutWhere(const QString &clause);
QString wineListComplete(qint64 dossier);   // "WINE.Id_File=" + dossier
QString bottleListComplete(qint64 dossier); // "BOTTLE.Id_File=" + dossier + " AND [WINE].[Id] <> null"
// " AND [WINE].[Id] <> null" after a clause.
QString withExistingWine(const QString &clause);

// The pages. folder ends with '/'. The lists return false, writing
// nothing, when their query returns no row. Progress advances one step per
// row. Throws DbError, or report::Error when a report file cannot be read.
void writeWineSheet(Connection &c, const Setup &setup, qint64 wine, const QString &folder);
bool writeWineList(Connection &c, const Setup &setup, const QString &condition, const QString &folder, Progress &progress);
bool writeBottleList(Connection &c, const Setup &setup, const QString &condition, const QString &folder, Progress &progress);
// kind 1 entries, 2 exits; the texts are the dates as entered, for the title.
void writeHistory(Connection &c, const Setup &setup, int kind, const QDate &begin, const QDate &end, const QString &beginText,
                  const QString &endText, const QString &folder, Progress &progress);
// kind 1 producers, 2 suppliers.
void writeCompanies(Connection &c, const Setup &setup, int kind, const QString &folder, Progress &progress);

// The statement of the history page of a period.
QString historyStatement(qint64 dossier, int kind, const QDate &begin, const QDate &end);
// "HISTORIQUE DES ENTREES EN CAVE (du 05/03/2005 au 31/12/2005)" and its
// viewer title " Historique des entrées en cave (du ... au ...)".
QString historyBanner(int kind, const QString &beginText, const QString &endText);
QString historyViewerTitle(int kind, const QString &beginText, const QString &endText);
// Saves the page set of folder as target: every *.jpg and every *.htm other
// than index.htm copied beside target (replacing files of the same names),
// then index.htm copied to target. Returns the files that could not be
// copied, empty when all were.
QStringList savePageSet(const QString &folder, const QString &target);

} // namespace html
