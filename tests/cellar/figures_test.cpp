/*
 * Tests the small formatting and SQL-building helpers behind the cellar lists: year ranges and
 * drinking statuses, the below-threshold SQL condition, heading and amount texts, sort-file
 * reading and copying, and the wine deletion question. The Thresholds fixture evaluates
 * belowCondition inside a bare SELECT. It also checks that the wine cards' alarm flag and the
 * alarm list, both built from that condition, name the same wines.
 */
#include "cellar/mainlists.h"
#include "cellar/money.h"
#include "cellar/sortfiles.h"
#include "cellar/stock.h"
#include "cellar/wines.h"
#include "cellar/years.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace figures;

TEST(Figures, YearsAndStatuses)
{
    const QVariant none;
    // Two years are joined with " - ", equal years collapse to one, a single known side stands
    // alone, and two nulls give empty text.
    EXPECT_EQ(yearRange(2010, 2015), QStringLiteral("2010 - 2015"));
    EXPECT_EQ(yearRange(2012, 2012), QStringLiteral("2012"));
    EXPECT_EQ(yearRange(none, 2015), QStringLiteral("2015"));
    EXPECT_EQ(yearRange(2010, none), QStringLiteral("2010"));
    EXPECT_EQ(yearRange(none, none), QString());

    // Arguments are first year, last year, current year. The status is 0 when either bound is
    // missing, 1 before the window, 2 after it and 3 inside it, with both ends inclusive (2026,
    // 2026, 2026 gives 3).
    EXPECT_EQ(drinkingStatus(2026, 2026, 2026), 3);
    EXPECT_EQ(drinkingStatus(2026, none, 2026), 0);
    EXPECT_EQ(drinkingStatus(none, 2030, 2026), 0);
    EXPECT_EQ(drinkingStatus(2027, 2030, 2026), 1);
    EXPECT_EQ(drinkingStatus(2020, 2025, 2026), 2);
}

// The threshold rule is SQL only: the alarm and purchase lists filter on it
// and the wine cards read their alarm flag from it.
class Thresholds : public CellarTest
{
protected:
    bool belowThreshold(const QVariant &stock, const QVariant &threshold)
    {
        // A null becomes the SQL keyword NULL, so belowCondition is tested against a real NULL
        // rather than an empty string.
        const auto literal = [](const QVariant &v) { return v.isNull() ? QStringLiteral("NULL") : v.toString(); };
        return scalar(QStringLiteral("SELECT ") + belowCondition(literal(stock), literal(threshold))).toBool();
    }
};

TEST_F(Thresholds, StockStrictlyBelowAnEmptyStockCountingAsNone)
{
    const QVariant none;
    // Strictly below: 3 against 3 is no alarm. An empty stock counts as zero, so it alarms against
    // 1 but not against 0, and a missing threshold never alarms.
    EXPECT_FALSE(belowThreshold(3, 3));
    EXPECT_TRUE(belowThreshold(2, 3));
    EXPECT_FALSE(belowThreshold(2, none));
    EXPECT_TRUE(belowThreshold(none, 1));
    EXPECT_FALSE(belowThreshold(none, 0));
}

// The cards' alarm flags and the alarm list name the same wines.
TEST_F(Thresholds, CardsFlagTheWinesOfTheAlarmList)
{
    // Expected flags: zero bottles against 2, 2 against 3, and no line against 1 alarm. The
    // reached threshold, the NULL threshold and 0 against 0 do not.
    const struct {
        const char *title;
        const char *alarm; // the wine's AlarmStock
        int bottles;       // the quantity of its one line; -1 for no line at all
    } wines[] = {{"Seuil atteint", "3", 3},    {"Sous le seuil", "3", 2},   {"Sans seuil", "NULL", 1},
                 {"Vide avec seuil", "1", -1}, {"Vide seuil nul", "0", -1}, {"Ligne à zéro", "2", 0}};
    // A new profile gives a dossier holding only these wines; its Id is the largest in PROFILES.
    db().exec(QStringLiteral("INSERT INTO PROFILES (LoginName) VALUES ('Seuils')"));
    const qint64 dossier = scalar(QStringLiteral("SELECT Max(ID) FROM PROFILES")).toLongLong();
    for (const auto &w : wines) {
        // The alarm text is pasted in raw, so "NULL" reaches the table as a real NULL.
        db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, AlarmStock) VALUES (%1, '%2', %3)")
                      .arg(dossier)
                      .arg(QString::fromUtf8(w.title), QLatin1String(w.alarm)));
        const qint64 wine = scalar(QStringLiteral("SELECT Max(Id) FROM WINE")).toLongLong();
        if (w.bottles >= 0)
            db().exec(QStringLiteral("INSERT INTO BOTTLE (Id_File, Id_Wine, Quantity) VALUES (%1, %2, %3)")
                          .arg(dossier)
                          .arg(wine)
                          .arg(w.bottles));
    }
    const QString where = QStringLiteral("WHERE WINE.Id_File=%1").arg(dossier);

    // The shipped queries carry the line "WHERE WINE.Id_File=-1", which is swapped for this
    // dossier's filter.
    QStringList cardsQuery = mainlists::wineMainList();
    cardsQuery.replaceInStrings(QStringLiteral("WHERE WINE.Id_File=-1"), where);
    QStringList flagged;
    for (const mainlists::WineRow &row : mainlists::wineRows(db(), cardsQuery))
        if (row.alarm)
            flagged << scalar(QStringLiteral("SELECT Title FROM WINE WHERE Id=%1").arg(row.id)).toString();

    QStringList listQuery = mainlists::wineList();
    listQuery.replaceInStrings(QStringLiteral("WHERE WINE.Id_File=-1"), where);
    // The neutral "HAVING 1=1" line is replaced by the below-threshold test on AlarmStock, which
    // turns the wine list into the alarm list.
    listQuery.replaceInStrings(QStringLiteral("HAVING 1=1"), belowHaving(QStringLiteral("AlarmStock")));
    QStringList listed;
    const ResultSet rows = db().select(listQuery.join(u'\n'));
    for (int r = 0; r < rows.rowCount(); ++r)
        listed << rows.at(r, int(rows.names.indexOf(QStringLiteral("Title")))).toString();

    // Both lists are sorted because the two queries need not return wines in the same order.
    flagged.sort();
    listed.sort();
    EXPECT_EQ(flagged,
              (QStringList{QStringLiteral("Ligne à zéro"), QStringLiteral("Sous le seuil"), QStringLiteral("Vide avec seuil")}));
    EXPECT_EQ(listed, flagged);
    // The alarm check for this dossier returns a single row.
    EXPECT_EQ(db().select(mainlists::alarmCheck(dossier)).rowCount(), 1);
}

TEST(Figures, TextsOfTheHeadingsAndAmounts)
{
    // Amounts here use a decimal point and two decimals, unlike the French comma of input::text.
    EXPECT_EQ(moneyText(1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(moneyText(0), QStringLiteral("0.00"));
    EXPECT_EQ(money(12.3, QStringLiteral("€")), QStringLiteral("12.30 €"));
    EXPECT_EQ(money(QVariant(), QStringLiteral("€")), QString());
    // The old franc symbols and an empty symbol all become the euro sign; any other symbol is
    // kept.
    for (const char *franc : {"F", "FF", "fr", ""})
        EXPECT_EQ(currencySymbol(QLatin1String(franc)), QStringLiteral("€"));
    EXPECT_EQ(currencySymbol(QStringLiteral("$")), QStringLiteral("$"));
    // Singular wording for one wine and one bottle; plural wording, including "différents", for
    // more.
    EXPECT_EQ(wineHeading(1, 1), QStringLiteral("  LIVRE DE CAVE (1 alcool - 1 bouteille)"));
    EXPECT_EQ(wineHeading(2, 5), QStringLiteral("  LIVRE DE CAVE (2 alcools différents - 5 bouteilles)"));
    EXPECT_EQ(bottleHeading(0), QStringLiteral("  DETAIL (0 bouteille)"));
    EXPECT_EQ(valueLine(10, 12.5, QStringLiteral("€")), QStringLiteral("Achat = 10.00 € - Estim. = 12.50 €"));
    // The number to buy is the alarm level minus the stock, with a null stock counting as zero: 6
    // - 5 gives "1 bouteille" and 6 with no stock gives 6.
    EXPECT_EQ(toBuy(6, 2), QStringLiteral("4 bouteilles"));
    EXPECT_EQ(toBuy(6, 5), QStringLiteral("1 bouteille"));
    EXPECT_EQ(toBuy(6, QVariant()), QStringLiteral("6 bouteilles"));
    // Known field names map to their columns; an unknown name falls back to WINE.Id.
    EXPECT_EQ(sortfiles::sortExpression(QStringLiteral("Country")), QStringLiteral("WINE_COUNTRY.Title"));
    EXPECT_EQ(sortfiles::sortExpression(QStringLiteral("DrinkYear")), QStringLiteral("BOTTLE.DrinkYearBegin"));
    EXPECT_EQ(sortfiles::sortExpression(QStringLiteral("Historic_Guest")), QStringLiteral("HISTORIC.Guest"));
    EXPECT_EQ(sortfiles::sortExpression(QStringLiteral("Inconnu")), QStringLiteral("WINE.Id"));
}

TEST(SortFiles, TickedLinesInFileOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sortwinelist.def"));
    // A missing file gives the default order.
    EXPECT_EQ(sortfiles::readSortOrder(path, QStringLiteral("WINE.Id")), QStringLiteral("WINE.Id"));
    writeFile(path, "*Nom=WINE.Title\r\n Pays=WINE_COUNTRY.Title\r\n*Note=WINE.Rate DESC\r\n");
    // Lines starting with '*' are ticked and are joined with ", " in file order. A file with
    // nothing ticked gives the default again.
    EXPECT_EQ(sortfiles::readSortOrder(path, QStringLiteral("WINE.Id")), QStringLiteral("WINE.Title, WINE.Rate DESC"));
    writeFile(path, " Nom=WINE.Title\r\n");
    EXPECT_EQ(sortfiles::readSortOrder(path, QStringLiteral("WINE.Id")), QStringLiteral("WINE.Id"));
    // The file name is matched without regard to case.
    EXPECT_EQ(sortfiles::find(dir.path(), QStringLiteral("SortWineList.Def")), path);
}

// The panes' sort files come from the installation once; the user's own,
// whatever the case of its name, is never replaced.
TEST(SortFiles, MissingOnesComeFromTheInstallation)
{
    QTemporaryDir user, installation;
    const QString from = installation.path() + u'/', to = user.path() + u'/';
    writeFile(from + QStringLiteral("sortwinelist.def"), "*Nom=WINE.Title\r\n");
    writeFile(from + QStringLiteral("SortBottleList.Def"), "*Millésime=BOTTLE.Vintage\r\n");
    writeFile(to + QStringLiteral("SORTBOTTLELIST.DEF"), " Millésime=BOTTLE.Vintage\r\n");
    // Only the wine file is missing on the user side. The bottle file exists under an upper-case
    // name, so it is left as is.
    sortfiles::copyMissing(to, from);
    EXPECT_EQ(readFile(to + sortfiles::kWineFile), "*Nom=WINE.Title\r\n");
    EXPECT_EQ(sortfiles::find(to, sortfiles::kBottleFile), to + QStringLiteral("SORTBOTTLELIST.DEF"));
    EXPECT_EQ(readFile(to + QStringLiteral("SORTBOTTLELIST.DEF")), " Millésime=BOTTLE.Vintage\r\n");
    // Two files in all: no second bottle file was created beside the user's.
    EXPECT_EQ(QDir(to).entryList(QDir::Files).size(), 2);
}

TEST(WineDeletion, TheQuestionNamesTheWineAndWhatGoesWithIt)
{
    const struct {
        qint64 lines, bottles;
        const char *asked;
    } cases[] = {
        {0, 0, "Supprimer l'alcool « Chablis » ?"},
        {1, 1, "Supprimer l'alcool « Chablis » et sa ligne de bouteilles (1 bouteille) ?"},
        {1, 6, "Supprimer l'alcool « Chablis » et sa ligne de bouteilles (6 bouteilles) ?"},
        {3, 0, "Supprimer l'alcool « Chablis » et ses 3 lignes de bouteilles (0 bouteille) ?"},
    };
    // No line names only the wine, one line uses "sa ligne", and several give their count. The
    // bottle count is singular for 0 and 1.
    for (const auto &c : cases)
        EXPECT_EQ(wine::deletionQuestion({QStringLiteral("Chablis"), c.lines, c.bottles}), QString::fromUtf8(c.asked));
}
