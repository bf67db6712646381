/*
 * Checks read functions used by the editors and the main window against known rows of the sample
 * database: geography and company pick lists, titles and places of linked rows, a country found by
 * typed title, removal of a movement, the characteristics tree, whether dossiers exist, bottle
 * totals, alarms and thumbnails. In the calls shown, -1 widens a list to all rows or marks "none",
 * and an unknown id gives std::nullopt or an empty result.
 */
#include "cellar/characteristics.h"
#include "cellar/companies.h"
#include "cellar/geography.h"
#include "cellar/mainlists.h"
#include "cellar/movements.h"
#include "storage/dossiers.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <gtest/gtest.h>

// gtest calls this overload to print a Named value in failure messages, as its id and title.
void PrintTo(const Named &n, std::ostream *os)
{
    *os << n.id << " " << n.title.toStdString();
}

using geography::Level;

// The pick lists and links of the wine and bottle editors, read by name.
class References : public CellarTest
{
};

TEST_F(References, PickListsByTitleNarrowedByTheLevelAbove)
{
    // Sorted by title, so "Afrique du Sud" (id 18) comes first.
    EXPECT_EQ(geography::countries(db()).value(0), (Named{18, QStringLiteral("Afrique du Sud")}));
    const QList<Named> french = geography::regions(db(), 1);
    EXPECT_FALSE(french.isEmpty());
    for (const Named &r : french)
        EXPECT_NE(r.title, QStringLiteral("Toscane"));
    // -1 as the country gives regions of every country, so more than France's alone.
    EXPECT_GT(geography::regions(db(), -1).size(), french.size());

    const QList<Named> bordeaux = geography::appellations(db(), 3, -1);
    EXPECT_TRUE(bordeaux.contains(Named{306, QStringLiteral("Margaux")}));
    for (const Named &a : bordeaux)
        EXPECT_EQ(a.id / 100, 3) << a.title.toStdString(); // an appellation's id is its region's times 100 plus its rank
    // Narrowed by country 1 alone gives more than region 3 alone, and -1 for both gives more
    // still.
    EXPECT_GT(geography::appellations(db(), -1, 1).size(), bordeaux.size());
    EXPECT_GT(geography::appellations(db(), -1, -1).size(), geography::appellations(db(), -1, 1).size());

    const QList<Named> suppliers = companies::list(db(), companies::Kind::Supplier);
    const QList<Named> producers = companies::list(db(), companies::Kind::Producer);
    EXPECT_TRUE(suppliers.contains(Named{10, QStringLiteral("Le Comptoir des Millésimes")}));
    EXPECT_FALSE(producers.contains(Named{10, QStringLiteral("Le Comptoir des Millésimes")}));
    // Each COMPAGNY row lands in exactly one of the two lists, so their sizes add up to the
    // table's row count.
    EXPECT_EQ(suppliers.size() + producers.size(), count(QStringLiteral("COMPAGNY")));
}

TEST_F(References, TitlesOfLinkedRowsAndWhereTheyLie)
{
    EXPECT_EQ(companies::titleOf(db(), 9), QStringLiteral("Au Tire-Bouchon d'Or"));
    // Both -1 and an id with no row give std::nullopt.
    EXPECT_EQ(companies::titleOf(db(), -1), std::nullopt);
    EXPECT_EQ(companies::titleOf(db(), 99999), std::nullopt);
    EXPECT_EQ(geography::titleOf(db(), Level::Region, 22), QStringLiteral("Toscane"));
    EXPECT_EQ(geography::titleOf(db(), Level::Appellation, 306), QStringLiteral("Margaux"));
    db().exec(QStringLiteral("UPDATE WINE_COUNTRY SET Title=? WHERE Id=24"), {QVariant()});
    // A row whose title is NULL also gives std::nullopt.
    EXPECT_EQ(geography::titleOf(db(), Level::Country, 24), std::nullopt);

    const auto region = geography::placeOfRegion(db(), 22);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(region->country, (Named{2, QStringLiteral("Italie")}));
    const auto appellation = geography::placeOfAppellation(db(), 306);
    ASSERT_TRUE(appellation.has_value());
    EXPECT_EQ(appellation->country, (Named{1, QStringLiteral("France")}));
    EXPECT_EQ(appellation->region, (Named{3, QStringLiteral("Bordeaux")}));
    EXPECT_FALSE(geography::placeOfAppellation(db(), 99999).has_value());
    // A region without a country lies nowhere above it.
    db().exec(QStringLiteral("INSERT INTO WINE_REGION (Id, Id_File, Id_Country, Title) VALUES (900, -1, -1, 'Hors sol')"));
    // A region whose country is -1 gives a country with id -1 rather than no place.
    EXPECT_EQ(geography::placeOfRegion(db(), 900)->country.id, -1);
}

TEST_F(References, CountryFoundByTitleAsTyped)
{
    db().exec(QStringLiteral("INSERT INTO WINE_COUNTRY (Id, Id_File, Title) VALUES (900, -1, 'Pays d''Oc')"));
    const struct {
        const char *typed;
        qint64 id;
    } cases[] = {{"France", 1}, {"france", 1}, {"Pays d'Oc", 900}, {"ÉTATS-UNIS", 13}, {"Atlantide", -1}, {"", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(geography::countryByTitle(db(), QString::fromUtf8(c.typed)), c.id) << c.typed;
}

TEST_F(References, MovementsAndTreeRowsAndDossiers)
{
    const qint64 moves = count(QStringLiteral("HISTORIC"));
    const qint64 lines = count(QStringLiteral("BOTTLE"));
    const qint64 first = scalar(QStringLiteral("SELECT Min(Id) FROM HISTORIC")).toLongLong();
    // Only that one HISTORIC row is deleted; the BOTTLE lines it concerned stay.
    movements::remove(db(), first);
    EXPECT_EQ(count(QStringLiteral("HISTORIC")), moves - 1);
    EXPECT_EQ(count(QStringLiteral("HISTORIC"), QStringLiteral("Id=%1").arg(first)), 0);
    EXPECT_EQ(count(QStringLiteral("BOTTLE")), lines);

    const QList<characteristics::Node> nodes = characteristics::nodes(db());
    // One node per TREE_MISC row; the first is the row with the lowest NodePos, at level 0.
    ASSERT_EQ(nodes.size(), count(QStringLiteral("TREE_MISC")));
    EXPECT_EQ(nodes.first().level, 0);
    EXPECT_EQ(nodes.first().id, scalar(QStringLiteral("SELECT Id FROM TREE_MISC ORDER BY NodePos LIMIT 1")).toLongLong());

    EXPECT_TRUE(dossiers::exist(data()));
    db().exec(QStringLiteral("DELETE FROM PROFILES"));
    // dossiers::exist follows whether PROFILES has any row.
    EXPECT_FALSE(dossiers::exist(data()));
}

// What the main window reads besides its two lists.
TEST_F(References, PaneTotalsAlarmAndThumbnails)
{
    // Quantity is the sum of Quantity, and purchase is the sum of Quantity × PurchasePrice, over
    // the lines matched by the WHERE text.
    const auto all = mainlists::bottleTotals(db(), QStringLiteral("WHERE BOTTLE.Id_File=1"));
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->quantity, scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_File=1")).toDouble());
    EXPECT_DOUBLE_EQ(all->purchase,
                     scalar(QStringLiteral("SELECT Sum(Quantity*PurchasePrice) FROM BOTTLE WHERE Id_File=1")).toDouble());
    // The filter for wine -1 matches no line, which gives std::nullopt rather than zero totals.
    EXPECT_FALSE(mainlists::bottleTotals(db(), mainlists::bottleFilter(-1)).has_value());

    EXPECT_TRUE(mainlists::anyAlarm(db(), 1));
    EXPECT_FALSE(mainlists::anyAlarm(db(), -1));
    db().exec(QStringLiteral("UPDATE WINE SET AlarmStock=?"), {QVariant()});
    // With AlarmStock NULL on every wine, dossier 1 no longer has any alarm.
    EXPECT_FALSE(mainlists::anyAlarm(db(), 1));

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Wine 3 gets a valid PNG and wine 4 bytes that are not an image; only wine 3 comes back,
    // keyed by its id at its own 8 × 8 size.
    db().exec(QStringLiteral("UPDATE WINE SET ImgMini2=? WHERE Id=3"), {png});
    db().exec(QStringLiteral("UPDATE WINE SET ImgMini2=? WHERE Id=4"), {QByteArray("pas une image")});
    const QHash<qint64, QImage> pictures = mainlists::thumbnails(db(), 1);
    EXPECT_EQ(pictures.keys(), QList<qint64>{3});
    EXPECT_EQ(pictures.value(3).size(), QSize(8, 8));
    EXPECT_TRUE(mainlists::thumbnails(db(), 1, 5).isEmpty());
}
