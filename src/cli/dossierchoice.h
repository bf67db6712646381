#pragma once
#include <QString>

#include <optional>

class Connection;
class TDataModule1;
namespace app {
struct Folders;
}

namespace cli {

// The program's folders with the user data in dataFolder.
app::Folders foldersOf(const QString &dataFolder);

// The dossier a command works on: the one asked for, else the one with the
// most wines. Nothing, with why in error, when there is no dossier or the
// one asked for does not exist.
std::optional<qint64> chooseDossier(Connection &c, std::optional<qint64> asked, QString *error);

// Connects data to the folders' database and chooses the dossier as above;
// nothing, with why written to the error output, when either fails. Database
// errors are thrown.
std::optional<qint64> openDossier(TDataModule1 &data, const app::Folders &folders, std::optional<qint64> asked);

} // namespace cli
