#pragma once
#include <QString>
#include <QStringList>

// tonnel-cli's text export and import, on the exchange code of the program:
//   export [--dossier ID] [--script FILE.xpt] [--separator SEP] [--selection FILE.req] OUT
//   import FILE [--dossier ID | --new-dossier NAME] [--separator SEP]
// Without --dossier, the dossier with the most wines. The export writes
// every field unless a script names them; the import links the file's
// columns by their names as the import window does, and guesses the
// separator from the header line unless it is given.
namespace cli {

// args start with "export" or "import". Returns the process status; 2 when
// the arguments do not fit, after which the caller prints the usage.
int runExchangeCommand(const QString &dataFolder, const QStringList &args);

} // namespace cli
