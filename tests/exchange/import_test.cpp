// The text import on a copy of the template database: what each line
// writes, the round trip through the export, spreadsheet files and bad
// input.
#include "exchange/importlinks.h"
#include "exchange/importsource.h"
#include "exchange/textexport.h"
#include "exchange/textimport.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/progress.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <algorithm>
#include <sqlite3.h>

using namespace exchange;

namespace {

// Tests the text import. readImportText decodes a file, readTable splits it into a header and
// records by a separator, automaticLinks matches columns to catalogue labels by name, and
// importLines writes each record into a dossier's wines, bottle lines and reference tables,
// counting and logging what it did. The Import fixture's import() runs that whole path with a
// NoProgress gauge and a log beside the source. exported() reads a dossier back through the
// export, so that two dossiers can be compared line by line. Each test sets a French default
// locale first, which readings such as 14,5 and 01/02/2020 depend on.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

class Import : public CellarTest
{
protected:
    void SetUp() override
    {
        CellarTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    // Writes the bytes under m_dir and returns the path.
    QString file(const QByteArray &bytes, const QString &name = QStringLiteral("import.txt"))
    {
        const QString path = m_dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }
    // A decoding failure fails the expectation and gives an empty table, so the import that
    // follows has no lines.
    ImportTable tableOf(const QString &path, const QString &separator)
    {
        QString error;
        const auto text = readImportText(path, &error);
        EXPECT_TRUE(text) << error.toStdString();
        return text ? readTable(text->text, separator) : ImportTable();
    }
    // Imports the file into the dossier, its columns linked by their names.
    ImportResult import(const QString &path, qint64 dossier = 1, const QString &separator = QStringLiteral(";"),
                        std::optional<QList<Link>> links = std::nullopt, const AutoCode &code = {})
    {
        const ImportTable table = tableOf(path, separator);
        ImportRequest request;
        request.dossier = dossier;
        request.links = links ? *links : automaticLinks(table.header, FieldCatalogue::read(db(), dossier));
        request.code = code;
        request.source = path;
        request.logFile = logFileFor(path);
        NoProgress progress;
        return importLines(db(), table, request, progress);
    }
    ImportResult importText(const char *utf8, qint64 dossier = 1) { return import(file(QByteArray(utf8)), dossier); }
    // Every line of a dossier's export of all fields, "Localisation" emptied, sorted.
    QStringList exported(qint64 dossier)
    {
        const FieldCatalogue catalogue = FieldCatalogue::read(db(), dossier);
        ExportRequest request;
        request.labels = catalogue.labels();
        request.where = exportWhere(dossier);
        request.fileName = m_dir.filePath(QStringLiteral("dossier%1.txt").arg(dossier));
        NoProgress progress;
        EXPECT_TRUE(exportRows(db(), catalogue, request, progress).ok());
        // Read back as the import reads it, so that a memo's line break stays inside its value.
        const ImportTable table = readTable(codepage::fromWindows1252(readFile(request.fileName)), QStringLiteral("\t"));
        EXPECT_EQ(table.header, catalogue.labels());
        // Localisation is cleared because the import's label list (importLabels) lacks it, so a
        // copy cannot carry it back.
        const qsizetype location = catalogue.labels().indexOf(u8("Localisation"));
        QStringList out;
        for (Record r : table.records) {
            // Every record must hold all 42 fields; r.line is reported on a mismatch.
            EXPECT_EQ(r.values.size(), 42) << r.line;
            r.values[location].clear();
            out << r.values.join(u'\t');
        }
        // Sorting makes dossiers whose rows were written in a different order compare equal.
        std::sort(out.begin(), out.end());
        return out;
    }
    QString text(const QString &sql, const QVariantList &binds = {}) { return db().scalar(sql, binds).toString(); }
    qint64 number(const QString &sql, const QVariantList &binds = {}) { return db().scalar(sql, binds).toLongLong(); }
    QStringList column(const QString &sql)
    {
        const ResultSet rs = db().select(sql);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.at(r, 0).toString();
        return out;
    }
};

} // namespace

TEST_F(Import, AnExportOfEveryFieldComesBackWhole)
{
    // Values that try the format: a memo of two lines, quotes, accents,
    // a custom caption, a wine without bottle line, a line with a supplier only.
    data().setCustomCaption(1, QStringLiteral("Wine_Misc03"), u8("Robe"));
    db().exec(QStringLiteral("UPDATE WINE SET Misc03=?, Misc11=?, Misc12=? WHERE Id=1"),
              {u8("Grenat"), u8("Première ligne\r\nSeconde « ligne »"), u8("Note d'\"expert\"")});
    // Bottle 1 gets a code and a time of day.
    db().exec(QStringLiteral("UPDATE BOTTLE SET Code='B-12', PurchaseDate='2018-03-15 14:30:00' WHERE Id=1"));
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, Category, Misc01) VALUES (1, ?, 'Cidre', 'Bouché')"),
              {u8("Cidre fermier de l'Œuvre")});
    // A wine whose only bottle line holds nothing but a supplier, Id_PurchaseCompagny 9.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (1, 'Vin du fournisseur')"));
    db().exec(QStringLiteral("INSERT INTO BOTTLE (Id_File, Id_Wine, Id_PurchaseCompagny) VALUES (1, last_insert_rowid(), 9)"));
    const QStringList before = exported(1);
    // The fixture's 16 lines plus the cider and the supplier's wine.
    ASSERT_EQ(before.size(), 18);
    // The sum of all reference table rows, to show that the import creates none.
    const qint64 references =
        number(QStringLiteral("SELECT (SELECT Count(*) FROM WINE_COUNTRY) + (SELECT Count(*) FROM WINE_REGION) "
                              "+ (SELECT Count(*) FROM WINE_APPELLATION) + (SELECT Count(*) FROM COMPAGNY) "
                              "+ (SELECT Count(*) FROM TREE_MISC)"));

    // A new dossier takes the copy, imported from dossier 1's tab-separated export.
    const qint64 copy = createDossier(db(), u8("Copie"));
    const ImportResult r = import(m_dir.filePath(QStringLiteral("dossier1.txt")), copy, QStringLiteral("\t"));
    ASSERT_TRUE(r.started()) << r.error.toStdString();
    EXPECT_EQ(r.badLines.size(), 0) << (r.badLines.isEmpty() ? "" : r.badLines[0].reason.toStdString());
    EXPECT_EQ(r.lines, 18);
    // 18 lines make 13 wines and 17 bottle lines: the cider's line has no bottle values, so it
    // makes a wine only.
    EXPECT_EQ(r.winesCreated, 13);
    EXPECT_EQ(r.bottleLines, 17);
    EXPECT_EQ(exported(copy), before);
    // Everything the lines name was found, nothing created twice.
    EXPECT_EQ(number(QStringLiteral("SELECT (SELECT Count(*) FROM WINE_COUNTRY) + (SELECT Count(*) FROM WINE_REGION) "
                                    "+ (SELECT Count(*) FROM WINE_APPELLATION) + (SELECT Count(*) FROM COMPAGNY) "
                                    "+ (SELECT Count(*) FROM TREE_MISC)")),
              references);
    // The memo's CR LF survives both the export and the import.
    EXPECT_EQ(text(QStringLiteral("SELECT Misc11 FROM WINE WHERE Id_File=? AND Code='BX-001'"), {copy}),
              u8("Première ligne\r\nSeconde « ligne »"));
}

TEST_F(Import, EachLineFindsOrMakesItsWine)
{
    db().exec(QStringLiteral("INSERT INTO PROFILES (ID, LoginName) VALUES (2, 'Autre')"));
    // Dossier 2 holds a wine of the same name, which the import into dossier 1 must leave alone.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (2, ?)"), {u8("Château Neuf")});
    const ImportResult r =
        importText("Nom;Pays;Région;Cépage;Stock;Millésime;Format;Champ personnalisé n°1 (Divers 1);Température (cave)\r\n"
                   "\"Château Neuf\";France;Bordeaux;Merlot;6;2015;;Rouge profond;12\r\n"
                   "Château Neuf;;Entre-Deux-Lacs;;3;2016;;;14,5\r\n"
                   "CHÂTEAU HAUT-VERDELAIS;;;;2;2020;Fût de dégustation (5 l);;\r\n"
                   "Sans bouteille;;;merlot;;;;rouge PROFOND;\r\n");
    ASSERT_TRUE(r.started()) << r.error.toStdString();
    EXPECT_EQ(r.lines, 4);
    // The two new wines are Château Neuf and Sans bouteille; the fixture wine named in capitals is
    // the one completed.
    EXPECT_EQ(r.winesCreated, 2);
    EXPECT_EQ(r.winesCompleted, 1);
    EXPECT_EQ(r.bottleLines, 3);

    // Quotes removed; two lines of one name make one wine with two bottle
    // lines, the second line's values replacing the first's.
    const qint64 neuf = number(QStringLiteral("SELECT Id FROM WINE WHERE Id_File=1 AND Title=?"), {u8("Château Neuf")});
    ASSERT_GT(neuf, 0);
    const ResultSet lines =
        db().select(QStringLiteral("SELECT Vintage, Quantity FROM BOTTLE WHERE Id_Wine=? ORDER BY Id"), {neuf});
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(lines.at(0, 0).toInt(), 2015);
    EXPECT_EQ(lines.at(0, 1).toInt(), 6);
    EXPECT_EQ(lines.at(1, 0).toInt(), 2016);
    EXPECT_EQ(lines.at(1, 1).toInt(), 3);
    // 14,5 is read with the locale's comma.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CellarTemperature FROM WINE WHERE Id=?"), {neuf}).toDouble(), 14.5);
    // The region of the second line has no country there: left out, and not created.
    EXPECT_EQ(
        text(QStringLiteral("SELECT WINE_REGION.Title FROM WINE, WINE_REGION WHERE WINE_REGION.Id=WINE.Id_Region AND WINE.Id=?"),
             {neuf}),
        u8("Bordeaux"));
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM WINE_REGION WHERE Title=?"), {u8("Entre-Deux-Lacs")}), 0);
    // The other dossier's wine of that name is left alone.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM BOTTLE WHERE Id_File=2")), 0);
    // Its Cepage stays null: nothing of dossier 1's lines reached it.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM WINE WHERE Id_File=2 AND Cepage IS NULL")), 1);

    // A name in other letters' case, accented ones too, completes the wine it names.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM BOTTLE WHERE Id_Wine=1")), 3);
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM WINE WHERE Id_File=1")), 13);
    // A line without bottle values makes no bottle line.
    EXPECT_EQ(
        number(QStringLiteral("SELECT Count(*) FROM BOTTLE, WINE WHERE BOTTLE.Id_Wine=WINE.Id AND WINE.Title='Sans bouteille'")),
        0);

    // Characteristics compare exactly: "merlot" is a new grape; custom
    // lists ignore letter case: "rouge PROFOND" is not added again.
    EXPECT_TRUE(column(QStringLiteral("SELECT NodeTitle FROM TREE_MISC WHERE NodeLevel=1")).contains(u8("merlot")));
    // COMBOITEMS row 1 still holds a single Rouge profond for custom field 1.
    EXPECT_EQ(text(QStringLiteral("SELECT Wine_Misc01 FROM COMBOITEMS WHERE Id=1")), u8("Rouge profond"));
}

TEST_F(Import, ANewCharacteristicGoesAtTheEndOfItsBranch)
{
    // The whole tree, in NodePos order.
    const auto tree = [this] { return column(QStringLiteral("SELECT NodeTitle FROM TREE_MISC ORDER BY NodePos")); };
    const QStringList before = tree();
    // Index of the food-pairing root within that order.
    const qint64 foodRoot = before.indexOf(u8("Alliance mets-vins"));
    ASSERT_GT(foodRoot, 0);
    // Huîtres already exists; Plat nouveau comes on both lines but is made only once.
    const ImportResult r = importText("Nom;Format;Alliance mets-vins;Cépage\r\n"
                                      "Vin A;Fût de dégustation (5 l);Huîtres, Plat nouveau;Merlot\r\n"
                                      "Vin B;Fût de dégustation (5 l);Plat nouveau, Autre plat;\r\n");
    ASSERT_EQ(r.lines, 2);
    // "Format" stands just before the last root: the new format takes the
    // root's place, and the root and its values move one place down.
    QStringList expected = before;
    expected.insert(foodRoot, u8("Fût de dégustation (5 l)"));
    // Food pairings are values one by one; the last branch grows at the end.
    expected << u8("Plat nouveau") << u8("Autre plat");
    EXPECT_EQ(tree(), expected);
    EXPECT_EQ(column(QStringLiteral("SELECT NodePos FROM TREE_MISC ORDER BY NodePos")).size(), expected.size());
    // Each node still has its own NodePos after the shift.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(DISTINCT NodePos) FROM TREE_MISC")), expected.size());
    // The new format sits at level 1, the same level as grape values such as merlot.
    EXPECT_EQ(number(QStringLiteral("SELECT NodeLevel FROM TREE_MISC WHERE NodeTitle=?"), {u8("Fût de dégustation (5 l)")}), 1);
    // The wine keeps the pairing text as given, in a single field.
    EXPECT_EQ(text(QStringLiteral("SELECT Food FROM WINE WHERE Title='Vin B'")), u8("Plat nouveau, Autre plat"));
}

TEST_F(Import, ReferencesAreFoundByTitleOrMade)
{
    const qint64 bordeaux = number(QStringLiteral("SELECT Id FROM WINE_REGION WHERE Title='Bordeaux'"));
    const ImportResult r = importText("Nom;Pays;Région;Appellation;Producteur;Fournisseur\r\n"
                                      // A region is found by its title alone, whatever its country.
                                      "Vin A;Espagne;BORDEAUX;;;\r\n"
                                      // An appellation without its region is left out.
                                      "Vin B;France;;Pauillac;;\r\n"
                                      // New ones are made under the line's own.
                                      "Vin C;Moldavie;Codru;Codru Nord;Domaine Nouveau;au tire-bouchon d'or\r\n");
    ASSERT_EQ(r.lines, 3);
    EXPECT_EQ(number(QStringLiteral("SELECT Id_Region FROM WINE WHERE Title='Vin A'")), bordeaux);
    EXPECT_EQ(text(QStringLiteral("SELECT WINE_COUNTRY.Title FROM WINE, WINE_COUNTRY WHERE WINE_COUNTRY.Id=WINE.Id_Country "
                                  "AND WINE.Title='Vin A'")),
              u8("Espagne"));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Id_Appellation FROM WINE WHERE Title='Vin B'")).isNull());

    // For Vin C, checks that each new reference hangs under its parent: the region under the
    // country, the appellation under the region.
    const ResultSet c = db().select(QStringLiteral(
        "SELECT WINE_COUNTRY.Title, WINE_REGION.Title, WINE_REGION.Id_Country = WINE_COUNTRY.Id, WINE_APPELLATION.Title, "
        "WINE_APPELLATION.Id_Region = WINE_REGION.Id, PRODUCER.Title, PRODUCER.CoType, PRODUCER.Id_File "
        "FROM WINE, WINE_COUNTRY, WINE_REGION, WINE_APPELLATION, COMPAGNY AS PRODUCER WHERE WINE.Title='Vin C' "
        "AND WINE_COUNTRY.Id=WINE.Id_Country AND WINE_REGION.Id=WINE.Id_Region "
        "AND WINE_APPELLATION.Id=WINE.Id_Appellation AND PRODUCER.Id=WINE.Id_Producer"));
    ASSERT_EQ(c.rowCount(), 1);
    EXPECT_EQ(c.at(0, 0).toString(), u8("Moldavie"));
    EXPECT_EQ(c.at(0, 1).toString(), u8("Codru"));
    EXPECT_EQ(c.at(0, 2).toInt(), 1);
    EXPECT_EQ(c.at(0, 3).toString(), u8("Codru Nord"));
    EXPECT_EQ(c.at(0, 4).toInt(), 1);
    EXPECT_EQ(c.at(0, 5).toString(), u8("Domaine Nouveau"));
    // The new producer is a COMPAGNY row with CoType 2.
    EXPECT_EQ(c.at(0, 6).toInt(), 2);
    EXPECT_TRUE(c.at(0, 7).isNull()) << "reference rows belong to no dossier";
    // The supplier is found in another letter case; the line gets a bottle line for it.
    EXPECT_EQ(number(QStringLiteral("SELECT BOTTLE.Id_PurchaseCompagny FROM BOTTLE, WINE WHERE BOTTLE.Id_Wine=WINE.Id "
                                    "AND WINE.Title='Vin C'")),
              9);
    // The supplier's existing row remains the only one of that title.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM COMPAGNY WHERE Title=?"), {u8("Au Tire-Bouchon d'Or")}), 1);
}

TEST_F(Import, BadLinesAreReportedAndChangeNothing)
{
    const qint64 wines = count(QStringLiteral("WINE"));
    // 200 characters, over the 128 a name may hold.
    const QString longName = QString(200, u'n');
    QByteArray huge = "Nom;Stock;Mill\xC3\xA9sime;Date d'achat;Alliance mets-vins\r\n"
                      "Bon 1;1;2000;01/02/2020;\r\n"
                      "Court;2\r\n"
                      "Long;1;2000;;;en trop\r\n"
                      "Nombre;deux;2000;;\r\n"
                      "Ann\xC3\xA9"
                      "e;1;NV;;\r\n"
                      "Date;1;2001;31/02/2020;\r\n"
                      ";1;2001;;\r\n"
                      + longName.toUtf8()
                      + ";1;2001;;\r\n"
                        "\xC3\x89norme;1;2001;;";
    huge += QByteArray(10 << 20, 'x');
    huge += "\r\nBon 2;2;2002;;Cuisine; d\xC3\xA9j\xC3\xA0 vue\r\n"
            "Bon 3;3;2003;;\r\n";
    const QString path = file(huge, QStringLiteral("cave.csv"));
    const ImportResult r = import(path);
    ASSERT_TRUE(r.started()) << r.error.toStdString();
    EXPECT_EQ(r.lines, 2);
    const QList<std::pair<int, const char *>> expected{
        {3, "2 valeurs au lieu de 5"},
        {4, "6 valeurs au lieu de 5"},
        {5, "« Stock » : « deux » n'est pas un nombre entier"},
        {6, "« Millésime » : « NV » n'est pas une année"},
        {7, "« Date d'achat » : « 31/02/2020 » n'est pas une date (jj/mm/aaaa)"},
        {8, "le nom du vin est vide"},
        {9, "dépasse 128 caractères"},
        {10, "la ligne dépasse 1"},
        {11, "6 valeurs au lieu de 5"},
    };
    ASSERT_EQ(r.badLines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.badLines[i].line, expected[i].first);
        EXPECT_TRUE(r.badLines[i].reason.contains(u8(expected[i].second))) << r.badLines[i].reason.toStdString();
    }
    // Only the good lines wrote anything.
    EXPECT_EQ(count(QStringLiteral("WINE")), wines + 2);
    EXPECT_EQ(column(QStringLiteral("SELECT Title FROM WINE WHERE Id_File=1 AND Title LIKE 'Bon%' ORDER BY Title")),
              (QStringList{u8("Bon 1"), u8("Bon 3")}));
    EXPECT_FALSE(column(QStringLiteral("SELECT NodeTitle FROM TREE_MISC")).contains(u8("Cuisine")));

    // The same report beside the file, in UTF-8.
    const QString log = QString::fromUtf8(readFile(path + QStringLiteral(".log")));
    EXPECT_EQ(r.logFile, path + QStringLiteral(".log"));
    // The log counts 2 lines imported and 9 refused; summary() gives the same refusals.
    EXPECT_TRUE(log.contains(u8("2 lignes importées, 9 lignes refusées."))) << log.left(500).toStdString();
    EXPECT_TRUE(log.contains(u8("Ligne 6 refusée : « Millésime » : « NV » n'est pas une année.")));
    EXPECT_TRUE(summary(r).contains(u8("Ligne 3 refusée : 2 valeurs au lieu de 5.")));
}

TEST_F(Import, ADatabaseErrorKeepsTheLinesBeforeIt)
{
    // A trigger that aborts a BOTTLE insert with code boom, so the second line fails inside the
    // database.
    ASSERT_EQ(sqlite3_exec(db().handle(),
                           "CREATE TRIGGER refuse BEFORE INSERT ON BOTTLE WHEN NEW.Code = 'boom' "
                           "BEGIN SELECT RAISE(ABORT, 'ligne refusée par la base'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const qint64 countries = count(QStringLiteral("WINE_COUNTRY"));
    // The failing line also names a new country, Atlantide, so the test can show that it is rolled
    // back.
    const ImportResult r = importText("Nom;Pays;Code bouteille;Stock\r\n"
                                      "Avant;France;a;1\r\n"
                                      "Fautif;Atlantide;boom;2\r\n"
                                      "Après;France;c;3\r\n");
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(r.winesCreated, 1);
    EXPECT_EQ(r.bottleLines, 1);
    EXPECT_EQ(r.stoppedAt, 3);
    EXPECT_TRUE(r.error.contains(u8("ligne refusée par la base"))) << r.error.toStdString();
    EXPECT_TRUE(r.started());
    // The line before stays; nothing of the failing line, its new wine and country included.
    EXPECT_EQ(column(QStringLiteral("SELECT Title FROM WINE WHERE Title IN ('Avant', 'Fautif', 'Après')")),
              QStringList{u8("Avant")});
    // The country count is unchanged, and no transaction is left open.
    EXPECT_EQ(count(QStringLiteral("WINE_COUNTRY")), countries);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(summary(r).join(u'\n').contains(u8("s'est arrêtée à la ligne 3")));
}

TEST_F(Import, AStopFromTheProgressWindowKeepsWhatWasImported)
{
    // Asked to stop as the gauge passes the second line.
    class Stopping : public NoProgress
    {
    public:
        // cancelled() turns true once position() reaches 2.
        bool cancelled() const override { return position() >= 2; }
    } stopping;
    const QString path = file("Nom;Stock\r\nUn;1\r\nDeux;2\r\nTrois;3\r\n");
    const ImportTable table = tableOf(path, QStringLiteral(";"));
    ImportRequest request;
    request.dossier = 1;
    request.links = automaticLinks(table.header, FieldCatalogue());
    const ImportResult r = importLines(db(), table, request, stopping);
    EXPECT_TRUE(r.cancelled);
    // The two lines before the stop stay written; Trois is not.
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(column(QStringLiteral("SELECT Title FROM WINE WHERE Title IN ('Un', 'Deux', 'Trois') ORDER BY Id")),
              (QStringList{u8("Un"), u8("Deux")}));
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(Import, WithoutANameLinkNothingStarts)
{
    const QString path = file("Wine name;Stock\r\nA;1\r\n");
    const ImportTable table = tableOf(path, QStringLiteral(";"));
    // Only Stock is linked, to column Stock; no link reaches Nom.
    const QList<Link> links{{u8("Stock"), u8("Stock")}};
    EXPECT_TRUE(checkLinks(links, table, FieldCatalogue()).contains(u8("« Nom »")));
    const qint64 wines = count(QStringLiteral("WINE"));
    const ImportResult r = import(path, 1, QStringLiteral(";"), links);
    EXPECT_FALSE(r.started());
    EXPECT_TRUE(r.error.contains(u8("« Nom »")));
    EXPECT_EQ(count(QStringLiteral("WINE")), wines);
    // A refused start writes no log.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".log")));

    // Each link is a field and a column. Refused: a column the table lacks, Localisation as the
    // field, and Nom linked twice; a single Nom link to an existing column passes.
    EXPECT_FALSE(checkLinks({{u8("Nom"), u8("Absente")}}, table, FieldCatalogue()).isEmpty());
    EXPECT_FALSE(
        checkLinks({{u8("Localisation"), u8("Stock")}, {u8("Nom"), u8("Wine name")}}, table, FieldCatalogue()).isEmpty());
    EXPECT_FALSE(checkLinks({{u8("Nom"), u8("Wine name")}, {u8("Nom"), u8("Stock")}}, table, FieldCatalogue()).isEmpty());
    EXPECT_TRUE(checkLinks({{u8("Nom"), u8("Wine name")}}, table, FieldCatalogue()).isEmpty());
}

TEST_F(Import, NewWinesCanBeNumbered)
{
    // Numbering is on, from 7, between IMP- and -B.
    AutoCode code;
    code.on = true;
    code.prefix = u8("IMP-");
    code.suffix = u8("-B");
    code.next = 7;
    // Un gets IMP-7-B, Deux keeps its own code MIEN, and Trois takes IMP-8-B; a given code uses up
    // no number, and the second Un, which the count of 5 lines includes, makes no new wine.
    const QString path = file("Nom;Code alcool\r\nUn;\r\nDeux;MIEN\r\nTrois;\r\nVolnay Vieilles Vignes;\r\nUn;\r\n");
    ASSERT_EQ(import(path, 1, QStringLiteral(";"), std::nullopt, code).lines, 5);
    EXPECT_EQ(column(QStringLiteral("SELECT Code FROM WINE WHERE Title IN ('Un', 'Deux', 'Trois') ORDER BY Id")),
              (QStringList{u8("IMP-7-B"), u8("MIEN"), u8("IMP-8-B")}));
    // A wine already in the dossier keeps its code.
    EXPECT_EQ(text(QStringLiteral("SELECT Code FROM WINE WHERE Id=3")), u8("BG-002"));
}

TEST_F(Import, ValueListsAreMadeWhenThereAreNone)
{
    db().exec(QStringLiteral("DELETE FROM COMBOITEMS"));
    // With COMBOITEMS empty, one row is made; Bio and bio count once, in the case first seen, and
    // the values are joined by CR LF.
    ASSERT_EQ(importText("Nom;Champ personnalisé n°4 (Divers 4)\r\nA;Bio\r\nB;bio\r\nC;Nature\r\n").lines, 3);
    EXPECT_EQ(count(QStringLiteral("COMBOITEMS")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Wine_Misc04 FROM COMBOITEMS")), u8("Bio\r\nNature"));
}

TEST_F(Import, ASpreadsheetCellarComesIn)
{
    // 500 wines as a cellar web service exports them: UTF-8 with its mark,
    // commas, quotes doubled, accents, line breaks inside quoted notes.
    const char *producers[] = {"Domaine de l'Œillet", "Château Côte-Rôtie, Frères & Fils", "Maison \"Les Murets\"", "Bodega Año"};
    const char *countries[] = {"France", "Espagne", "Italie", "Moldavie"};
    QString csv = u8("Wine,Vintage,Producer,Country,Region,Colour,Qty,Price,Value,Begin consumption,End consumption,Notes\r\n");
    // Wraps a value in quotes and doubles any quote inside it, as CSV does.
    const auto quote = [](QString v) -> QString {
        return QStringLiteral("\"") + v.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QStringLiteral("\"");
    };
    double total = 0;
    for (int i = 0; i < 500; ++i) {
        const QString producer = u8(producers[i % 4]);
        // Prices run in 37 steps of 1.25 from 5; total sums them for the later check.
        const double price = 5 + (i % 37) * 1.25;
        total += price;
        csv += QStringList{quote(u8("Cuvée n°%1, \"réserve\" d'été").arg(i)),
                           QString::number(1990 + i % 35),
                           quote(producer),
                           u8(countries[i % 4]),
                           quote(i % 2 ? u8("Côtes, Sud") : QString()),
                           u8("Rosé"),
                           QString::number(i % 12),
                           QString::number(price, 'f', 2),
                           quote(QString::number(price * 1.5, 'f', 2)),
                           QString::number(2020 + i % 5),
                           QString::number(2030 + i % 5),
                           quote(u8("Première note\r\n« seconde », ligne"))}
                   .join(u',')
               + QStringLiteral("\r\n");
    }
    const QString path = file("\xEF\xBB\xBF" + csv.toUtf8(), QStringLiteral("cellar.csv"));
    QString error;
    const auto decoded = readImportText(path, &error);
    ASSERT_TRUE(decoded);
    // guessSeparator finds the comma from the decoded text.
    const QString separator = guessSeparator(decoded->text);
    EXPECT_EQ(separator, u8(","));
    const ImportTable table = readTable(decoded->text, separator);
    ASSERT_EQ(table.records.size(), 500);
    // Every column but Notes finds a field by its English header.
    EXPECT_EQ(unlinkedColumns(table.header, automaticLinks(table.header, FieldCatalogue())), QStringList{u8("Notes")});

    const qint64 dossier = createDossier(db(), u8("Cave en ligne"));
    const ImportResult r = import(path, dossier, separator);
    ASSERT_TRUE(r.started()) << r.error.toStdString();
    EXPECT_TRUE(r.badLines.isEmpty()) << r.badLines.value(0).reason.toStdString();
    EXPECT_EQ(r.lines, 500);
    EXPECT_EQ(r.winesCreated, 500);
    EXPECT_EQ(r.bottleLines, 500);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT Round(Sum(PurchasePrice), 2) FROM BOTTLE WHERE Id_File=?"), {dossier}).toDouble(),
        total);

    const ResultSet w = db().select(
        QStringLiteral("SELECT WINE.Title, BOTTLE.Vintage, PRODUCER.Title, WINE_COUNTRY.Title, WINE_REGION.Title, WINE.Color, "
                       "BOTTLE.Quantity, BOTTLE.PurchasePrice, BOTTLE.PurchaseValue, BOTTLE.DrinkYearBegin, BOTTLE.DrinkYearEnd "
                       "FROM (((WINE LEFT JOIN BOTTLE ON BOTTLE.Id_Wine = WINE.Id) LEFT JOIN COMPAGNY AS PRODUCER ON "
                       "PRODUCER.Id = WINE.Id_Producer) LEFT JOIN WINE_COUNTRY ON WINE_COUNTRY.Id = WINE.Id_Country) "
                       "LEFT JOIN WINE_REGION ON WINE_REGION.Id = WINE.Id_Region WHERE WINE.Id_File=? AND WINE.Title=?"),
        {dossier, u8("Cuvée n°41, \"réserve\" d'été")});
    ASSERT_EQ(w.rowCount(), 1);
    // Wine 41: vintage 1990 + 41 % 35 = 1996; country index 41 % 4 = 1, Espagne, with the producer
    // at the same index; quantity 41 % 12 = 5; price 5 + (41 % 37) x 1.25 = 10; drinking from 2020
    // + 41 % 5 = 2021.
    EXPECT_EQ(w.at(0, 1).toInt(), 1990 + 41 % 35);
    EXPECT_EQ(w.at(0, 2).toString(), u8("Château Côte-Rôtie, Frères & Fils"));
    EXPECT_EQ(w.at(0, 3).toString(), u8("Espagne"));
    EXPECT_EQ(w.at(0, 4).toString(), u8("Côtes, Sud"));
    EXPECT_EQ(w.at(0, 5).toString(), u8("Rosé"));
    EXPECT_EQ(w.at(0, 6).toInt(), 41 % 12);
    EXPECT_EQ(w.at(0, 7).toDouble(), 5 + 4 * 1.25);
    EXPECT_EQ(w.at(0, 8).toDouble(), (5 + 4 * 1.25) * 1.5);
    EXPECT_EQ(w.at(0, 9).toInt(), 2021);
    EXPECT_EQ(w.at(0, 10).toInt(), 2031);
    // The producer with quotes is named on 125 of the 500 lines yet made only once.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM COMPAGNY WHERE CoType=2 AND Title=?"), {u8("Maison \"Les Murets\"")}),
              1);
}

// The same round trip on a connection through ODBC, where statements run
// through the connection rather than prepared on SQLite itself.
TEST_F(Import, TheRoundTripHoldsThroughOdbc)
{
    // Skipped when the Qt ODBC driver is missing.
    if (!QSqlDatabase::drivers().contains(QStringLiteral("QODBC")))
        GTEST_SKIP() << "QODBC driver not installed";
    // db.ini is switched to the ODBC provider, and a new data module connects through it.
    IniFile ini(userData() + QStringLiteral("db.ini"));
    ini.setValue(QStringLiteral("DataBase"), QStringLiteral("Provider"), QStringLiteral("ODBC"));
    ini.setValue(QStringLiteral("ODBC"), QStringLiteral("Name"), QStringLiteral("TONNEL_EXCHANGE"));
    ASSERT_TRUE(ini.save());
    m_data = std::make_unique<TDataModule1>();
    m_data->connectTo(DbSettings::load(folders()));
    ASSERT_TRUE(db().isOdbc());

    const QStringList before = exported(1);
    const qint64 copy = createDossier(db(), u8("Copie ODBC"));
    const ImportResult r = import(m_dir.filePath(QStringLiteral("dossier1.txt")), copy, QStringLiteral("\t"));
    ASSERT_TRUE(r.started()) << r.error.toStdString();
    // Without the other round trip's additions, dossier 1's export holds 16 lines.
    EXPECT_EQ(r.lines, 16);
    EXPECT_TRUE(r.badLines.isEmpty());
    EXPECT_EQ(exported(copy), before);
}
