#pragma once
#include <QByteArrayList>
#include <QList>
#include <QString>

class Connection;

// How the panes and the lists sort. The sort files of the two panes: one
// line per field, "*" first when the field is ticked, then "label=SQL
// expression"; and the map from a list's column to the expression it sorts by.
namespace sortfiles {

inline const QString kWineFile = QStringLiteral("SortWineList.Def");
inline const QString kBottleFile = QStringLiteral("SortBottleList.Def");

// The expressions of the ticked lines, in file order, joined by ", ";
// fallback when the file is missing or ticks nothing.
QString readSortOrder(const QString &path, const QString &fallback);
// The file of that name in folder, found without regard to case (the name
// as written first); the plain path when there is none.
QString find(const QString &folder, const QString &name);

// The two panes' sort files come from the installation (its template
// folder) into the user data folder, the first time; a file the user has,
// under any case, is kept.
void copyMissing(const QString &userData, const QString &installation);

// At most this many fields sort a list through the sort window.
inline constexpr int kMaxTicks = 10;

// A sort file as the sort window edits it: its fields in file order, each
// ticked or not. Saving changes only the marks; every other byte of the
// file stays as it was read (encoding and line ends included).
class SortFile
{
public:
    // False when the file cannot be read.
    bool load(const QString &path);
    bool save() const;
    QString path() const { return m_path; }

    int count() const { return int(m_fields.size()); }
    // The text between the mark and the first "=", as written.
    QString rawLabel(int field) const;
    bool ticked(int field) const { return m_fields[field].ticked; }
    void setTicked(int field, bool ticked) { m_fields[field].ticked = ticked; }
    int tickedCount() const;

private:
    struct Field {
        int line;
        bool ticked;
    };
    QString m_path;
    QByteArrayList m_lines;
    QList<Field> m_fields;
};

// The label with its "#String…" token (up to the end, trailing blanks
// dropped) replaced by the language text of that key of "SortField",
// "Empty" when there is none.
QString expandToken(const QString &rawLabel);
// What the sort window shows for a field: the token expanded; a label that
// is a SELECT shows the first column of its first row for the dossier
// (empty without a row).
QString shownLabel(Connection &c, const QString &rawLabel, qint64 dossier);

// The SQL expression a list sorts by when a column title is clicked;
// "WINE.Id" for a column it does not know.
QString sortExpression(const QString &column);

} // namespace sortfiles
