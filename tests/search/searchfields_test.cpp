/*
 * Tests how search labels become SQL. The field catalogue maps French labels to column
 * expressions. isValidNumber and isValidDate screen what the user typed. appendCriterion turns one
 * checked criterion into a WHERE fragment, and fastSearchWhere prefixes the dossier condition to
 * the fragments of the fast-search rows. The second half works on a copy of the template database:
 * per-dossier captions, value lists and the SearchQuery dataset, whose WHERE line runSearch
 * replaces.
 */
#include "search/searchfields.h"
#include "search/searchquery.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace search;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a criterion from literals; the link defaults to AND.
Criterion criterion(const char *field, const char *op, const char *data, Link link = Link::And)
{
    return {u8(field), u8(op), u8(data), link};
}

} // namespace

// Ten captions give 30 labels: 20 fixed ones, then the custom fields at 20 to 29, each written
// "Champ personnalisé n°N (caption)". text() joins the labels with CR and ends with one more CR.
TEST(SearchFields, CatalogueOrderAndText)
{
    const FieldCatalogue catalogue(
        {u8("Robe"), u8(""), u8("Garde"), u8("4"), u8("5"), u8("6"), u8("7"), u8("8"), u8("9"), u8("Dix")});
    const QStringList labels = catalogue.labels();
    ASSERT_EQ(labels.size(), 30);
    EXPECT_EQ(labels[0], u8("Code vin"));
    EXPECT_EQ(labels[8], u8("Couleur"));
    EXPECT_EQ(labels[19], u8("Valeur estimée unitaire"));
    EXPECT_EQ(labels[20], u8("Champ personnalisé n°1 (Robe)"));
    EXPECT_EQ(labels[21], u8("Champ personnalisé n°2 ()")); // an empty caption is still a field
    EXPECT_EQ(labels[29], u8("Champ personnalisé n°10 (Dix)"));
    EXPECT_EQ(catalogue.text(), labels.join(u'\r') + u'\r');
    // Without captions the fields read as the editors' defaults.
    EXPECT_EQ(FieldCatalogue().labels()[22], u8("Champ personnalisé n°3 (Divers 3)"));
}

// The first 23 characters of "Champ personnalisé n°1 (…)" include the blank after the 1, so n°1
// and n°10 stay apart. "Champ personnalisé n°10" is exactly 23 characters and matches Misc10,
// while the 22-character "Champ personnalisé n°1" matches nothing.
TEST(SearchFields, CustomLabelsAreKnownByTheirFirst23Characters)
{
    const FieldCatalogue catalogue({u8("Robe")});
    const struct {
        const char *label;
        const char *expression; // nullptr: not in the catalogue
    } cases[] = {
        {"Champ personnalisé n°1 (Robe)", "[WINE].[Misc01]"},
        {"Champ personnalisé n°1 (caption renamed since)", "[WINE].[Misc01]"},
        {"Champ personnalisé n°3 ()", "[WINE].[Misc03]"},
        {"Champ personnalisé n°10 (Divers 10)", "[WINE].[Misc10]"},
        {"Champ personnalisé n°10", "[WINE].[Misc10]"},
        {"Champ personnalisé n°1", nullptr}, // no blank after the 1: neither n°1 nor n°10
        {"Champ personnalisé n°11 (x)", nullptr},
        {"Titre", "[WINE].[Title]"},
        {"titre", nullptr}, // fixed labels are matched as written
        {"Titre ", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        const SearchField *f = catalogue.find(u8(c.label));
        const QString expression = f ? f->expression : QString();
        EXPECT_EQ(expression, c.expression ? u8(c.expression) : QString()) << c.label;
    }
}

// A number may use a comma or a point, blanks around it, a sign and an exponent. A string with two
// separators, letters, inf, nan or hex is refused. A date must be exactly dd/MM/yyyy, name a real
// calendar day, and fall between 1900 and 2099.
TEST(SearchFields, NumbersAndDatesAsTyped)
{
    const struct {
        const char *text;
        bool number;
        bool date;
    } cases[] = {
        {"12,5", true, false},        {"12.50", true, false},       {" 12 ", true, false},        {"-3", true, false},
        {"1e3", true, false},         {"1,2,3", false, false},      {"1,2.3", false, false},      {"19a0", false, false},
        {"inf", false, false},        {"nan", false, false},        {"0x10", false, false},       {"12 OR 1=1", false, false},
        {"", false, false},           {"%", false, false},          {"01/03/2004", false, true},  {"29/02/2004", false, true},
        {"31/12/2099", false, true},  {"01/01/1900", false, true},  {"31/02/2004", false, false}, {"29/02/2005", false, false},
        {"1/3/2004", false, false}, // 8 characters
        {"01/3/2004", false, false},  {"01/13/2004", false, false}, {"00/01/2004", false, false}, {"31/12/1899", false, false},
        {"01/01/2100", false, false}, {"01-03-2004", false, false}, {" 1/03/2004", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isValidNumber(u8(c.text)), c.number) << c.text;
        EXPECT_EQ(isValidDate(u8(c.text)), c.date) << c.text;
    }
}

// Text is quoted with its apostrophes doubled, and a "%" anywhere turns any listed operator into
// LIKE. Numbers get a decimal point but keep their digits ("12,50" becomes 12.50). Dates become
// #month/day/year# without leading zeros. Any invalid part appends nothing at all.
TEST(SearchFields, AppendCriterionWritesEachKindOfLiteral)
{
    const FieldCatalogue catalogue({u8(""), u8(""), u8("Robe")});
    const struct {
        Criterion criterion;
        const char *appended; // what follows "WHERE x"; "" when nothing is
    } cases[] = {
        {criterion("Titre", "=", "Château d'Yquem"), " AND [WINE].[Title]='Château d''Yquem'"},
        {criterion("Titre", "=", "Ch%"), " AND [WINE].[Title] LIKE 'Ch%'"},
        {criterion("Titre", ">", "Bor%"), " AND [WINE].[Title] LIKE 'Bor%'"},
        {criterion("Titre", "<=", "d'%'"), " AND [WINE].[Title] LIKE 'd''%'''"},
        {criterion("Pays", "=", "France", Link::Or), " OR [WINE_COUNTRY].[Title]='France'"},
        {criterion("Producteur", "<>", "x"), ""}, // not an operator of the list
        {criterion("Millésime", ">=", "1990"), " AND [BOTTLE].[Vintage]>=1990"},
        {criterion("Prix d'achat unitaire", "<", "12,5"), " AND [BOTTLE].[PurchasePrice]<12.5"},
        {criterion("Valeur estimée unitaire", "=", "12,50"), " AND [BOTTLE].[PurchaseValue]=12.50"},
        {criterion("Degré d'alcool", ">", "13,5"), " AND [WINE].[Alcohol]>13.5"},
        {criterion("Notation", "<", "-1"), " AND [WINE].[Rate]<-1"},
        {criterion("Date d'achat", "=", "07/03/2004"), " AND [BOTTLE].[PurchaseDate]=#3/7/2004#"},
        {criterion("Date d'achat", ">", "01/03/2004"), " AND [BOTTLE].[PurchaseDate]>#3/1/2004#"},
        {criterion("Champ personnalisé n°3 (Robe)", "=", "Grenat"), " AND [WINE].[Misc03]='Grenat'"},
        // Nothing that the statement would take as SQL gets in.
        {criterion("Notation", "=", "1 OR 1=1"), ""},
        {criterion("Degré d'alcool", "=", "12%"), ""},
        {criterion("Millésime", "=", "19a0"), ""},
        {criterion("Date d'achat", "=", "31/02/2004"), ""},
        {criterion("Titre", "=", ""), ""},
        {criterion("Nom", "=", "x"), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(appendCriterion(u8("WHERE x"), catalogue, c.criterion), u8("WHERE x") + u8(c.appended))
            << c.criterion.field.toStdString() << ' ' << c.criterion.data.toStdString();
}

// The fast search starts with 15 rows, each using "=" and an empty value. It is accepted only once
// at least one value is typed and every typed value is valid.
TEST(SearchFields, FastSearchRowsAndClause)
{
    const FieldCatalogue catalogue;
    QList<Criterion> rows = defaultFastRows(catalogue);
    ASSERT_EQ(rows.size(), 15);
    const char *defaults[] = {"Code vin",   "Code bouteille", "Titre",  "Catégorie",    "Pays",
                              "Région",     "Appellation",    "Cépage", "Couleur",      "Classement",
                              "Producteur", "Millésime",      "Format", "Date d'achat", "Fournisseur"};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(rows[i].field, u8(defaults[i]));
        EXPECT_EQ(rows[i].op, u8("="));
        EXPECT_TRUE(rows[i].data.isEmpty());
    }
    EXPECT_FALSE(fastSearchAccepted(catalogue, rows)); // nothing typed

    rows[2].data = u8("Ch%");
    rows[11].data = u8("19a0");
    EXPECT_FALSE(fastSearchAccepted(catalogue, rows));
    rows[11].data.clear(); // clearing the bad vintage lets the title search run
    EXPECT_TRUE(fastSearchAccepted(catalogue, rows));
    rows[11].data = u8("1990");
    EXPECT_EQ(fastSearchWhere(catalogue, rows, 2),
              u8("WHERE WINE.Id_File=2 AND [WINE].[Title] LIKE 'Ch%' AND [BOTTLE].[Vintage]=1990"));

    // The same field in two rows adds two conditions, in row order.
    rows[0] = criterion("Millésime", "<", "2000", Link::Or);
    EXPECT_EQ(fastSearchWhere(catalogue, rows, 2), u8("WHERE WINE.Id_File=2 AND [BOTTLE].[Vintage]<2000 AND [WINE].[Title] LIKE "
                                                      "'Ch%' AND [BOTTLE].[Vintage]=1990"));
}

// On a copy of the template database: the sample dossier is dossier 1.
class SearchDatabase : public CellarTest
{
};

// Captions are read per dossier: an empty caption gives "()", and another dossier's caption does
// not leak in. A dossier without a CUSTOMLAB row shows the default captions, and reading the
// catalogue does not create that row.
TEST_F(SearchDatabase, CatalogueTakesTheCaptionsOfTheDossier)
{
    data().setCustomCaption(1, QStringLiteral("Wine_Misc03"), u8("Robe"));
    data().setCustomCaption(1, QStringLiteral("Wine_Misc04"), QString());
    db().exec(QStringLiteral("INSERT INTO PROFILES (ID, LoginName) VALUES (2, 'Autre')"));
    data().setCustomCaption(2, QStringLiteral("Wine_Misc03"), u8("Étiquette"));

    const QStringList mine = FieldCatalogue::read(db(), 1).labels();
    EXPECT_EQ(mine[22], u8("Champ personnalisé n°3 (Robe)"));
    EXPECT_EQ(mine[23], u8("Champ personnalisé n°4 ()"));
    EXPECT_EQ(FieldCatalogue::read(db(), 2).labels()[22], u8("Champ personnalisé n°3 (Étiquette)"));
    // A dossier without its caption row shows the defaults, and reading
    // leaves the row uncreated.
    db().exec(QStringLiteral("INSERT INTO PROFILES (ID, LoginName) VALUES (3, 'Neuf')"));
    EXPECT_EQ(FieldCatalogue::read(db(), 3).labels()[22], u8("Champ personnalisé n°3 (Divers 3)"));
    EXPECT_EQ(count(QStringLiteral("CUSTOMLAB"), QStringLiteral("Id_File=3")), 0);
}

// Values are listed as a user would type them: decimal commas and dd/MM/yyyy dates. A null value
// appears as an empty entry, and Format's list begins with it. A dossier with no data gives one
// empty entry, and an unknown label gives an empty list.
TEST_F(SearchDatabase, ValueLists)
{
    const FieldCatalogue catalogue = FieldCatalogue::read(db(), 1);
    const auto values = [&](const char *label, qint64 dossier = 1) { return valueList(db(), catalogue, u8(label), dossier); };

    const QStringList vintages = values("Millésime");
    EXPECT_TRUE(vintages.contains(u8("2015")));
    EXPECT_TRUE(vintages.contains(QString())); // a line without vintage
    EXPECT_TRUE(values("Prix d'achat unitaire").contains(u8("19,5")));
    EXPECT_TRUE(values("Degré d'alcool").contains(u8("13,5")));
    EXPECT_TRUE(values("Date d'achat").contains(u8("15/03/2018")));
    EXPECT_TRUE(values("Fournisseur").contains(u8("Au Tire-Bouchon d'Or")));
    EXPECT_FALSE(values("Fournisseur").contains(u8("Château Haut-Verdelais")));
    EXPECT_TRUE(values("Producteur").contains(u8("Château Haut-Verdelais")));

    const QStringList formats = values("Format");
    ASSERT_GE(formats.size(), 2);
    EXPECT_EQ(formats[0], QString());
    EXPECT_TRUE(formats.contains(u8("Bouteille (75 cl)")));

    // Nothing found offers one empty entry; an unknown field offers nothing.
    EXPECT_EQ(values("Code vin", 999), QStringList{QString()});
    EXPECT_EQ(values("Nom"), QStringList());

    // Lists of a dossier are limited to it; producers and suppliers by their type.
    const FieldCatalogue fields;
    EXPECT_EQ(valueListSql(*fields.find(u8("Millésime")), 2), u8("SELECT DISTINCT [Vintage] FROM [BOTTLE] WHERE Id_File=2"));
    EXPECT_EQ(valueListSql(*fields.find(u8("Producteur")), 2), u8("SELECT DISTINCT [Title] FROM [COMPAGNY] WHERE coType=2"));
    EXPECT_EQ(valueListSql(*fields.find(u8("Couleur")), 2), u8("SELECT DISTINCT [Title] FROM [WINE_COLOR]"));
    EXPECT_EQ(valueListSql(*fields.find(u8("Champ personnalisé n°2 (Divers 2)")), 2),
              u8("SELECT DISTINCT [Misc02] FROM [WINE] WHERE Id_File=2"));
}

// The dataset keeps its statement as lines: SELECT first, ORDER BY last, and a WHERE line matching
// no wine (Id=-1) until runSearch replaces it.
TEST_F(SearchDatabase, SearchQueryRunsAWhereClause)
{
    TDataModuleQuery queries(db());
    Dataset &q = queries.SearchQuery;
    const QStringList lines = q.sql();
    EXPECT_EQ(lines.first(), u8("SELECT "));
    EXPECT_EQ(lines[q.findClauseLine(QStringLiteral("WHERE"))], u8("WHERE WINE.Id=-1"));
    EXPECT_EQ(lines.last(), u8("ORDER BY WINE.Title, BOTTLE.Vintage"));

    // A wine without bottle lines gives one line with empty bottle columns.
    db().exec(u8("INSERT INTO WINE (Id, Id_File, Title) VALUES (50, 1, 'Chablis sans bouteille')"));
    const FieldCatalogue catalogue = FieldCatalogue::read(db(), 1);
    QList<Criterion> rows = defaultFastRows(catalogue);
    rows[2].data = u8("ch%");
    queries.runSearch(fastSearchWhere(catalogue, rows, 1));
    ASSERT_EQ(q.recordCount(), 7);
    EXPECT_EQ(q.valueAt(0, QStringLiteral("Title")).toString(), u8("Chablis sans bouteille"));
    EXPECT_TRUE(q.valueAt(0, QStringLiteral("BottleId")).isNull());
    EXPECT_EQ(bestYear(q, 0), QString());
    // Château Haut-Verdelais 2015: best 2026 to 2035, drink 2023 to 2040.
    EXPECT_EQ(q.valueAt(1, QStringLiteral("Vintage")).toInt(), 2015);
    EXPECT_EQ(bestYear(q, 1), u8("2026 - 2035"));
    EXPECT_EQ(drinkYear(q, 1), u8("2023 - 2040"));
    for (int r = 0; r < q.recordCount(); ++r)
        EXPECT_TRUE(q.valueAt(r, QStringLiteral("Title")).toString().startsWith(u8("Ch"), Qt::CaseInsensitive));

    // A statement the database refuses leaves the query closed; the next runs.
    EXPECT_THROW(queries.runSearch(u8("WHERE [WINE].[Nope]=1")), DbError);
    EXPECT_FALSE(q.isOpen());
    queries.runSearch(u8("WHERE WINE.Id_File=1 AND [WINE].[Title]='château haut-verdelais'"));
    EXPECT_EQ(q.recordCount(), 2); // letter case and accents ignored
}
