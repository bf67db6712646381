/*
 * Sorts the list with a French QCollator that ignores case, and std::stable_sort keeps entries the
 * collator finds equal in their input order.
 */
#include "frenchorder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace texts {

void sortFrench(QStringList &entries)
{
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
}

} // namespace texts
