#pragma once
#include "definition.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// The tree of saved queries (SQL_TREE, SQL_QUERY) and of saved statistics
// (STAT_TREE, STAT_QUERY): folders and items shared by every dossier
// (Id_File -1), each item with its definition text.
namespace queries {

enum NodeType { Folder = 1, Item = 2 };

struct TreeRow {
    qint64 id = -1;
    QString title;
    int level = 0;
    int type = Folder;
};

// The rows in stored order (NodePos).
QList<TreeRow> readTree(Connection &c, Kind kind);

// Where each row goes: the index of its parent row, -1 at the top. A row
// of the previous row's level is its sibling, one deeper its child, one
// shallower the sibling of the nearest earlier row of its level. A row
// that fits none of these (deeper by more than one, or shallower than
// every earlier row) is still shown: as a child of the previous row, or at
// the top, so that no saved item is hidden or lost.
QList<int> placeTree(const QList<TreeRow> &rows);

// A node of the tree as it is written back, in depth-first order.
struct WrittenNode {
    qint64 id = -1; // -1: a node without a row yet
    QString title;
    int level = 0;
    int type = Folder;
};
// Writes every node (found by Id, or added) with its position, level, type
// and title, then deletes the rows that were not written and their
// definitions. One transaction. Returns each node's Id, in order.
QList<qint64> writeTree(Connection &c, Kind kind, const QList<WrittenNode> &nodes);

// A new item's row and its definition, written at once so that the
// definition has a node to belong to; the item goes last until the tree is
// written back. Returns its Id.
qint64 addItem(Connection &c, Kind kind, const QString &title, int level, const QString &definition);
// The definition of an item; empty when it has none.
QString readDefinition(Connection &c, Kind kind, qint64 treeId);
// Replaces the definition of an item, adding its row when it has none.
void saveDefinition(Connection &c, Kind kind, qint64 treeId, const QString &definition);

// The item at the end of a path of titles from the top of the tree
// ("Cave/Bouteilles à boire cette année"); a title may itself hold "/".
// Nothing when no item has that path.
std::optional<qint64> findItem(Connection &c, Kind kind, const QString &path);

// The longest title a node can have.
constexpr int kTitleLength = 128;

} // namespace queries
