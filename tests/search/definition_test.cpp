// Definition texts of saved queries and statistics, and what the builders
// do to their lists.
#include "search/definition.h"

#include <gtest/gtest.h>

using namespace queries;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

const Words &french()
{
    static const Words w = words(Kind::Query);
    return w;
}

// The example of a definition: two fields, two filters.
QString example()
{
    // The text uses CRLF line ends, including one after the last filter. The round-trip test
    // compares the written text with this string exactly, so those line ends count. The braces
    // after a field hold its sort word and are empty when there is no sort.
    return u8("[FIELDS]\r\nNom[WINE.Title-STR]{Croissant}\r\nMillésime[BOTTLE.Vintage-NUM]{}\r\n[FILTERS]\r\n"
              "Millésime[BOTTLE.Vintage-NUM]>=1990\r\nET\r\nNom[WINE.Title-STR]=%Château%\r\n");
}

// Builds a field entry with no sort. The type defaults to text, which is written as the -STR
// suffix in references.
FieldEntry entry(const char *label, const char *table, const char *column, DataType type = DataType::Text)
{
    return {u8(label), {QLatin1String(table), QLatin1String(column), type}, Sort::None};
}

// Every filter made here uses the WINE.Title text reference and Equal, so only the label and the
// value differ between filters. The removal test depends on this to show that filters follow their
// field by label.
Filter filter(const char *label, const char *value)
{
    return Filter::make(u8(label), {QStringLiteral("WINE"), QStringLiteral("Title"), DataType::Text}, Operator::Equal, u8(value));
}

// The filter list as the builder shows it.
QStringList shown(const Definition &d)
{
    // Turns each filter line into its shown text, link lines included, so a link shows as ET or OU
    // in its own place in the list.
    QStringList out;
    for (const FilterLine &l : d.filters)
        out << filterDisplay(l, french());
    return out;
}

} // namespace

TEST(Definition, ReadsAndWritesTheExampleByteForByte)
{
    // The French query words are what make ET, OU and the sort names such as Croissant readable.
    const Definition d = Definition::parse(example(), french());
    EXPECT_TRUE(d.unreadable.isEmpty());
    ASSERT_EQ(d.fields.size(), 2);
    EXPECT_EQ(d.fields[0].label, u8("Nom"));
    EXPECT_EQ(d.fields[0].ref, (FieldRef{QStringLiteral("WINE"), QStringLiteral("Title"), DataType::Text}));
    // The {Croissant} braces read as an ascending sort, and the empty braces on the second field
    // read as no sort.
    EXPECT_EQ(d.fields[0].sort, Sort::Ascending);
    EXPECT_EQ(d.fields[1].sort, Sort::None);
    // There are three lines, not two, because the ET between the two filters is kept as its own
    // link line at index 1.
    ASSERT_EQ(d.filters.size(), 3);
    EXPECT_EQ(d.filters[0].filter.sign, u8(">="));
    EXPECT_EQ(d.filters[0].filter.value, u8("1990"));
    EXPECT_TRUE(d.filters[1].isLink);
    EXPECT_FALSE(d.filters[1].orLink);
    EXPECT_TRUE(d.filters[2].filter.isLike());
    // Writing the definition back with the same words must give the input exactly, CRLFs included.
    EXPECT_EQ(d.text(french()), example());
}

TEST(Definition, TheOperatorIsReadJustAfterTheReference)
{
    // A label or a value holding a sign does not change the operator.
    const Definition d = Definition::parse(
        u8("[FIELDS]\r\n[FILTERS]\r\nPrix <= 10 €[BOTTLE.PurchasePrice-NUM]>5\r\nET\r\nNom[WINE.Title-STR]<>a=b<c\r\n"),
        french());
    // The sign is taken from the characters right after the closing bracket. So the "<=" in the
    // label and the "=" and "<" in the value stay text, and the ET line between the filters makes
    // the count three.
    ASSERT_EQ(d.filters.size(), 3);
    EXPECT_EQ(d.filters[0].filter.label, u8("Prix <= 10 €"));
    EXPECT_EQ(d.filters[0].filter.sign, u8(">"));
    EXPECT_EQ(d.filters[0].filter.value, u8("5"));
    // At that spot the two-character "<>" is read as one sign, and everything after it, other
    // signs included, is the value.
    EXPECT_EQ(d.filters[2].filter.sign, u8("<>"));
    EXPECT_EQ(d.filters[2].filter.value, u8("a=b<c"));
}

TEST(Definition, LinesThatCannotBeReadAreKeptAside)
{
    const Definition d =
        Definition::parse(u8("[FIELDS]\r\nNom[WINE.Title]{}\r\nCode[WINE.Code-STR]{}\r\n[FILTERS]\r\nCode[WINE.Code-STR]\r\n"
                             "Nom[WINE; DROP TABLE WINE.Title-STR]=x\r\n"),
                          french());
    // Only Code is read as a field, because the Nom field lacks the -STR type suffix. The three
    // unreadable lines are that field, the Code filter with no sign or value, and the filter whose
    // table name holds spaces and a semicolon.
    EXPECT_EQ(d.fields.size(), 1);
    EXPECT_EQ(d.unreadable.size(), 3);
}

TEST(Definition, LinkWordsInAnyLetterCase)
{
    // The links are lowercase and the last filter has no trailing CRLF, and both still read.
    const Definition d = Definition::parse(
        u8("[FIELDS]\r\n[FILTERS]\r\nA[WINE.Code-STR]=1\r\nou\r\nB[WINE.Code-STR]=2\r\net\r\nC[WINE.Code-STR]=3"), french());
    // There are five lines: three filters, with the two links at the odd indexes 1 and 3.
    ASSERT_EQ(d.filters.size(), 5);
    EXPECT_TRUE(d.filters[1].orLink);
    EXPECT_FALSE(d.filters[3].orLink);
    EXPECT_TRUE(d.unreadable.isEmpty());
}

TEST(Definition, TheSameFieldCannotBeChosenTwiceWhateverItsSort)
{
    Definition d;
    FieldEntry title = entry("Nom", "WINE", "Title");
    EXPECT_TRUE(d.addField(title));
    title.sort = Sort::Descending;
    // Changing only the sort does not make a new field, so the same label and reference are
    // refused.
    EXPECT_FALSE(d.addField(title));
    EXPECT_TRUE(d.addField(entry("Code", "WINE", "Code")));
    // The same column under another label is another field.
    EXPECT_TRUE(d.addField(entry("Titre", "WINE", "Title")));
    // The three fields are Nom, Code and Titre. This shows that duplicates are judged on label and
    // reference together, and sort plays no part.
    EXPECT_EQ(d.fields.size(), 3);
}

TEST(Definition, RemovingAFieldRemovesItsFiltersAndLeavesNoLinkAtTheEnd)
{
    struct Case {
        const char *name;
        QStringList filters; // labels; "|" stands for OU between two
        QStringList left;
    };
    // Tracing "around another": the filters are A=1, OU, B=2, ET, A=3, and removing A leaves only
    // B=2 with no link left at either end. In "in the middle", B=1 ET A=2 OU C=3 becomes B=1 ET
    // C=3, so the OU after A leaves with it.
    const Case cases[] = {
        {"first of two", {u8("A"), u8("B")}, {u8("B = 2")}},
        {"last of two", {u8("B"), u8("A")}, {u8("B = 1")}},
        {"around another", {u8("A"), u8("|"), u8("B"), u8("A")}, {u8("B = 2")}},
        {"in the middle", {u8("B"), u8("A"), u8("|"), u8("C")}, {u8("B = 1"), u8("ET"), u8("C = 3")}},
        {"only filters of it", {u8("A"), u8("A")}, {}},
    };
    for (const Case &c : cases) {
        Definition d;
        d.addField(entry("A", "WINE", "Code"));
        d.addField(entry("B", "WINE", "Title"));
        bool orNext = false;
        int n = 0;
        for (const QString &label : c.filters) {
            if (label == u"|") {
                orNext = true;
                continue;
            }
            // The value is the running number of the filter, so "B = 2" in a case shows which of
            // the added filters survived.
            d.addFilter(filter(label.toUtf8().constData(), QByteArray::number(++n).constData()));
            // After addFilter the new filter is last, and the link before it sits at size minus 2.
            // Toggling that link turns the default ET into OU.
            if (orNext)
                d.toggleLink(int(d.filters.size()) - 2);
            orNext = false;
        }
        // Field 0 is A. The filters labelled A go even though their reference is WINE.Title, the
        // column of field B.
        d.removeField(0);
        EXPECT_EQ(shown(d), c.left) << c.name;
        EXPECT_EQ(d.fields.size(), 1) << c.name;
    }
}

TEST(Definition, MovingAFieldStopsAtTheEnds)
{
    Definition d;
    d.addField(entry("A", "WINE", "Code"));
    d.addField(entry("B", "WINE", "Title"));
    d.addField(entry("C", "WINE", "Color"));
    // moveField returns the new index. A move past either end leaves the field in place and
    // returns its old index.
    EXPECT_EQ(d.moveField(0, -1), 0);
    EXPECT_EQ(d.moveField(2, +1), 2);
    EXPECT_EQ(d.fields[0].label, u8("A"));
    // Moving C up by one swaps it with B, and the index it returns is 1.
    EXPECT_EQ(d.moveField(2, -1), 1);
    EXPECT_EQ(d.fields[1].label, u8("C"));
    EXPECT_EQ(d.fields[2].label, u8("B"));
}

TEST(Definition, RemovingAFilterTakesOneLinkWithIt)
{
    const auto three = [] {
        Definition d;
        d.addFilter(filter("A", "1"));
        d.addFilter(filter("B", "2"));
        d.addFilter(filter("C", "3"));
        d.toggleLink(3);
        return d;
    };
    Definition d = three();
    EXPECT_EQ(shown(d), (QStringList{u8("A = 1"), u8("ET"), u8("B = 2"), u8("OU"), u8("C = 3")}));
    d.removeFilter(2); // with the link after it
    EXPECT_EQ(shown(d), (QStringList{u8("A = 1"), u8("ET"), u8("C = 3")}));
    d = three();
    d.removeFilter(4); // the last: with the link before it
    EXPECT_EQ(shown(d), (QStringList{u8("A = 1"), u8("ET"), u8("B = 2")}));
    // Index 1 holds the ET link, so this call removes nothing and the three lines A, ET and B
    // remain.
    d.removeFilter(1); // a link is not a filter
    EXPECT_EQ(d.filters.size(), 3);
    // Removing A at index 0 takes the link after it, which leaves B alone at index 0 for the next
    // call.
    d.removeFilter(0);
    d.removeFilter(0);
    EXPECT_TRUE(d.filters.isEmpty());
}

TEST(Definition, FiltersAsTheBuilderWritesAndShowsThem)
{
    const FieldRef title{QStringLiteral("WINE"), QStringLiteral("Title"), DataType::Text};
    struct Case {
        Operator op;
        const char *value, *written, *display;
    };
    // StartsWith, Contains and EndsWith are written as "=" with % after, around or before the
    // value. When read back they become those operators again, as the equality check on the parsed
    // filter shows.
    const Case cases[] = {
        {Operator::Equal, "Margaux", "Nom[WINE.Title-STR]=Margaux", "Nom = Margaux"},
        {Operator::Different, "Margaux", "Nom[WINE.Title-STR]<>Margaux", "Nom <> Margaux"},
        {Operator::GreaterEqual, "B", "Nom[WINE.Title-STR]>=B", "Nom >= B"},
        {Operator::StartsWith, "Ch", "Nom[WINE.Title-STR]=Ch%", "Nom Commence par Ch"},
        {Operator::Contains, "d'Or", "Nom[WINE.Title-STR]=%d'Or%", "Nom Contient d'Or"},
        {Operator::EndsWith, "Pape", "Nom[WINE.Title-STR]=%Pape", "Nom Finit par Pape"},
    };
    for (const Case &c : cases) {
        const Filter f = Filter::make(u8("Nom"), title, c.op, u8(c.value));
        EXPECT_EQ(f.text(), u8(c.written));
        EXPECT_EQ(filterDisplay(FilterLine::of(f), french()), u8(c.display));
        // What is written reads back the same.
        const Definition d = Definition::parse(u8("[FILTERS]\r\n") + f.text(), french());
        ASSERT_EQ(d.filters.size(), 1);
        EXPECT_EQ(d.filters[0].filter, f);
    }
}

TEST(Definition, FieldsAsTheListShowsThem)
{
    FieldEntry e = entry("Nom", "WINE", "Title");
    EXPECT_EQ(fieldDisplay(e, french()), u8("Nom"));
    e.sort = Sort::Descending;
    // The sort word shows in braces only once a sort is set, and the same word is written in the
    // braces of the definition text.
    EXPECT_EQ(fieldDisplay(e, french()), u8("Nom {Décroissant}"));
    EXPECT_EQ(e.text(french()), u8("Nom[WINE.Title-STR]{Décroissant}"));
}

TEST(StatDefinitionText, CountedColumnIsTheFirstBracesAfterTheReference)
{
    struct Case {
        const char *line, *counted;
    };
    const Case cases[] = {
        {"Pays[WINE_COUNTRY.Title-STR]", ""},
        {"Pays[WINE_COUNTRY.Title-STR]{}", ""},
        {"Pays[WINE_COUNTRY.Title-STR]{WINE.ID}", "WINE.ID"},
        // The import appends its own braces after those a file already has.
        {"Région[WINE_REGION.Title-STR]{BOTTLE.Quantity}{}", "BOTTLE.Quantity"},
        {"Région[WINE_REGION.Title-STR]{BOTTLE.Quantity}{WINE.ID}", "BOTTLE.Quantity"},
    };
    for (const Case &c : cases) {
        // Each line is wrapped in the three sections. The field under [FIELDS] must still land in
        // the statistic's own list, whatever braces the reference line carries.
        const StatDefinition s = StatDefinition::parse(
            u8("[STATFIELD]\r\n") + u8(c.line) + u8("\r\n[FIELDS]\r\nNom[WINE.Title-STR]{}\r\n[FILTERS]\r\n"), french());
        ASSERT_TRUE(s.reference.has_value()) << c.line;
        EXPECT_EQ(s.counted, u8(c.counted)) << c.line;
        // The fields and filters of a statistic are parsed into s.list, apart from its reference
        // line.
        EXPECT_EQ(s.list.fields.size(), 1);
    }
}

TEST(StatDefinitionText, WritesWhatItReads)
{
    const QString text = u8("[STATFIELD]\r\nRégion[WINE_REGION.Title-STR]{BOTTLE.PurchasePrice}\r\n[FIELDS]\r\n"
                            "Nom[WINE.Title-STR]{Croissant}\r\n[FILTERS]\r\nPays[WINE_COUNTRY.Title-STR]=France\r\n");
    // The statistic word set is used both to read and to write, which is what lets the text come
    // back unchanged.
    const StatDefinition s = StatDefinition::parse(text, words(Kind::Stat));
    EXPECT_TRUE(s.unreadable.isEmpty());
    EXPECT_EQ(s.text(words(Kind::Stat)), text);
    // A statistic without a reference line keeps its list.
    const StatDefinition bare = StatDefinition::parse(u8("[STATFIELD]\r\n\r\n[FIELDS]\r\n[FILTERS]\r\n"), french());
    EXPECT_FALSE(bare.reference.has_value());
    EXPECT_TRUE(bare.unreadable.isEmpty());
}
