#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The separator of an export or import file, chosen by name in the
// separator box: "Tabulation", "Point virgule", "Virgule", "Espace" or
// "Autre caractère" (the text of the box beside it, up to 10 characters).
namespace exchange {

constexpr int kMaxSeparatorChars = 10;

// The five names in table order, from the language file's section
// ("ExportFile" or "ImportFile"), keys String1 to String5.
QStringList separatorNames(const QString &section);
// The name of "Autre caractère" in that section.
QString otherSeparatorName(const QString &section);

// The separator a name stands for; other is the text of the box beside the
// names (cut to 10 characters) for "Autre caractère". Nothing for a text
// that names none: the separator then stays as it was.
std::optional<QString> separatorOf(const QString &section, const QString &name, const QString &other);

// The separator a command line names: one of the five names (or "tab"), or
// the characters themselves. Nothing when longer than 10 characters.
std::optional<QString> separatorFromArgument(const QString &argument);

// How a separator reads in a message: "tabulation", "espace" or « ; ».
QString separatorText(const QString &separator);

} // namespace exchange
