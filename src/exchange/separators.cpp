/*
 * A fixed table of five separators, each with a language file key, a French default name and its
 * characters, with none for the last, "Autre caractère". Names are read through texts::lookup, so
 * the box shows the language file's wording, while command line arguments are compared with the
 * French defaults.
 */
#include "separators.h"

#include "texts/language.h"

namespace exchange {
namespace {

struct Named {
    const char *key;
    const char *name;
    const char *separator; // nullptr for "Autre caractère"
};

// The order is the order of the pick list; otherSeparatorName relies on "Autre caractère" being
// the fifth entry, index 4.
constexpr Named kNames[] = {
    {"String1", "Tabulation", "\t"}, {"String2", "Point virgule", ";"},       {"String3", "Virgule", ","},
    {"String4", "Espace", " "},      {"String5", "Autre caractère", nullptr},
};

QString nameOf(const QString &section, const Named &n)
{
    return texts::lookup(section, QLatin1String(n.key), QString::fromUtf8(n.name));
}

} // namespace

QStringList separatorNames(const QString &section)
{
    QStringList out;
    for (const Named &n : kNames)
        out << nameOf(section, n);
    return out;
}

QString otherSeparatorName(const QString &section)
{
    return nameOf(section, kNames[4]);
}

std::optional<QString> separatorOf(const QString &section, const QString &name, const QString &other)
{
    for (const Named &n : kNames) {
        if (nameOf(section, n) != name)
            continue;
        // The first entry whose looked-up name matches wins. The other entry returns the caller's
        // text cut to 10 characters, and an empty text gives an empty separator.
        return n.separator ? QString::fromUtf8(n.separator) : other.left(kMaxSeparatorChars);
    }
    return std::nullopt;
}

// "tab" in any case, or the two characters backslash and t, mean a tab. "virgule" gives ",".
// "Autre caractère" has no characters of its own; as a literal it is 15 characters long and so
// gives nothing.
std::optional<QString> separatorFromArgument(const QString &argument)
{
    if (argument.compare(QStringLiteral("tab"), Qt::CaseInsensitive) == 0 || argument == u"\\t")
        return QStringLiteral("\t");
    for (const Named &n : kNames)
        if (n.separator && argument.compare(QString::fromUtf8(n.name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(n.separator);
    if (argument.isEmpty() || argument.size() > kMaxSeparatorChars)
        return std::nullopt;
    return argument;
}

// Only tab and space get words, since they would not be visible between the quotes.
QString separatorText(const QString &separator)
{
    if (separator == u"\t")
        return QStringLiteral("tabulation");
    if (separator == u" ")
        return QStringLiteral("espace");
    return QStringLiteral("« ") + separator + QStringLiteral(" »");
}

} // namespace exchange
