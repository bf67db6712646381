#pragma once
#include <QDate>
#include <QString>

#include <optional>

// Dates as the program shows them and as users type them: dd/mm/yyyy.
namespace dates {

// "05/03/2005"; empty for an invalid date.
QString text(const QDate &date);

// A typed date: day/month/year, the day and the month with one or two
// digits, the year with four, blanks around ignored. Nothing for any other
// text and for days that do not exist (31/02/2005, 32/13/2005).
std::optional<QDate> parse(const QString &text);

} // namespace dates
