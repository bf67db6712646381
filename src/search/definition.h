#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// Saved queries and statistics: their definition texts, read and written,
// and what the builders do to them. A query lists fields and filters; a
// statistic adds the field it counts by and the column it counts or sums.
namespace queries {

// Queries and statistics follow the same rules with their own tables,
// definition folder and language sections.
enum class Kind { Query, Stat };

// The words a definition is written with, from the language file
// ("CommonQuery" or "CommonStat").
struct Words {
    QString ascending;  // Croissant
    QString descending; // Décroissant
    QString startsWith; // Commence par
    QString contains;   // Contient
    QString endsWith;   // Finit par
    QString andWord;    // ET
    QString orWord;     // OU
};
Words words(Kind kind);

// The value a number filter may hold instead of a number: the year the
// query runs in ("Année en cours"), so that a saved query stays right.
QString currentYearWord();
bool isCurrentYear(const QString &value);

// What keeps a definition from running; the text says what, in French.
class DefinitionError : public std::runtime_error
{
public:
    explicit DefinitionError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

enum class DataType { Text, Number, Bool, Date }; // STR, NUM, BOOL, DATETIME

// A column of the definition files' FROM clause: "WINE.Title-STR".
struct FieldRef {
    QString table;
    QString column;
    DataType type = DataType::Text;

    QString text() const;       // "WINE.Title-STR"
    QString sqlColumn() const;  // "WINE.[Title]", as SELECT, WHERE and GROUP BY write it
    QString sortColumn() const; // "WINE.Title", as ORDER BY writes it
    bool operator==(const FieldRef &) const = default;
};

// A line that starts with a label and a field reference in brackets:
// "Nom[WINE.Title-STR]{Croissant}" gives "Nom", the reference and
// "{Croissant}". Table and column are names (letters, digits, "_"), so no
// reference ever carries other SQL. Nothing when the line holds none.
struct Located {
    QString label;
    FieldRef ref;
    QString rest; // what follows "]"
};
std::optional<Located> locate(const QString &line);

enum class Sort { None, Ascending, Descending };

// A chosen field: "Nom[WINE.Title-STR]{Croissant}".
struct FieldEntry {
    QString label;
    FieldRef ref;
    Sort sort = Sort::None;

    // The field without its sort mark: what tells two entries apart.
    QString field() const { return label + u'[' + ref.text() + u']'; }
    QString text(const Words &w) const;
    bool operator==(const FieldEntry &) const = default;
};

// The operators of the filter window, signs first.
enum class Operator { Equal, Greater, Less, GreaterEqual, LessEqual, Different, StartsWith, Contains, EndsWith };
QString signOf(Operator op); // "=", ">"...; "=" for the three text forms
bool isSign(Operator op);

// A filter line: the field, then the condition written just after "]":
// a sign and the value, "=" and a value holding "%" for the text forms.
struct Filter {
    QString label;
    FieldRef ref;
    QString sign; // "=", ">", "<", ">=", "<=", "<>"
    QString value;

    // The line as the builder writes it for an operator and a typed value.
    static Filter make(const QString &label, const FieldRef &ref, Operator op, const QString &value);
    QString text() const { return label + u'[' + ref.text() + u']' + sign + value; }
    bool isLike() const { return sign == u"=" && value.contains(u'%'); }
    bool operator==(const Filter &) const = default;
};

// A line of the filter list: a filter, or the link between two filters.
struct FilterLine {
    bool isLink = false;
    bool orLink = false; // a link: OU rather than ET
    Filter filter;       // a filter

    static FilterLine link(bool orLink) { return {true, orLink, {}}; }
    static FilterLine of(const Filter &f) { return {false, false, f}; }
    bool operator==(const FilterLine &) const = default;
};

// A query's definition, and a statistic's list: fields, then filters
// joined by links.
struct Definition {
    QList<FieldEntry> fields;
    QList<FilterLine> filters;
    // Lines that could not be read; a definition holding any does not run.
    QStringList unreadable;

    // "[FIELDS]", the fields, "[FILTERS]", the filters and links, each line
    // ended by CR LF.
    QString text(const Words &w) const;
    // Reads a text written by text(), in any language's words: the French
    // ones are always understood, and the language's own.
    static Definition parse(const QString &text, const Words &w);

    // What the builder does to its lists; indexes out of range do nothing.
    // Appends the field unless the same one is already chosen, whatever
    // its sort mark; false when it was.
    bool addField(const FieldEntry &entry);
    // Removes the field and every filter on its label, each with the link
    // after it; a link left at the end goes too.
    void removeField(int i);
    // Moves field i one place up (-1) or down (+1); returns where it is now.
    int moveField(int i, int step);
    // Appends the filter, after a link ET when there are filters already.
    void addFilter(const Filter &filter);
    // Removes filter i with the link after it, or the link before it when
    // it is the last line.
    void removeFilter(int i);
    // Turns the link i from ET into OU and back.
    void toggleLink(int i);
    bool operator==(const Definition &) const = default;
};

// How the lists of the builder show a line.
QString fieldDisplay(const FieldEntry &entry, const Words &w); // "Nom {Croissant}"
QString filterDisplay(const FilterLine &line, const Words &w); // "Nom Contient Château", "ET"

// A statistic: the reference field it counts by, the counted column and a
// list of fields and filters.
struct StatDefinition {
    std::optional<Located> reference; // label and field; rest unused
    // "table.column" counted (ending ".ID") or summed; empty for the
    // default counted column of DataBase.def.
    QString counted;
    Definition list;
    QStringList unreadable; // the reference line when it could not be read

    // "[STATFIELD]", the reference line with "{" counted "}", then the list.
    QString text(const Words &w) const;
    // The counted column is the text between the first braces after the
    // reference; braces appended after those (as the upgrade's import adds
    // them) are ignored.
    static StatDefinition parse(const QString &text, const Words &w);
};

} // namespace queries
