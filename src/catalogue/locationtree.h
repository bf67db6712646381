#pragma once
#include "cellar/locations.h"

#include <QIcon>
#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The tree of the cellar's places as the location windows show it.
namespace locationtree {

// What an item of a location tree holds besides its title.
constexpr int kIdRole = Qt::UserRole;        // TREE_LOCATION.Id, -1 for a new place
constexpr int kImageRole = Qt::UserRole + 1; // NodeImg as stored

// The picture of a place: its own, or the shared one.
QIcon icon(const QByteArray &image);

// Fills tree with the stored places. With showRoot false the top node
// ("Localisations") is left out and its children are the top items. The
// items in row order; nullptr for a row that fits nowhere or is left out.
QList<QTreeWidgetItem *> fill(QTreeWidget *tree, const QList<locations::Node> &nodes, bool showRoot);

// The path an item stands for, as stored in bottle lines: its title after
// those of its ancestors, the top item's left out when the root is shown.
QString path(const QTreeWidgetItem *item, bool rootShown);
// The first item (in display order) standing for path; nullptr when none.
QTreeWidgetItem *find(QTreeWidget *tree, const QString &path, bool rootShown);
// Selects the item of path and opens it (or its parent when it has no
// children); false when no item stands for it.
bool select(QTreeWidget *tree, const QString &path, bool rootShown);

} // namespace locationtree
