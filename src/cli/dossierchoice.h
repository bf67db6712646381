#pragma once
#include <QString>

#include <optional>

class Connection;

namespace cli {

// The dossier a command works on: the one asked for, else the one with the
// most wines. Nothing, with why in error, when there is no dossier or the
// one asked for does not exist.
std::optional<qint64> chooseDossier(Connection &c, std::optional<qint64> asked, QString *error);

} // namespace cli
