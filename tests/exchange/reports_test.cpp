// The printed reports on the installed report files and a copy of the
// template database: their statements, their rows and their pages.
#include "exchange/reports.h"
#include "platform/report.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QProcess>

namespace {

// Exercises report generation against the installed report files and a copy of the template
// database. Pure tests check how reports::buildReportSql and BuildReportSql put WHERE, FROM,
// HAVING and ORDER BY clauses into the lines of a report's SQL, and how foldedTitle capitalises
// titles. Fixture tests build a request with dossierRequest, lay it out with prepareReport or
// prepareWineSheet, and search the text of the pages, which allText gathers page by page in order.
// The last two tests run the tonnel-cli binary as a separate process over the same user data and
// inspect its exit status, standard error and output files.
QStringList allText(const report::Document &doc)
{
    QStringList lines;
    for (int page = 0; page < doc.pageCount(); ++page)
        lines += doc.pageText(page);
    return lines;
}

class ReportsTest : public CellarTest
{
protected:
    // Points the report code at the installed report folder and the prepared database's data
    // folder; the third member is a euro sign, and the wine sheet's purchase price is expected to
    // end with it.
    reports::Setup setup() const { return {folders().reports(), m_prepared.db.dataFolder, QStringLiteral("€")}; }
    // Runs an INSERT on the fixture database and returns the new row's id, so a test can link
    // BOTTLE rows to a WINE it has just made.
    qint64 insert(const QString &statement)
    {
        db().exec(statement);
        return db().lastInsertId();
    }
};

} // namespace

TEST(ReportSql, ClauseLinesAreReplacedAndHavingGoesBeforeATrailingOrderBy)
{
    // A report body whose last line is ORDER BY; the cases below cut it or extend it to move where
    // HAVING must land.
    const QStringList withOrder{QStringLiteral("SELECT WINE.Id"), QStringLiteral("FROM WINE"), QStringLiteral("WHERE WINE.Id=-1"),
                                QStringLiteral("GROUP BY WINE.Id"), QStringLiteral("ORDER BY WINE.Title")};
    struct Case {
        const char *name;
        QStringList lines;
        reports::Clauses clauses;
        QStringList expected;
    };
    const QString having = QStringLiteral("Sum(Quantity)<3");
    // Each case gives input lines, the clauses to put in and the SQL expected, joined with
    // newlines. The lower-case having line is still replaced, so case does not matter; in the last
    // case SELECT Title AS [FromTitle] holds FROM, so that line takes the new FROM clause and the
    // real FROM WINE line is left as it was.
    const std::vector<Case> cases = {
        {"having before the last ORDER BY line",
         withOrder,
         {.where = QStringLiteral("WINE.Id_File=1"), .having = having},
         {QStringLiteral("SELECT WINE.Id"), QStringLiteral("FROM WINE"), QStringLiteral("WHERE WINE.Id_File=1"),
          QStringLiteral("GROUP BY WINE.Id"), QStringLiteral("HAVING Sum(Quantity)<3"), QStringLiteral("ORDER BY WINE.Title")}},
        {"having appended without ORDER BY",
         withOrder.mid(0, 4),
         {.having = having},
         {QStringLiteral("SELECT WINE.Id"), QStringLiteral("FROM WINE"), QStringLiteral("WHERE WINE.Id=-1"),
          QStringLiteral("GROUP BY WINE.Id"), QStringLiteral("HAVING Sum(Quantity)<3")}},
        {"an existing having line replaced",
         withOrder.mid(0, 4) + QStringList{QStringLiteral("having Count(*)>0"), QStringLiteral("ORDER BY WINE.Title")},
         {.having = having, .orderBy = QStringLiteral("WINE.Id DESC")},
         {QStringLiteral("SELECT WINE.Id"), QStringLiteral("FROM WINE"), QStringLiteral("WHERE WINE.Id=-1"),
          QStringLiteral("GROUP BY WINE.Id"), QStringLiteral("HAVING Sum(Quantity)<3"), QStringLiteral("ORDER BY WINE.Id DESC")}},
        {"a keyword inside a select-list line is taken as the clause line",
         {QStringLiteral("SELECT Title AS [FromTitle]"), QStringLiteral("FROM WINE")},
         {.from = QStringLiteral("BOTTLE")},
         {QStringLiteral("FROM BOTTLE"), QStringLiteral("FROM WINE")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reports::buildReportSql(c.lines, c.clauses), c.expected.join(u'\n'));
    }
    // A condition with no line to go to stops the report.
    EXPECT_THROW(reports::buildReportSql({QStringLiteral("SELECT 1")}, {.where = QStringLiteral("1=1")}), report::Error);
}

TEST(ReportSql, TheFileLosesItsFirstLineAndItsFinalLineBreakAddsNoLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R.rpt"));
    // The first line, which itself holds WHERE, is dropped before clauses are matched, so only the
    // WHERE on the fourth line is replaced; CRLF endings come out as single newlines and the
    // closing CRLF adds no empty last line.
    writeFile(path, "Commentaire WHERE\r\nSELECT *\r\nFROM WINE\r\nWHERE WINE.Id=-1\r\n");
    EXPECT_EQ(reports::BuildReportSql(path, true, {.where = QStringLiteral("WINE.Id=4")}),
              QStringLiteral("SELECT *\nFROM WINE\nWHERE WINE.Id=4"));
    // A report file that does not exist raises report::Error rather than yielding empty SQL.
    EXPECT_THROW(reports::BuildReportSql(dir.filePath(QStringLiteral("absent.rpt")), true, {}), report::Error);
}

TEST(ReportTitle, AccentsAreFoldedThenLettersCapitalised)
{
    // Worked: à becomes A and é becomes E before upper-casing; digits, slashes and parentheses
    // pass through unchanged.
    EXPECT_EQ(reports::foldedTitle(QStringLiteral("Liste des bouteilles à boire (apogée) en 2005")),
              QStringLiteral("LISTE DES BOUTEILLES A BOIRE (APOGEE) EN 2005"));
    EXPECT_EQ(reports::foldedTitle(QStringLiteral("Historique des entrées en cave (du 05/03/2005 au 31/12/2005)")),
              QStringLiteral("HISTORIQUE DES ENTREES EN CAVE (DU 05/03/2005 AU 31/12/2005)"));
    // Capitals keep their accents: only the lower-case letters are folded.
    EXPECT_EQ(reports::foldedTitle(QStringLiteral("Été çà ï")), QStringLiteral("ÉTE CA I"));
}

TEST_F(ReportsTest, EveryReportOfTheDossierIsLaidOutOverItsRows)
{
    // Walks every name reports::reportNames gives; the wine sheet has its own entry point and
    // takes a wine id, here 1, so it is only checked to give at least one page.
    for (const QString &name : reports::reportNames()) {
        SCOPED_TRACE(name.toStdString());
        if (name == reports::kWineSheet) {
            EXPECT_GE(reports::prepareWineSheet(db(), setup(), 1).pageCount(), 1);
            continue;
        }
        // The other reports use dossier 1 and no extra condition; each must give a document whose
        // text carries the page footer.
        const auto request = reports::dossierRequest(name, 1, std::nullopt);
        ASSERT_TRUE(request);
        const auto document = reports::prepareReport(db(), setup(), *request);
        ASSERT_TRUE(document);
        EXPECT_TRUE(allText(*document).join(u'\n').contains(QStringLiteral("Page 1 / ")));
    }
}

TEST_F(ReportsTest, NoRowGivesNoDocument)
{
    // WINE.Id=-5 matches no wine, so the report yields no document instead of a blank page.
    const auto request = reports::dossierRequest(reports::kWineList, 1, QStringLiteral("WINE.Id=-5"));
    ASSERT_TRUE(request);
    EXPECT_FALSE(reports::prepareReport(db(), setup(), *request));
}

TEST_F(ReportsTest, TheCompleteBottleListLeavesOutLinesOfWinesThatNoLongerExist)
{
    // A bottle row pointing at a wine id that has no WINE row; the complete list must neither
    // count it nor print it.
    db().exec(QStringLiteral("INSERT INTO BOTTLE (Id_File, Id_Wine, Quantity, Location) VALUES (1, 9999, 7, 'Casier orphelin')"));
    const auto request = reports::dossierRequest(reports::kBottleList, 1, std::nullopt);
    ASSERT_TRUE(request);
    // Checked after dossierRequest: it holds the folded, capitalised title of the bottle list.
    EXPECT_EQ(reports::titleVariable(), QStringLiteral("LISTE DES BOUTEILLES"));
    // Runs the report's own SQL, built from Bottlelist.rpt with the request's clauses, and sums
    // its Quantity column to compare with the table total that leaves out the orphan.
    const ResultSet rows =
        db().select(reports::BuildReportSql(setup().folder + QStringLiteral("Bottlelist.rpt"), true, request->clauses));
    const int quantity = rows.names.indexOf(QStringLiteral("Quantity"));
    qint64 bottles = 0;
    for (int r = 0; r < rows.rowCount(); ++r)
        bottles += rows.at(r, quantity).toLongLong();
    EXPECT_EQ(bottles, scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_File=1 AND Id_Wine<>9999")).toLongLong());
    const auto document = reports::prepareReport(db(), setup(), *request);
    ASSERT_TRUE(document);
    EXPECT_FALSE(allText(*document).join(u'\n').contains(QStringLiteral("Casier orphelin")));
}

TEST_F(ReportsTest, TheWineSheetListsEachBottleLineAndTheirSum)
{
    // A new wine in dossier 1 with Misc03 filled, so the sheet has one custom field to show.
    const qint64 wine =
        insert(QStringLiteral("INSERT INTO WINE (Id_File, Title, Misc03) VALUES (1, 'Clos des Essais', 'Cave du bas')"));
    // Three bottle lines at 10 each: 2 + 3 + 1 gives the stock of 6, and 6 × 10 gives the purchase
    // price of 60,00 €, written with a decimal comma.
    for (const auto &[vintage, quantity] : {std::pair{2012, 2}, std::pair{2015, 3}, std::pair{2018, 1}})
        db().exec(
            QStringLiteral("INSERT INTO BOTTLE (Id_File, Id_Wine, Vintage, Quantity, PurchasePrice) VALUES (1, ?, ?, ?, 10)"),
            {wine, vintage, quantity});
    const QString text = allText(reports::prepareWineSheet(db(), setup(), wine)).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Clos des Essais")));
    EXPECT_TRUE(text.contains(QStringLiteral("Stock : 6 bouteilles")));
    for (const char *vintage : {"2012", "2015", "2018"})
        EXPECT_TRUE(text.contains(QLatin1String(vintage))) << vintage;
    EXPECT_TRUE(text.contains(QStringLiteral("prix d'achat 60,00 €")));
    // The custom field that holds something, under the dossier's caption or the default one.
    EXPECT_TRUE(text.contains(QStringLiteral(" : Cave du bas")));
}

TEST_F(ReportsTest, WithoutItsSqlFileTheTemplateIsLaidOutOverNoRow)
{
    QTemporaryDir folder;
    // Only the layout template goes into an empty folder; without Winelist's SQL file the report
    // is still laid out, over no row, so its total reads zero.
    QFile::copy(setup().folder + QStringLiteral("Winelist.frf"), folder.filePath(QStringLiteral("Winelist.frf")));
    reports::Setup bare = setup();
    // bare keeps the data folder and the symbol but looks for report files in the temporary
    // folder; the trailing slash is needed because file names are appended to folder directly.
    bare.folder = folder.path() + u'/';
    // A request built by hand: report name, title and no clauses.
    const auto document = reports::prepareReport(db(), bare, {reports::kWineList, QStringLiteral("Liste des alcools"), {}});
    ASSERT_TRUE(document);
    EXPECT_TRUE(allText(*document).contains(QStringLiteral("Total : 0 alcools")));
    // The wine sheet cannot do without it.
    QFile::copy(setup().folder + QStringLiteral("WineFich.frf"), folder.filePath(QStringLiteral("WineFich.frf")));
    // With WineFich.frf present but not its SQL file, the wine sheet throws instead of being laid
    // out empty.
    EXPECT_THROW(reports::prepareWineSheet(db(), bare, 1), report::Error);
}

TEST_F(ReportsTest, TheCommandLineWritesAReportAsPdf)
{
    // Drops the fixture's data handle before the child process opens the same user data folder.
    m_data.reset();
    // Starts tonnel-cli on the test's user data, waits up to 60 seconds, and returns its exit
    // status with its standard error, which carries the messages the cases look for.
    const auto run = [this](const QStringList &args) {
        QProcess p;
        p.start(binary(QStringLiteral("tonnel-cli")), QStringList{QStringLiteral("--data"), userData()} + args);
        p.waitForFinished(60000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    };
    const QString pdf = m_dir.filePath(QStringLiteral("vins.pdf"));
    const auto written = run({QStringLiteral("report"), QStringLiteral("Winelist"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(written.first, 0) << written.second.toStdString();
    QProcess text;
    // pdftotext must be on the path; with - as its output it writes the PDF's text to standard
    // output.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(content.contains(QStringLiteral("Liste des alcools")));
    EXPECT_TRUE(content.contains(QStringLiteral("Page 1 / 1")));

    struct Case {
        QStringList args;
        int status;
        const char *said;
    };
    // Failures exit with 1 and a French message on standard error; a command without --pdf exits
    // with 2 and prints its usage.
    const std::vector<Case> cases = {
        {{QStringLiteral("report"), QStringLiteral("Winelist"), QStringLiteral("--where"), QStringLiteral("WINE.Id=-5"),
          QStringLiteral("--pdf"), pdf},
         1,
         "Il n'y a pas d'enregistrements dans cette liste."},
        {{QStringLiteral("report"), QStringLiteral("Inconnu"), QStringLiteral("--pdf"), pdf}, 1, "Rapport inconnu"},
        {{QStringLiteral("report"), QStringLiteral("WineFich"), QStringLiteral("--wine"), QStringLiteral("999"),
          QStringLiteral("--pdf"), pdf},
         1,
         "L'alcool 999 n'existe pas."},
        {{QStringLiteral("report"), QStringLiteral("Winelist")}, 2, "Utilisation"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const auto r = run(c.args);
        EXPECT_EQ(r.first, c.status);
        EXPECT_TRUE(r.second.contains(QString::fromUtf8(c.said))) << r.second.toStdString();
    }
}

TEST_F(ReportsTest, TheCommandLineWritesThePagesIntoAFolder)
{
    m_data.reset();
    const auto run = [this](const QStringList &args) {
        QProcess p;
        p.start(binary(QStringLiteral("tonnel-cli")), QStringList{QStringLiteral("--data"), userData()} + args);
        p.waitForFinished(60000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    };
    const QString out = m_dir.filePath(QStringLiteral("pages"));
    // A stale page in the output folder, which the export must remove.
    writeFile(out + QStringLiteral("/ancienne.htm"));
    const auto written = run({QStringLiteral("html"), QStringLiteral("bottlelist"), out});
    ASSERT_EQ(written.first, 0) << written.second.toStdString();
    const QString page = QString::fromLatin1(readFile(out + QStringLiteral("/index.htm")));
    EXPECT_TRUE(page.contains(QStringLiteral("LISTE DES BOUTEILLES")));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/ancienne.htm")));
    // The exit history over a date range rewrites index.htm in the same folder; the page must
    // report two bottles taken out between those dates.
    const auto history = run({QStringLiteral("html"), QStringLiteral("exit"), QStringLiteral("--from"),
                              QStringLiteral("01/01/2026"), QStringLiteral("--to"), QStringLiteral("31/03/2026"), out});
    ASSERT_EQ(history.first, 0) << history.second.toStdString();
    EXPECT_TRUE(QString::fromLatin1(readFile(out + QStringLiteral("/index.htm")))
                    .contains(QStringLiteral("TOTAL : 2 bouteille(s) sorties de cave.")));
    // An unknown page kind exits with 1.
    EXPECT_EQ(run({QStringLiteral("html"), QStringLiteral("inconnu"), out}).first, 1);
}
