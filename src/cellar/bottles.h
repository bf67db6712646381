#pragma once
#include <QString>

namespace bottle {
// Both dates read and the first is not after the second.
bool periodAccepted(const QString &from, const QString &to);
} // namespace bottle
