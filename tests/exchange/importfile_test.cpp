// Reading an import file: its characters, its records, its values and the
// links its header gets. No database.
#include "exchange/fields.h"
#include "exchange/importlinks.h"
#include "exchange/importsource.h"
#include "exchange/importvalues.h"
#include "exchange/separators.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

// Tests the import path without a database: decoding raw bytes into text and naming their
// encoding, splitting text into a header and records, guessing the separator, reading numbers and
// dates, converting a field's text by its kind and bounds, linking header columns to field labels,
// and mapping separator names to characters. The helpers flatten an ImportTable into its value
// lists and the lines its records start on, so a whole table is checked in one assertion. They
// also look fields up by label in one shared catalogue. u8 turns UTF-8 literals into QString,
// which the accented labels and values need.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Each record's values in record order, so a table compares against one nested list literal.
QList<QStringList> valuesOf(const ImportTable &table)
{
    QList<QStringList> out;
    for (const Record &r : table.records)
        out << r.values;
    return out;
}

QList<int> linesOf(const ImportTable &table)
{
    QList<int> out;
    for (const Record &r : table.records)
        out << r.line;
    return out;
}

// One catalogue is built on the first call and kept for the whole run; find's result is
// dereferenced unchecked, so the label must be one the catalogue holds as written.
const ExchangeField &field(const char *label)
{
    static const FieldCatalogue catalogue;
    return *catalogue.find(u8(label));
}

} // namespace

TEST(ImportText, DecodesEveryEncodingItAccepts)
{
    const QString text = u8("Nom;Prix\r\nCuvée « Œnologie »;12 €\r\n");
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *encoding;
    };
    // The UTF-16 bytes are the QString's own code units, two bytes each (hence size() * 2), placed
    // after the FF FE mark.
    QByteArray utf16;
    utf16 += "\xFF\xFE";
    utf16 += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    // Every case must decode to the same text and report the expected encoding name; the marked
    // UTF-8 case shows the mark is dropped from the text and the encoding is still reported as
    // "UTF-8".
    const Case cases[] = {
        {"UTF-8", text.toUtf8(), "UTF-8"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), "UTF-8"},
        {"Windows-1252",
         QByteArray("Nom;Prix\r\nCuv\xE9"
                    "e \xAB \x8Cnologie \xBB;12 \x80\r\n"),
         "Windows-1252"},
        {"UTF-16 with its mark", utf16, "UTF-16"},
    };
    for (const Case &c : cases) {
        QString error;
        // A failed decode is falsy and fills error, which the assertion prints with the case name.
        const auto decoded = decodeImportText(c.bytes, &error);
        ASSERT_TRUE(decoded) << c.name << ": " << error.toStdString();
        EXPECT_EQ(decoded->text, text) << c.name;
        EXPECT_EQ(decoded->encoding, u8(c.encoding)) << c.name;
    }
}

TEST(ImportText, RefusesWhatIsNotText)
{
    // The length is given because the literal holds zero bytes, which would otherwise end the C
    // string early.
    QByteArray zip("PK\x03\x04\x14\x00\x06\x00", 8);
    zip += QByteArray(200, 'x');
    // One control character every 50 bytes, 20 in 1000, and the bytes must still be refused.
    QByteArray controls(1000, 'a');
    for (int i = 0; i < 1000; i += 50)
        controls[i] = '\x01';
    // Each case must fail and also leave a non-empty reason; empty, whitespace-only and mark-only
    // input all count as holding no text.
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"blank", QByteArray(" \r\n\r\n\t ")},
        {"byte-order mark only", QByteArray("\xEF\xBB\xBF")},
        {"a spreadsheet's own file", zip},
        {"control characters", controls},
    };
    for (const auto &[name, bytes] : cases) {
        QString error;
        EXPECT_FALSE(decodeImportText(bytes, &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
    // A path that cannot be read fails, with a reason that names the path.
    QString error;
    EXPECT_FALSE(readImportText(QStringLiteral("/nonexistent/cave.csv"), &error));
    EXPECT_TRUE(error.contains(u8("/nonexistent/cave.csv"))) << error.toStdString();
}

TEST(ImportTable, ReadsSpreadsheetQuoting)
{
    // Quotes doubled inside, separators and line breaks kept, as spreadsheets write them.
    const ImportTable t = readTable(u8("Wine,Notes,Price\r\n"
                                       "\"Clos \"\"Les Murets\"\"\",\"Rouge, puissant\r\nà carafer\",\"12,50\"\r\n"
                                       "Plain,,3\r\n"
                                       "\"\",\"\"\"\",\"a\"\"\"\r\n"),
                                    QStringLiteral(","));
    EXPECT_EQ(t.header, (QStringList{u8("Wine"), u8("Notes"), u8("Price")}));
    // Traced: "Clos ""Les Murets""" loses its outer quotes and each doubled quote becomes one;
    // """" alone gives a single quote; the comma and CRLF inside quotes stay in the value.
    EXPECT_EQ(valuesOf(t), (QList<QStringList>{{u8("Clos \"Les Murets\""), u8("Rouge, puissant\r\nà carafer"), u8("12,50")},
                                               {u8("Plain"), QString(), u8("3")},
                                               {QString(), u8("\""), u8("a\"")}}));
    // A record is known by the line it starts on, line breaks inside quotes counted.
    EXPECT_EQ(linesOf(t), (QList<int>{2, 4, 5}));
}

TEST(ImportTable, ReadsTheProgramsOwnFilesAsEarlierVersionsDid)
{
    // No escape: a quote only at one end of a value is dropped by itself, a
    // quote inside stays, and a separator always cuts.
    const ImportTable t = readTable(u8("Nom\tRemarque\tPrix\n"
                                       "\"Clos du Roi\"\t\"Grand vin\t12\n"
                                       "Vin de \"garage\" rouge\tFin\"\t\n"
                                       "\"Cuvée\" spéciale\tx\ty\r"
                                       "last\t\t"),
                                    QStringLiteral("\t"));
    // Traced: "Clos du Roi" loses both quotes; "Grand vin loses its leading quote and the tab
    // still cuts it from 12; Fin" loses its trailing quote; "Cuvée" spéciale loses only the
    // leading quote, because the second one is inside.
    EXPECT_EQ(valuesOf(t), (QList<QStringList>{{u8("Clos du Roi"), u8("Grand vin"), u8("12")},
                                               {u8("Vin de \"garage\" rouge"), u8("Fin"), QString()},
                                               {u8("Cuvée\" spéciale"), u8("x"), u8("y")},
                                               {u8("last"), QString(), QString()}}));
    EXPECT_EQ(linesOf(t), (QList<int>{2, 3, 4, 5}));
}

TEST(ImportTable, RebuildsRecordsALineBreakCut)
{
    // A header of three separators; a line holding one then a line holding
    // two make one record, the line break kept inside the value.
    const ImportTable t = readTable(u8("Nom;Pays;Alliance mets-vins;Stock\r\n"
                                       "Volnay;France;Volailles\r\nFromages;6\r\n"
                                       "Rioja;Espagne;Agneau;3\r\n"
                                       // Cut twice: three lines make the record.
                                       "Porto;Portugal;Desserts\r\nFromages\r\nChocolat;2\r\n"),
                                    QStringLiteral(";"));
    // repaired counts the records rebuilt, not the lines joined: Volnay and Porto give 2, though
    // Porto joined three lines.
    EXPECT_EQ(t.repaired, 2);
    EXPECT_EQ(valuesOf(t), (QList<QStringList>{{u8("Volnay"), u8("France"), u8("Volailles\r\nFromages"), u8("6")},
                                               {u8("Rioja"), u8("Espagne"), u8("Agneau"), u8("3")},
                                               {u8("Porto"), u8("Portugal"), u8("Desserts\r\nFromages\r\nChocolat"), u8("2")}}));
    EXPECT_EQ(linesOf(t), (QList<int>{2, 4, 5}));

    // A short line the next one would carry past the header's count stays as it is.
    const ImportTable short1 = readTable(u8("a;b;c\nx;y\n1;2;3\n"), QStringLiteral(";"));
    EXPECT_EQ(short1.repaired, 0);
    // "x;y" joined with "1;2;3" would hold 4 values, more than the header's 3, so no join is made
    // and both lines stay separate records.
    EXPECT_EQ(short1.records.size(), 2);
}

TEST(ImportTable, LeavesBlankLinesAndTrailingSeparatorsOut)
{
    // The leading blank line is skipped. The header's trailing separator drops an empty last name
    // from header, but headerValues still counts 3. Records keep their empty third value, and
    // blank or whitespace-only lines give no record.
    const ImportTable t = readTable(u8("\r\nNom;Stock;\r\n\r\nA;1;\r\n   \r\nB;2;\r\n"), QStringLiteral(";"));
    EXPECT_EQ(t.header, (QStringList{u8("Nom"), u8("Stock")}));
    EXPECT_EQ(t.headerValues, 3);
    EXPECT_EQ(valuesOf(t), (QList<QStringList>{{u8("A"), u8("1"), QString()}, {u8("B"), u8("2"), QString()}}));
    // An empty separator leaves every line whole.
    EXPECT_EQ(valuesOf(readTable(u8("a;b\nc;d\n"), QString())), (QList<QStringList>{{u8("c;d")}}));
}

TEST(ImportTable, GuessesTheSeparatorFromTheHeader)
{
    // Blank lines before the header are skipped; a separator inside quotes is not counted; with
    // none found the guess is a tab; only the header is used, so the last case gives ";" though
    // the next line holds three commas.
    const std::pair<const char *, const char *> cases[] = {
        {"Nom\tPays\tPrix\n", "\t"},
        {"Wine,Vintage,Price\n", ","},
        {"Nom;Pays;\"Prix, en €\"\n", ";"},
        {"\n\nVin|Année\n", "|"},
        {"Nom\n", "\t"},
        {"\"a,b\";c\n1,2,3,4\n", ";"},
    };
    for (const auto &[text, separator] : cases)
        EXPECT_EQ(guessSeparator(u8(text)), u8(separator)) << text;
}

TEST(ImportValues, ReadNumbersAndDatesByTheSharedRules)
{
    // A comma or a point is the decimal mark, spaces (a narrow no-break space too) group
    // thousands, and a trailing € is allowed: " 1 234,50 € " reads as 1234.5. Both marks together,
    // an exponent, a lone sign or empty text give no number.
    const std::pair<const char *, std::optional<double>> numbers[] = {
        {"12,5", 12.5},
        {"12.5", 12.5},
        {" 1 234,50 € ", 1234.5},
        {"1\u202F234", 1234},
        {"-3", -3},
        {"+0,75", 0.75},
        {",5", 0.5},
        {"7.", 7},
        {"1,234.5", std::nullopt},
        {"12 €x", std::nullopt},
        {"NV", std::nullopt},
        {"1e3", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[text, expected] : numbers)
        EXPECT_EQ(readNumber(u8(text)), expected) << text;

    // The day comes first and may have one or two digits; the ISO form needs two-digit month and
    // day and every form needs a four-digit year. A midnight time gives a QDate and any other time
    // a QDateTime; impossible days and hours are refused.
    const std::pair<const char *, QVariant> dateCases[] = {
        {"05/03/2005", QDate(2005, 3, 5)},
        {"5/3/2005", QDate(2005, 3, 5)},
        {"2005-03-05", QDate(2005, 3, 5)},
        {"05/03/2005 00:00:00", QDate(2005, 3, 5)},
        {"05/03/2005 14:30:15", QDateTime(QDate(2005, 3, 5), QTime(14, 30, 15))},
        {"2005-03-05T14:30", QDateTime(QDate(2005, 3, 5), QTime(14, 30))},
        {"31/02/2005", QVariant()},
        {"03/05/05", QVariant()},
        {"2005-3-5", QVariant()},
        {"05/03/2005 25:00", QVariant()},
        {"mars 2005", QVariant()},
    };
    for (const auto &[text, expected] : dateCases) {
        const auto read = readDate(u8(text));
        // A date that is not read becomes an invalid QVariant, so it matches the refused cases.
        EXPECT_EQ(read.value_or(QVariant()), expected) << text;
    }
}

TEST(ImportValues, CheckEachFieldsKindAndBounds)
{
    struct Case {
        const char *label;
        const char *text;
        QVariant value; // invalid when refused
    };
    // A text field keeps its spaces. Stock takes whole numbers only, accepting "6,0" as 6 and
    // refusing 2,5 and -1. Millésime refuses "NV" and "15". Notation refuses 92, and a price keeps
    // its decimals after dropping "€".
    const Case cases[] = {
        {"Nom", "  12 ", u8("  12 ")},
        {"Stock", "6", qlonglong(6)},
        {"Stock", "6,0", qlonglong(6)},
        {"Stock", "2,5", QVariant()},
        {"Stock", "-1", QVariant()},
        {"Millésime", "2015", qlonglong(2015)},
        {"Millésime", "NV", QVariant()},
        {"Millésime", "15", QVariant()},
        {"Notation", "5", qlonglong(5)},
        {"Notation", "92", QVariant()},
        {"Prix d'achat", "13,80 €", 13.8},
        {"Prix d'achat", "treize", QVariant()},
        {"Degré d'alcool", "13,5", 13.5},
        {"Degré d'alcool", "135", QVariant()},
        {"Date d'achat", "15/07/2025", QDate(2025, 7, 15)},
        {"Date d'achat", "15/13/2025", QVariant()},
    };
    for (const Case &c : cases) {
        const Converted converted = convert(field(c.label), u8(c.text));
        EXPECT_EQ(converted.value, c.value) << c.label << " " << c.text;
        // A problem is reported exactly when no value is given.
        EXPECT_EQ(converted.problem.isEmpty(), c.value.isValid()) << c.label << " " << c.text;
        // A refusal quotes the text it refused.
        EXPECT_TRUE(converted.problem.isEmpty() || converted.problem.contains(u8(c.text).trimmed().left(5)))
            << converted.problem.toStdString();
    }
    // Refusal messages quote the text between « » and name the kind or the bounds.
    EXPECT_EQ(convert(field("Millésime"), u8("NV")).problem, u8("« NV » n'est pas une année"));
    EXPECT_EQ(convert(field("Notation"), u8("92")).problem, u8("« 92 » est hors des limites (0 à 5)"));
    // quoted keeps the first 40 characters of a longer text and marks the cut with an ellipsis.
    EXPECT_EQ(quoted(QString(50, u'x')), u8("« ") + QString(40, u'x') + u8("… »"));
}

TEST(ImportLinks, LinkTheProgramsLabelsInAnyLetterCase)
{
    // The catalogue is built with one custom caption, which then appears in the custom field's
    // label "(Robe)".
    const FieldCatalogue catalogue(QStringList{u8("Robe")});
    // Every label of an export of all fields links to itself, but "Localisation".
    const QList<Link> all = automaticLinks(catalogue.labels(), catalogue);
    // 41 links from the catalogue's own labels; the one label left unlinked is "Localisation".
    EXPECT_EQ(all.size(), 41);
    EXPECT_EQ(unlinkedColumns(catalogue.labels(), all), QStringList{u8("Localisation")});
    for (const Link &l : all)
        EXPECT_EQ(l.label, l.column);

    // Another letter case; a custom field saved under another caption.
    const QStringList header{u8("NOM"), u8("millésime"), u8("Champ personnalisé n°1 (Divers 1)"), u8("PRIX D'ACHAT")};
    // Links keep header order. The custom field links to a column whose caption in parentheses
    // differs from "Robe".
    EXPECT_EQ(automaticLinks(header, catalogue),
              (QList<Link>{{u8("Nom"), u8("NOM")},
                           {u8("Millésime"), u8("millésime")},
                           {u8("Champ personnalisé n°1 (Robe)"), u8("Champ personnalisé n°1 (Divers 1)")},
                           {u8("Prix d'achat"), u8("PRIX D'ACHAT")}}));
}

TEST(ImportLinks, LinkSpreadsheetColumnsByTheirUsualNames)
{
    const FieldCatalogue catalogue;
    const QStringList header{u8("Wine"),
                             u8("Vintage"),
                             u8("Producer"),
                             u8("Country"),
                             u8("Region"),
                             u8("Appellation"),
                             u8("Colour"),
                             u8("Qty"),
                             u8("Price"),
                             u8("Value"),
                             u8("Location"),
                             u8("Begin consumption"),
                             u8("END_CONSUMPTION"),
                             u8("Notes"),
                             u8("Vin")};
    const QList<Link> links = automaticLinks(header, catalogue);
    const QList<Link> expected{{u8("Nom"), u8("Wine")},
                               {u8("Millésime"), u8("Vintage")},
                               {u8("Producteur"), u8("Producer")},
                               {u8("Pays"), u8("Country")},
                               {u8("Région"), u8("Region")},
                               {u8("Appellation"), u8("Appellation")},
                               {u8("Couleur"), u8("Colour")},
                               {u8("Stock"), u8("Qty")},
                               {u8("Prix d'achat"), u8("Price")},
                               {u8("Valeur estimée"), u8("Value")},
                               {u8("A boire (de)"), u8("Begin consumption")},
                               {u8("A boire (à)"), u8("END_CONSUMPTION")}};
    // Exact labels first ("Appellation"), then the usual names in header order.
    QList<Link> sorted = links;
    // Both lists are sorted by column, so the comparison does not depend on the order the links
    // come in.
    std::sort(sorted.begin(), sorted.end(), [](const Link &a, const Link &b) { return a.column < b.column; });
    QList<Link> want = expected;
    std::sort(want.begin(), want.end(), [](const Link &a, const Link &b) { return a.column < b.column; });
    EXPECT_EQ(sorted, want);
    // "Vin" names the wine too, but "Nom" is taken already: a field is linked once.
    EXPECT_EQ(unlinkedColumns(header, links), (QStringList{u8("Location"), u8("Notes"), u8("Vin")}));

    // A column name holding " = " comes back whole after linkText then parseLink.
    const auto parsed = parseLink(linkText({u8("Nom"), u8("Wine = name")}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->column, u8("Wine = name"));
}

TEST(Separators, FollowTheirNames)
{
    const QString section = QStringLiteral("ImportFile");
    // The names come in this order for the section, "Autre caractère" last.
    EXPECT_EQ(separatorNames(section),
              (QStringList{u8("Tabulation"), u8("Point virgule"), u8("Virgule"), u8("Espace"), u8("Autre caractère")}));
    EXPECT_EQ(separatorOf(section, u8("Tabulation"), u8("x")), u8("\t"));
    EXPECT_EQ(separatorOf(section, u8("Point virgule"), {}), u8(";"));
    EXPECT_EQ(separatorOf(section, u8("Autre caractère"), u8("||")), u8("||"));
    // "Autre caractère" takes the text given but at most 10 characters: 12 '#' become 10.
    EXPECT_EQ(separatorOf(section, u8("Autre caractère"), QString(12, u'#')), QString(10, u'#'));
    // An empty custom text gives an empty separator rather than a failure, while an unknown name
    // such as "Tab" gives none at all.
    EXPECT_EQ(separatorOf(section, u8("Autre caractère"), {}), QString());
    EXPECT_FALSE(separatorOf(section, u8("Tab"), {}));
    // An argument may be a lowercase separator name or the characters themselves; an 11-character
    // argument is refused.
    EXPECT_EQ(separatorFromArgument(u8("tab")), u8("\t"));
    EXPECT_EQ(separatorFromArgument(u8("point virgule")), u8(";"));
    EXPECT_EQ(separatorFromArgument(u8("|")), u8("|"));
    EXPECT_FALSE(separatorFromArgument(QString(11, u'-')));
}
