#pragma once
#include <QString>

// tonnel-cli's "about": what the About window says, as "label<TAB>value"
// lines: the program and its version, the database file in use and its
// size, the data folder, the libraries' versions and the licence.
namespace cli {

// Status 0; 1 when the folder has no database.
int runAboutCommand(const QString &userData);

} // namespace cli
