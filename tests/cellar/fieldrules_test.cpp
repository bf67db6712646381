/*
 * Tests the field rules by passing typed French text through input::read with a rule from
 * fieldrules and checking the reading's ok flag, problem message and value. The reverse direction,
 * input::text, is checked to format stored values with the French comma, and money text is checked
 * to read back as the same value. The tables run through expectReadings, where the type of each
 * expected QVariant selects the check: invalid means refused, null means an accepted empty box,
 * and anything else must be equal.
 */
#include "cellar/fieldrules.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *typed;
    QVariant expected; // invalid QVariant: refused; null of another type: an empty box
};

// A refused case must have ok false, a non-empty problem and a null value, so a refusal never
// carries a partly read value. An accepted case must have ok true and either a null value or one
// equal to the expected value. The kind string only labels the failure messages.
void expectReadings(const input::Rule &rule, std::initializer_list<Case> cases, const char *kind)
{
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const input::Reading r = input::read(typed, rule);
        // The continue keeps the accepted-case checks from also running on a refused case.
        if (!c.expected.isValid()) {
            EXPECT_FALSE(r.ok) << kind << " « " << c.typed << " » read as " << r.value.toString().toStdString();
            EXPECT_FALSE(r.problem.isEmpty()) << kind << " " << c.typed;
            EXPECT_TRUE(r.value.isNull()) << kind << " " << c.typed;
            continue;
        }
        EXPECT_TRUE(r.ok) << kind << " « " << c.typed << " »: " << r.problem.toStdString();
        if (c.expected.isNull())
            EXPECT_TRUE(r.value.isNull()) << kind << " " << c.typed;
        else
            EXPECT_EQ(r.value, c.expected) << kind << " « " << c.typed << " » read as " << r.value.toString().toStdString();
    }
}

// Default-constructed, so isValid() is false: the refused marker.
const QVariant kRefused;
// Valid but null, typed as QString, which sends a case down the empty-box branch.
const QVariant kEmpty = QVariant(QMetaType::fromType<QString>());

} // namespace

TEST(FieldRules, WholeNumbers)
{
    // Quantity accepts 1 to 99999 with surrounding blanks and a plus sign. Thousands may be
    // grouped with a space or a no-break space, but only in threes, which is why "1 2" and "12 00"
    // are refused. Empty is refused here.
    expectReadings(fieldrules::quantity(),
                   {{"3", qint64(3)},
                    {" 12 ", qint64(12)},
                    {"1 200", qint64(1200)},
                    {"1\u00a0200", qint64(1200)},
                    {"+4", qint64(4)},
                    {"0", kRefused},
                    {"-2", kRefused},
                    {"100000", kRefused},
                    {"2,5", kRefused},
                    {"abc", kRefused},
                    {"3x", kRefused},
                    {"1 2", kRefused},
                    {"12 00", kRefused},
                    {"", kRefused}},
                   "quantity");
    // A stock level allows zero and an empty box, unlike a quantity, but still refuses negatives.
    expectReadings(fieldrules::stockLevel(), {{"0", qint64(0)}, {"", kEmpty}, {"-1", kRefused}, {"douze", kRefused}},
                   "stock level");
}

TEST(FieldRules, Decimals)
{
    // Alcohol takes a comma or a point, a bare leading comma, and a trailing degree or percent
    // sign. It allows at most two decimals and values from 0 to 100. Exponents, a second comma and
    // a blank before the comma are refused.
    expectReadings(fieldrules::alcohol(),
                   {{"12,5", 12.5},
                    {"12.5", 12.5},
                    {"13", 13.0},
                    {",5", 0.5},
                    {"12,5 °", 12.5},
                    {"40%", 40.0},
                    {"12,25", 12.25},
                    {"", kEmpty},
                    {"douze", kRefused},
                    {"12,5,0", kRefused},
                    {"12,555", kRefused},
                    {"101", kRefused},
                    {"-1", kRefused},
                    {"1e2", kRefused},
                    {"12 ,5", kRefused}},
                   "alcohol");
    // Temperature allows one decimal only (16,25 is refused) and refuses 41 at the top. It reads
    // the typographic minus sign as a minus.
    expectReadings(fieldrules::temperature(),
                   {{"-18", -18.0}, {"16,5", 16.5}, {"12 °C", 12.0}, {"16,25", kRefused}, {"41", kRefused}, {"−5", -5.0}},
                   "temperature");
}

TEST(FieldRules, Money)
{
    // The rule is given "$", yet a euro sign also reads, while "EUR" does not. Two decimals at
    // most, so "12,345" is refused rather than taken as a thousand grouping. Dot grouping is
    // refused, a narrow no-break space groups, and 100000000 is over the limit.
    expectReadings(fieldrules::money(QStringLiteral("$")),
                   {{"12", 12.0},
                    {"12,50", 12.5},
                    {"12.5", 12.5},
                    {"12 €", 12.0},
                    {"12€", 12.0},
                    {"1 234,56 €", 1234.56},
                    {"1\u202f234,56", 1234.56},
                    {"7 $", 7.0},
                    {"", kEmpty},
                    {"abc", kRefused},
                    {"12 EUR", kRefused},
                    {"12,345", kRefused},
                    {"1.234,56", kRefused},
                    {"-3", kRefused},
                    {"€", kRefused},
                    {"100000000", kRefused}},
                   "money");
}

TEST(FieldRules, Years)
{
    // Years need exactly four digits from 1700 to 2199, as the problem message below states. A
    // letter O in place of a zero fails as not a number.
    expectReadings(fieldrules::year(),
                   {{"2019", qint64(2019)},
                    {" 1985 ", qint64(1985)},
                    {"", kEmpty},
                    {"2O19", kRefused},
                    {"219", kRefused},
                    {"20190", kRefused},
                    {"19", kRefused},
                    {"2019,0", kRefused},
                    {"1019", kRefused},
                    {"3019", kRefused},
                    {"-2019", kRefused}},
                   "year");
}

TEST(FieldRules, Dates)
{
    // Day/month/four-digit year with optional leading zeros. Days that do not exist, such as 31/02
    // or 29/02 in the non-leap 2023, are refused, as are two-digit years, the ISO form and a year
    // as old as 1200.
    expectReadings(fieldrules::date(),
                   {{"05/03/2024", QDate(2024, 3, 5)},
                    {"5/3/2024", QDate(2024, 3, 5)},
                    {"29/02/2024", QDate(2024, 2, 29)},
                    {"", kEmpty},
                    {"31/02/2024", kRefused},
                    {"29/02/2023", kRefused},
                    {"32/13/2026", kRefused},
                    {"05/03/24", kRefused},
                    {"2024-03-05", kRefused},
                    {"hier", kRefused},
                    {"05/03/1200", kRefused}},
                   "date");
    // With required set, blank text is refused, whereas the same rule without it takes an empty
    // box.
    input::Rule required = fieldrules::date();
    required.required = true;
    EXPECT_FALSE(input::read(QStringLiteral("  "), required).ok);
}

TEST(FieldRules, ProblemsAreFrenchAndNameWhatWasTyped)
{
    // Text that is not a number is quoted back between guillemets. A number out of range gets the
    // allowed range instead.
    EXPECT_EQ(input::read(QStringLiteral("douze"), fieldrules::alcohol()).problem,
              QStringLiteral("« douze » n'est pas un nombre."));
    EXPECT_EQ(input::read(QStringLiteral("31/02/2024"), fieldrules::date()).problem,
              QStringLiteral("Le 31/02/2024 n'existe pas."));
    EXPECT_EQ(input::read(QStringLiteral("2O19"), fieldrules::year()).problem, QStringLiteral("« 2O19 » n'est pas un nombre."));
    EXPECT_EQ(input::read(QStringLiteral("219"), fieldrules::year()).problem,
              QStringLiteral("Tapez une année de quatre chiffres, de 1700 à 2199."));
    EXPECT_EQ(input::read(QStringLiteral("0"), fieldrules::quantity()).problem, QStringLiteral("Tapez un nombre de 1 à 99999."));
}

TEST(FieldRules, ValuesAreShownWithTheFrenchComma)
{
    // Money shows two decimals and alcohol at least one. Temperature drops a zero decimal, and a
    // tiny negative shows as "0" rather than "-0". A date reads from a QDate or an ISO string, and
    // a null value shows as empty text.
    const struct {
        QVariant stored;
        input::Rule rule;
        const char *shown;
    } cases[] = {
        {12.5, fieldrules::money(QStringLiteral("€")), "12,50"},
        {1234.0, fieldrules::money(QStringLiteral("€")), "1234,00"},
        {12.0, fieldrules::alcohol(), "12,0"},
        {12.25, fieldrules::alcohol(), "12,25"},
        {16.0, fieldrules::temperature(), "16"},
        {16.5, fieldrules::temperature(), "16,5"},
        {-0.0000001, fieldrules::temperature(), "0"},
        {qint64(2015), fieldrules::year(), "2015"},
        {QDate(2024, 3, 5), fieldrules::date(), "05/03/2024"},
        {QStringLiteral("2024-03-05"), fieldrules::date(), "05/03/2024"},
        {QVariant(), fieldrules::money(QStringLiteral("€")), ""},
    };
    // 7.05 has no exact binary double, so this loop checks that formatting and reading give back
    // the identical double, as well as at the largest accepted amount.
    for (const auto &c : cases)
        EXPECT_EQ(input::text(c.stored, c.rule), QString::fromUtf8(c.shown)) << c.shown;
    // What is shown reads back as what is stored.
    for (const double v : {0.5, 12.5, 99999999.99, 7.05})
        EXPECT_EQ(
            input::read(input::text(v, fieldrules::money(QStringLiteral("€"))), fieldrules::money(QStringLiteral("€"))).value,
            QVariant(v));
}
