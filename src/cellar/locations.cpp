/*
 * Keeps the cellar's place tree and the bottle lines filed under it. nodes() reads the rows in
 * NodePos order, parents() rebuilds the tree from each row's level alone, and paths() turns that
 * into the slash-joined text a bottle line stores; report() runs these three in that order.
 * linesOf() matches bottle lines against a path in code rather than in SQL. movePath() rewrites
 * the matched lines in one transaction, and only after every new path has been checked.
 * writeBack() stores an edited tree with fresh positions.
 */
#include "locations.h"

#include "platform/connection.h"

#include <QSet>
#include <stdexcept>

namespace locations {

namespace {

// The index of a named column, -1 when the result lacks it.
int column(const ResultSet &rs, const char *name)
{
    return int(rs.names.indexOf(QLatin1String(name)));
}

QString textAt(const ResultSet &rs, int row, int col)
{
    // An absent column and a null value both read as an empty string.
    return col < 0 || rs.at(row, col).isNull() ? QString() : rs.at(row, col).toString();
}

} // namespace

QList<Node> nodes(Connection &c)
{
    const ResultSet rs = c.select(QStringLiteral("SELECT Id, NodeTitle, NodeLevel, NodeImg FROM TREE_LOCATION ORDER BY NodePos"));
    const int id = column(rs, "Id"), title = column(rs, "NodeTitle"), level = column(rs, "NodeLevel"),
              image = column(rs, "NodeImg");
    QList<Node> out;
    out.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append({rs.at(r, id).toLongLong(), textAt(rs, r, title), rs.at(r, level).toInt(), rs.at(r, image).toByteArray()});
    return out;
}

QList<int> parents(const QList<Node> &nodes)
{
    // Every row starts at -2, which marks a row that fits nowhere. It keeps that value when one of
    // the continue branches below skips it.
    QList<int> parent(nodes.size(), -2);
    // previous is the last row that fitted; a row that fits nowhere never becomes previous.
    int previous = -1;
    for (int i = 0; i < nodes.size(); ++i) {
        const int level = nodes[i].level;
        const int previousLevel = previous < 0 ? 0 : nodes[previous].level;
        // Only a level-0 row can open the tree; deeper rows before it fit nowhere.
        if (previous < 0) {
            if (level != 0)
                continue;
            parent[i] = -1;
        } else if (level == previousLevel) {
            parent[i] = parent[previous];
        } else if (level > previousLevel) {
            // A row may go one level deeper than the row before, no more. Levels 0, 1, 2, 1, 3
            // give parents -1, 0, 1, 0, -2: the 3 follows a 1, and the next row is compared with
            // that 1 again.
            if (level != previousLevel + 1)
                continue;
            parent[i] = previous;
        } else {
            int sibling = -1;
            // Searches back from previous for the nearest fitted row at the same level and takes
            // its parent. Finding none, the row fits nowhere.
            for (int j = previous; j >= 0 && sibling < 0; --j)
                if (parent[j] != -2 && nodes[j].level == level)
                    sibling = j;
            if (sibling < 0)
                continue;
            parent[i] = parent[sibling];
        }
        previous = i;
    }
    return parent;
}

QStringList paths(const QList<Node> &nodes, const QList<int> &parents)
{
    QStringList out;
    out.reserve(nodes.size());
    for (int i = 0; i < nodes.size(); ++i) {
        if (parents[i] < 0) {
            out << QString(); // a top node, or one that fits nowhere
            continue;
        }
        // parents() only points to earlier rows, so the parent's path is already in out. A top
        // node's empty path gives its children their bare title: Localisations, Cave, Casier A
        // give "", "Cave", "Cave/Casier A".
        const QString above = out[parents[i]];
        out << (above.isEmpty() ? nodes[i].title : above + u'/' + nodes[i].title);
    }
    return out;
}

namespace {

// The lines at path or below it, with their place. Compared here, letter
// for letter: "Casier 1" is not "Casier 10", nor "casier 1", and no
// character of a title acts as a wildcard.
QList<std::pair<qint64, QString>> linesOf(Connection &c, const QString &path)
{
    QList<std::pair<qint64, QString>> out;
    // An empty path matches nothing here, so lines without a place are never caught.
    if (path.isEmpty())
        return out;
    // Reads the location of every bottle line of every dossier and compares them in code.
    const ResultSet rs = c.select(QStringLiteral("SELECT Id, Location FROM BOTTLE WHERE Location IS NOT NULL"));
    // With the slash, path "Casier 1" catches "Casier 1/Rangée 2" but not "Casier 10".
    const QString below = path + u'/';
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString location = rs.at(r, 1).toString();
        if (location == path || location.startsWith(below))
            out.append({rs.at(r, 0).toLongLong(), location});
    }
    return out;
}

} // namespace

qint64 linesUnder(Connection &c, const QString &path)
{
    return linesOf(c, path).size();
}

qint64 movePath(Connection &c, const QString &path, const QString &newPath)
{
    QList<std::pair<qint64, QString>> changes;
    for (const auto &[id, location] : linesOf(c, path)) {
        // The part after the old path is kept: "Cave/Casier A" to "Cave/Casier B" turns
        // "Cave/Casier A/Rangée 2" into "Cave/Casier B/Rangée 2". An empty newPath gives a null
        // QString, which clears the place.
        const QString moved = newPath.isEmpty() ? QString() : newPath + location.mid(path.size());
        // Every line is checked before the transaction opens, so a throw leaves all lines
        // untouched. The message shows at most 60 characters of the path.
        if (moved.size() > kMaxPath)
            throw std::runtime_error(
                QStringLiteral("La localisation « %1 » dépasserait %2 caractères : donnez un titre plus court.")
                    .arg(moved.left(60) + QStringLiteral("…"))
                    .arg(kMaxPath)
                    .toStdString());
        changes.append({id, moved});
    }
    Transaction t(c);
    for (const auto &[id, moved] : changes)
        c.exec(QStringLiteral("UPDATE BOTTLE SET Location=? WHERE Id=?"), {moved, id});
    t.commit();
    return changes.size();
}

void writeBack(Connection &c, const QList<Node> &nodes, const QList<qint64> &loaded, const QList<qint64> &kept)
{
    Transaction t(c);
    QSet<qint64> written;
    // pos numbers the nodes from 0 in list order and goes on counting for the kept rows.
    int pos = 0;
    for (const Node &n : nodes) {
        // An empty image is stored as null.
        const QVariant image = n.image.isEmpty() ? QVariant() : QVariant(n.image);
        if (n.id < 0) {
            c.exec(QStringLiteral("INSERT INTO TREE_LOCATION (NodeTitle, NodeLevel, NodePos, NodeImg) VALUES (?, ?, ?, ?)"),
                   {n.title, n.level, pos, image});
            // A new node's Id comes from the insert; recording it keeps the delete loop below from
            // treating it as gone.
            written.insert(c.lastInsertId());
        } else {
            c.exec(QStringLiteral("UPDATE TREE_LOCATION SET NodeTitle=?, NodeLevel=?, NodePos=?, NodeImg=? WHERE Id=?"),
                   {n.title, n.level, pos, image, n.id});
            written.insert(n.id);
        }
        ++pos;
    }
    for (qint64 id : kept)
        c.exec(QStringLiteral("UPDATE TREE_LOCATION SET NodePos=? WHERE Id=?"), {pos++, id});
    // Deletes each loaded Id that no node wrote.
    for (qint64 id : loaded)
        if (!written.contains(id))
            c.exec(QStringLiteral("DELETE FROM TREE_LOCATION WHERE Id=?"), {id});
    t.commit();
}

QList<Line> linesAt(Connection &c, qint64 dossier, const QString &path)
{
    // The dossier is bound once and path twice; the second binding lets an empty path also match
    // lines with a null Location.
    const ResultSet rs =
        c.select(QStringLiteral("SELECT BOTTLE.Id as [BottleId], BOTTLE.Id_Wine as [WineId], BOTTLE.Quantity as [Quantity], "
                                "WINE.Title as [Title], BOTTLE.Vintage as [Vintage], WINE.Category as [Category], "
                                "WINE.Color as [Color], BOTTLE.Location as [Location] FROM BOTTLE INNER JOIN WINE ON "
                                "BOTTLE.Id_Wine = WINE.Id WHERE WINE.Id_File=? AND (BOTTLE.Location=? OR (? = '' AND "
                                "BOTTLE.Location IS NULL)) ORDER BY WINE.Title, BOTTLE.Vintage"),
                 {dossier, path, path});
    const int bottle = column(rs, "BottleId"), wine = column(rs, "WineId"), quantity = column(rs, "Quantity"),
              title = column(rs, "Title"), vintage = column(rs, "Vintage"), category = column(rs, "Category"),
              colour = column(rs, "Color"), location = column(rs, "Location");
    QList<Line> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // The database compares without regard to case; a place is exact.
        if (textAt(rs, r, location) != path)
            continue;
        out.append({rs.at(r, bottle).toLongLong(), rs.at(r, wine).toLongLong(), textAt(rs, r, quantity), textAt(rs, r, title),
                    textAt(rs, r, vintage), textAt(rs, r, category), textAt(rs, r, colour)});
    }
    return out;
}

QString lineText(const Line &line)
{
    QString text;
    // The text runs quantity, title (or "Sans nom"), vintage, then category and colour in
    // brackets. " - " joins the last two only when both are set: quantity "6" and colour "Rouge"
    // alone give "6 Sans nom (Rouge)".
    if (!line.quantity.isEmpty())
        text += line.quantity + u' ';
    text += line.title.isEmpty() ? QStringLiteral("Sans nom") : line.title;
    if (!line.vintage.isEmpty())
        text += u' ' + line.vintage;
    if (!line.category.isEmpty() || !line.colour.isEmpty()) {
        text += QStringLiteral(" (") + line.category;
        if (!line.category.isEmpty() && !line.colour.isEmpty())
            text += QStringLiteral(" - ");
        text += line.colour + u')';
    }
    return text;
}

QStringList report(Connection &c, qint64 dossier)
{
    const QList<Node> all = nodes(c);
    const QList<int> parent = parents(all);
    const QStringList path = paths(all, parent);
    QStringList out;
    for (int i = 0; i < all.size(); ++i) {
        // Rows that fit nowhere leave no line in the report.
        if (parent[i] == -2)
            continue;
        qint64 lines = 0, bottles = 0;
        // The top node holds the lines that have no place.
        if (!path[i].isEmpty() || parent[i] == -1)
            for (const Line &l : linesAt(c, dossier, path[i])) {
                ++lines;
                // A quantity that does not read as a whole number adds 0.
                bottles += l.quantity.toLongLong();
            }
        // Each line is indented two spaces per level, followed by the title, the line count and
        // the bottle count, separated by tabs.
        out << QString(all[i].level * 2, u' ') + all[i].title + u'\t' + QString::number(lines) + u'\t' + QString::number(bottles);
    }
    return out;
}

} // namespace locations
