#pragma once
#include <QString>
#include <QStringList>

// tonnel-cli's view of the cellar's places, on the code of the location
// browser:
//   locations [--dossier ID]   the tree of places, one a line indented by
//                              its depth, with the dossier's bottle lines
//                              and bottles stored exactly there
// Without --dossier, the dossier with the most wines.
namespace cli {

// args start with "locations". Returns the process status; 2 when the
// arguments do not fit, after which the caller prints the usage.
int runLocationCommand(const QString &dataFolder, const QStringList &args);

} // namespace cli
