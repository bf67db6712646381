/*
 * Reads and writes the text form of saved query and statistic definitions, and applies the
 * builder's edits to them. locate finds a bracketed table.column-TYPE reference in a line, and
 * parse uses it to sort each line into a field, a filter, a link or an unreadable line; text
 * writes the lists back with CR LF line ends. Words come from texts::lookup, and parse accepts
 * both the French word and the current language's. Starting from a filter list that alternates
 * filter and link, the editing methods keep it alternating with no link at either end.
 */
#include "definition.h"

#include "texts/language.h"

#include <QRegularExpression>

namespace queries {
namespace {

// Section tags of the definition text; parse compares them case-insensitively.
const QString kFields = QStringLiteral("[FIELDS]");
const QString kFilters = QStringLiteral("[FILTERS]");
const QString kStatField = QStringLiteral("[STATFIELD]");
const QString kLineEnd = QStringLiteral("\r\n");

// isWord compares against this same French text as well, so French words read back whatever lookup
// returns.
QString word(const char *section, const char *key, const char *french)
{
    return texts::lookup(QLatin1String(section), QLatin1String(key), QString::fromUtf8(french));
}

const char *typeName(DataType type)
{
    // Text, and any value not listed, writes as STR; typeFromName maps any unknown name back to
    // Text, so type names round-trip.
    switch (type) {
    case DataType::Number:
        return "NUM";
    case DataType::Bool:
        return "BOOL";
    case DataType::Date:
        return "DATETIME";
    case DataType::Text:
        break;
    }
    return "STR";
}

DataType typeFromName(const QString &name)
{
    if (name == u"NUM")
        return DataType::Number;
    if (name == u"BOOL")
        return DataType::Bool;
    if (name == u"DATETIME")
        return DataType::Date;
    return DataType::Text;
}

// A word read back: the French one or the language's, letter case ignored.
bool isWord(const QString &text, const QString &languageWord, const char *french)
{
    // Blank text never matches, even when the language word is blank too.
    const QString t = text.trimmed();
    return !t.isEmpty()
           && (t.compare(QString::fromUtf8(french), Qt::CaseInsensitive) == 0
               || t.compare(languageWord.trimmed(), Qt::CaseInsensitive) == 0);
}

QStringList linesOf(const QString &text)
{
    // Splits on LF and drops a trailing CR, so CR LF and LF texts read the same.
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// The sign written just after "]": the two-character ones first.
QString signAtStart(const QString &rest)
{
    // Order matters: testing "<" before "<=" would read "<=5" as sign "<" with value "=5".
    for (const char *sign : {"<>", "<=", ">=", "<", ">", "="})
        if (rest.startsWith(QLatin1String(sign)))
            return QLatin1String(sign);
    return {};
}

} // namespace

Words words(Kind kind)
{
    // Statistics take keys String1, String2 and String4 to String8 of CommonStat; queries take
    // String1 to String7 of CommonQuery.
    if (kind == Kind::Stat)
        return {word("CommonStat", "String1", "Croissant"),
                word("CommonStat", "String2", "Décroissant"),
                word("CommonStat", "String4", "Commence par"),
                word("CommonStat", "String5", "Contient"),
                word("CommonStat", "String6", "Finit par"),
                word("CommonStat", "String7", "ET"),
                word("CommonStat", "String8", "OU")};
    return {word("CommonQuery", "String1", "Croissant"),
            word("CommonQuery", "String2", "Décroissant"),
            word("CommonQuery", "String3", "Commence par"),
            word("CommonQuery", "String4", "Contient"),
            word("CommonQuery", "String5", "Finit par"),
            word("CommonQuery", "String6", "ET"),
            word("CommonQuery", "String7", "OU")};
}

QString currentYearWord()
{
    return word("CommonQuery", "CurrentYear", "Année en cours");
}

bool isCurrentYear(const QString &value)
{
    return isWord(value, currentYearWord(), "Année en cours");
}

// The QString is kept beside the std::string given to runtime_error, so message() returns it
// without converting back from what().
DefinitionError::DefinitionError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

// --- Field references ---------------------------------------------------------

QString FieldRef::text() const
{
    // Table WINE, column Title, type Text gives "WINE.Title-STR", the form locate's pattern reads
    // back.
    return table + u'.' + column + u'-' + QLatin1String(typeName(type));
}

QString FieldRef::sqlColumn() const
{
    return table + QStringLiteral(".[") + column + u']';
}

QString FieldRef::sortColumn() const
{
    return table + u'.' + column;
}

std::optional<Located> locate(const QString &line)
{
    // Only the first reference in the line counts; label is everything before its '[' and rest
    // everything after its ']', neither trimmed.
    static const QRegularExpression ref(
        QStringLiteral(R"(\[([A-Za-z_][A-Za-z0-9_]*)\.([A-Za-z_][A-Za-z0-9_]*)-(STR|NUM|BOOL|DATETIME)\])"));
    const auto m = ref.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    Located out;
    out.label = line.left(m.capturedStart());
    out.ref = {m.captured(1), m.captured(2), typeFromName(m.captured(3))};
    out.rest = line.mid(m.capturedEnd());
    return out;
}

// --- Fields and filters -------------------------------------------------------

QString FieldEntry::text(const Words &w) const
{
    // An entry without a sort writes empty braces "{}", which parse reads back as Sort::None.
    const QString mark = sort == Sort::Ascending ? w.ascending : sort == Sort::Descending ? w.descending : QString();
    return field() + u'{' + mark + u'}';
}

QString signOf(Operator op)
{
    switch (op) {
    case Operator::Greater:
        return QStringLiteral(">");
    case Operator::Less:
        return QStringLiteral("<");
    case Operator::GreaterEqual:
        return QStringLiteral(">=");
    case Operator::LessEqual:
        return QStringLiteral("<=");
    case Operator::Different:
        return QStringLiteral("<>");
    default:
        // Equal and the three text operators all give "=".
        return QStringLiteral("=");
    }
}

bool isSign(Operator op)
{
    return op != Operator::StartsWith && op != Operator::Contains && op != Operator::EndsWith;
}

Filter Filter::make(const QString &label, const FieldRef &ref, Operator op, const QString &value)
{
    // The text operators keep sign "=" and mark the value with '%': Contains with "Château" gives
    // value "%Château%"; isLike later recognises the form by that '%'.
    Filter f{label, ref, signOf(op), value};
    if (op == Operator::StartsWith)
        f.value = value + u'%';
    else if (op == Operator::Contains)
        f.value = u'%' + value + u'%';
    else if (op == Operator::EndsWith)
        f.value = u'%' + value;
    return f;
}

QString fieldDisplay(const FieldEntry &entry, const Words &w)
{
    if (entry.sort == Sort::None)
        return entry.label;
    return entry.label + QStringLiteral(" {") + (entry.sort == Sort::Ascending ? w.ascending : w.descending) + u'}';
}

QString filterDisplay(const FilterLine &line, const Words &w)
{
    if (line.isLink)
        return line.orLink ? w.orWord : w.andWord;
    const Filter &f = line.filter;
    const QString &v = f.value;
    // Reverses make: "%abc%" shows as contains abc, "abc%" as starts with abc, "%abc" as ends with
    // abc. A lone "%" or a '%' only inside the value matches none of these and shows with the
    // sign.
    if (f.isLike()) {
        if (v.size() >= 2 && v.startsWith(u'%') && v.endsWith(u'%'))
            return f.label + u' ' + w.contains + u' ' + v.mid(1, v.size() - 2);
        if (v.endsWith(u'%') && !v.startsWith(u'%'))
            return f.label + u' ' + w.startsWith + u' ' + v.chopped(1);
        if (v.startsWith(u'%') && !v.endsWith(u'%'))
            return f.label + u' ' + w.endsWith + u' ' + v.mid(1);
    }
    return f.label + u' ' + f.sign + u' ' + v;
}

// --- Definition ---------------------------------------------------------------

QString Definition::text(const Words &w) const
{
    // Fields first, then filters and links, each line ended by CR LF; links are written as the
    // given language's ET or OU word.
    QString out = kFields + kLineEnd;
    for (const FieldEntry &f : fields)
        out += f.text(w) + kLineEnd;
    out += kFilters + kLineEnd;
    for (const FilterLine &l : filters)
        out += (l.isLink ? (l.orLink ? w.orWord : w.andWord) : l.filter.text()) + kLineEnd;
    return out;
}

Definition Definition::parse(const QString &text, const Words &w)
{
    // Lines before the first section tag match no branch below and end in unreadable.
    enum class Section { None, Fields, Filters };
    Definition d;
    Section section = Section::None;
    for (const QString &line : linesOf(text)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        // A tag switches section wherever it appears, even after lines of the other section.
        if (trimmed.compare(kFields, Qt::CaseInsensitive) == 0) {
            section = Section::Fields;
            continue;
        }
        if (trimmed.compare(kFilters, Qt::CaseInsensitive) == 0) {
            section = Section::Filters;
            continue;
        }
        const auto at = locate(line);
        if (section == Section::Fields && at) {
            FieldEntry e{at->label, at->ref, Sort::None};
            // Braces are stripped; the French or the language's descending word gives Descending,
            // and any other non-empty mark, not only the ascending word, gives Ascending.
            QString mark = at->rest.trimmed();
            if (mark.startsWith(u'{') && mark.endsWith(u'}'))
                mark = mark.mid(1, mark.size() - 2);
            if (isWord(mark, w.descending, "Décroissant"))
                e.sort = Sort::Descending;
            else if (!mark.trimmed().isEmpty())
                e.sort = Sort::Ascending;
            d.fields << e;
            continue;
        }
        // Links are recognised only on lines without a reference, so a label spelled like a link
        // word still reads as a filter.
        if (section == Section::Filters && !at && isWord(trimmed, w.orWord, "OU")) {
            d.filters << FilterLine::link(true);
            continue;
        }
        if (section == Section::Filters && !at && isWord(trimmed, w.andWord, "ET")) {
            d.filters << FilterLine::link(false);
            continue;
        }
        // A filter needs a reference followed directly by a sign, and its value is the rest after
        // the sign, untrimmed: rest ">=1990" gives sign ">=" and value "1990".
        const QString sign = at ? signAtStart(at->rest) : QString();
        if (section == Section::Filters && !sign.isEmpty()) {
            d.filters << FilterLine::of({at->label, at->ref, sign, at->rest.mid(sign.size())});
            continue;
        }
        // This collects reference lines in Filters with no sign, Fields lines with no reference,
        // link-like lines outside Filters, and lines before any tag.
        d.unreadable << line;
    }
    return d;
}

bool Definition::addField(const FieldEntry &entry)
{
    // field() leaves out the sort mark, so the same field with another sort counts as a duplicate.
    for (const FieldEntry &f : std::as_const(fields))
        if (f.field() == entry.field())
            return false;
    fields << entry;
    return true;
}

void Definition::removeField(int i)
{
    if (i < 0 || i >= fields.size())
        return;
    // Filters are matched to the removed field by label only, not by reference.
    const QString label = fields.takeAt(i).label;
    for (qsizetype k = 0; k < filters.size();) {
        if (filters[k].isLink || filters[k].filter.label != label) {
            ++k;
            continue;
        }
        // A matched filter goes with the link after it; k is not advanced, since the next line has
        // moved into place k.
        const bool linkAfter = k + 1 < filters.size() && filters[k + 1].isLink;
        filters.remove(k, linkAfter ? 2 : 1);
    }
    // Removing the last filter leaves the link before it at the end; this loop drops it.
    while (!filters.isEmpty() && filters.last().isLink)
        filters.removeLast();
}

int Definition::moveField(int i, int step)
{
    const int to = i + step;
    // An out-of-range source or target returns i unchanged: moving field 0 with step -1 gives to =
    // -1, and nothing moves.
    if (i < 0 || i >= fields.size() || to < 0 || to >= fields.size())
        return i;
    fields.move(i, to);
    return to;
}

void Definition::addFilter(const Filter &filter)
{
    // A new link is always ET; toggleLink turns it into OU.
    if (!filters.isEmpty())
        filters << FilterLine::link(false);
    filters << FilterLine::of(filter);
}

void Definition::removeFilter(int i)
{
    // A link cannot be removed on its own; only a filter index does anything.
    if (i < 0 || i >= filters.size() || filters[i].isLink)
        return;
    // With [F1, ET, F2], removing 2 takes the ET before it and leaves [F1]; removing 0 takes F1
    // and the ET after it and leaves [F2].
    if (i + 1 < filters.size() && filters[i + 1].isLink)
        filters.remove(i, 2);
    else if (i > 0 && filters[i - 1].isLink)
        filters.remove(i - 1, 2);
    else
        filters.removeAt(i);
}

void Definition::toggleLink(int i)
{
    if (i >= 0 && i < filters.size() && filters[i].isLink)
        filters[i].orLink = !filters[i].orLink;
}

// --- Statistic ----------------------------------------------------------------

QString StatDefinition::text(const Words &w) const
{
    // Without a reference the line after [STATFIELD] is empty; with one, counted is written in
    // braces even when empty.
    QString out = kStatField + kLineEnd;
    if (reference)
        out += reference->label + u'[' + reference->ref.text() + u']' + u'{' + counted + u'}';
    return out + kLineEnd + list.text(w);
}

StatDefinition StatDefinition::parse(const QString &text, const Words &w)
{
    StatDefinition s;
    const QStringList lines = linesOf(text);
    qsizetype fieldsAt = -1;
    // Finds the first [FIELDS] tag; everything before it is the statistic's head.
    for (qsizetype i = 0; i < lines.size() && fieldsAt < 0; ++i)
        if (lines[i].trimmed().compare(kFields, Qt::CaseInsensitive) == 0)
            fieldsAt = i;
    const QStringList head = fieldsAt < 0 ? lines : lines.mid(0, fieldsAt);
    for (const QString &line : head) {
        if (line.trimmed().isEmpty() || line.trimmed().compare(kStatField, Qt::CaseInsensitive) == 0)
            continue;
        auto at = locate(line);
        // Only the first readable reference line is kept; any later reference line, and every head
        // line without a reference, goes to unreadable.
        if (!at || s.reference) {
            s.unreadable << line;
            continue;
        }
        const qsizetype open = at->rest.indexOf(u'{');
        // Without a '{', open is -1 and the check below fails, leaving counted empty; a '}' is
        // looked for only after the '{'.
        const qsizetype close = at->rest.indexOf(u'}', open + 1);
        if (open >= 0 && close > open)
            s.counted = at->rest.mid(open + 1, close - open - 1).trimmed();
        // rest is cleared so the stored reference carries only label and field.
        at->rest.clear();
        s.reference = at;
    }
    if (fieldsAt >= 0)
        s.list = Definition::parse(lines.mid(fieldsAt).join(u'\n'), w);
    return s;
}

} // namespace queries
