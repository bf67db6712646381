#pragma once
#include "fields.h"

#include <QString>
#include <QVariant>

#include <optional>

// Texts of an import file read as the values of their fields.
namespace exchange {

// The number rule: blanks (thousands separators included) ignored, an
// optional sign, one decimal comma or point, a trailing "€". Nothing for
// any other text.
std::optional<double> readNumber(const QString &text);

// A date as the program writes it, dd/mm/yyyy (day and month on one or two
// digits), or as spreadsheets and web services do, yyyy-mm-dd; either may
// be followed by a time, hh:mm or hh:mm:ss. A QDate, or a QDateTime when a
// time other than midnight is given; nothing for any other text.
std::optional<QVariant> readDate(const QString &text);

// The value a field takes from a text, or why it takes none.
struct Converted {
    QVariant value;
    QString problem; // French, empty when the text was read
};
// Text fields take the text as it is; numbers, whole numbers and dates are
// read and checked against the field's bounds.
Converted convert(const ExchangeField &field, const QString &text);

// A value as a message quotes it: « text », cut after 40 characters.
QString quoted(const QString &text);

} // namespace exchange
