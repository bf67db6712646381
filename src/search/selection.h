#pragma once
#include "searchfields.h"

#include <QList>

// The selection criteria of the multi-criteria search: up to 31 criterion
// lines joined by ET or OU. One set is the run's (the windows, the partial
// lists and the exports read it); the criteria window edits a copy.
namespace search {

// One line of the selection.
struct SelectionLine {
    Criterion criterion;
    bool numeric = false; // the data read as a number when the line was added

    bool operator==(const SelectionLine &) const = default;
};

class SelectionCriteria
{
public:
    static constexpr int kMaxLines = 31;
    // What a line keeps of each text; longer ones are cut when it is added.
    static constexpr int kFieldChars = 40;
    static constexpr int kDataChars = 40;
    static constexpr int kOperatorChars = 5;

    const QList<SelectionLine> &lines() const { return m_lines; }
    int size() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    bool isFull() const { return size() >= kMaxLines; }

    // Adds the criterion as the last line, its texts cut and its numeric
    // flag taken from its data. False, and nothing added, when 31 lines are
    // already in use or the data is empty (the lines in use are those with
    // data, as a criteria file keeps them).
    bool add(const Criterion &criterion);
    // Adds a line as stored (a criteria file); false as for add.
    bool addLine(const SelectionLine &line);
    // Removes line i; the lines after it move up.
    void remove(int i);
    void clear() { m_lines.clear(); }

    // "WHERE WINE.Id_File=" + dossier, then the valid lines in order, all of
    // them inside one pair of brackets so that a line joined by OU still
    // holds to the dossier: "WHERE WINE.Id_File=3 AND (a OR b AND c)". The
    // first is joined by AND whatever its link; invalid lines are skipped.
    QString whereClause(const FieldCatalogue &catalogue, qint64 dossier) const;
    // At least one line is valid: the clause tests more than the dossier.
    bool isActive(const FieldCatalogue &catalogue) const;

    bool operator==(const SelectionCriteria &other) const = default;

private:
    QList<SelectionLine> m_lines;
};

// The selection criteria of the run: empty at start-up, changed only by the
// criteria window (its Ok, loading and saving a file).
SelectionCriteria &runSelection();

// The link as shown, from the language file (section "SearchEngine": "ET",
// "OU" by default).
QString linkText(Link link);
// A link word read back: OU in any letter case, or the word the language
// file shows for OU; anything else is ET. So French files keep loading
// whatever the language, and a translated word never turns OU into ET.
Link linkFromText(const QString &text);

// The criteria window's list line of line i: the first with a blank prefix,
// the others after their link; the parts cut at the columns the list keeps.
QString displayLine(int i, const SelectionLine &line);

} // namespace search
