/*
 * Formats a pair of years and places a given year against them. An empty QVariant stands for a
 * missing year.
 */
#include "years.h"

namespace figures {

QString yearRange(const QVariant &begin, const QVariant &end)
{
    QString text = begin.isNull() ? QString() : QString::number(begin.toLongLong());
    // The end is added only when it is present and differs from the begin: 2010 and 2010 give
    // '2010', and an empty begin with 2015 gives '2015'.
    if (!end.isNull() && (begin.isNull() || end.toLongLong() != begin.toLongLong())) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += QString::number(end.toLongLong());
    }
    return text;
}

int drinkingStatus(const QVariant &begin, const QVariant &end, int year)
{
    if (begin.isNull() || end.isNull())
        return 0;
    // Both bounds belong to the range, so a year equal to begin or end gives 3.
    if (year < begin.toLongLong())
        return 1;
    if (year > end.toLongLong())
        return 2;
    return 3;
}

} // namespace figures
