#pragma once
#include <QString>

// How the panes and the lists sort. The sort files of the two panes: one
// line per field, "*" first when the field is ticked, then "label=SQL
// expression"; and the map from a list's column to the expression it sorts by.
namespace sortfiles {

inline const QString kWineFile = QStringLiteral("SortWineList.Def");
inline const QString kBottleFile = QStringLiteral("SortBottleList.Def");

// The expressions of the ticked lines, in file order, joined by ", ";
// fallback when the file is missing or ticks nothing.
QString readSortOrder(const QString &path, const QString &fallback);
// The file of that name in folder, found without regard to case; the
// plain path when there is none.
QString find(const QString &folder, const QString &name);

// The SQL expression a list sorts by when a column title is clicked;
// "WINE.Id" for a column it does not know.
QString sortExpression(const QString &column);

} // namespace sortfiles
