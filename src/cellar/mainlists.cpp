/*
 * Builds the SQL of the cellar's wine and bottle lists as lists of lines, and reads their rows
 * into WineRow, WineCard and BottleCard values. Every list joins WINE to the tables of kWineJoins
 * in one nested FROM line. ListLines splits a list's lines back into select, FROM, WHERE and ORDER
 * BY. rowsStatement() and firstWineRowsStatement() use that split to rebuild lighter statements
 * that keep only the joins their text names. openingRows() chooses between reading every wine and
 * reading a first page, and wineCards() then fetches the display fields of given ids.
 */
#include "mainlists.h"
#include "filters.h"
#include "money.h"
#include "sortfiles.h"
#include "stock.h"
#include "years.h"

#include <QRegularExpression>
#include <map>
#include <string_view>

namespace mainlists {
namespace {

// The tables the wine lists join to WINE, in their order, by the names the
// statements give them. All but BOTTLE are joined on their key, so leaving
// out one that a statement does not name changes none of its rows.
struct Join {
    // The name statements use for the table, which joinsNamedIn looks for.
    const char *name;
    // The text that follows LEFT JOIN.
    const char *clause;
};
// The order is the nesting order. PURCHASECOMPAGNY joins on a BOTTLE column, so BOTTLE must come
// before it.
constexpr Join kWineJoins[] = {
    {"WINE_COUNTRY", "WINE_COUNTRY ON WINE.Id_Country = WINE_COUNTRY.Id"},
    {"WINE_REGION", "WINE_REGION ON WINE.Id_Region = WINE_REGION.Id"},
    {"WINE_APPELLATION", "WINE_APPELLATION ON WINE.Id_Appellation = WINE_APPELLATION.Id"},
    {"BOTTLE", "BOTTLE ON WINE.Id = BOTTLE.Id_Wine"},
    {"PURCHASECOMPAGNY", "COMPAGNY AS PURCHASECOMPAGNY ON BOTTLE.Id_PurchaseCompagny = PURCHASECOMPAGNY.Id"},
    {"PRODUCER", "COMPAGNY AS PRODUCER ON WINE.Id_Producer = PRODUCER.Id"},
};

// The joins whose table keep accepts, in their order.
template <typename Keep>
QStringList wineJoins(Keep keep)
{
    QStringList out;
    for (const Join &join : kWineJoins)
        if (keep(QLatin1String(join.name)))
            out << QLatin1String(join.clause);
    return out;
}

const auto kAllJoins = [](QLatin1String) { return true; };

// "FROM ((WINE LEFT JOIN a) LEFT JOIN b) LEFT JOIN c", nested as Jet SQL
// wants several joins.
QString joinedFrom(const QStringList &joins)
{
    // n joins need n-1 opening brackets, and each join but the last closes one. Three joins give
    // "FROM ((WINE LEFT JOIN a) LEFT JOIN b) LEFT JOIN c"; none gives "FROM WINE".
    QString out = QStringLiteral("FROM ") + QString(std::max<qsizetype>(0, joins.size() - 1), u'(') + QStringLiteral("WINE");
    for (qsizetype i = 0; i < joins.size(); ++i)
        out += QStringLiteral(" LEFT JOIN ") + joins[i] + (i + 1 < joins.size() ? QStringLiteral(")") : QString());
    return out;
}

// The joined tables that the text names, in upper case.
QSet<QString> joinsNamedIn(const QString &text)
{
    // Built once from the join names. \b keeps a name from matching inside a longer word, while a
    // following dot, as in WINE_REGION.Title, still ends it.
    static const QRegularExpression names = [] {
        QStringList alternatives;
        for (const Join &join : kWineJoins)
            alternatives << QLatin1String(join.name);
        return QRegularExpression(QStringLiteral(R"(\b(%1)\b)").arg(alternatives.join(u'|')),
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    QSet<QString> out;
    for (auto it = names.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured(1).toUpper());
    return out;
}

using Columns = std::initializer_list<std::pair<const char *, const char *>>;

// "expression as [name]," lines, the last without its comma.
QStringList selectLines(Columns columns)
{
    QStringList lines;
    for (const auto &[expression, name] : columns)
        lines << QStringLiteral("%1 as [%2],").arg(QLatin1String(expression), QString::fromUtf8(name));
    lines.first().prepend(QStringLiteral("SELECT "));
    lines.last().chop(1);
    return lines;
}

// The wine columns that open each bottle list, written with their commas and followed by the
// bottle's columns.
constexpr std::pair<const char *, const char *> kWineSide[] = {{"WINE.Code", "WineCode"},
                                                               {"WINE.Title", "Title"},
                                                               {"WINE.Cepage", "Cepage"},
                                                               {"WINE.Color", "Color"},
                                                               {"WINE.Classification", "Classification"},
                                                               {"WINE.Category", "Category"},
                                                               {"WINE.CellarTemperature", "CellarTemperature"},
                                                               {"WINE.ServeTemperature", "ServeTemperature"},
                                                               {"WINE_COUNTRY.Title", "Country"},
                                                               {"WINE_REGION.Title", "Region"},
                                                               {"WINE_APPELLATION.Title", "Appellation"},
                                                               {"PRODUCER.Title", "Producer"}};

// Every other column of the wine lists depends on the wine's key: grouping
// by it alone gives the same rows as grouping by each column, without
// comparing a dozen texts per bottle line in a temporary index.
const QString kGroupByWine = QStringLiteral("GROUP BY WINE.Id");

QStringList lines(std::initializer_list<QString> parts)
{
    return QStringList(parts);
}

} // namespace

QString wineFrom()
{
    // Built once. joinOnlyWhatIsNamed compares a list's FROM line with this exact text before
    // pruning it.
    static const QString from = joinedFrom(wineJoins(kAllJoins));
    return from;
}

QString bottleFrom()
{
    // One colour per wine even when two colours share a title. The line
    // holds no WHERE, which would be taken for the query's WHERE line.
    return joinedFrom(
        wineJoins(kAllJoins) << QStringLiteral("WINE_COLOR ON WINE_COLOR.Id = (SELECT Min(C.Id) FROM WINE_COLOR AS C "
                                               "INNER JOIN WINE AS W ON C.Title = W.Color AND W.Id = WINE.Id)"));
}

namespace {

QStringList wineMainList(const QString &where, const QString &orderBy)
{
    QStringList out = selectLines({{"WINE.Id", "Id"},
                                   {"WINE.Code", "WineCode"},
                                   {"WINE.Title", "Title"},
                                   {"WINE.Cepage", "Cepage"},
                                   {"WINE.Color", "Color"},
                                   {"WINE.Rate", "Rate"},
                                   {"WINE.Classification", "Classification"},
                                   {"WINE.Category", "Category"},
                                   {"WINE.CellarTemperature", "CellarTemperature"},
                                   {"WINE.ServeTemperature", "ServeTemperature"},
                                   {"WINE_COUNTRY.Title", "Country"},
                                   {"WINE_REGION.Title", "Region"},
                                   {"WINE_APPELLATION.Title", "Appellation"},
                                   {"WINE.Remark1", "Remark1"},
                                   {"PRODUCER.Title", "Producer"},
                                   {"Sum(BOTTLE.Quantity)", "Quantity"},
                                   {"WINE.AlarmStock", "AlarmStock"},
                                   {"WINE.Alcohol", "Alcohol"},
                                   {"WINE.Food", "Food"},
                                   {"Sum(BOTTLE.Quantity*BOTTLE.PurchasePrice)", "PurchaseTotal"},
                                   {"Sum(BOTTLE.Quantity*BOTTLE.PurchaseValue)", "ValueTotal"}});
    // selectLines dropped the last comma, and the Alarm line follows.
    out.last() += u',';
    out << figures::belowCondition(figures::kWineStock, QStringLiteral("WINE.AlarmStock")) + QStringLiteral(" as [Alarm]");
    // Each part takes a line of its own after the select lines: FROM, WHERE, GROUP BY, ORDER BY.
    // ListLines and BottleView::lines find them by that layout.
    out << wineFrom() << where << kGroupByWine << orderBy;
    return out;
}

} // namespace

QStringList wineMainList()
{
    // The default list reads the rows with Id_File -1, sorted by title.
    return wineMainList(QStringLiteral("WHERE WINE.Id_File=-1"), QStringLiteral("ORDER BY WINE.Title"));
}

QStringList WineView::lines() const
{
    return wineMainList(where, orderBy);
}

WineView wineView(qint64 dossier, const filters::Filters *criteria, const QString &userData)
{
    // The dossier's WHERE line with the filter's conditions appended. The ORDER BY comes from the
    // saved wine sort, read with WINE.Id passed to readSortOrder.
    return {wineFilter(dossier) + (criteria ? filters::wineConditions(*criteria) : QString()),
            QStringLiteral("ORDER BY ")
                + sortfiles::readSortOrder(sortfiles::find(userData, sortfiles::kWineFile), QStringLiteral("WINE.Id"))};
}

QStringList BottleView::lines() const
{
    QStringList out = bottleMainList();
    // Replaces the first line whose upper case holds WHERE with the view's where, then likewise
    // for ORDER BY. A word found in no line leaves the list as it is.
    for (const auto &[word, line] : {std::pair{QStringLiteral("WHERE"), where}, std::pair{QStringLiteral("ORDER BY"), orderBy}})
        for (QString &l : out)
            if (l.toUpper().contains(word)) {
                l = line;
                break;
            }
    return out;
}

BottleView bottleView(qint64 wine, const filters::Filters *criteria, const QString &userData)
{
    return {bottleFilter(wine) + (criteria ? filters::bottleConditions(*criteria) : QString()),
            QStringLiteral("ORDER BY ")
                + sortfiles::readSortOrder(sortfiles::find(userData, sortfiles::kBottleFile), QStringLiteral("BOTTLE.Id"))};
}

QStringList bottleMainList()
{
    QStringList out;
    // The wine columns keep their commas, and only the first gains SELECT.
    for (const auto &[expression, name] : kWineSide)
        out << QStringLiteral("%1 as [%2],").arg(QLatin1String(expression), QLatin1String(name));
    out.first().prepend(QStringLiteral("SELECT "));
    // The bottle columns continue the same select: replaceInStrings takes SELECT off their first
    // line, and their last line has no comma.
    out << selectLines({{"BOTTLE.Id", "Id"},
                        {"BOTTLE.Code", "BottleCode"},
                        {"BOTTLE.Vintage", "Vintage"},
                        {"BOTTLE.DrinkYearBegin", "DrinkYearBegin"},
                        {"BOTTLE.DrinkYearEnd", "DrinkYearEnd"},
                        {"BOTTLE.BestYearBegin", "BestYearBegin"},
                        {"BOTTLE.BestYearEnd", "BestYearEnd"},
                        {"BOTTLE.Format", "Format"},
                        {"BOTTLE.Location", "Location"},
                        {"BOTTLE.PurchaseDate", "PurchaseDate"},
                        {"BOTTLE.PurchasePrice", "PurchasePrice"},
                        {"BOTTLE.PurchaseValue", "PurchaseValue"},
                        {"BOTTLE.PurchasePrice*BOTTLE.Quantity", "TotalPurchasePrice"},
                        {"BOTTLE.PurchaseValue*BOTTLE.Quantity", "TotalPurchaseValue"},
                        {"PURCHASECOMPAGNY.Title", "PurchaseCompagny"},
                        {"BOTTLE.Quantity", "Quantity"},
                        {"WINE_COLOR.BackGroundColor", "BackGroundColor"},
                        {"WINE_COLOR.Intensity", "Intensity"}})
               .replaceInStrings(QStringLiteral("SELECT "), QString());
    // These WHERE and ORDER BY lines are the ones BottleView::lines swaps for a view's own.
    out << bottleFrom() << QStringLiteral("WHERE BOTTLE.ID_FILE=-1") << QStringLiteral("ORDER BY BOTTLE.VINTAGE");
    return out;
}

QString colourList()
{
    return QStringLiteral("SELECT Title, BackGroundColor, Intensity FROM WINE_COLOR");
}

QString wineThumbnails(qint64 dossier, qint64 wine)
{
    // The numbers are written into the text, not bound. A negative wine gives every thumbnail of
    // the dossier.
    QString sql = QStringLiteral("SELECT Id, ImgMini2 FROM WINE WHERE Id_File=%1 AND ImgMini2 IS NOT NULL").arg(dossier);
    return wine >= 0 ? sql + QStringLiteral(" AND Id=%1").arg(wine) : sql;
}

QStringList wineList()
{
    QStringList out = selectLines({{"WINE.Id", "WineId"},
                                   {"WINE.Code", "WineCode"},
                                   {"WINE.Reference", "WineReference"},
                                   {"WINE.AlarmStock", "AlarmStock"},
                                   {"WINE.PurchaseStock", "PurchaseStock"},
                                   {"WINE.Title", "Title"},
                                   {"WINE.Cepage", "Cepage"},
                                   {"WINE.Color", "Color"},
                                   {"WINE.Classification", "Classification"},
                                   {"WINE.Category", "Category"},
                                   {"WINE.CellarTemperature", "CellarTemperature"},
                                   {"WINE.ServeTemperature", "ServeTemperature"},
                                   {"WINE_COUNTRY.Title", "Country"},
                                   {"WINE_REGION.Title", "Region"},
                                   {"WINE_APPELLATION.Title", "Appellation"},
                                   {"PRODUCER.Title", "Producer"},
                                   {"Sum(BOTTLE.Quantity)", "Quantity"}});
    // The HAVING line keeps every group.
    out << wineFrom() << QStringLiteral("WHERE WINE.Id_File=-1") << kGroupByWine << QStringLiteral("HAVING 1=1")
        << QStringLiteral("ORDER BY WINE.Title");
    return out;
}

QStringList bottleList()
{
    QStringList out;
    // The wine's key comes first as WineId. This list joins no WINE_COLOR and has no GROUP BY, so
    // it gives one row per bottle line.
    out << QStringLiteral("SELECT WINE.Id as [WineId],");
    for (const auto &[expression, name] : kWineSide)
        out << QStringLiteral("%1 as [%2],").arg(QLatin1String(expression), QLatin1String(name));
    out << selectLines({{"BOTTLE.Id", "BottleId"},
                        {"BOTTLE.Code", "BottleCode"},
                        {"BOTTLE.Vintage", "Vintage"},
                        {"BOTTLE.DrinkYearBegin", "DrinkYearBegin"},
                        {"BOTTLE.DrinkYearEnd", "DrinkYearEnd"},
                        {"BOTTLE.BestYearBegin", "BestYearBegin"},
                        {"BOTTLE.BestYearEnd", "BestYearEnd"},
                        {"BOTTLE.Format", "Format"},
                        {"BOTTLE.Quantity", "Quantity"},
                        {"BOTTLE.PurchaseDate", "PurchaseDate"},
                        {"BOTTLE.PurchasePrice", "PurchasePrice"},
                        {"BOTTLE.PurchaseValue", "PurchaseValue"},
                        {"BOTTLE.PurchasePrice*BOTTLE.Quantity", "TotalPurchasePrice"},
                        {"BOTTLE.PurchaseValue*BOTTLE.Quantity", "TotalPurchaseValue"},
                        {"PURCHASECOMPAGNY.Title", "PurchaseCompagny"}})
               .replaceInStrings(QStringLiteral("SELECT "), QString());
    out << wineFrom() << QStringLiteral("WHERE WINE.Id_File=-1") << QStringLiteral("ORDER BY BOTTLE.Vintage");
    return out;
}

namespace {

// The Ids of the dossier's wines below their alarm stock.
QString alarmList(qint64 dossier)
{
    // The LEFT JOIN keeps a wine without bottle lines as a group of its own.
    return QStringLiteral("SELECT WINE.Id FROM WINE LEFT JOIN BOTTLE ON WINE.Id = BOTTLE.Id_Wine\n"
                          "WHERE WINE.Id_File=%1 AND WINE.AlarmStock IS NOT NULL\n"
                          "GROUP BY WINE.Id, WINE.AlarmStock\n%2")
        .arg(dossier)
        .arg(figures::belowHaving(QStringLiteral("AlarmStock")));
}

} // namespace

QString alarmCheck(qint64 dossier)
{
    // One row is enough to know that some wine is in alarm.
    return alarmList(dossier) + QStringLiteral("\nLIMIT 1");
}

QSet<qint64> winesInAlarm(Connection &c, qint64 dossier)
{
    QSet<qint64> out;
    // A negative dossier gives an empty set without a query.
    if (dossier < 0)
        return out;
    const ResultSet rs = c.select(alarmList(dossier));
    for (int r = 0; r < rs.rowCount(); ++r)
        out.insert(rs.at(r, 0).toLongLong());
    return out;
}

QString yearCondition(bool drink)
{
    // QString::arg fills only %1; "%year" has no digit and stays in the text. drink gives " AND
    // BOTTLE.DrinkYearBegin<=%year AND BOTTLE.DrinkYearEnd>=%year".
    return QStringLiteral(" AND BOTTLE.%1Begin<=%year AND BOTTLE.%1End>=%year")
        .arg(drink ? QStringLiteral("DrinkYear") : QStringLiteral("BestYear"));
}

QString bottleReportCondition(qint64 dossier, const QString &yearCondition)
{
    // A condition without the WHERE word, with yearCondition appended as it is.
    return QStringLiteral("BOTTLE.Id_File=") + QString::number(dossier) + yearCondition;
}

QString wineReportCondition(qint64 dossier)
{
    return QStringLiteral("WINE.Id_File=") + QString::number(dossier);
}

QString bottleSummary(const QString &whereLine)
{
    // Grouped by dossier, so the statement gives one row for each dossier the WHERE line lets
    // through.
    return lines({QStringLiteral("Select BOTTLE.Id_File, Sum(0) + Sum(BOTTLE.Quantity) as Quantity, "
                                 "Sum(0)+Sum(BOTTLE.Quantity*BOTTLE.PurchasePrice) AS PurchasePrice, "
                                 "Sum(0)+Sum(BOTTLE.Quantity*BOTTLE.PurchaseValue) AS PurchaseValue"),
                  wineFrom(), whereLine, QStringLiteral("GROUP BY BOTTLE.Id_File")})
        .join(u'\n');
}

namespace {

// Columns of a result found once by name, -1 when absent.
class ColumnIndex
{
public:
    // Holds a reference, so rows must outlive the index.
    explicit ColumnIndex(const ResultSet &rows)
        : m_rows(rows)
    {
    }
    QVariant operator()(int r, const char *name)
    {
        // The keys are views on the names passed in, so each name must stay valid while the index
        // lives; every caller here passes a literal.
        auto it = m_index.find(name);
        if (it == m_index.end())
            it = m_index.emplace(name, int(m_rows.names.indexOf(QLatin1String(name)))).first;
        // An absent column reads as an invalid QVariant for every row.
        return it->second < 0 ? QVariant() : m_rows.at(r, it->second);
    }

private:
    const ResultSet &m_rows;
    std::map<std::string_view, int> m_index;
};

// The kind of picture the bytes begin with, when it is one of those written
// here: named, Qt decodes without asking every image plugin whether it
// reads them.
const char *pictureFormat(const QByteArray &bytes)
{
    // Only the leading bytes are checked.
    if (bytes.startsWith("BM"))
        return "BMP";
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "PNG";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "JPEG";
    return nullptr;
}

// A thumbnail as stored, null when there is none or it does not decode.
QImage thumbnailOf(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QByteArray bytes = stored.toByteArray();
    // A null format lets QImage::fromData work out the format itself.
    return QImage::fromData(bytes, pictureFormat(bytes));
}

WineCard makeWineCard(ColumnIndex &v, int r, const Colours &colours, bool thumbnail)
{
    WineCard card;
    card.id = v(r, "Id").toLongLong();
    card.code = v(r, "Code").toString();
    card.title = v(r, "Title").toString();
    card.cepage = v(r, "Cepage").toString();
    card.color = v(r, "Color").toString();
    card.classification = v(r, "Classification").toString();
    card.category = v(r, "Category").toString();
    card.cellarTemperature = v(r, "CellarTemperature");
    card.serveTemperature = v(r, "ServeTemperature");
    card.country = v(r, "Country").toString();
    card.region = v(r, "Region").toString();
    card.appellation = v(r, "Appellation").toString();
    card.producer = v(r, "Producer").toString();
    card.rate = int(v(r, "Rate").toLongLong());
    // Colours are keyed by lower-case title, so "Rouge" and "rouge" find the same entry. An
    // unknown colour leaves the card's background and intensity at their defaults.
    const auto colour = colours.find(card.color.toLower());
    if (colour != colours.end()) {
        card.background = colour->background;
        card.intensity = colour->intensity;
    }
    card.alcohol = v(r, "Alcohol");
    card.food = v(r, "Food").toString();
    if (thumbnail)
        card.thumbnail = thumbnailOf(v(r, "ImgMini2"));
    return card;
}

// The alias a select line gives its column ("expr as [Name],"), or none.
QString aliasOf(const QString &selectLine)
{
    // Matches "as [Name]" at the end of the line, with an optional comma: "Sum(BOTTLE.Quantity) as
    // [Quantity]," gives Quantity.
    static const QRegularExpression alias(QStringLiteral(R"(\bas\s+\[([^\]]+)\]\s*,?\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = alias.match(selectLine);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The names an ORDER BY line gives on their own, not as a table's column
// ("Quantity" or "[Quantity]", not "WINE.Quantity"), in upper case.
QSet<QString> bareNames(const QString &orderBy)
{
    // A name preceded by a word character, a dot or "]", or followed by a word character or a dot,
    // belongs to a longer name and is skipped. "ORDER BY [Quantity] DESC, WINE.Title" gives ORDER,
    // BY, QUANTITY and DESC; the keywords come out too.
    static const QRegularExpression name(QStringLiteral(R"((?<![\w.\]])(?:\[([^\]]+)\]|(\w+))(?![\w.]))"));
    QSet<QString> out;
    for (auto it = name.globalMatch(orderBy); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.insert((m.hasCaptured(1) ? m.captured(1) : m.captured(2)).toUpper());
    }
    return out;
}

} // namespace

Colours colours(const ResultSet &rows)
{
    ColumnIndex v(rows);
    Colours out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out.insert(v(r, "Title").toString().toLower(), {v(r, "BackGroundColor"), v(r, "Intensity")});
    return out;
}

Colours colours(Connection &c)
{
    return colours(c.select(colourList()));
}

QString wineFilter(qint64 dossier)
{
    return QStringLiteral("WHERE WINE.Id_File=") + QString::number(dossier);
}

QString bottleFilter(qint64 wine)
{
    return QStringLiteral("WHERE Id_Wine=") + QString::number(wine);
}

Totals &Totals::operator+=(const Totals &o)
{
    quantity += o.quantity;
    purchase += o.purchase;
    value += o.value;
    return *this;
}

Totals &Totals::operator-=(const Totals &o)
{
    quantity -= o.quantity;
    purchase -= o.purchase;
    value -= o.value;
    return *this;
}

namespace {

// WineMainList's lines in their parts: the select lines, then the rest from
// the FROM line on, with its WHERE and ORDER BY lines found as the program
// finds them.
struct ListLines {
    QStringList select, rest;
    qsizetype where = -1, orderBy = -1;

    explicit ListLines(const QStringList &lines)
    {
        // Lines before the first that starts with FROM are the select lines. With no FROM line,
        // every line is a select line and rest stays empty.
        qsizetype from = 0;
        while (from < lines.size() && !lines[from].trimmed().startsWith(u"FROM", Qt::CaseInsensitive))
            ++from;
        select = lines.mid(0, from);
        rest = lines.mid(from);
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const QString upper = rest[i].toUpper();
            // Takes the first line from FROM onwards holding WHERE in any case, and likewise for
            // ORDER BY.
            if (where < 0 && upper.contains(u"WHERE"))
                where = i;
            if (orderBy < 0 && upper.contains(u"ORDER BY"))
                orderBy = i;
        }
    }
    QString whereLine() const { return where < 0 ? QString() : rest[where]; }
    QString orderLine() const { return orderBy < 0 ? QString() : rest[orderBy]; }
    // The select lines whose alias the ORDER BY line names.
    QStringList sortedOn() const
    {
        // A select line counts only when its alias is among the bare names of the ORDER BY line.
        const QSet<QString> named = bareNames(orderLine());
        QStringList out;
        for (const QString &line : select)
            if (const QString alias = aliasOf(line); !alias.isEmpty() && named.contains(alias.toUpper()))
                out << line;
        return out;
    }
};

// Ties keep one order from one reading to the next, and between the first
// rows and the whole list.
QString withTieBreak(const QString &orderLine)
{
    // "ORDER BY WINE.Title" becomes "ORDER BY WINE.Title, WINE.Id".
    return orderLine + QStringLiteral(", WINE.Id");
}

QString marks(qsizetype count)
{
    QStringList out;
    // A count of 3 gives "?, ?, ?", and 0 gives an empty string.
    for (qsizetype i = 0; i < count; ++i)
        out << QStringLiteral("?");
    return out.join(QStringLiteral(", "));
}

const QLatin1String kBottles("BOTTLE"), kSuppliers("PURCHASECOMPAGNY");

// The wine with its geography and producer, as the cards show it.
const QString kCardFrom = joinedFrom(wineJoins([](QLatin1String table) { return table != kBottles && table != kSuppliers; }));

// The FROM line of the wine lists with only the joins the rest of the
// statement names (and the bottle lines, whose sums every row holds): each
// join costs a search per row. Another FROM line stays as it is.
void joinOnlyWhatIsNamed(ListLines &lines, const QStringList &select)
{
    // Only the standard FROM line is pruned, compared letter for letter with wineFrom().
    if (lines.rest.isEmpty() || lines.rest.first() != wineFrom())
        return;
    // Names are searched in the given select lines and in every line after FROM.
    const QSet<QString> named = joinsNamedIn((select + lines.rest.mid(1)).join(u'\n'));
    // BOTTLE is always kept, since every row sums its lines.
    lines.rest.first() = joinedFrom(wineJoins([&](QLatin1String table) { return table == kBottles || named.contains(table); }));
}

// The rows statement, its WHERE line narrowed by narrowing (" AND ...").
QString rowsStatement(const QStringList &wineMainList, const QString &narrowing)
{
    ListLines lines(wineMainList);
    // Columns this statement already selects; a sort on one of them adds nothing.
    const QStringList own{QStringLiteral("Id"), QStringLiteral("Quantity"), QStringLiteral("PurchaseTotal"),
                          QStringLiteral("ValueTotal"), QStringLiteral("Alarm")};
    QStringList select{QStringLiteral("SELECT WINE.Id as [Id], Sum(BOTTLE.Quantity) as [Quantity], "
                                      "Sum(BOTTLE.Quantity*BOTTLE.PurchasePrice) as [PurchaseTotal], "
                                      "Sum(BOTTLE.Quantity*BOTTLE.PurchaseValue) as [ValueTotal], ")
                       + figures::belowCondition(figures::kWineStock, QStringLiteral("WINE.AlarmStock"))
                       + QStringLiteral(" as [Alarm]")};
    // A sort on a column of the list named by its alias needs that column.
    for (QString line : lines.sortedOn()) {
        // A sort on [Title], for example, brings the list's "WINE.Title as [Title]" line into this
        // select.
        if (own.contains(aliasOf(line), Qt::CaseInsensitive))
            continue;
        line = line.trimmed();
        // 7 is the length of "SELECT ".
        if (line.startsWith(u"SELECT ", Qt::CaseInsensitive))
            line = line.mid(7);
        if (line.endsWith(u','))
            line.chop(1);
        select.last() += u',';
        select << line;
    }
    // The narrowing is added only when the list has a WHERE line.
    if (lines.where >= 0)
        lines.rest[lines.where] += narrowing;
    if (lines.orderBy >= 0)
        lines.rest[lines.orderBy] = withTieBreak(lines.rest[lines.orderBy]);
    // Pruning runs last, after the sort columns are added, so the tables those columns name keep
    // their joins.
    joinOnlyWhatIsNamed(lines, select);
    return (select + lines.rest).join(u'\n');
}

std::vector<WineRow> readRows(Connection &c, const QString &statement, const QVariantList &binds)
{
    std::vector<WineRow> rows;
    c.forEachRow(statement, binds, [&](const RowReader &r) {
        // Reads by position, in rowsStatement's select order: Id, the three sums, then Alarm,
        // where any nonzero value means in alarm.
        rows.push_back({r.integer(0), {r.number(1), r.number(2), r.number(3)}, r.integer(4) != 0});
    });
    return rows;
}

} // namespace

QString wineRowsStatement(const QStringList &wineMainList, qint64 wine)
{
    // A negative wine reads every wine of the list.
    return rowsStatement(wineMainList, wine >= 0 ? QStringLiteral(" AND WINE.Id=") + QString::number(wine) : QString());
}

std::vector<WineRow> wineRows(Connection &c, const QStringList &wineMainList, qint64 wine)
{
    return readRows(c, wineRowsStatement(wineMainList, wine), {});
}

qint64 dossierSize(Connection &c, qint64 dossier)
{
    return c.scalar(QStringLiteral("SELECT Count(*) FROM WINE WHERE Id_File=?"), {dossier}).toLongLong();
}

QString firstWineRowsStatement(const QStringList &wineMainList, int count)
{
    const ListLines lines(wineMainList);
    // No page is built without a WHERE or ORDER BY line, or when the sort needs a column of the
    // select.
    if (lines.where < 0 || lines.orderBy < 0 || !lines.sortedOn().isEmpty())
        return {};
    const QSet<QString> named = joinsNamedIn(lines.whereLine() + u'\n' + lines.orderLine());
    // A condition or sort on bottle lines or suppliers would join BOTTLE and give a row per bottle
    // line rather than per wine.
    if (named.contains(kBottles) || named.contains(kSuppliers))
        return {};
    // Only the joins that the WHERE and ORDER BY lines name.
    const QString from = joinedFrom(wineJoins([&](QLatin1String table) { return named.contains(table); }));
    return QStringList{QStringLiteral("SELECT WINE.Id"), from, lines.whereLine(), withTieBreak(lines.orderLine()),
                       QStringLiteral("LIMIT %1").arg(count)}
        .join(u'\n');
}

std::optional<std::vector<WineRow>> firstWineRows(Connection &c, const QStringList &wineMainList, int count)
{
    const QString first = firstWineRowsStatement(wineMainList, count);
    // nullopt tells the caller to read the whole list instead.
    if (first.isEmpty())
        return std::nullopt;
    QVariantList ids;
    c.forEachRow(first, {}, [&](const RowReader &r) { ids << r.integer(0); });
    if (ids.isEmpty())
        return std::vector<WineRow>();
    std::vector<WineRow> rows =
        readRows(c, rowsStatement(wineMainList, QStringLiteral(" AND WINE.Id IN (") + marks(ids.size()) + u')'), ids);
    // In the order of the first rows, whatever the order of the sums.
    QHash<qint64, WineRow> byId;
    for (const WineRow &row : rows)
        byId.insert(row.id, row);
    rows.clear();
    for (const QVariant &id : ids)
        rows.push_back(byId.value(id.toLongLong(), WineRow{id.toLongLong(), {}, false}));
    return rows;
}

OpeningRows openingRows(Connection &c, const QStringList &wineMainList, qint64 dossier, int count)
{
    // Dossiers of up to kReadAtOnceUpTo wines are read whole. Larger ones try a first page and
    // fall back to the whole list when no page can be built.
    if (dossierSize(c, dossier) > kReadAtOnceUpTo)
        if (auto first = firstWineRows(c, wineMainList, count)) {
            // Exactly count rows means more may follow: with count 200, 200 rows mark the list
            // partial and 150 do not.
            const bool partial = first->size() == size_t(count);
            return {std::move(*first), partial};
        }
    return {wineRows(c, wineMainList), false};
}

std::vector<WineRow> wineRows(const ResultSet &wineMainList)
{
    ColumnIndex v(wineMainList);
    std::vector<WineRow> rows;
    rows.reserve(size_t(wineMainList.rowCount()));
    // Columns are read by name, so their order in the result does not matter.
    for (int r = 0; r < wineMainList.rowCount(); ++r)
        rows.push_back({v(r, "Id").toLongLong(),
                        {v(r, "Quantity").toDouble(), v(r, "PurchaseTotal").toDouble(), v(r, "ValueTotal").toDouble()},
                        v(r, "Alarm").toBool()});
    return rows;
}

std::optional<Totals> bottleTotals(Connection &c, const QString &whereLine)
{
    const ResultSet rs = c.select(bottleSummary(whereLine));
    // No row comes back when the WHERE line lets no bottle line through.
    if (rs.rowCount() == 0)
        return std::nullopt;
    ColumnIndex v(rs);
    return Totals{v(0, "Quantity").toDouble(), v(0, "PurchasePrice").toDouble(), v(0, "PurchaseValue").toDouble()};
}

bool anyAlarm(Connection &c, qint64 dossier)
{
    // A negative dossier answers false without a query.
    return dossier >= 0 && c.select(alarmCheck(dossier)).rowCount() > 0;
}

QHash<qint64, QImage> thumbnails(Connection &c, qint64 dossier, qint64 wine)
{
    const ResultSet rs = c.select(wineThumbnails(dossier, wine));
    ColumnIndex v(rs);
    QHash<qint64, QImage> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QImage image = thumbnailOf(v(r, "ImgMini2"));
        // Pictures that do not decode are left out.
        if (!image.isNull())
            out.insert(v(r, "Id").toLongLong(), image);
    }
    return out;
}

QString wineCardsStatement(int wines)
{
    return QStringLiteral("SELECT WINE.Id, WINE.Code, WINE.Title, WINE.Cepage, WINE.Color, WINE.Rate, WINE.Classification, "
                          "WINE.Category, WINE.CellarTemperature, WINE.ServeTemperature, WINE_COUNTRY.Title as [Country], "
                          "WINE_REGION.Title as [Region], WINE_APPELLATION.Title as [Appellation], PRODUCER.Title as [Producer], "
                          "WINE.Alcohol, WINE.Food, WINE.ImgMini2\n")
           + kCardFrom + QStringLiteral("\nWHERE WINE.Id IN (") + marks(wines) + u')';
}

std::vector<WineCard> wineCards(Connection &c, const std::vector<qint64> &ids, const Colours &colours, bool thumbnails)
{
    // One card per id, in the ids' order. Empty ids give an empty result with no query.
    std::vector<WineCard> cards(ids.size());
    if (ids.empty())
        return cards;
    QVariantList binds;
    for (const qint64 id : ids)
        binds << id;
    const ResultSet rs = c.select(wineCardsStatement(int(ids.size())), binds);
    ColumnIndex v(rs);
    // Maps each Id to its row, so a repeated id gets its card again.
    QHash<qint64, int> at;
    for (int r = 0; r < rs.rowCount(); ++r)
        at.insert(v(r, "Id").toLongLong(), r);
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto found = at.constFind(ids[i]);
        if (found != at.constEnd())
            cards[i] = makeWineCard(v, *found, colours, thumbnails);
        // An id with no row keeps a default card with only its id set.
        cards[i].id = ids[i];
    }
    return cards;
}

BottleCard bottleCard(const ResultSet &rows, int r, const QString &currency, int year)
{
    // A new index is built on each call, so each name is looked up again for every card.
    ColumnIndex v(rows);
    BottleCard card;
    card.id = v(r, "Id").toLongLong();
    card.quantity = v(r, "Quantity").toLongLong();
    card.code = v(r, "BottleCode").toString();
    card.vintage = v(r, "Vintage");
    card.format = v(r, "Format").toString();
    card.drinkYear = figures::yearRange(v(r, "DrinkYearBegin"), v(r, "DrinkYearEnd"));
    card.bestYear = figures::yearRange(v(r, "BestYearBegin"), v(r, "BestYearEnd"));
    card.purchaseDate = v(r, "PurchaseDate").toDate();
    card.supplier = v(r, "PurchaseCompagny").toString();
    card.price = figures::money(v(r, "PurchasePrice"), currency);
    card.value = figures::money(v(r, "PurchaseValue"), currency);
    // The status is judged against the year passed in.
    card.status = figures::drinkingStatus(v(r, "DrinkYearBegin"), v(r, "DrinkYearEnd"), year);
    card.location = v(r, "Location").toString();
    card.background = v(r, "BackGroundColor");
    card.intensity = v(r, "Intensity");
    return card;
}

} // namespace mainlists
