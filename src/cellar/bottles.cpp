/*
 * Checks that a period's two date texts parse and are in order.
 */
#include "bottles.h"

#include "platform/dates.h"

namespace bottle {

bool periodAccepted(const QString &from, const QString &to)
{
    const auto a = dates::parse(from), b = dates::parse(to);
    return a && b && *a <= *b;
}

} // namespace bottle
