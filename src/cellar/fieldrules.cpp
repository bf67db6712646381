#include "fieldrules.h"

namespace fieldrules {

namespace {
// Years of the oldest bottles still kept to the end of the longest
// drinking windows; a mistyped first digit falls outside.
constexpr double kFirstYear = 1700;
constexpr double kLastYear = 2199;
} // namespace

using input::Kind;

input::Rule quantity()
{
    return {.kind = Kind::Whole, .min = 1, .max = 99999, .required = true};
}

input::Rule stockLevel()
{
    return {.kind = Kind::Whole, .min = 0, .max = 99999};
}

input::Rule year()
{
    return {.kind = Kind::Year, .min = kFirstYear, .max = kLastYear};
}

input::Rule alcohol()
{
    return {.kind = Kind::Decimal,
            .min = 0,
            .max = 100,
            .shownDecimals = 1,
            .maxDecimals = 2,
            .units = {QStringLiteral("°"), QStringLiteral("%")}};
}

input::Rule temperature()
{
    return {.kind = Kind::Decimal,
            .min = -30,
            .max = 40,
            .shownDecimals = 0,
            .maxDecimals = 1,
            .units = {QStringLiteral("°C"), QStringLiteral("°")}};
}

input::Rule money(const QString &currency)
{
    // The money format's eight digits before the comma.
    return {.kind = Kind::Decimal,
            .min = 0,
            .max = 99999999.99,
            .shownDecimals = 2,
            .maxDecimals = 2,
            .units = {currency, QStringLiteral("€")}};
}

input::Rule date()
{
    return {.kind = Kind::Date, .min = kFirstYear, .max = kLastYear};
}

input::Rule email()
{
    return {.kind = Kind::Email};
}

input::Rule webSite()
{
    return {.kind = Kind::Web};
}

} // namespace fieldrules
