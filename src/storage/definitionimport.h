#pragma once
#include <QString>

class Connection;

// The shipped saved queries and statistics, put into the shared trees the
// way the schema upgrade's ConvertQueryScript and ConvertStatScript{TEXT}
// do it; the template database is filled with them when it is built. The
// files are described in resources/Query/FORMAT.md.
namespace definitionimport {

// Reads folder + "QueryTree.def", when it exists: a line starting with a
// TAB is a query (level 1, its definition read unchanged from folder +
// name + ".req" when that file exists), any other line a folder (level 0);
// the name is the line without the TAB and without its last two
// characters, leading blanks removed; NodePos is the line number. Blank
// lines are left out. One transaction. Returns the number of nodes added.
int importQueries(Connection &c, const QString &queryFolder);
// The same with folder + "StatTree.def", the ".stq" files, STAT_TREE and
// STAT_QUERY; "{" + text + "}" is appended to each definition's second line.
int importStatistics(Connection &c, const QString &statFolder, const QString &text);

} // namespace definitionimport
