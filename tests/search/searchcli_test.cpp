// The searches through tonnel-cli, on a copy of the template database.
#include "search/reqfile.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QProcess>
#include <QSet>

using namespace search;

namespace {

// Turns a UTF-8 source literal into a QString for comparing expected output.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// lines() drops empty pieces, so the final newline adds no entry; lines().size() - 1 is then the
// number of result rows under the header.
struct CliRun {
    int code;
    QString out, err;
    QStringList lines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
};

// A criteria file as an earlier version wrote it: French words, Windows-1252,
// each text a length byte and its characters.
QByteArray frenchRecord(const QList<std::array<const char *, 4>> &lines)
{
    // Layout of the record: each field name sits in a 41-byte slot from offset 0, each value in a
    // 41-byte slot from 1271, and operators and links in 6-byte slots from 2542 and 2728. The
    // first byte of each slot is the text's length, and unused bytes stay zero.
    QByteArray r(2945, '\0');
    // Writes the length byte and then the text right after it. The slot size is not checked, so
    // test texts must stay short.
    const auto put = [&r](int at, const char *latin1) {
        const QByteArray text = QByteArray(latin1);
        r[at] = char(text.size());
        r.replace(at + 1, text.size(), text);
    };
    for (int i = 0; i < lines.size(); ++i) {
        put(i * 41, lines[i][0]);
        put(1271 + i * 41, lines[i][1]);
        put(2542 + i * 6, lines[i][2]);
        put(2728 + i * 6, lines[i][3]);
    }
    return r;
}

class SearchCli : public CellarTest
{
protected:
    // Puts "--data <userData>" first so the binary works on the test's copy. Waits up to 30 s and
    // returns the exit code with both streams decoded as UTF-8.
    CliRun cli(QStringList args)
    {
        args.prepend(userData());
        args.prepend(QStringLiteral("--data"));
        QProcess p;
        p.start(binary(QStringLiteral("tonnel-cli")), args);
        p.waitForFinished(30000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // Writes the record into the test's own folder and returns its path.
    QString reqFile(const char *name, const QByteArray &record)
    {
        const QString path = m_dir.filePath(QLatin1String(name));
        writeFile(path, record);
        return path;
    }
    // A second dossier, bigger than the sample one, all of its wines red
    // and Italian.
    void addSecondDossier()
    {
        // Dossier 2 gets 12 wines, more than the sample dossier. Commands without --dossier then
        // pick dossier 2, which the where test relies on.
        db().exec(QStringLiteral("INSERT INTO PROFILES (ID, LoginName) VALUES (2, 'Deuxième cave')"));
        const qint64 italy = db().scalar(QStringLiteral("SELECT Id FROM WINE_COUNTRY WHERE Title='Italie'")).toLongLong();
        for (int i = 0; i < 12; ++i)
            db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, Color, Id_Country) VALUES (2, ?, 'Rouge', ?)"),
                      {QStringLiteral("Chianti %1").arg(i), italy});
    }
};

} // namespace

// The "OU" on the second line joins it to the first. The file's criteria are put in brackets after
// the dossier condition. Millésime maps to the bottle's vintage and is written without quotes.
TEST_F(SearchCli, WhereOfACriteriaFile)
{
    const QString file = reqFile("fr.req", frenchRecord({{"Pays", "France", "=", "ET"}, {"Mill\xe9sime", "2015", ">=", "OU"}}));
    CliRun r = cli({QStringLiteral("where"), file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u8("WHERE WINE.Id_File=1 AND ([WINE_COUNTRY].[Title]='France' OR [BOTTLE].[Vintage]>=2015)\n"));

    // The dossier with the most wines, unless one is named.
    addSecondDossier();
    EXPECT_TRUE(cli({QStringLiteral("where"), file}).out.startsWith(u8("WHERE WINE.Id_File=2 AND (")));
    EXPECT_TRUE(cli({QStringLiteral("where"), file, QStringLiteral("--dossier"), QStringLiteral("1")})
                    .out.startsWith(u8("WHERE WINE.Id_File=1 AND (")));
    // A dossier number that has no PROFILES row stops the command with code 1.
    r = cli({QStringLiteral("where"), file, QStringLiteral("--dossier"), QStringLiteral("7")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u8("Le dossier 7 n'existe pas"))) << r.err.toStdString();
}

TEST_F(SearchCli, OuStaysInsideTheDossier)
{
    addSecondDossier();
    // Italian wines or red ones: without brackets, the red wines of the
    // other dossier would come too.
    const QString file = reqFile("ou.req", frenchRecord({{"Pays", "Italie", "=", "ET"}, {"Couleur", "Rouge", "=", "OU"}}));
    // The brackets keep Id_File=1 over the whole OR group, so every row returned must be a red
    // wine of dossier 1.
    const CliRun r = cli({QStringLiteral("search"), file, QStringLiteral("--dossier"), QStringLiteral("1")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    ASSERT_FALSE(lines.isEmpty());
    // Columns are located by header name, so the test still holds if the column order changes.
    const QStringList header = lines[0].split(u'\t');
    const qsizetype wineId = header.indexOf(QStringLiteral("WineId"));
    const qsizetype color = header.indexOf(QStringLiteral("Color"));
    QSet<QString> wines;
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(u'\t');
        wines.insert(cells[wineId]);
        EXPECT_EQ(cells[color], u8("Rouge"));
    }
    // The red wines of the sample dossier: Château Haut-Verdelais, Volnay,
    // Châteauneuf-du-Pape and Rioja.
    EXPECT_EQ(wines, (QSet<QString>{u8("1"), u8("3"), u8("6"), u8("10")}));
    // The output has one line per joined row, as in the left join: one line per bottle line, and
    // one for a wine without bottles.
    EXPECT_EQ(lines.size() - 1, count(QStringLiteral("WINE LEFT JOIN BOTTLE ON BOTTLE.Id_Wine = WINE.Id"),
                                      QStringLiteral("WINE.Id_File=1 AND WINE.Color='Rouge'")));
}

TEST_F(SearchCli, SearchPrintsTheResultRows)
{
    // The criteria are built in code and written with reqfile::save, so this checks the writer and
    // the command reading the file together. "36,5" uses a decimal comma, so the 36 price is below
    // it.
    SelectionCriteria s;
    s.add({u8("Fournisseur"), u8("="), u8("Au Tire-Bouchon d'Or"), Link::And});
    s.add({u8("Prix d'achat unitaire"), u8("<"), u8("36,5"), Link::And});
    QString error;
    const QString file = m_dir.filePath(QStringLiteral("prix.req"));
    ASSERT_TRUE(reqfile::save(file, s, &error)) << error.toStdString();

    const CliRun r = cli({QStringLiteral("search"), file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString(); // Châteauneuf 2019, Rioja, Sancerre
    const QStringList header = lines[0].split(u'\t');
    EXPECT_EQ(header.first(), u8("WineId"));
    // The last three header columns are the supplier and the two year ranges.
    EXPECT_EQ(header.mid(header.size() - 3),
              (QStringList{QStringLiteral("PurchaseCompagny"), QStringLiteral("BestYear"), QStringLiteral("DrinkYear")}));
    const auto cell = [&](int row, const char *column) { return lines[row].split(u'\t')[header.indexOf(QLatin1String(column))]; };
    EXPECT_EQ(cell(1, "Title"), u8("Châteauneuf-du-Pape Cuvée des Garrigues"));
    // In this output, dates are dd/MM/yyyy and prices use a decimal point with no trailing zeros
    // (36, 17.9).
    EXPECT_EQ(cell(1, "PurchaseDate"), u8("02/12/2021"));
    EXPECT_EQ(cell(1, "PurchasePrice"), u8("36"));
    EXPECT_EQ(cell(1, "BestYear"), u8("2027 - 2032"));
    EXPECT_EQ(cell(2, "Title"), u8("Rioja Reserva"));
    EXPECT_EQ(cell(2, "PurchasePrice"), u8("17.9"));
    EXPECT_EQ(cell(3, "PurchaseCompagny"), u8("Au Tire-Bouchon d'Or"));
}

// Each argument after --fast is one "label operator value" criterion. The row counts are those of
// the template database.
TEST_F(SearchCli, FastSearchCriteria)
{
    const struct {
        const char *criterion;
        int rows;
    } cases[] = {
        {"Titre=Ch%", 6},
        {"Titre>Ch%", 6}, // "%" makes any operator LIKE
        {"Titre=château haut-verdelais", 2},
        {"Prix d'achat unitaire=19,5", 1},
        {"Date d'achat=15/03/2018", 1},
        {"Date d'achat>=01/01/2025", 2},
        {"Producteur=Domaine Jacquemart-Roussot", 3},
        {"Catégorie=Champagne", 2},
    };
    for (const auto &c : cases) {
        const CliRun r = cli({QStringLiteral("search"), QStringLiteral("--fast"), u8(c.criterion)});
        EXPECT_EQ(r.code, 0) << c.criterion << r.err.toStdString();
        EXPECT_EQ(r.lines().size() - 1, c.rows) << c.criterion;
    }
    // Several criteria are joined with AND and no brackets. The apostrophe in the title is doubled
    // inside the SQL literal.
    CliRun r = cli({QStringLiteral("where"), QStringLiteral("--fast"), u8("Titre=Château d'Yquem"), u8("Millésime>=1990")});
    EXPECT_EQ(r.out, u8("WHERE WINE.Id_File=1 AND [WINE].[Title]='Château d''Yquem' AND [BOTTLE].[Vintage]>=1990\n"));

    // Refused in turn: an impossible date, SQL text where a number goes, a malformed number, an
    // unknown label and a criterion without operator. Each must exit with 1, print nothing on
    // standard output and name the refusal on standard error.
    for (const char *refused : {"Date d'achat=31/02/2004", "Notation=1 OR 1=1", "Millésime=19a0", "Nom=x", "Titre"}) {
        r = cli({QStringLiteral("where"), QStringLiteral("--fast"), u8(refused)});
        EXPECT_EQ(r.code, 1) << refused;
        EXPECT_TRUE(r.out.isEmpty()) << refused;
        EXPECT_TRUE(r.err.contains(u8("Critère refusé"))) << refused;
    }
    // --fast without any criterion is a usage error, code 2.
    EXPECT_EQ(cli({QStringLiteral("where"), QStringLiteral("--fast")}).code, 2);
}

// The record is cut to 2000 bytes, and the error must give both the size read and the expected
// 2945.
TEST_F(SearchCli, AShortFileIsRefused)
{
    const QString file = reqFile("court.req", frenchRecord({{"Pays", "France", "=", "ET"}}).left(2000));
    const CliRun r = cli({QStringLiteral("search"), file});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(u8("2000 octets au lieu de 2945"))) << r.err.toStdString();
}
