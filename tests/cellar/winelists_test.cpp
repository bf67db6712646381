/*
 * Checks the mainlists statements against a dossier generated here with a fixed seed. The first
 * test swaps each list's GROUP BY back to its full column set and requires the same rows in both
 * forms. The next tests hold wineRows, single-wine reads and firstWineRows to the whole list read
 * through SQL, and check when firstWineRowsStatement declines and which tables the short statement
 * joins. The last test stores encoded pictures in ImgMini2 and reads them back through wineCards
 * and thumbnails.
 */
#include "cellar/mainlists.h"
#include "cellar/stock.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

// The wine lists group by the wine's key alone; these tests hold them to
// the rows of the grouping over every listed column they had before, and
// the main window's short rows and first rows to the whole list.
class WineLists : public CellarTest
{
protected:
    // A dossier of wines made up here: shared and accented titles, missing
    // or unknown geography and producers, wines without a line, lines
    // without a quantity or a price.
    qint64 generatedDossier(int wines)
    {
        // The new profile's Id becomes the dossier, written to every wine's and line's Id_File
        // below.
        db().exec(QStringLiteral("INSERT INTO PROFILES (LoginName, LoginPassword) VALUES ('Généré', '')"));
        const qint64 dossier = db().lastInsertId();
        // Each reference list starts with a null, -1 and 999999, so wines also get a missing or
        // unmatched reference; after those it keeps every seventh existing Id, so the list stays
        // short whatever the table holds.
        const auto ids = [&](const QString &table) {
            QVariantList out{QVariant(), -1, 999999};
            const ResultSet rs = db().select(QStringLiteral("SELECT Id FROM ") + table);
            for (int r = 0; r < rs.rowCount(); r += 7)
                out << rs.at(r, 0);
            return out;
        };
        const QVariantList countries = ids(QStringLiteral("WINE_COUNTRY")), regions = ids(QStringLiteral("WINE_REGION")),
                           appellations = ids(QStringLiteral("WINE_APPELLATION")), companies = ids(QStringLiteral("COMPAGNY"));
        // Titles that differ only by case or accent, an empty string and a null, so that grouping
        // and sorting meet ties and blanks.
        const QVariantList titles{QStringLiteral("Château Margaux"),
                                  QStringLiteral("château margaux"),
                                  QStringLiteral("Élégance"),
                                  QStringLiteral("Elegance"),
                                  QStringLiteral("Œil de perdrix"),
                                  QStringLiteral("Clos l'Église"),
                                  QString(),
                                  QVariant(),
                                  QStringLiteral("Zinfandel")};
        const QVariantList words{QVariant(), QString(), QStringLiteral("Rouge"), QStringLiteral("rosé"), QStringLiteral("Blanc")};
        // Null and 0 sit beside real values, so sums, sorts and alarms see both a missing and a
        // zero figure.
        const QVariantList numbers{QVariant(), 0, 3, 12.5, 18};
        // A fixed seed gives the same dossier on every run, so a failure can be reproduced.
        QRandomGenerator random(13);
        // Draws uniformly from a list; every list passed here is non-empty.
        const auto pick = [&](const QVariantList &from) { return from[random.bounded(int(from.size()))]; };
        // All inserts run in one transaction, committed before the dossier is returned.
        Transaction transaction(db());
        for (int i = 0; i < wines; ++i) {
            // Code takes 40 values, C-0 to C-39, so codes repeat across wines; Rate is bounded(7)
            // - 1, which ranges from -1 to 5.
            db().exec(
                QStringLiteral("INSERT INTO WINE (Id_File, Id_Producer, Id_Country, Id_Region, Id_Appellation, Title, Code, "
                               "Reference, Cepage, Color, Classification, Category, CellarTemperature, ServeTemperature, "
                               "Remark1, AlarmStock, PurchaseStock, Rate, Alcohol, Food) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {dossier,
                 pick(companies),
                 pick(countries),
                 pick(regions),
                 pick(appellations),
                 pick(titles),
                 QStringLiteral("C-%1").arg(i % 40),
                 pick(words),
                 pick(words),
                 pick(words),
                 pick(words),
                 pick(words),
                 pick(numbers),
                 pick(numbers),
                 pick(words),
                 pick(numbers),
                 pick(numbers),
                 random.bounded(7) - 1,
                 pick(numbers),
                 pick(words)});
            const qint64 wine = db().lastInsertId();
            // Zero to three bottle lines per wine, so some wines have none; PurchaseValue is
            // n/3.0, for example 10/3.0 = 3.333..., a fraction whose sums depend on the order of
            // addition.
            for (int line = random.bounded(4); line > 0; --line)
                db().exec(QStringLiteral("INSERT INTO BOTTLE (Id_File, Id_Wine, Id_PurchaseCompagny, Quantity, PurchasePrice, "
                                         "PurchaseValue, Format) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {dossier, wine, pick(companies), pick(numbers), pick(numbers), random.bounded(100) / 3.0, pick(words)});
        }
        transaction.commit();
        return dossier;
    }

    // Names and row counts must match exactly before any cell is compared; on failure ASSERT
    // returns from this helper only, and the caller's test keeps running.
    static void expectSameRows(const ResultSet &a, const ResultSet &b, const std::string &what)
    {
        ASSERT_EQ(a.names, b.names) << what;
        ASSERT_EQ(a.rowCount(), b.rowCount()) << what;
        for (int r = 0; r < a.rowCount(); ++r)
            for (int c = 0; c < a.columnCount(); ++c) {
                // Two doubles pass within 1e-9 times max(1, |x|), for example 1e-6 at x = 1000;
                // any other pair of values must be equal.
                const QVariant &x = a.at(r, c), &y = b.at(r, c);
                // Sums may add the same lines in another order.
                if (x.typeId() == QMetaType::Double && y.typeId() == QMetaType::Double)
                    EXPECT_NEAR(x.toDouble(), y.toDouble(), 1e-9 * std::max(1.0, std::abs(x.toDouble()))) << what << " " << r;
                else
                    ASSERT_EQ(x, y) << what << " row " << r << " " << a.names[c].toStdString();
            }
    }

    // The lines with their GROUP BY line put back as it was.
    static QStringList groupedAsBefore(QStringList lines, const QString &groupBy)
    {
        // Each line starting with "GROUP BY" is replaced whole, so the statement's grouping must
        // stand on a line of its own; the caller's list is left as it was.
        for (QString &line : lines)
            if (line.startsWith(QStringLiteral("GROUP BY")))
                line = groupBy;
        return lines;
    }
};

namespace {

// The main list's full grouping, with WINE.Rate and WINE.Remark1 among its columns.
const QString kMainGrouping = QStringLiteral(
    "GROUP BY WINE.Id, WINE.Code, WINE.Reference, WINE.Title, WINE.Cepage, WINE.Color, WINE.Rate, WINE.Classification, "
    "WINE.Category, WINE.CellarTemperature, WINE.ServeTemperature, WINE_COUNTRY.Title, WINE_REGION.Title, "
    "WINE_APPELLATION.Title, WINE.Remark1, PRODUCER.Title");
// The full grouping for wineList: it has no Rate or Remark1 but does have AlarmStock and
// PurchaseStock.
const QString kListGrouping = QStringLiteral(
    "GROUP BY WINE.Id, WINE.Code, WINE.Reference, WINE.Title, WINE.Cepage, WINE.Color, WINE.Classification, WINE.Category, "
    "WINE.CellarTemperature, WINE.ServeTemperature, WINE_COUNTRY.Title, WINE_REGION.Title, WINE_APPELLATION.Title, "
    "WINE.AlarmStock, WINE.PurchaseStock, PRODUCER.Title");

// Sort orders of the sort file and the lists, each ending on the key so
// that the two forms may be compared row for row.
const QStringList kOrders{
    QStringLiteral("ORDER BY WINE.Title, WINE.Id"),
    QStringLiteral("ORDER BY WINE.Rate DESC, WINE.Id"),
    QStringLiteral("ORDER BY PRODUCER.Title, WINE_COUNTRY.Title, WINE_APPELLATION.Title, WINE.Id"),
    QStringLiteral("ORDER BY WINE.Alcohol, WINE.AlarmStock DESC, WINE.Id"),
    QStringLiteral("ORDER BY Quantity, WINE.Id"),
};

} // namespace

TEST_F(WineLists, GroupedByTheWineTheyGiveTheRowsOfTheFullGrouping)
{
    // 600 wines, so the generated dossier's unfiltered list must have 600 rows.
    const qint64 generated = generatedDossier(600);
    // Dossier 1 from the fixture, the generated dossier, and the generated dossier narrowed to one
    // colour.
    const QStringList wheres{mainlists::wineFilter(1), mainlists::wineFilter(generated),
                             mainlists::wineFilter(generated) + QStringLiteral(" AND WINE.Color='rouge'")};
    for (const QString &where : wheres)
        for (const QString &order : kOrders) {
            QStringList lines = mainlists::wineMainList();
            // The statements come with wineFilter(-1) in their text, which is swapped here for the
            // chosen filter.
            lines.replaceInStrings(mainlists::wineFilter(-1), where);
            // The last line of the statement is its ORDER BY, replaced by each sort order in turn.
            lines.last() = order;
            const std::string what = QString(where + u' ' + order).toStdString();
            const ResultSet now = db().select(lines.join(u'\n'));
            // One row per wine, wines without a bottle line included.
            if (where == mainlists::wineFilter(generated)) {
                EXPECT_EQ(now.rowCount(), 600);
            }
            expectSameRows(now, db().select(groupedAsBefore(lines, kMainGrouping).join(u'\n')), what);

            QStringList list = mainlists::wineList();
            list.replaceInStrings(mainlists::wineFilter(-1), where);
            // The HAVING 1=1 is replaced by the PurchaseStock condition, so the comparison also
            // covers a HAVING.
            list.replaceInStrings(QStringLiteral("HAVING 1=1"), figures::belowHaving(QStringLiteral("PurchaseStock")));
            list.last() = order;
            expectSameRows(db().select(list.join(u'\n')), db().select(groupedAsBefore(list, kListGrouping).join(u'\n')),
                           "WineList " + what);
        }
}

// What the cards keep of each wine is what the whole list says of it.
TEST_F(WineLists, ShortRowsAndFirstRowsFollowTheWholeList)
{
    // 300 wines is enough for the first 40 rows to be a strict part of the list.
    const qint64 generated = generatedDossier(300);
    for (const qint64 dossier : {qint64(1), generated})
        for (const QString &order : kOrders + QStringList{QStringLiteral("ORDER BY WINE.Title")}) {
            // The orders include a title sort without the key, which leaves tied titles to the
            // code under test.
            QStringList lines = mainlists::wineMainList();
            lines.replaceInStrings(mainlists::wineFilter(-1), mainlists::wineFilter(dossier));
            lines.last() = order;
            const std::string what = order.toStdString();
            // The whole list, tied wines in the order of their key.
            QStringList ordered = lines;
            // Adding WINE.Id to the sort fixes the order of ties, which wineRows is held to.
            ordered.last() += QStringLiteral(", WINE.Id");
            const std::vector<mainlists::WineRow> whole = mainlists::wineRows(db().select(ordered.join(u'\n')));
            // The same statement run by wineRows itself, as opposed to converting a result read
            // here.
            const std::vector<mainlists::WineRow> rows = mainlists::wineRows(db(), lines);
            ASSERT_EQ(rows.size(), whole.size()) << what;
            for (size_t i = 0; i < rows.size(); ++i) {
                ASSERT_EQ(rows[i].id, whole[i].id) << what << " " << i;
                // Quantities must be equal; purchase and value are sums of fractions and get a
                // 1e-9 tolerance.
                EXPECT_DOUBLE_EQ(rows[i].totals.quantity, whole[i].totals.quantity);
                EXPECT_NEAR(rows[i].totals.purchase, whole[i].totals.purchase, 1e-9);
                EXPECT_NEAR(rows[i].totals.value, whole[i].totals.value, 1e-9);
                EXPECT_EQ(rows[i].alarm, whole[i].alarm) << what << " " << rows[i].id;
            }
            // One wine read again reads what the list reads of it.
            const mainlists::WineRow &some = rows[rows.size() / 2];
            // Passing a wine Id reads that wine alone, and it must read exactly one row.
            const auto one = mainlists::wineRows(db(), lines, some.id);
            ASSERT_EQ(one.size(), 1u);
            EXPECT_EQ(one.front().totals.quantity, some.totals.quantity);
            EXPECT_EQ(one.front().alarm, some.alarm);

            // At most 40 rows, returned only when the sort allows them to be read early.
            const auto first = mainlists::firstWineRows(db(), lines, 40);
            // A sort on the stock needs every line summed first.
            if (order.contains(QStringLiteral("Quantity"))) {
                EXPECT_FALSE(first.has_value());
                continue;
            }
            ASSERT_TRUE(first.has_value()) << what;
            // The count is 40, or fewer when the whole list is shorter.
            ASSERT_EQ(first->size(), std::min<size_t>(40, rows.size())) << what;
            for (size_t i = 0; i < first->size(); ++i) {
                EXPECT_EQ((*first)[i].id, rows[i].id) << what << " " << i;
                EXPECT_EQ((*first)[i].totals.quantity, rows[i].totals.quantity);
                EXPECT_EQ((*first)[i].alarm, rows[i].alarm);
            }
        }
}

TEST_F(WineLists, FirstRowsOnlyWhenTheWinesAloneTellWhichComeFirst)
{
    const QStringList base = mainlists::wineMainList();
    const auto with = [&](const QString &where, const QString &order) {
        QStringList lines = base;
        lines.replaceInStrings(mainlists::wineFilter(-1), where);
        lines.last() = order;
        // An empty statement means the first rows cannot be read on their own.
        return mainlists::firstWineRowsStatement(lines, 10);
    };
    const QString dossier = mainlists::wineFilter(1);
    // Sorts and filters on wine columns or on the producer give a statement.
    EXPECT_FALSE(with(dossier, QStringLiteral("ORDER BY WINE.Title")).isEmpty());
    EXPECT_FALSE(with(dossier + QStringLiteral(" AND WINE.Id_Country=1"), QStringLiteral("ORDER BY PRODUCER.Title")).isEmpty());
    // A filter on BOTTLE, a sort on PURCHASECOMPAGNY, and sorts on an alias, bracketed or bare,
    // give none.
    EXPECT_TRUE(with(dossier + QStringLiteral(" AND BOTTLE.Format='Magnum'"), QStringLiteral("ORDER BY WINE.Title")).isEmpty());
    EXPECT_TRUE(with(dossier, QStringLiteral("ORDER BY PURCHASECOMPAGNY.Title")).isEmpty());
    EXPECT_TRUE(with(dossier, QStringLiteral("ORDER BY [Quantity] DESC")).isEmpty());
    EXPECT_TRUE(with(dossier, QStringLiteral("ORDER BY Title")).isEmpty()); // the list's own column
    // A sort on a column of the list by its alias is read with that column.
    QStringList byTitle = base;
    // A sort by the bare alias Title, one that firstWineRowsStatement refuses, still has to go
    // through wineRows.
    byTitle.replaceInStrings(mainlists::wineFilter(-1), dossier);
    byTitle.last() = QStringLiteral("ORDER BY Title DESC");
    const std::vector<mainlists::WineRow> rows = mainlists::wineRows(db(), byTitle);
    // Dossier 1 of the fixture holds 11 wines.
    ASSERT_EQ(rows.size(), 11u);
    // The database's own Max(Title) stands in for the first of a descending title sort, so both
    // use the same collation.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Title FROM WINE WHERE Id=%1").arg(rows.front().id)).toString(),
              scalar(QStringLiteral("SELECT Max(Title) FROM WINE WHERE Id_File=1")).toString());
}

// The short rows join only the tables their lines name; whatever a WHERE,
// ORDER BY or sorted alias names is joined, and the rows stay the whole
// list's.
TEST_F(WineLists, ShortRowsJoinWhatTheirLinesName)
{
    const qint64 generated = generatedDossier(300);
    const QString dossier = mainlists::wineFilter(generated);
    // The filters name the region, the purchase supplier and a lowercase producer, each of which
    // must be joined.
    const QStringList wheres{dossier, dossier + QStringLiteral(" AND WINE_REGION.Title IS NOT NULL"),
                             dossier + QStringLiteral(" AND PURCHASECOMPAGNY.Id IS NOT NULL"),
                             dossier + QStringLiteral(" AND (producer.Title<>'' OR WINE.Id_Producer IS NULL)")};
    // Sorts by the aliases Country and [Appellation] must pull in their tables, as must the
    // Quantity sort.
    const QStringList orders{QStringLiteral("ORDER BY WINE.Title"), QStringLiteral("ORDER BY Country DESC"),
                             QStringLiteral("ORDER BY [Appellation], PRODUCER.Title"), QStringLiteral("ORDER BY Quantity")};
    for (const QString &where : wheres)
        for (const QString &order : orders) {
            QStringList lines = mainlists::wineMainList();
            lines.replaceInStrings(mainlists::wineFilter(-1), where);
            lines.last() = order;
            const std::string what = QString(where + u' ' + order).toStdString();
            QStringList ordered = lines;
            ordered.last() += QStringLiteral(", WINE.Id");
            const std::vector<mainlists::WineRow> whole = mainlists::wineRows(db().select(ordered.join(u'\n')));
            const std::vector<mainlists::WineRow> rows = mainlists::wineRows(db(), lines);
            ASSERT_EQ(rows.size(), whole.size()) << what;
            // An empty list would pass the row-by-row loop without checking anything.
            ASSERT_GT(rows.size(), 0u) << what;
            for (size_t i = 0; i < rows.size(); ++i) {
                ASSERT_EQ(rows[i].id, whole[i].id) << what << " " << i;
                EXPECT_DOUBLE_EQ(rows[i].totals.quantity, whole[i].totals.quantity) << what;
                EXPECT_NEAR(rows[i].totals.value, whole[i].totals.value, 1e-9) << what;
                EXPECT_EQ(rows[i].alarm, whole[i].alarm) << what;
            }
        }
    // The dossier's list in title order needs no geography, producer or
    // supplier: a join costs a search per row.
    QStringList plain = mainlists::wineMainList();
    plain.replaceInStrings(mainlists::wineFilter(-1), dossier);
    const QString statement = mainlists::wineRowsStatement(plain);
    // The default statement keeps the list's own last line; none of these tables may appear in it.
    for (const char *table : {"WINE_COUNTRY", "WINE_REGION", "WINE_APPELLATION", "PRODUCER", "PURCHASECOMPAGNY"})
        EXPECT_FALSE(statement.contains(QLatin1String(table))) << table;
}

// A thumbnail decodes whatever kind of picture it was stored as.
TEST_F(WineLists, ThumbnailsDecodeWhateverTheirKind)
{
    // A 65-by-65 solid blue picture, checked below by size and by its centre pixel.
    QImage picture(65, 65, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Encodes the picture into memory through a QBuffer in the given format.
    const auto encoded = [&](const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(picture.save(&buffer, format)) << format;
        return bytes;
    };
    struct Case {
        const char *what;
        QByteArray stored;
        bool decodes;
    };
    // Three real encodings must decode; a bare "BM" header followed by junk and plain text must
    // not.
    const Case cases[] = {{"BMP", encoded("BMP"), true},
                          {"PNG", encoded("PNG"), true},
                          {"JPEG", encoded("JPEG"), true},
                          {"BM and nothing", QByteArrayLiteral("BM\x01\x02"), false},
                          {"not a picture", QByteArrayLiteral("rien"), false}};
    // The lowest wine Id in dossier 1.
    const qint64 wine = scalar(QStringLiteral("SELECT Min(Id) FROM WINE WHERE Id_File=1")).toLongLong();
    for (const Case &c : cases) {
        db().exec(QStringLiteral("UPDATE WINE SET ImgMini2=? WHERE Id=?"), {c.stored, wine});
        // Reads the card of that one wine, with the last argument true; the thumbnail is null when
        // the bytes do not decode.
        const QImage thumbnail = mainlists::wineCards(db(), {wine}, {}, true).front().thumbnail;
        EXPECT_EQ(thumbnail.isNull(), !c.decodes) << c.what;
        if (c.decodes) {
            EXPECT_EQ(thumbnail.size(), QSize(65, 65)) << c.what;
            // Blue above 200 leaves room for JPEG loss.
            EXPECT_GT(thumbnail.pixelColor(32, 32).blue(), 200) << c.what;
        }
        // thumbnails lists the wine only when its stored picture decodes.
        EXPECT_EQ(mainlists::thumbnails(db(), 1, wine).contains(wine), c.decodes) << c.what;
    }
}
