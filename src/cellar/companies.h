#pragma once
#include "named.h"

#include <optional>

class Connection;

// Producers and suppliers (COMPAGNY rows, shared by every dossier).
namespace companies {

// CoType of a row.
enum class Kind { Supplier = 1, Producer = 2 };

// The company's title; none when id is -1 or the row is gone (or has no title).
std::optional<QString> titleOf(Connection &c, qint64 id);
// The companies of the kind, by title.
QList<Named> list(Connection &c, Kind kind);

} // namespace companies
