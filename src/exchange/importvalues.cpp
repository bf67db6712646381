/*
 * Reads the texts of an import as the values of their fields and words a French message when one
 * does not read. convert chooses by the field's kind. Text passes as it is and dates go through
 * readDate. Numbers go through readNumber, then the whole-number check, then the field's minimum
 * and maximum, the first failure giving the message. readDate tries the quick dd/mm/yyyy reader,
 * then dates::parse, then strict yyyy-mm-dd, before any time.
 */
#include "importvalues.h"

#include "platform/dates.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace exchange {
namespace {

constexpr int kQuotedChars = 40;

// Bounds this far out stand for none.
constexpr double kNoBound = 1e15;

QString number(double v)
{
    // Fifteen significant digits with a decimal comma: 2.5 gives 2,5.
    return QString::number(v, 'g', 15).replace(u'.', u',');
}

QString bounds(double minimum, double maximum)
{
    // A maximum of 1e15 or more is shown as no bound: a minimum of 10 gives 10 ou plus.
    if (maximum >= kNoBound)
        return number(minimum) + QStringLiteral(" ou plus");
    return number(minimum) + QStringLiteral(" à ") + number(maximum);
}

bool isYear(const ExchangeField &field)
{
    // A whole-number field bounded within 1000 to 9999 is called a year in messages.
    return field.kind == Kind::Whole && field.minimum >= 1000 && field.maximum <= 9999;
}

std::optional<QTime> readTime(const QString &text)
{
    for (const char *format : {"h:mm:ss", "h:mm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

// dd/mm/yyyy read by hand, the common case of the shared date rule
// (dates::parse), which reads whatever this leaves.
std::optional<QDate> quickDate(QStringView t)
{
    int part[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int at = 0;
    for (const QChar c : t) {
        if (c == u'/' && at < 2) {
            ++at;
        } else if (c.unicode() >= '0' && c.unicode() <= '9') {
            part[at] = part[at] * 10 + (c.unicode() - '0');
            ++digits[at];
        } else {
            return std::nullopt;
        }
    }
    // Day and month need one or two digits, the year exactly four: 5/3/2024 gives 5 March 2024.
    // 05/03/24 and 31/02/2024 give nothing here and are left to dates::parse.
    if (at != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 || digits[2] != 4)
        return std::nullopt;
    const QDate d(part[2], part[1], part[0]);
    return d.isValid() ? std::optional(d) : std::nullopt;
}

} // namespace

std::optional<double> readNumber(const QString &text)
{
    // Read by hand: imports read hundreds of thousands of numbers.
    QByteArray t;
    t.reserve(text.size());
    bool digits = false, decimal = false;
    // Blanks anywhere are skipped, so 1 234,5 reads as 1234.5. A second comma or point, as in
    // 1.234,5, or a sign anywhere but first, fails.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSpace())
            continue;
        if (c == u'€') {
            // The euro sign ends the number and only blanks may follow it: 12 € reads, € 12 does
            // not.
            if (!text.sliced(i + 1).trimmed().isEmpty())
                return std::nullopt;
            break;
        }
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            digits = true;
            t += char(c.unicode());
        } else if ((c == u',' || c == u'.') && !decimal) {
            decimal = true;
            t += '.';
        } else if ((c == u'+' || c == u'-') && t.isEmpty()) {
            t += char(c.unicode());
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional(v) : std::nullopt;
}

std::optional<QVariant> readDate(const QString &text)
{
    const QString t = text.trimmed();
    // The day ends at the first space or, when there is none, at the first T: 2024-03-05T14:30
    // gives the day 2024-03-05 and the time 14:30.
    qsizetype blank = t.indexOf(u' ');
    if (blank < 0)
        blank = t.indexOf(u'T');
    const QString day = blank < 0 ? t : t.left(blank);
    std::optional<QDate> date = quickDate(day);
    if (!date)
        date = dates::parse(day);
    if (!date) {
        static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d\d-\d\d$)"));
        const QDate d = iso.match(day).hasMatch() ? QDate::fromString(day, Qt::ISODate) : QDate();
        if (!d.isValid())
            return std::nullopt;
        date = d;
    }
    if (blank < 0)
        return QVariant(*date);
    const auto time = readTime(t.mid(blank + 1).trimmed());
    if (!time)
        return std::nullopt;
    // A time that does not read fails the whole text; midnight gives a plain date, so 05/03/2024
    // 00:00 reads like 05/03/2024.
    return *time == QTime(0, 0) ? QVariant(*date) : QVariant(QDateTime(*date, *time));
}

Converted convert(const ExchangeField &field, const QString &text)
{
    switch (field.kind) {
    case Kind::Text:
        return {text, {}};
    case Kind::Date: {
        const auto d = readDate(text);
        if (!d)
            return {{}, QStringLiteral("%1 n'est pas une date (jj/mm/aaaa)").arg(quoted(text))};
        return {*d, {}};
    }
    case Kind::Whole:
    case Kind::Number:
        break;
    }
    const auto n = readNumber(text);
    if (!n)
        return {{},
                QStringLiteral("%1 n'est pas %2")
                    .arg(quoted(text), isYear(field)               ? QStringLiteral("une année")
                                       : field.kind == Kind::Whole ? QStringLiteral("un nombre entier")
                                                                   : QStringLiteral("un nombre"))};
    // Whole fields accept 3 or 3,0 but not 3,5; the checked double is then stored rounded as a
    // qlonglong.
    if (field.kind == Kind::Whole && *n != std::round(*n))
        return {{}, QStringLiteral("%1 n'est pas un nombre entier").arg(quoted(text))};
    if (*n < field.minimum || *n > field.maximum)
        return {{}, QStringLiteral("%1 est hors des limites (%2)").arg(quoted(text), bounds(field.minimum, field.maximum))};
    if (field.kind == Kind::Whole)
        return {QVariant(qlonglong(std::llround(*n))), {}};
    return {*n, {}};
}

QString quoted(const QString &text)
{
    // A text of 41 characters shows its first 40 and an ellipsis.
    const QString shown = text.size() > kQuotedChars ? text.left(kQuotedChars) + u'…' : text;
    return QStringLiteral("« ") + shown + QStringLiteral(" »");
}

} // namespace exchange
