#pragma once
#include <QString>
#include <QStringList>

// tonnel-cli's view of the main window's wine list:
//   view [--dossier ID] [--filter Ed_…=TEXT]...
// the dossier's saved filters ("filter.def", each --filter replacing the
// text of one visible field) and the wine sort file, as the main window
// applies them: the WHERE line, the ORDER BY line, then the list's rows.
// Without --dossier, the dossier with the most wines.
namespace cli {

// args start with "view". Returns the process status; 2 when the arguments
// do not fit.
int runViewCommand(const QString &dataFolder, const QStringList &args);

} // namespace cli
