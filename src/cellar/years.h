#pragma once
#include <QString>
#include <QVariant>

// The years of a bottle line: when to drink it, when it is at its best.
namespace figures {

// Begin and end years as one text: "2010 - 2015", "2010", "2015" or "".
QString yearRange(const QVariant &begin, const QVariant &end);

// 0 when either year is empty, 1 before the range, 2 after it, 3 within.
int drinkingStatus(const QVariant &begin, const QVariant &end, int year);

} // namespace figures
