/*
 * Checks that dates::text writes day/month/four-digit-year with zero padding, and an empty string
 * for an invalid date. It also checks that dates::parse accepts only real days in that order, with
 * or without padding and surrounding spaces, and refuses other separators and two-digit years.
 * Text and parse are shown to round-trip.
 */
#include "platform/dates.h"

#include <gtest/gtest.h>

TEST(Dates, TextIsDayMonthYear)
{
    EXPECT_EQ(dates::text(QDate(2005, 3, 5)), QStringLiteral("05/03/2005"));
    EXPECT_EQ(dates::text(QDate(2024, 12, 31)), QStringLiteral("31/12/2024"));
    EXPECT_EQ(dates::text(QDate()), QString());
}

TEST(Dates, ParseReadsRealDaysOnly)
{
    const struct {
        const char *typed;
        // An invalid expected date means parse must give no value; 29 February 2023 fails because
        // 2023 is not a leap year.
        QDate expected; // invalid: refused
    } cases[] = {
        {"05/03/2005", QDate(2005, 3, 5)},
        {"5/3/2005", QDate(2005, 3, 5)},
        {"  05/03/2005 ", QDate(2005, 3, 5)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", {}},
        {"31/02/2005", {}},
        {"31/04/2005", {}},
        {"32/01/2026", {}},
        {"12/13/2005", {}},
        {"00/01/2005", {}},
        {"05/03/05", {}},
        {"2005-03-05", {}},
        {"05.03.2005", {}},
        {"abc", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        const auto parsed = dates::parse(QString::fromLatin1(c.typed));
        if (c.expected.isValid()) {
            // The assert stops the test before the empty optional would be dereferenced.
            ASSERT_TRUE(parsed.has_value()) << c.typed;
            EXPECT_EQ(*parsed, c.expected) << c.typed;
        } else {
            EXPECT_FALSE(parsed.has_value()) << c.typed;
        }
    }
}

TEST(Dates, TextReadsBack)
{
    // Each date written by text parses back to the same date.
    for (const QDate d : {QDate(1999, 1, 1), QDate(2005, 3, 5), QDate(2024, 2, 29)})
        EXPECT_EQ(dates::parse(dates::text(d)), d);
}
