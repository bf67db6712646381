#pragma once
#include "named.h"

#include <optional>

class Connection;
class Dataset;

// Producers and suppliers (COMPAGNY rows, shared by every dossier).
namespace companies {

// CoType of a row.
enum class Kind { Supplier = 1, Producer = 2 };

// The company's title; none when id is -1 or the row is gone (or has no title).
std::optional<QString> titleOf(Connection &c, qint64 id);
// The companies of the kind, by title.
QList<Named> list(Connection &c, Kind kind);

// The columns a list shows, in their order: producers only show the region.
QStringList listColumns(Kind kind);
// Points the list dataset (CompagnyList) at the companies of the kind,
// ordered by one of listColumns (by Title when it is none of them).
void showList(Dataset &ds, Kind kind, const QString &orderField = QStringLiteral("Title"));

// How many rows of every dossier refer to the company: a producer's
// wines, a supplier's bottle lines.
qint64 uses(Connection &c, Kind kind, qint64 id);

// The file of a producer's picture in the data folder.
QString picturePath(const QString &dataFolder, qint64 id);
// Deletes the company and, in the same transaction, the references to it
// in every dossier (a producer's wines, a supplier's bottle lines keep -1);
// a producer's picture file goes once that is committed. Movements keep
// the supplier's name, which they hold as text.
void remove(Connection &c, Kind kind, qint64 id, const QString &dataFolder);

// What the desktop opens for an address: "mailto:" and the address; the
// site, with "http://" in front when it names no scheme.
QString mailUrl(const QString &email);
QString webUrl(const QString &site);

} // namespace companies
