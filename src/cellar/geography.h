#pragma once
#include "named.h"

#include <optional>

class Connection;

// Countries, regions and appellations (shared by every dossier), as the
// wine editor offers and links them.
namespace geography {

enum class Level { Country, Region, Appellation };

// The titles of a level's row; none when id is -1 or the row is gone (or
// has no title).
std::optional<QString> titleOf(Connection &c, Level level, qint64 id);

// Pick lists, by title: every country; the regions of a country (all when
// country is -1); the appellations of a region, else of a country, else all.
QList<Named> countries(Connection &c);
QList<Named> regions(Connection &c, qint64 country);
QList<Named> appellations(Connection &c, qint64 region, qint64 country);
// The country of that title (letter case and accents ignored), -1 when none.
qint64 countryByTitle(Connection &c, const QString &title);

// Where a region or an appellation lies: the levels above it (Id -1 and an
// empty title for a missing level).
struct Place {
    Named country, region;
};
std::optional<Place> placeOfRegion(Connection &c, qint64 region);
std::optional<Place> placeOfAppellation(Connection &c, qint64 appellation);

// The appellations of one region, by title.
QList<Named> appellationsOf(Connection &c, qint64 region);
// A new row of the level under parent (the country of a region, the
// region of an appellation; ignored for a country); its Id.
qint64 add(Connection &c, Level level, const QString &title, qint64 parent);
void rename(Connection &c, Level level, qint64 id, const QString &title);
// Deletes the row with the levels below it (a country's regions and their
// appellations), in one transaction. Wines keep their ids: their editor
// drops a link to a row that is gone.
void remove(Connection &c, Level level, qint64 id);
// How many rows lie below: a country's regions and appellations, a
// region's appellations (0 regions).
struct Below {
    qint64 regions = 0, appellations = 0;
};
Below below(Connection &c, Level level, qint64 id);

} // namespace geography
