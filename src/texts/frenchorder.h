#pragma once
#include <QStringList>

namespace texts {

// French dictionary order, letter case ignored; equal entries keep their order.
void sortFrench(QStringList &entries);

} // namespace texts
