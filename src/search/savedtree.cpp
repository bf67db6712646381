/*
 * Reads and writes the shared trees of saved queries and of saved statistics; the Kind picks the
 * table pair. The tree table holds the nodes, and the query table holds their definitions keyed by
 * Id_Tree. The tree is stored flat, each row with its position and depth: readTree gives the rows
 * in order, placeTree rebuilds the parents from the levels, and writeTree takes the nodes back in
 * depth-first order and replaces the stored tree with them. addItem, readDefinition and
 * saveDefinition handle one item's definition directly, and findItem walks the rebuilt tree by a
 * path of titles.
 */
#include "savedtree.h"

#include "platform/connection.h"

#include <QSet>

namespace queries {
namespace {

QString treeTable(Kind kind)
{
    return kind == Kind::Stat ? QStringLiteral("STAT_TREE") : QStringLiteral("SQL_TREE");
}

QString queryTable(Kind kind)
{
    return kind == Kind::Stat ? QStringLiteral("STAT_QUERY") : QStringLiteral("SQL_QUERY");
}

// Walks the children of parent in row order, comparing titles without regard to case. An item
// whose title equals the whole rest ends the search. A node whose title followed by "/" starts
// rest is searched below with the remainder, and both tests are tried on each row, so a title
// holding "/" still matches. For "A/B/C", an item "C" in a top folder "A/B" is found, and so is an
// item "C" under folders "A" then "B", whichever comes first.
std::optional<qint64> findBelow(const QList<TreeRow> &rows, const QList<int> &parents, int parent, const QString &rest)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (parents[i] != parent)
            continue;
        const QString &title = rows[i].title;
        if (rows[i].type == Item && rest.compare(title, Qt::CaseInsensitive) == 0)
            return rows[i].id;
        if (rest.startsWith(title + u'/', Qt::CaseInsensitive))
            if (const auto found = findBelow(rows, parents, i, rest.mid(title.size() + 1)))
                return found;
    }
    return std::nullopt;
}

} // namespace

QList<TreeRow> readTree(Connection &c, Kind kind)
{
    // Only rows with Id_File -1 belong to the shared tree. Id breaks ties in NodePos, so the order
    // is stable. Any NodeType other than Item is read as a folder.
    const ResultSet rs = c.select(QStringLiteral("SELECT Id, NodeTitle, NodeLevel, NodeType FROM %1 WHERE Id_File=-1 "
                                                 "ORDER BY NodePos, Id")
                                      .arg(treeTable(kind)));
    QList<TreeRow> rows;
    for (int r = 0; r < rs.rowCount(); ++r)
        rows << TreeRow{rs.at(r, 0).toLongLong(), rs.at(r, 1).toString(), rs.at(r, 2).toInt(),
                        rs.at(r, 3).toInt() == Item ? Item : Folder};
    return rows;
}

QList<int> placeTree(const QList<TreeRow> &rows)
{
    QList<int> parents;
    for (int i = 0; i < rows.size(); ++i) {
        // The first row is always placed at the top, whatever its level.
        if (i == 0) {
            parents << -1;
            continue;
        }
        const int level = rows[i].level;
        const int previous = rows[i - 1].level;
        if (level == previous) {
            parents << parents[i - 1];
        } else if (level > previous) {
            // Any deeper row becomes a child of the previous row, even when it is more than one
            // level deeper.
            parents << i - 1;
        } else {
            // For a shallower row, the nearest earlier row of the same level gives the parent;
            // when there is none, the row goes to the top.
            int parent = -1;
            for (int j = i - 1; j >= 0; --j) {
                if (rows[j].level == level) {
                    parent = parents[j];
                    break;
                }
            }
            parents << parent;
        }
    }
    return parents;
}

QList<qint64> writeTree(Connection &c, Kind kind, const QList<WrittenNode> &nodes)
{
    const QString tree = treeTable(kind);
    Transaction t(c);
    QList<qint64> ids;
    for (int pos = 0; pos < nodes.size(); ++pos) {
        const WrittenNode &n = nodes[pos];
        const QVariantList values{pos, n.type, n.title, n.level};
        qint64 id = n.id;
        // The NodePos written is the node's index in the list, so the stored order is exactly the
        // order passed. A node without an Id, or whose row no longer exists (the UPDATE touches no
        // row), is inserted and gets a new Id.
        if (id < 0
            || c.exec(QStringLiteral("UPDATE %1 SET Id_File=-1, NodePos=?, NodeType=?, NodeTitle=?, NodeLevel=? WHERE Id=?")
                          .arg(tree),
                      values + QVariantList{id})
                   == 0) {
            c.exec(QStringLiteral("INSERT INTO %1 (Id_File, NodePos, NodeType, NodeTitle, NodeLevel) VALUES (-1, ?, ?, ?, ?)")
                       .arg(tree),
                   values);
            id = c.lastInsertId();
        }
        ids << id;
    }
    // Every shared row whose Id was not just written is deleted, its definitions first. This is
    // how removed nodes, and the items inside removed folders, leave the database.
    const QSet<qint64> written(ids.cbegin(), ids.cend());
    const ResultSet rs = c.select(QStringLiteral("SELECT Id FROM %1 WHERE Id_File=-1").arg(tree));
    for (int r = 0; r < rs.rowCount(); ++r) {
        const qint64 id = rs.at(r, 0).toLongLong();
        if (written.contains(id))
            continue;
        c.exec(QStringLiteral("DELETE FROM %1 WHERE Id_Tree=?").arg(queryTable(kind)), {id});
        c.exec(QStringLiteral("DELETE FROM %1 WHERE Id=?").arg(tree), {id});
    }
    t.commit();
    return ids;
}

qint64 addItem(Connection &c, Kind kind, const QString &title, int level, const QString &definition)
{
    const QString tree = treeTable(kind);
    Transaction t(c);
    // The new item goes one past the largest NodePos. On an empty tree, Max gives null, which
    // reads as 0, so the item gets position 1.
    const qint64 last = c.scalar(QStringLiteral("SELECT Max(NodePos) FROM %1 WHERE Id_File=-1").arg(tree)).toLongLong();
    c.exec(QStringLiteral("INSERT INTO %1 (Id_File, NodePos, NodeType, NodeTitle, NodeLevel) VALUES (-1, ?, ?, ?, ?)").arg(tree),
           {last + 1, int(Item), title, level});
    const qint64 id = c.lastInsertId();
    // The definition row takes the Id read right after the node's insert, inside the same
    // transaction.
    c.exec(QStringLiteral("INSERT INTO %1 (Id_Tree, Query) VALUES (?, ?)").arg(queryTable(kind)), {id, definition});
    t.commit();
    return id;
}

QString readDefinition(Connection &c, Kind kind, qint64 treeId)
{
    const QVariant text =
        c.scalar(QStringLiteral("SELECT Query FROM %1 WHERE Id_Tree=? ORDER BY Id").arg(queryTable(kind)), {treeId});
    // An item without a definition row gives an empty text.
    return text.isValid() ? text.toString() : QString();
}

void saveDefinition(Connection &c, Kind kind, qint64 treeId, const QString &definition)
{
    const QString table = queryTable(kind);
    Transaction t(c);
    // An UPDATE that touches no row means the item had no definition yet, so one is inserted.
    if (c.exec(QStringLiteral("UPDATE %1 SET Query=? WHERE Id_Tree=?").arg(table), {definition, treeId}) == 0)
        c.exec(QStringLiteral("INSERT INTO %1 (Id_Tree, Query) VALUES (?, ?)").arg(table), {treeId, definition});
    t.commit();
}

std::optional<qint64> findItem(Connection &c, Kind kind, const QString &path)
{
    const QList<TreeRow> rows = readTree(c, kind);
    // The search starts at the top-level rows (parent -1) with the whole path.
    return findBelow(rows, placeTree(rows), -1, path);
}

} // namespace queries
