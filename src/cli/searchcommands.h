#pragma once
#include <QString>
#include <QStringList>

// tonnel-cli's searches, on the search code of the program:
//   where FILE.req [--dossier ID]      the selection WHERE clause of a criteria file
//   search FILE.req [--dossier ID]     the rows of the search query under that clause
//   where|search --fast CRITERION...   the same for fast-search criteria, each
//                                      written field, operator, data: "Titre=Ch%"
// Without --dossier, the dossier with the most wines.
namespace cli {

// args start with "where" or "search". Returns the process status; 2 when
// the arguments do not fit, after which the caller prints the usage.
int runSearchCommand(const QString &dataFolder, const QStringList &args);

} // namespace cli
