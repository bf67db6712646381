#pragma once
#include "platform/connection.h"
#include "platform/dataset.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <optional>
#include <vector>

namespace filters {
struct Filters;
}

// The queries behind the main window's two panes and its lists, and the
// card records the panes draw from.
namespace mainlists {

// FROM line shared by the wine queries: wines with their geography, bottle
// lines, suppliers and producer, all LEFT JOINs.
QString wineFrom();
// The same with the colour of the wine joined last.
QString bottleFrom();

// Lines of WineMainList and BottleMainList, filtered on no dossier.
// WineMainList also carries AlarmStock, Alcohol, Food, Alarm (the stock
// below the alarm threshold, by the rule of the alarm list) and the wine's
// amounts (PurchaseTotal, ValueTotal), so that in the grid layout one
// statement feeds the rows, the alarm and the heading of the pane. (Its
// select lines hold no WHERE: the filter line is found as the first line
// that does.)
QStringList wineMainList();
QStringList bottleMainList();
// What the wine pane lists: the dossier's wines that the filter bar's
// criteria let through (every one without criteria), in the order of the
// wine sort file of the user data folder (by Id when it ticks nothing).
struct WineView {
    QString where, orderBy; // whole lines
    // WineMainList's lines with them.
    QStringList lines() const;
};
WineView wineView(qint64 dossier, const filters::Filters *criteria, const QString &userData);
// The bottle pane's: the wine's lines the criteria let through, in the
// order of the bottle sort file (by Id when it ticks nothing).
struct BottleView {
    QString where, orderBy; // whole lines
    // BottleMainList's lines with them.
    QStringList lines() const;
};
BottleView bottleView(qint64 wine, const filters::Filters *criteria, const QString &userData);
// The colours, to paint each card with its wine's: Title, BackGroundColor, Intensity.
QString colourList();
// The small pictures of the dossier's wines (or of one wine): Id, ImgMini2.
QString wineThumbnails(qint64 dossier, qint64 wine = -1);
// The query of the wine list window and the bottle list window.
QStringList wineList();
QStringList bottleList();
// Whether a wine of the dossier is below its alarm stock: the rows of the
// alarm list, at most one, without what the list shows.
QString alarmCheck(qint64 dossier);
// What narrows bottleList() to the lines to drink (or at their peak) in
// the year "%year": added to its WHERE line, and the same for a printed list.
QString yearCondition(bool drink);
QString bottleReportCondition(qint64 dossier, const QString &yearCondition);
// The dossier's wines, for a printed list.
QString wineReportCondition(qint64 dossier);
// Totals of the bottle pane: bottles, purchase cost and estimated value.
QString bottleSummary(const QString &whereLine);

// WHERE lines of the panes: the wines of a dossier, the lines of a wine.
QString wineFilter(qint64 dossier);
QString bottleFilter(qint64 wine);

// Bottles, purchase cost and estimated value of a wine or of a view.
struct Totals {
    double quantity = 0, purchase = 0, value = 0;
    Totals &operator+=(const Totals &o);
    Totals &operator-=(const Totals &o);
};

// What the main window keeps of each wine of its list, whatever its
// length: what orders the cards, their stock and alarm, and the heading's
// sums. Texts and pictures are read only for the cards in sight.
struct WineRow {
    qint64 id = -1;
    Totals totals; // empty sums count as 0
    bool alarm = false;
    qint64 stock() const { return qint64(totals.quantity); }
};
// The statement of those rows: WineMainList's own lines (FROM, WHERE,
// GROUP BY, ORDER BY, wines of equal rank by Id) under a select list of the
// five values (and of the columns its ORDER BY line names by alias). With
// wine, that wine only.
QString wineRowsStatement(const QStringList &wineMainList, qint64 wine = -1);
// The rows, in the list's order, read without a value object per cell.
std::vector<WineRow> wineRows(Connection &c, const QStringList &wineMainList, qint64 wine = -1);
// How many wines the dossier holds.
qint64 dossierSize(Connection &c, qint64 dossier);
// The first count rows of the list, found without summing every bottle line
// of the cellar so that the first cards show at once; the same rows in the
// same order as the whole list begins with. None (and an empty statement)
// when the WHERE or ORDER BY line needs more than the wines, their geography
// and their producer: then only the whole list tells which come first.
QString firstWineRowsStatement(const QStringList &wineMainList, int count);
std::optional<std::vector<WineRow>> firstWineRows(Connection &c, const QStringList &wineMainList, int count);
// A dossier of more wines than this shows its first rows before the rest of
// its list is read: reading it all takes a while.
inline constexpr qint64 kReadAtOnceUpTo = 5000;
// The rows the wine pane reads as it opens its list: of a larger dossier
// its first count rows when firstWineRows finds them (partial when the list
// holds more), otherwise the whole list.
struct OpeningRows {
    std::vector<WineRow> rows;
    bool partial = false;
};
OpeningRows openingRows(Connection &c, const QStringList &wineMainList, qint64 dossier, int count);
// The same from the rows of an open WineMainList (the grid layout).
std::vector<WineRow> wineRows(const ResultSet &wineMainList);

// Of the bottle lines a WHERE line of BottleMainList selects; none without lines.
std::optional<Totals> bottleTotals(Connection &c, const QString &whereLine);
// Whether a wine of the dossier is below its alarm stock; which ones.
bool anyAlarm(Connection &c, qint64 dossier);
QSet<qint64> winesInAlarm(Connection &c, qint64 dossier);
// The small pictures of the dossier's wines (or of one wine) that have one.
QHash<qint64, QImage> thumbnails(Connection &c, qint64 dossier, qint64 wine = -1);

struct WineCard {
    qint64 id = -1;
    qint64 stock = 0;
    QString code, title, cepage, color, classification, category;
    QVariant cellarTemperature, serveTemperature;
    QString country, region, appellation, producer;
    bool alarm = false;
    int rate = 0;
    QVariant background, intensity, alcohol;
    QString food;
    QImage thumbnail; // 65 × 65, null for the default picture
};

struct BottleCard {
    qint64 id = -1;
    qint64 quantity = 0;
    QString code;
    QVariant vintage;
    QString format, drinkYear, bestYear;
    QDate purchaseDate;
    QString supplier, price, value;
    int status = 0;
    QString location;
    QVariant background, intensity;
};

// Colours by lower-case title, as a wine's colour text matches them.
struct Colour {
    QVariant background, intensity;
};
using Colours = QHash<QString, Colour>;
Colours colours(const ResultSet &colourList);
Colours colours(Connection &c);

// The card texts of the given wines, in that order, with their pictures
// when thumbnails is set; their stock and alarm are the WineRow's. A wine no
// longer there gets a card with its id alone.
QString wineCardsStatement(int wines);
std::vector<WineCard> wineCards(Connection &c, const std::vector<qint64> &ids, const Colours &colours, bool thumbnails);
// The card of row r of BottleMainList.
BottleCard bottleCard(const ResultSet &rows, int r, const QString &currency, int year);

} // namespace mainlists
