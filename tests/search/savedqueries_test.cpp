// The shipped saved queries and statistics, their pages and chart slices,
// and tonnel-cli query and stat, on a copy of the template database.
#include "platform/codepage.h"
#include "search/querysql.h"
#include "search/results.h"
#include "search/savedtree.h"
#include "storage/definitionimport.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QProcess>

using namespace queries;

namespace {

// Turns a UTF-8 source literal into a QString, so that accented expected texts compare exactly.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Flattens rows to "label=value" strings so that a whole slice list compares in one assertion;
// QString::number writes 5.0 as "5", which is why the expected strings carry no decimals.
QStringList labelsOf(const QList<StatRow> &rows)
{
    QStringList out;
    for (const StatRow &r : rows)
        out << r.label + u'=' + QString::number(r.value);
    return out;
}

// Adds to the fixture a way to run the command-line binary on the test's data and to read the
// shipped definition of a kind.
class SavedQueries : public CellarTest
{
protected:
    struct CliRun {
        int code;
        QString out, err;
    };
    // The two prepends leave "--data <userData>" at the front, so every run uses the test's copy
    // and not a user's files. The process gets 30 s; its output streams are decoded as UTF-8 and
    // returned with the exit code.
    CliRun cli(QStringList args)
    {
        args.prepend(userData());
        args.prepend(QStringLiteral("--data"));
        QProcess p;
        p.start(binary(QStringLiteral("tonnel-cli")), args);
        p.waitForFinished(30000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // Reads DataBase.def from the definition folder of the given kind under the program folder,
    // the same definition the shipped items are run against.
    DatabaseDef shipped(Kind kind)
    {
        return readDatabaseDef(definitionFolder(programFolder(), kind) + QStringLiteral("DataBase.def"));
    }
};

} // namespace

// Worked number for the last case: the values run from 20 down to 1; P00 to P08 (20 to 12) keep
// their slices and the other eleven rows, 11 down to 1, sum to 66 in "Autres", giving ten slices
// in all.
TEST(PieSlices, SmallAndSurplusSlicesShareOneSlice)
{
    struct Case {
        const char *name;
        QList<StatRow> rows;
        QStringList slices;
    };
    QList<StatRow> twenty;
    for (int i = 0; i < 20; ++i)
        twenty << StatRow{QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), double(20 - i)};
    const Case cases[] = {
        {"all large", {{u8("A"), 5}, {u8("B"), 3}}, {u8("A=5"), u8("B=3")}},
        {"one small slice is kept as it is", {{u8("A"), 100}, {u8("B"), 1}}, {u8("A=100"), u8("B=1")}},
        {"small slices grouped, order kept",
         {{u8("A"), 100}, {u8("B"), 1}, {u8("C"), 50}, {u8("D"), 1}},
         {u8("A=100"), u8("C=50"), u8("Autres=2")}},
        {"nothing to draw from negative or zero values", {{u8("A"), 0}, {u8("B"), -3}}, {}},
        {"the ten largest at most, the rest grouped",
         twenty,
         {u8("P00=20"), u8("P01=19"), u8("P02=18"), u8("P03=17"), u8("P04=16"), u8("P05=15"), u8("P06=14"), u8("P07=13"),
          u8("P08=12"), u8("Autres=66")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(labelsOf(pieSlices(c.rows)), c.slices) << c.name;
    // With percentages on, the value is shown as its share of the total with a decimal comma: 9 of
    // 11 is 81.8, written "81,8 %". Without them the raw value is shown, also with a comma.
    EXPECT_EQ(sliceLabel({u8("France"), 9}, 11, true), u8("France 81,8 %"));
    EXPECT_EQ(sliceLabel({u8("France"), 9}, 11, false), u8("France 9"));
    EXPECT_EQ(sliceLabel({u8("Bordeaux"), 12.5}, 20, false), u8("Bordeaux 12,5"));
}

// An empty result still writes its tab-separated header ending in CRLF. The page escapes both the
// title and the captions, and its only <tr> is the header row.
TEST(Pages, AnEmptyResultHasItsHeaderOnlyAndTextsAreEscaped)
{
    QueryResult empty;
    empty.captions = {u8("Nom du vin"), u8("A<B")};
    empty.types = {DataType::Text, DataType::Text};
    EXPECT_EQ(textTable(empty), u8("Nom du vin\tA<B\r\n"));
    const QString page = resultPage(u8("R&D <test>"), empty);
    EXPECT_TRUE(page.contains(u8("<title>R&amp;D &lt;test&gt;</title>")));
    EXPECT_TRUE(page.contains(u8("A&lt;B")));
    EXPECT_FALSE(page.contains(u8("A<B")));
    EXPECT_EQ(page.count(u8("<tr>")), 1);
}

// Each value is added to the rounded running sum and the result is rounded again. Three values of
// 0.4 give round(0.4)=0 every time, so 0. Two values of 2.6 give 3, then round(5.6)=6, whereas a
// plain sum would round 5.2 to 5.
TEST(Pages, TheTotalAddsTheValuesRoundingTheRunningSum)
{
    EXPECT_EQ(statTotal({{u8("a"), 0.4}, {u8("b"), 0.4}, {u8("c"), 0.4}}), 0);
    EXPECT_EQ(statTotal({{u8("a"), 2.6}, {u8("b"), 2.6}}), 6);
    EXPECT_EQ(failureMessage(u8("Ma requête"), u8("no such column: X")),
              u8("EXECUTION IMPOSSIBLE DE LA REQUETE : \"Ma requête\" \n\n## MESSAGE D'ERREUR ##\nno such column: X"));
}

// For each kind, every Item row of the tree must have a non-empty definition that parses and runs
// against the shipped definition. For queries, the caption count must match the result's columns.
// For statistics, the result needs at least one row, and runList must not throw.
TEST_F(SavedQueries, EveryShippedItemIsInTheTemplateAndRuns)
{
    for (const Kind kind : {Kind::Query, Kind::Stat}) {
        const DatabaseDef def = shipped(kind);
        int items = 0;
        for (const TreeRow &row : readTree(db(), kind)) {
            if (row.type != Item)
                continue;
            ++items;
            const QString text = readDefinition(db(), kind, row.id);
            ASSERT_FALSE(text.isEmpty()) << row.title.toStdString();
            if (kind == Kind::Query) {
                const QueryResult r = runQuery(data().Query, Definition::parse(text, words(kind)), def, 1);
                EXPECT_EQ(r.captions.size(), r.rows.columnCount()) << row.title.toStdString();
            } else {
                const StatDefinition stat = StatDefinition::parse(text, words(kind));
                EXPECT_GT(runStat(data().Query, stat, def, 1).rows.rowCount(), 0) << row.title.toStdString();
                runList(data().Query, stat, def, 1);
            }
        }
        // At least five items per kind are expected, so an empty or unread tree fails here.
        EXPECT_GE(items, 5);
    }
}

// Gives the wine with the lowest Id a remark of 3200 characters (16 times 200). The query must
// still list every wine instead of failing on the long text.
TEST_F(SavedQueries, AMemoColumnIsListedNotRefused)
{
    db().exec(QStringLiteral("UPDATE WINE SET Remark1=? WHERE Id=(SELECT Min(Id) FROM WINE)"),
              {QString(u8("Longue remarque ")).repeated(200)});
    const QueryResult r =
        runQuery(data().Query,
                 Definition::parse(u8("[FIELDS]\r\nTitre[WINE.Title-STR]{}\r\nRemarques vin[WINE.Remark1-STR]{}\r\n"
                                      "[FILTERS]\r\n"),
                                   words(Kind::Query)),
                 shipped(Kind::Query), 1);
    // 11 is the wine count of the template, the same as the TOTAL of the country statistic below.
    EXPECT_EQ(r.rows.rowCount(), 11);
}

// Empties both statistic tables first, so that every node afterwards comes from the import. Each
// non-empty CRLF line of StatTree.def must yield one node.
TEST_F(SavedQueries, TheUpgradesImportReadsTheShippedFiles)
{
    db().exec(QStringLiteral("DELETE FROM STAT_TREE"));
    db().exec(QStringLiteral("DELETE FROM STAT_QUERY"));
    const QString folder = definitionFolder(programFolder(), Kind::Stat);
    const int nodes = definitionimport::importStatistics(db(), folder, QStringLiteral("WINE.ID"));
    const QStringList lines =
        codepage::decode(readFile(folder + QStringLiteral("StatTree.def"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(nodes, lines.size());
    const auto id = findItem(db(), Kind::Stat, u8("Vins/Vins par pays"));
    ASSERT_TRUE(id.has_value());
    const QString text = readDefinition(db(), Kind::Stat, *id);
    // The text is appended to the second line; the first braces still rule.
    EXPECT_TRUE(text.startsWith(u8("[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]{WINE.ID}\r\n"))) << text.toStdString();
    // The import keeps the file's order and depth: a "Vins" folder first, and its child one level
    // deeper.
    const QList<TreeRow> rows = readTree(db(), Kind::Stat);
    EXPECT_EQ(rows.first().title, u8("Vins"));
    EXPECT_EQ(rows.first().type, Folder);
    EXPECT_EQ(rows.at(1).level, 1);
}

// Exit codes: 0 when the run succeeds, 1 for an unknown item, 2 when the name is missing.
TEST_F(SavedQueries, CommandLineQueryAndStatistic)
{
    CliRun r = cli({QStringLiteral("query"), u8("Cave/Vins par pays")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u8("Pays\t"))) << lines[0].toStdString();

    r = cli({QStringLiteral("stat"), u8("Vins/Vins par pays")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Percentages here use a decimal point and one decimal: 1 of 11 gives 9.1 and 9 of 11 gives
    // 81.8, and the TOTAL line shows 100.0.
    EXPECT_EQ(r.out, u8("Pays\tNombre\tPourcentage\nÉcosse\t1\t9.1\nEspagne\t1\t9.1\nFrance\t9\t81.8\nTOTAL\t11\t100.0\n"));

    // A statistic's file, summing the purchase prices.
    const QString file = m_dir.filePath(QStringLiteral("prix.stq"));
    // The file is written in Windows-1252 with CRLF lines. A file path given in place of a tree
    // path must be read as a statistic definition.
    writeFile(file, codepage::toWindows1252(
                        u8("[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]{BOTTLE.PurchasePrice}\r\n[FIELDS]\r\n[FILTERS]\r\n")));
    r = cli({QStringLiteral("stat"), file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u8("Pays\tNombre\tPourcentage\n"))) << r.out.toStdString();

    r = cli({QStringLiteral("query"), u8("Cave/Pas de requête")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u8("Requête introuvable"))) << r.err.toStdString();
    r = cli({QStringLiteral("stat")});
    EXPECT_EQ(r.code, 2);
}
