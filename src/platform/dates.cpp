#include "dates.h"

namespace dates {

QString text(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

std::optional<QDate> parse(const QString &text)
{
    // "d" and "M" read one digit or two; QDate refuses impossible days.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace dates
