// The text export on a copy of the template database: the file it writes,
// byte for byte, and the scripts.
#include "exchange/textexport.h"
#include "platform/codepage.h"
#include "platform/progress.h"
#include "search/selection.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

using namespace exchange;

namespace {

// Tests the text export against a copy of the template database. exportRows writes the chosen
// fields of the rows a where clause picks, with CR LF line ends. exportStatement builds the SELECT
// that the export runs, and loadScript and saveScript keep lists of labels. The Export fixture's
// run() fills an ExportRequest, reads dossier 1's field catalogue and exports with a NoProgress
// gauge into m_dir; lines() reads the written file back from Windows-1252. Each fixture test first
// sets a French default locale, which the expected dates and decimals depend on. The catalogue and
// dialog-filter tests use no database.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a QStringList from UTF-8 literals in the order given, since most labels carry accented
// letters.
QStringList labels(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << u8(n);
    return out;
}

// Stops the export at its first move of the gauge.
class CancellingProgress : public NoProgress
{
public:
    // cancelled() turns true only once position() exceeds 1, so the export runs until its gauge
    // has moved and then sees a cancel at its next check.
    bool cancelled() const override { return position() > 1; }
};

// Fixture over CellarTest's database copy; every file it writes or reads goes in m_dir.
class Export : public CellarTest
{
protected:
    void SetUp() override
    {
        CellarTest::SetUp();
        // With a French default locale, dates come out as dd/mm/yyyy and decimals with a comma, as
        // the expected lines assume.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    // An empty where falls back to exportWhere(1), all of dossier 1, so a test either passes its
    // own clause or gets the whole dossier; the catalogue read is always dossier 1's.
    ExportResult run(const QStringList &fields, const QString &separator = QStringLiteral(";"), const QString &where = {},
                     const QString &name = QStringLiteral("export.txt"))
    {
        ExportRequest request;
        request.labels = fields;
        request.separator = separator;
        request.where = where.isEmpty() ? exportWhere(1) : where;
        request.fileName = m_dir.filePath(name);
        NoProgress progress;
        return exportRows(db(), FieldCatalogue::read(db(), 1), request, progress);
    }
    // The file's lines, decoded, without their CR LF.
    QStringList lines(const QString &name = QStringLiteral("export.txt"))
    {
        // Splitting on CR LF alone keeps a bare LF inside its line, and a file ending in CR LF
        // leaves one empty last element.
        QStringList out = codepage::fromWindows1252(readFile(m_dir.filePath(name))).split(QStringLiteral("\r\n"));
        // The expectation checks that empty last element, which is then dropped so that only real
        // lines remain.
        EXPECT_EQ(out.last(), QString()) << "the last line ends with CR LF";
        out.removeLast();
        return out;
    }
};

} // namespace

TEST_F(Export, WritesTheFileAsDefined)
{
    db().exec(QStringLiteral("UPDATE BOTTLE SET PurchaseDate='2018-03-15 14:30:00' WHERE Id=1"));
    // A wine with no bottle line and a title full of characters that Windows-1252 still holds, so
    // no character is counted as unwritable.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (1, ?)"), {u8("Cuvée « Œil-de-Perdrix » à 9 €")});
    const ExportResult r = run(labels({"Nom", "Millésime", "Prix d'achat", "Date d'achat"}));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // One line per bottle line, and one for the wine without any.
    EXPECT_EQ(r.rows, 17);
    EXPECT_EQ(r.unwritableCharacters, 0);

    const QByteArray bytes = readFile(m_dir.filePath(QStringLiteral("export.txt")));
    // The header is the labels joined by the separator, encoded one byte per accented letter,
    // right from the first byte of the file.
    EXPECT_TRUE(bytes.startsWith("Nom;Mill\xE9sime;Prix d'achat;Date d'achat\r\n")) << "Windows-1252, no byte-order mark";
    // The bottle-less wine's line: its title, then three empty fields for the vintage, price and
    // date it lacks.
    EXPECT_TRUE(bytes.contains("\r\nCuv\xE9"
                               "e \xAB \x8C"
                               "il-de-Perdrix \xBB \xE0 9 \x80;;;\r\n"));
    // Equal counts of CR LF and LF prove that no line ends with a bare LF; 18 is the header plus
    // the 17 rows.
    EXPECT_EQ(bytes.count("\r\n"), 18);
    EXPECT_EQ(bytes.count('\n'), 18);

    const QStringList l = lines();
    EXPECT_EQ(l.size(), 18);
    // A date with its time of day; a decimal with the program's comma.
    EXPECT_TRUE(l.contains(u8("Château Haut-Verdelais;2015;68;15/03/2018 14:30:00"))) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(u8("Rioja Reserva;2018;17,9;19/02/2022")));
    // An empty vintage is empty.
    EXPECT_TRUE(l.contains(u8("Cuvée Blanc de Blancs;;34;05/12/2024")));
}

TEST_F(Export, StatementFollowsTheLabelsLastFirst)
{
    // Works on a default FieldCatalogue without a database: the columns come out in the reverse
    // order of the labels, each ending in a comma, and WINE.Id as [WineId] closes the list without
    // one.
    const QStringList statement = exportStatement(FieldCatalogue(), labels({"Nom", "Millésime", "Prix d'achat"}), exportWhere(7));
    ASSERT_EQ(statement.size(), 7);
    EXPECT_EQ(statement[0], u8("SELECT"));
    EXPECT_EQ(statement[1], u8("[BOTTLE].[PurchasePrice] as [PurchasePrice],"));
    EXPECT_EQ(statement[2], u8("[BOTTLE].[Vintage] as [Vintage],"));
    EXPECT_EQ(statement[3], u8("[WINE].[Title] as [Title],"));
    EXPECT_EQ(statement[4], u8("WINE.Id as [WineId]"));
    EXPECT_TRUE(statement[5].startsWith(u8("FROM (((((WINE LEFT JOIN WINE_COUNTRY")));
    // exportWhere(7) gives the dossier clause, led by WINE.Id>-1.
    EXPECT_EQ(statement[6], u8("WHERE WINE.Id>-1 AND WINE.Id_File=7"));
}

TEST_F(Export, NumbersKeepReadableWhenTheSeparatorHoldsTheComma)
{
    // A separator that contains a comma switches numbers to a point, whatever else it holds; any
    // other separator, tab included, keeps the locale's comma.
    EXPECT_EQ(decimalSeparator(QStringLiteral("\t")), u8(","));
    EXPECT_EQ(decimalSeparator(QStringLiteral(",")), u8("."));
    EXPECT_EQ(decimalSeparator(QStringLiteral(" ,; ")), u8("."));
    ASSERT_TRUE(run(labels({"Nom", "Prix d'achat"}), QStringLiteral(",")).ok());
    // With a comma separator, 17,9 is written as 17.9, so the price stays one value rather than
    // two.
    EXPECT_TRUE(lines().contains(u8("Rioja Reserva,17.9")));
}

TEST_F(Export, WritesValuesAsTheyStandWithoutQuotes)
{
    // A title holding the separator and quotes, and a custom memo holding a CR LF.
    db().exec(QStringLiteral("UPDATE WINE SET Title=?, Misc11=? WHERE Id=10"),
              {u8("Rioja; \"Reserva\""), u8("Première ligne\r\nSeconde ligne")});
    ASSERT_TRUE(run(labels({"Nom", "Champ personnalisé n°11 (Divers 11)", "Millésime"})).ok());
    // The separator and the line break inside values are written as they are.
    EXPECT_TRUE(lines().contains(u8("Rioja; \"Reserva\";Première ligne")));
    // The memo's CR LF ends a line of the file, so the record spans two entries of lines(), the
    // second starting with the rest of the memo.
    EXPECT_TRUE(lines().contains(u8("Seconde ligne;2018")));

    // "Autre caractère" left empty: values one after the other.
    ASSERT_TRUE(run(labels({"Code alcool", "Millésime"}), QString()).ok());
    // An empty separator writes the code BX-001 and the vintage 2015 with nothing between them.
    EXPECT_TRUE(lines().contains(u8("BX-0012015")));
}

TEST_F(Export, NoRowWritesNoFile)
{
    // Dossier 2 exists but holds no wine, so the selection finds no row.
    db().exec(QStringLiteral("INSERT INTO PROFILES (ID, LoginName) VALUES (2, 'Vide')"));
    // A former file under the export's name must survive an export of no rows byte for byte.
    writeFile(m_dir.filePath(QStringLiteral("export.txt")), "former");
    const ExportResult r = run(labels({"Nom"}), QStringLiteral(";"), exportWhere(2));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(readFile(m_dir.filePath(QStringLiteral("export.txt"))), QByteArray("former"));
    // Under a new name, an export of no rows creates no file at all.
    EXPECT_FALSE(run(labels({"Nom"}), QStringLiteral(";"), exportWhere(2), QStringLiteral("other.txt")).rows);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("other.txt"))));
}

TEST_F(Export, AFailureLeavesTheFormerFile)
{
    writeFile(m_dir.filePath(QStringLiteral("export.txt")), "former");
    ExportRequest request;
    request.labels = labels({"Nom"});
    request.where = exportWhere(1);
    request.fileName = m_dir.filePath(QStringLiteral("export.txt"));
    // With CancellingProgress the export stops once its gauge passes 1.
    CancellingProgress cancelling;
    const ExportResult cancelled = exportRows(db(), FieldCatalogue(), request, cancelling);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(readFile(request.fileName), QByteArray("former"));
    // Only export.txt matches the filter, so the cancelled run left no other file whose name holds
    // "export".
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral("export")), QStringList{u8("export.txt")});

    // A folder that does not exist: the export fails, and its error names the missing part of the
    // path.
    request.fileName = m_dir.filePath(QStringLiteral("missing/export.txt"));
    NoProgress progress;
    const ExportResult failed = exportRows(db(), FieldCatalogue(), request, progress);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error.contains(u8("missing"))) << failed.error.toStdString();

    // An unknown label fails the export, with an error that names that label.
    request.labels = labels({"Nom", "Pas un champ"});
    EXPECT_TRUE(exportRows(db(), FieldCatalogue(), request, progress).error.contains(u8("Pas un champ")));
}

TEST_F(Export, CountsWhatWindows1252CannotHold)
{
    // Two characters that Windows-1252 lacks: each is counted and written as a question mark,
    // while ó, which it holds, is kept.
    db().exec(QStringLiteral("UPDATE WINE SET Title=? WHERE Id=11"), {u8("Żubrówka ☃")});
    const ExportResult r = run(labels({"Nom"}));
    EXPECT_EQ(r.unwritableCharacters, 2);
    EXPECT_TRUE(lines().contains(u8("?ubrówka ?")));
}

TEST_F(Export, SelectionKeepsOnlyItsLines)
{
    // Country Espagne, then vintage 2015 joined by an Or link, turned into a clause over dossier
    // 1's search catalogue.
    search::SelectionCriteria s;
    s.add({u8("Pays"), u8("="), u8("Espagne"), search::Link::And});
    s.add({u8("Millésime"), u8("="), u8("2015"), search::Link::Or});
    const QString where = s.whereClause(search::FieldCatalogue::read(db(), 1), 1);
    // Another dossier's Spanish wine stays out: the clause holds the dossier.
    db().exec(QStringLiteral("INSERT INTO PROFILES (ID, LoginName) VALUES (2, 'Autre')"));
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, Id_Country) VALUES (2, 'Autre Rioja', 3)"));
    const ExportResult r = run(labels({"Nom", "Millésime"}), QStringLiteral(";"), where);
    EXPECT_EQ(r.rows, 2);
    // Exactly the header and the two matching lines, nothing of the other dossier.
    EXPECT_EQ(lines(), (QStringList{u8("Nom;Millésime"), u8("Château Haut-Verdelais;2015"), u8("Rioja Reserva;2018")}));
}

TEST_F(Export, ReadsValuesLikeTheGeneralRule)
{
    // The export reads values as stored; each must come out as exportText writes the value.
    const std::pair<double, const char *> numbers[] = {
        {13.5, "13,5"},
        {0.1 + 0.2, "0,3"},
        {1e20, "1e+20"},
        {1e-5, "1e-05"},
        {-0.5, "-0,5"},
        {123456789.125, "123456789,125"},
        {2.0 / 3.0, "0,666666666666667"},
    };
    // Each value is stored in wine 1's Alcohol and exported; the file's second line and exportText
    // with a comma separator must both match the text. The texts show 15 significant digits at
    // most (0.1 + 0.2 gives 0,3, 2/3 ends in ...667) and an exponent for very large or very small
    // values.
    for (const auto &[value, text] : numbers) {
        db().exec(QStringLiteral("UPDATE WINE SET Alcohol=? WHERE Id=1"), {value});
        ASSERT_TRUE(run(labels({"Code alcool", "Degré d'alcool"})).ok());
        // lines()[1] is the first data row, expected to be the line of wine code BX-001.
        EXPECT_EQ(lines()[1], u8("BX-001;") + u8(text)) << value;
        EXPECT_EQ(exportText(value, QStringLiteral(",")), u8(text));
    }
    // Stored dates: a midnight time is dropped, a real time of day is kept, and text that is no
    // valid date (30 February, words) passes through unchanged.
    const std::pair<const char *, const char *> stored[] = {
        {"2018-03-15", "15/03/2018"}, {"2018-03-15 00:00:00", "15/03/2018"}, {"2018-03-15 07:05:09", "15/03/2018 07:05:09"},
        {"2018-02-30", "2018-02-30"}, {"le 15 mars", "le 15 mars"},
    };
    for (const auto &[text, written] : stored) {
        db().exec(QStringLiteral("UPDATE BOTTLE SET PurchaseDate=? WHERE Id=1"), {u8(text)});
        ASSERT_TRUE(run(labels({"Code alcool", "Date d'achat"})).ok());
        EXPECT_EQ(lines()[1], u8("BX-001;") + u8(written)) << text;
    }
    EXPECT_EQ(exportText(QDateTime(QDate(2018, 3, 15), QTime(7, 5, 9)), QStringLiteral(",")), u8("15/03/2018 07:05:09"));
    // A null value writes an empty text.
    EXPECT_EQ(exportText(QVariant(), QStringLiteral(",")), QString());
}

TEST_F(Export, CustomFieldsKeepTheirColumnWhateverTheirCaption)
{
    // Custom field 1 of dossier 1 is captioned Robe.
    data().setCustomCaption(1, QStringLiteral("Wine_Misc01"), u8("Robe"));
    db().exec(QStringLiteral("UPDATE WINE SET Misc01='Grenat' WHERE Id=1"));
    const QString script = m_dir.filePath(QStringLiteral("old.xpt"));
    // A script saved under the field's default caption, one label per CR LF line.
    writeFile(script, codepage::toWindows1252(u8("Nom\r\nChamp personnalisé n°1 (Divers 1)\r\n")));
    QString error;
    const auto loaded = loadScript(script, FieldCatalogue::read(db(), 1), &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    // Loading matches a custom label by its field rather than its caption, so the old label is
    // rewritten with the current caption.
    EXPECT_EQ(loaded->labels, labels({"Nom", "Champ personnalisé n°1 (Robe)"}));
    ASSERT_TRUE(run(loaded->labels).ok());
    EXPECT_EQ(lines()[0], u8("Nom;Champ personnalisé n°1 (Robe)"));
    EXPECT_TRUE(lines().contains(u8("Château Haut-Verdelais;Grenat")));
}

TEST_F(Export, ScriptsKeepTheListInItsOrder)
{
    const QString path = m_dir.filePath(QStringLiteral("liste.xpt"));
    QString error;
    // A script is one label per line, each ended by CR LF, encoded in Windows-1252, in the order
    // given.
    ASSERT_TRUE(saveScript(path, labels({"Prix d'achat", "Nom", "Millésime"}), &error)) << error.toStdString();
    EXPECT_EQ(readFile(path), QByteArray("Prix d'achat\r\nNom\r\nMill\xE9sime\r\n"));

    // Blank lines are skipped, a bare LF or CR also ends a line, spaces are trimmed, the second
    // Nom is dropped, and the unknown label is listed apart in unknown.
    writeFile(path, "Nom\r\n\r\nMill\xE9sime\nNom\rPas un champ\r\n  Couleur  \r\n");
    const auto script = loadScript(path, FieldCatalogue(), &error);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->labels, labels({"Nom", "Millésime", "Couleur"}));
    EXPECT_EQ(script->unknown, labels({"Pas un champ"}));

    writeFile(path, "rien\r\n");
    // A script with no known label fails with an error, and so does a missing file.
    EXPECT_FALSE(loadScript(path, FieldCatalogue(), &error));
    EXPECT_TRUE(error.contains(u8("aucun champ"))) << error.toStdString();
    EXPECT_FALSE(loadScript(m_dir.filePath(QStringLiteral("absent.xpt")), FieldCatalogue(), &error));
}

TEST(ExportFields, HoldTheFortyTwoFieldsInTheirOrder)
{
    // A catalogue given one caption, Robe, for custom field 1; the others keep their Divers n
    // captions.
    const FieldCatalogue catalogue(QStringList{u8("Robe")});
    const QStringList all = catalogue.labels();
    // 42 labels: 17 wine fields from index 0, 12 custom fields from 17 to 28, then 13 bottle
    // fields from 29.
    ASSERT_EQ(all.size(), 42);
    EXPECT_EQ(all.mid(0, 3), labels({"Code alcool", "Catégorie", "Nom"}));
    EXPECT_EQ(all[16], u8("Producteur"));
    EXPECT_EQ(all[17], u8("Champ personnalisé n°1 (Robe)"));
    EXPECT_EQ(all[28], u8("Champ personnalisé n°12 (Divers 12)"));
    EXPECT_EQ(all.mid(29),
              labels({"Code bouteille", "Stock", "Millésime", "Format", "Date d'achat", "Fournisseur", "Prix d'achat",
                      "Valeur estimée", "Localisation", "A boire (de)", "A boire (à)", "Apogée (de)", "Apogée (à)"}));
    // The import list is the same list without Localisation.
    QStringList imported = all;
    imported.removeOne(u8("Localisation"));
    EXPECT_EQ(catalogue.importLabels(), imported);

    // A custom label is known by its first 23 characters; any other only as written.
    EXPECT_EQ(catalogue.find(u8("Champ personnalisé n°10 (autrefois)"))->resultColumn, u8("Misc10"));
    EXPECT_EQ(catalogue.find(u8("Champ personnalisé n°1 (autrefois)"))->resultColumn, u8("Misc01"));
    // The 23 characters of "n°10" end on its last digit, and those of "n°1" take the space after
    // it; the bare "Champ personnalisé n°1" has 22, so it matches nothing, and since lookups keep
    // letter case, nom finds nothing either.
    EXPECT_EQ(catalogue.find(u8("Champ personnalisé n°1")), nullptr);
    EXPECT_EQ(catalogue.find(u8("nom")), nullptr);
    EXPECT_EQ(catalogue.find(u8("Fournisseur"))->columnText, u8("[PURCHASECOMPAGNY].[Title] as [PurchaseCompagny],"));
}

// The filters of the export and import dialogs as the file dialogs take
// them, whether the description shows its patterns or not.
TEST(ExportFilters, BecomeTheFileDialogsFilters)
{
    const struct {
        const char *filter, *expected;
    } cases[] = {
        {"Script d'exportation|*.xpt", "Script d'exportation (*.xpt)"},
        {"Fichier texte (TXT)|*.txt;|Fichier texte (CSV)|*.csv;", "Fichier texte (TXT) (*.txt);;Fichier texte (CSV) (*.csv)"},
        {"Fichiers texte (*.txt;*.csv;*.tab;*.asc)|*.txt;*.csv;*.tab;*.asc", "Fichiers texte (*.txt *.csv *.tab *.asc)"},
        {"", ""},
    };
    // Each description|patterns pair becomes "description (patterns)", the pairs joined by ;;,
    // with the semicolons between patterns turned into spaces and a trailing one dropped; a
    // description that already shows its patterns does not get them twice, and an empty filter
    // stays empty.
    for (const auto &c : cases)
        EXPECT_EQ(exchange::dialogFilter(QString::fromUtf8(c.filter)), QString::fromUtf8(c.expected)) << c.filter;
}
