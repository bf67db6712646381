#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class Connection;

// The cellar's places (TREE_LOCATION, one tree shared by every dossier) and
// the bottle lines stored there. A line holds its place as a path of
// titles below the top node, joined by "/" ("Cave/Casier A/Rangée 2"); the
// paths are rewritten when a place is renamed or deleted.
namespace locations {

// The top node's title, never part of a path.
inline const QString kRoot = QStringLiteral("Localisations");
// BOTTLE.Location holds at most this many characters.
constexpr int kMaxPath = 255;

struct Node {
    qint64 id = -1; // -1 for a node not written yet
    QString title;
    int level = 0;
    QByteArray image; // NodeImg: the small picture before the title
};
// Every row of the tree in stored order (NodePos).
QList<Node> nodes(Connection &c);

// The parent of each node, as an index into nodes: -1 for a top node, -2
// for a row that fits nowhere (a level deeper than the row before allows).
// A row at the previous row's level is its sibling, a deeper one its child,
// a shallower one the sibling of the nearest earlier row at its level.
QList<int> parents(const QList<Node> &nodes);
// The path of each node (empty for a top node and for what fits nowhere).
QStringList paths(const QList<Node> &nodes, const QList<int> &parents);

// Every bottle line of every dossier whose place is path, or lies below it
// (the path followed by "/"), takes newPath in its place; an empty newPath
// clears the place of those lines instead. One transaction; throws, writing
// nothing, when a rewritten path would be longer than a line holds. The
// number of lines changed.
qint64 movePath(Connection &c, const QString &path, const QString &newPath);
// How many bottle lines of every dossier lie at path or below it.
qint64 linesUnder(Connection &c, const QString &path);

// Writes the nodes in order (NodePos from 0), then the rows kept out of the
// view after them in their own order, and deletes the loaded rows that are
// gone. One transaction.
void writeBack(Connection &c, const QList<Node> &nodes, const QList<qint64> &loaded, const QList<qint64> &kept);

// A bottle line of a dossier at a place.
struct Line {
    qint64 bottle = -1, wine = -1;
    QString quantity, title, vintage, category, colour;
};
// The lines of the dossier whose place is exactly path (an empty path: the
// lines without a place), by wine title and vintage.
QList<Line> linesAt(Connection &c, qint64 dossier, const QString &path);
// How the browser names a line: "6 Château X 2015 (Rouge - Grand vin)".
QString lineText(const Line &line);

// The tree as text, one place a line, indented by its depth, with the
// number of bottle lines and bottles of the dossier stored exactly there
// (at the top node, those without a place).
QStringList report(Connection &c, qint64 dossier);

} // namespace locations
