/*
 * Tests the list filters. Filters holds the visible texts and the row identifiers; wineConditions
 * and bottleConditions turn the set criteria into " AND ..." fragments that are appended to a
 * list's WHERE line. resolve maps saved titles back to identifiers, and save/load keep one section
 * per dossier in a file. The file also covers the drop-down entries, SortFile's in-place editing
 * of sort-definition files, and running every shipped sort line against the real list queries. The
 * Filtering fixture reads the wine pane's query for dossier 1 with a fragment appended.
 */
#include "cellar/filters.h"
#include "cellar/mainlists.h"
#include "cellar/sortfiles.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using filters::Filters;

TEST(FilterConditions, EachCriterionAddsItsOwnCondition)
{
    // Each case sets one field and expects exactly its own fragment: text values are quoted with
    // doubled apostrophes, and identifiers and years are written bare.
    const struct {
        void (*set)(Filters &);
        const char *wine, *bottle;
    } cases[] = {
        {[](Filters &) {}, "", ""},
        {[](Filters &f) { f.category = QStringLiteral("Vin d'honneur"); }, " AND WINE.Category='Vin d''honneur'", ""},
        {[](Filters &f) { f.countryId = 1; }, " AND WINE.Id_Country=1", ""},
        {[](Filters &f) { f.regionId = 3; }, " AND WINE.Id_Region=3", ""},
        {[](Filters &f) { f.appellationId = 310; }, " AND WINE.Id_Appellation=310", ""},
        {[](Filters &f) { f.cepage = QStringLiteral("Pinot noir"); }, " AND WINE.Cepage='Pinot noir'", ""},
        {[](Filters &f) { f.producerId = 2; }, " AND WINE.Id_Producer=2", ""},
        {[](Filters &f) { f.color = QStringLiteral("Rosé"); }, " AND WINE.Color='Rosé'", ""},
        {[](Filters &f) { f.classification = QStringLiteral("'"); }, " AND WINE.Classification=''''", ""},
        {[](Filters &f) { f.format = QStringLiteral("Magnum"); }, "", " AND BOTTLE.Format='Magnum'"},
        {[](Filters &f) { f.supplierId = 7; }, "", " AND BOTTLE.Id_PurchaseCompagny=7"},
        {[](Filters &f) { f.vintage = QStringLiteral("1990"); }, "", " AND BOTTLE.Vintage=1990"},
        // Only a year reaches the statement; an emptied field is no criterion.
        {[](Filters &f) { f.vintage = QStringLiteral("1990 OR 1=1"); }, "", ""},
        {[](Filters &f) {
             // Emptied strings must give no condition, just as a default-constructed Filters does.
             f.category.clear();
             f.color.clear();
             f.format.clear();
             f.vintage.clear();
         },
         "", ""},
        // Titles shown without an identifier do not narrow the list.
        {[](Filters &f) { f.country = QStringLiteral("France"); }, "", ""},
    };
    for (const auto &c : cases) {
        Filters f;
        c.set(f);
        EXPECT_EQ(filters::wineConditions(f), QString::fromUtf8(c.wine)) << c.wine;
        EXPECT_EQ(filters::bottleConditions(f), QString::fromUtf8(c.bottle)) << c.bottle;
        // The first character of each expected string is tested, so anySet must be true exactly
        // when some fragment is non-empty.
        EXPECT_EQ(f.anySet(), *c.wine || *c.bottle) << c.wine << c.bottle;
    }
}

TEST(FilterConditions, InTheOrderOfTheCriteria)
{
    // The fields are set out of order on purpose: the fragments follow a fixed order (category,
    // region, colour, classification; then format, vintage), not the order of assignment.
    Filters f;
    f.classification = QStringLiteral("AOP");
    f.color = QStringLiteral("Rouge");
    f.category = QStringLiteral("Vin tranquille");
    f.regionId = 4;
    f.vintage = QStringLiteral("2005");
    f.format = QStringLiteral("Bouteille");
    EXPECT_EQ(filters::wineConditions(f), QStringLiteral(" AND WINE.Category='Vin tranquille' AND WINE.Id_Region=4 AND "
                                                         "WINE.Color='Rouge' AND WINE.Classification='AOP'"));
    EXPECT_EQ(filters::bottleConditions(f), QStringLiteral(" AND BOTTLE.Format='Bouteille' AND BOTTLE.Vintage=2005"));
}

TEST(FilterEntries, EmptyEntryFirst)
{
    // One empty entry followed by the years 1900 to 2099, 201 entries in all.
    const QStringList years = filters::vintageEntries();
    ASSERT_EQ(years.size(), 201);
    EXPECT_EQ(years.first(), QString());
    EXPECT_EQ(years.at(1), QStringLiteral("1900"));
    EXPECT_EQ(years.last(), QStringLiteral("2099"));
}

class Filtering : public CellarTest
{
protected:
    // The sample dossier's wines the conditions keep, read as the wine pane reads them.
    QList<qint64> wines(const Filters &f)
    {
        QStringList sql = mainlists::wineMainList();
        // The placeholder line must match exactly. It is replaced by dossier 1's filter followed
        // by the conditions, as the pane builds it.
        sql[sql.indexOf(QStringLiteral("WHERE WINE.Id_File=-1"))] = mainlists::wineFilter(1) + filters::wineConditions(f);
        QList<qint64> ids;
        for (const mainlists::WineRow &row : mainlists::wineRows(db(), sql))
            ids << row.id;
        return ids;
    }
    QString filterFile() const { return userData() + filters::kFile; }
};

TEST_F(Filtering, ConditionsNarrowTheWineList)
{
    const qint64 all = count(QStringLiteral("WINE"), QStringLiteral("Id_File=1"));
    // With no criteria, the list holds every wine of dossier 1.
    EXPECT_EQ(wines({}).size(), all);
    // The doubled apostrophe stores the single apostrophe that the filter then quotes again.
    db().exec(QStringLiteral("UPDATE WINE SET Category='Vin d''honneur' WHERE Id=3"));
    Filters f;
    f.category = QStringLiteral("Vin d'honneur");
    EXPECT_EQ(wines(f), QList<qint64>{3});
    f = {};
    f.regionId = 4;
    EXPECT_EQ(wines(f).size(), count(QStringLiteral("WINE"), QStringLiteral("Id_File=1 AND Id_Region=4")));
    // The region must actually hold wines, so the count equality above is not met by two zeros.
    EXPECT_GT(wines(f).size(), 0);
}

TEST_F(Filtering, VisibleTextsSavedPerDossier)
{
    // The cepage is not written to the file, and the country identifier is not kept either; load
    // leaves it at -1 until resolve runs.
    Filters one;
    one.category = QStringLiteral("Vin d'honneur");
    one.country = QStringLiteral("France");
    one.vintage = QStringLiteral("1990");
    one.cepage = QStringLiteral("not saved");
    ASSERT_TRUE(filters::save(filterFile(), 1, one));
    Filters two;
    two.color = QStringLiteral("Blanc");
    ASSERT_TRUE(filters::save(filterFile(), 2, two));

    const Filters back = filters::load(filterFile(), 1);
    EXPECT_EQ(back.category, QStringLiteral("Vin d'honneur"));
    EXPECT_EQ(back.country, QStringLiteral("France"));
    EXPECT_EQ(back.vintage, QStringLiteral("1990"));
    // A colour left unset loads back as the colour placeholder text.
    EXPECT_EQ(back.color, filters::kColor);
    EXPECT_EQ(back.cepage, QString());
    EXPECT_EQ(back.countryId, -1);
    EXPECT_EQ(filters::load(filterFile(), 2).color, QStringLiteral("Blanc"));
    // Either line ending is accepted for the per-dossier section header.
    EXPECT_TRUE(readFile(filterFile()).contains("[2]\r\n") || readFile(filterFile()).contains("[2]\n"));

    // A dossier without a section, and a section without some keys.
    writeFile(filterFile(), readFile(filterFile()) + "\n[7]\nEd_Format=Magnum\n");
    // Dossier 7 has a section holding only the format key, and dossier 9 has no section. Every
    // missing key falls back to its placeholder.
    for (qint64 dossier : {7, 9}) {
        const Filters f = filters::load(filterFile(), dossier);
        EXPECT_EQ(f.category, filters::kCategory);
        EXPECT_EQ(f.country, filters::kCountry);
        EXPECT_EQ(f.region, filters::kRegion);
        EXPECT_EQ(f.appellation, filters::kAppellation);
        EXPECT_EQ(f.color, filters::kColor);
        EXPECT_EQ(f.vintage, filters::kVintage);
        EXPECT_EQ(f.format, dossier == 7 ? QStringLiteral("Magnum") : filters::kFormat);
    }
}

TEST_F(Filtering, SavedTitlesResolvedToTheirRows)
{
    // The first appellation of region 3 by Id, whose title is then read so the cases can use it.
    const qint64 appellation =
        scalar(QStringLiteral("SELECT Id FROM WINE_APPELLATION WHERE Id_Region=3 ORDER BY Id")).toLongLong();
    const QString appellationTitle =
        scalar(QStringLiteral("SELECT Title FROM WINE_APPELLATION WHERE Id=%1").arg(appellation)).toString();
    const struct {
        const char *country, *region;
        QString appellation;
        qint64 countryId, regionId, appellationId;
        const char *shownCountry, *shownRegion;
        QString shownAppellation;
    } cases[] = {
        {"France", "Bordeaux", appellationTitle, 1, 3, appellation, "France", "Bordeaux", appellationTitle},
        {"france", "Pays", filters::kAppellation, 1, -1, -1, "france", "Région", filters::kAppellation},
        // Gone from the tables, or not of the country saved with it.
        {"Atlantide", "Bordeaux", QStringLiteral("Nulle part"), -1, 3, -1, "Pays", "Bordeaux", filters::kAppellation},
        {"Italie", "Bordeaux", appellationTitle, 2, -1, -1, "Italie", "Région", filters::kAppellation},
    };
    // Country matching ignores case and keeps the typed text. A region that is not found, or that
    // belongs to another country, becomes -1 and shows "Région", and its appellation is cleared
    // too. An unknown country shows "Pays", while Bordeaux still resolves on its own.
    for (const auto &c : cases) {
        Filters f;
        f.country = QString::fromUtf8(c.country);
        f.region = QString::fromUtf8(c.region);
        f.appellation = c.appellation;
        filters::resolve(db(), f);
        EXPECT_EQ(f.countryId, c.countryId) << c.country;
        EXPECT_EQ(f.regionId, c.regionId) << c.country << c.region;
        EXPECT_EQ(f.appellationId, c.appellationId) << c.country;
        EXPECT_EQ(f.country, QString::fromUtf8(c.shownCountry));
        EXPECT_EQ(f.region, QString::fromUtf8(c.shownRegion));
        EXPECT_EQ(f.appellation, c.shownAppellation);
    }
}

TEST_F(Filtering, DropDownEntries)
{
    // One leading empty entry, no other empty entries, and not the column name itself.
    const QStringList formats = filters::branchEntries(db(), QStringLiteral("Format"));
    ASSERT_GT(formats.size(), 1);
    EXPECT_EQ(formats.first(), QString());
    EXPECT_FALSE(formats.mid(1).contains(QString()));
    EXPECT_FALSE(formats.contains(QStringLiteral("Format")));
    const QStringList colours = filters::colourEntries(db());
    EXPECT_EQ(colours.first(), QString());
    EXPECT_TRUE(colours.contains(QStringLiteral("Rouge")));
    // The colours are the shared ones (Id_File -1) plus the leading empty entry.
    EXPECT_EQ(colours.size(), count(QStringLiteral("WINE_COLOR"), QStringLiteral("Id_File=-1")) + 1);
}

// --- Sort files -----------------------------------------------------------

TEST(SortFile, OnlyTheMarksChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SortWineList.Def"));
    // Windows-1252 with CR LF, as earlier versions wrote it, and a last line without its end.
    const QByteArray before = "*Nom=WINE.Title\r\n Pays=WINE_COUNTRY.Title\r\n\r\n*Not\xe9=WINE.Rate DESC\r\n Code=WINE.Code";
    writeFile(path, before);
    sortfiles::SortFile file;
    ASSERT_TRUE(file.load(path));
    ASSERT_EQ(file.count(), 4);
    // The raw label is the text between the mark and the '=', decoded from Windows-1252.
    EXPECT_EQ(file.rawLabel(2), QStringLiteral("Noté"));
    EXPECT_EQ(file.rawLabel(3), QStringLiteral("Code"));
    EXPECT_EQ(file.tickedCount(), 2);

    ASSERT_TRUE(file.save());
    // Saving untouched rewrites the same bytes, including the CR LF endings, the blank line and
    // the missing final line end.
    EXPECT_EQ(readFile(path), before);

    // Only the first character of the changed lines flips between ' ' and '*'.
    file.setTicked(0, false);
    file.setTicked(3, true);
    ASSERT_TRUE(file.save());
    EXPECT_EQ(readFile(path),
              QByteArray(" Nom=WINE.Title\r\n Pays=WINE_COUNTRY.Title\r\n\r\n*Not\xe9=WINE.Rate DESC\r\n*Code=WINE.Code"));
    EXPECT_EQ(sortfiles::readSortOrder(path, QStringLiteral("WINE.Id")), QStringLiteral("WINE.Rate DESC, WINE.Code"));
    // A missing file fails to load.
    EXPECT_FALSE(sortfiles::SortFile().load(dir.filePath(QStringLiteral("none"))));
}

TEST(SortFile, StringTokens)
{
    // "#String" followed by digits becomes "Empty"; the text around it, trailing blanks included,
    // is kept.
    EXPECT_EQ(sortfiles::expandToken(QStringLiteral("#String3")), QStringLiteral("Empty"));
    EXPECT_EQ(sortfiles::expandToken(QStringLiteral("Champ #String12  ")), QStringLiteral("Champ Empty  "));
    EXPECT_EQ(sortfiles::expandToken(QStringLiteral("Nom")), QStringLiteral("Nom"));
}

TEST_F(Filtering, ShippedSortFilesRunInTheirLists)
{
    const struct {
        QString file;
        QStringList sql;
        QString where;
    } lists[] = {{sortfiles::kWineFile, mainlists::wineMainList(), mainlists::wineFilter(1)},
                 {sortfiles::kBottleFile, mainlists::bottleMainList(), QStringLiteral("WHERE BOTTLE.Id_File=1")}};
    for (const auto &list : lists) {
        // As the main window copies it from the installation.
        const QString path = userData() + list.file;
        // Each shipped file is copied from the template folder.
        ASSERT_TRUE(QFile::copy(sortfiles::find(folders().templateFolder(), list.file), path));
        sortfiles::SortFile file;
        ASSERT_TRUE(file.load(path)) << list.file.toStdString();
        // At least 15 entries, with exactly one ticked as shipped.
        EXPECT_GE(file.count(), 15);
        EXPECT_EQ(file.tickedCount(), 1);
        // Each line is ticked alone, saved, and its ORDER BY is run, so every shipped line must
        // make a working query that returns rows.
        for (int i = 0; i < file.count(); ++i) {
            const QString label = sortfiles::shownLabel(db(), file.rawLabel(i), 1);
            EXPECT_FALSE(label.isEmpty()) << file.rawLabel(i).toStdString();
            for (int j = 0; j < file.count(); ++j)
                file.setTicked(j, j == i);
            ASSERT_TRUE(file.save());
            QStringList sql = list.sql;
            // The first line starting with "WHERE " is swapped for the dossier filter, and the
            // last line is taken to be the ORDER BY line. The "X" default is never used because
            // one line is ticked.
            const int where = int(sql.indexOf(QRegularExpression(QStringLiteral("WHERE .*"))));
            ASSERT_GE(where, 0);
            sql[where] = list.where;
            sql.last() = QStringLiteral("ORDER BY ") + sortfiles::readSortOrder(path, QStringLiteral("X"));
            EXPECT_NO_THROW(EXPECT_GT(db().select(sql.join(u'\n')).rowCount(), 0)) << label.toStdString();
            if (list.file == sortfiles::kWineFile) {
                // The wine pane's reader must also accept every order.
                EXPECT_NO_THROW(mainlists::wineRows(db(), sql)) << label.toStdString();
            }
        }
    }
    // A label that is a SELECT is run and its value shown; for dossier 1 it now returns the stored
    // custom label.
    db().exec(QStringLiteral("INSERT INTO CUSTOMLAB (Id_File, Wine_Misc02) VALUES (1, 'Millésime du château')"));
    EXPECT_EQ(
        sortfiles::shownLabel(db(), QStringLiteral("SELECT IIf(Count(*)>0, Max(Wine_Misc02), 'Divers 2') FROM CUSTOMLAB"), 1),
        QStringLiteral("Millésime du château"));
    // For dossier 5 the plain SELECT is expected to give empty text.
    EXPECT_EQ(sortfiles::shownLabel(db(), QStringLiteral("SELECT Wine_Misc02 FROM CUSTOMLAB"), 5), QString());
}
