/*
 * Reads user-typed text against a Rule into a Reading (accepted flag, value, French problem text)
 * and formats stored values back into text. read dispatches on the rule's kind. Text passes
 * through unchanged, and blank input gives a null value or a refusal, depending on required.
 * Addresses are checked by pattern, and dates by shape, dates::parse and a year range. Numbers go
 * through split, which accepts a sign, thousands grouped by blanks and one comma or point.
 * decimalText writes numbers with a comma and is used both for display and for the bounds quoted
 * in messages.
 */
#include "input.h"

#include "dates.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace input {
namespace {

// Blanks users and locales put between groups of digits.
bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A number as typed, before it is checked against a rule.
struct Parts {
    bool negative = false;
    QString whole;    // digits before the separator, blanks removed
    QString fraction; // digits after it
    bool separator = false;
};

// Sign, digits grouped by three when blanks part them, one comma or point,
// digits. Nothing else.
std::optional<Parts> split(const QString &t)
{
    Parts p;
    qsizetype i = 0;
    // Accepts the ASCII minus, the Unicode minus sign or a plus; only a plus leaves the number
    // positive.
    if (i < t.size() && (t[i] == u'-' || t[i] == QChar(0x2212) || t[i] == u'+'))
        p.negative = t[i++] != u'+';
    QStringList groups{QString()};
    // Each blank closes a group: "1 234 567" gives "1", "234", "567". A blank at the start or
    // right after another blank finds the current group empty and is refused.
    for (; i < t.size() && (isDigit(t[i]) || isBlank(t[i])); ++i) {
        if (isDigit(t[i]))
            groups.last() += t[i];
        else if (groups.last().isEmpty())
            return std::nullopt;
        else
            groups << QString();
    }
    // Once blanks split the digits, the first group may hold one to three digits and every later
    // group exactly three: "12 34" is refused, while "1234" as a single group is accepted.
    if (groups.size() > 1) {
        if (groups.first().size() > 3)
            return std::nullopt;
        for (qsizetype g = 1; g < groups.size(); ++g)
            if (groups.at(g).size() != 3)
                return std::nullopt;
    }
    p.whole = groups.join(QString());
    // After the digits only one comma or point may follow, then digits only. "5," and ",5" are
    // both accepted, one with an empty fraction and the other with an empty whole part.
    if (i < t.size()) {
        if (t[i] != u',' && t[i] != u'.')
            return std::nullopt;
        p.separator = true;
        for (++i; i < t.size(); ++i) {
            if (!isDigit(t[i]))
                return std::nullopt;
            p.fraction += t[i];
        }
    }
    // Refuses a lone sign or a lone separator.
    if (p.whole.isEmpty() && p.fraction.isEmpty())
        return std::nullopt;
    return p;
}

QString withoutUnit(const QString &text, const QStringList &units)
{
    // Only the first matching unit is removed, case-insensitively, and the rest is trimmed: "75
    // cl" with unit "cl" gives "75".
    for (const QString &unit : units)
        if (!unit.isEmpty() && text.endsWith(unit, Qt::CaseInsensitive))
            return text.chopped(unit.size()).trimmed();
    return text;
}

Reading refused(const QString &problem)
{
    return {false, {}, problem};
}

// Bounds are shown without forced decimals: 1900 gives "1900" and 0.5 gives "0,5".
QString bound(double value)
{
    return decimalText(value, 0);
}

Reading readDate(const QString &t, const Rule &rule)
{
    // The shape check comes first, so that badly formed text and a day that does not exist get
    // different messages.
    static const QRegularExpression shape(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}$"));
    if (!shape.match(t).hasMatch())
        return refused(QStringLiteral("« %1 » n'est pas une date : tapez-la sous la forme jj/mm/aaaa.").arg(t));
    const auto date = dates::parse(t);
    if (!date)
        return refused(QStringLiteral("Le %1 n'existe pas.").arg(t));
    if (date->year() < rule.min || date->year() > rule.max)
        return refused(QStringLiteral("Tapez une date des années %1 à %2.").arg(bound(rule.min), bound(rule.max)));
    return {true, *date, {}};
}

Reading readNumber(const QString &t, const Rule &rule)
{
    const auto parts = split(withoutUnit(t, rule.units));
    if (!parts)
        return refused(QStringLiteral("« %1 » n'est pas un nombre.").arg(t));
    const Parts &p = *parts;
    const QString range = QStringLiteral("de %1 à %2").arg(bound(rule.min), bound(rule.max));
    // A year must be exactly four unsigned digits with no separator, so "2005," is refused as
    // well.
    if (rule.kind == Kind::Year) {
        if (p.negative || p.separator || p.whole.size() != 4)
            return refused(QStringLiteral("Tapez une année de quatre chiffres, %1.").arg(range));
    } else if (rule.kind == Kind::Whole || rule.maxDecimals == 0) {
        if (p.separator && !p.fraction.isEmpty())
            return refused(QStringLiteral("Tapez un nombre entier, %1.").arg(range));
    } else if (p.fraction.size() > rule.maxDecimals) {
        return refused(rule.maxDecimals == 1
                           ? QStringLiteral("Tapez au plus un chiffre après la virgule.")
                           : QStringLiteral("Tapez au plus %1 chiffres après la virgule.").arg(rule.maxDecimals));
    }
    const QString digits =
        (p.whole.isEmpty() ? QStringLiteral("0") : p.whole) + u'.' + (p.fraction.isEmpty() ? QStringLiteral("0") : p.fraction);
    double value = digits.toDouble();
    if (p.negative)
        value = -value;
    if (value < rule.min || value > rule.max)
        return refused(rule.kind == Kind::Year ? QStringLiteral("Tapez une année %1.").arg(range)
                                               : QStringLiteral("Tapez un nombre %1.").arg(range));
    // Whole and Year values carry no fraction by now, so llround only converts them to qint64.
    if (rule.kind == Kind::Decimal)
        return {true, value, {}};
    return {true, qint64(std::llround(value)), {}};
}

// An e-mail address is name@domain.tld; a web address an optional
// http(s):// then a host with a dot, then anything but blanks.
Reading readAddress(const QString &t, Kind kind)
{
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
    static const QRegularExpression web(QStringLiteral("^(https?://)?[^/\\s.:]+(\\.[^/\\s.:]+)+(:[0-9]+)?(/\\S*)?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (kind == Kind::Email)
        return email.match(t).hasMatch() ? Reading{true, t, {}}
                                         : refused(QStringLiteral("Tapez une adresse de la forme nom@domaine.fr."));
    return web.match(t).hasMatch() ? Reading{true, t, {}}
                                   : refused(QStringLiteral("Tapez une adresse de la forme www.domaine.fr."));
}

} // namespace

Reading read(const QString &text, const Rule &rule)
{
    // Text is returned untrimmed, even when empty, and the required flag is not checked for it.
    if (rule.kind == Kind::Text)
        return {true, text, {}};
    const QString t = text.trimmed();
    if (t.isEmpty())
        return rule.required ? refused(QStringLiteral("Ce champ est obligatoire.")) : Reading{true, QVariant(), {}};
    if (rule.kind == Kind::Email || rule.kind == Kind::Web)
        return readAddress(t, rule.kind);
    return rule.kind == Kind::Date ? readDate(t, rule) : readNumber(t, rule);
}

// Prints six fixed decimals, strips trailing zeros down to shownDecimals, drops a bare point, then
// swaps the point for a comma: 12.5 with 2 shown becomes "12.500000", then "12.50", then "12,50".
QString decimalText(double value, int shownDecimals)
{
    // A tiny negative value would otherwise print as a negative zero at six decimals.
    if (std::abs(value) < 5e-7)
        value = 0; // never "-0"
    QString s = QString::number(value, 'f', 6);
    const qsizetype point = s.indexOf(u'.');
    qsizetype keep = s.size();
    while (keep > point + 1 + shownDecimals && s.at(keep - 1) == u'0')
        --keep;
    s.truncate(keep);
    if (s.endsWith(u'.'))
        s.chop(1);
    s.replace(u'.', u',');
    return s;
}

QString text(const QVariant &value, const Rule &rule)
{
    // For every kind but Text, an empty string counts as no value.
    if (value.isNull() || (rule.kind != Kind::Text && value.toString().isEmpty()))
        return {};
    switch (rule.kind) {
    case Kind::Text:
    case Kind::Email:
    case Kind::Web:
        return value.toString();
    case Kind::Whole:
    case Kind::Year: {
        const double v = value.toDouble();
        // Integral values print as plain integers; any others keep their fraction, so 12.5 gives
        // "12,5".
        return v == std::floor(v) ? QString::number(qint64(v)) : decimalText(v, 0);
    }
    case Kind::Decimal:
        return decimalText(value.toDouble(), rule.shownDecimals);
    case Kind::Date: {
        QDate d = value.toDate();
        // Falls back to the first ten characters read as an ISO date: "2005-03-05T00:00:00" gives
        // "05/03/2005".
        if (!d.isValid())
            d = QDate::fromString(value.toString().left(10), Qt::ISODate);
        return dates::text(d);
    }
    }
    return {};
}

} // namespace input
