#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The one rule for what users type into number, money, year and date
// boxes, and for how such boxes show a stored value. Whatever the machine's
// locale: a decimal comma or point, blanks between groups of three digits,
// a trailing unit ("€", "°"...); dates as dd/mm/yyyy, impossible days
// refused. A text that does not read gives a French reason, never a value.
namespace input {

// Email and Web: addresses whose shape is checked, kept as typed.
enum class Kind { Text, Whole, Decimal, Year, Date, Email, Web };

struct Rule {
    Kind kind = Kind::Text;
    double min = 0; // numbers: the value; years and dates: the year
    double max = 0;
    int shownDecimals = 0;  // Decimal: digits always shown after the comma
    int maxDecimals = 0;    // Decimal: digits accepted after the comma
    QStringList units = {}; // accepted after the number, blanks around ignored
    bool required = false;  // an empty box is refused too
};

// What a box's text reads as: a value (null for an empty box that may be
// empty), or the reason it does not read.
struct Reading {
    bool ok = false;
    QVariant value; // qint64 (Whole, Year), double (Decimal), QDate, QString (Text)
    QString problem;
};
Reading read(const QString &text, const Rule &rule);

// A stored value as the box shows it: a decimal comma, at least the shown
// decimals and every further one the value has. Empty for NULL.
QString text(const QVariant &value, const Rule &rule);

// A number with a decimal comma: at least shown decimals, more when the
// value has them (at most six), no thousands separator.
QString decimalText(double value, int shownDecimals);

} // namespace input
