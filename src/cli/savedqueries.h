#pragma once
#include <QString>
#include <QStringList>

// tonnel-cli's saved queries and statistics, on the code of their viewers:
//   query PATH [--dossier ID]       the rows of the saved query at that path
//                                   of titles ("Cave/Inventaire de la cave")
//   stat FILE|PATH [--dossier ID]   a statistic's table: each value, its count
//                                   or sum and its percentage, then the total;
//                                   from a definition file (.stq) or the path
//                                   of a saved statistic
// Without --dossier, the dossier with the most wines.
namespace cli {

// args start with "query" or "stat". Returns the process status; 2 when the
// arguments do not fit, after which the caller prints the usage.
int runSavedQueryCommand(const QString &dataFolder, const QStringList &args);

} // namespace cli
