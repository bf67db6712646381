/*
 * Works on TREE_MISC, a list of branch rows at level 0 and entry rows at level 1, kept in NodePos
 * order. GetTreeItemsString reads one branch's entries as CRLF text, and nodes reads the whole
 * tree. writeBack stores an edited node list by position in a single transaction. rewriteValue
 * renames a value in the wine or bottle column that a branch feeds, and uniqueSorted turns typed
 * text into a French-sorted list without case-insensitive duplicates.
 */
#include "characteristics.h"

#include "platform/connection.h"
#include "platform/jetsql.h"
#include "texts/frenchorder.h"

#include <QRegularExpression>
#include <QSet>

namespace characteristics {

QString GetTreeItemsString(Connection &c, const QString &branch)
{
    const ResultSet rs = c.select(QStringLiteral("SELECT NodeTitle, NodeLevel FROM TREE_MISC ORDER BY NodePos"));
    // The leading empty entry gives a blank first line: entries A and B yield "\r\nA\r\nB\r\n".
    QStringList entries{QString()};
    bool collecting = false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString title = rs.at(r, 0).toString();
        const int level = rs.at(r, 1).toInt();
        // Collecting starts on the row whose title matches the branch and stops at the next
        // level-0 row; only level-1 rows in between are taken.
        if (title == branch)
            collecting = true;
        else if (level == 0)
            collecting = false;
        if (collecting && level == 1)
            entries << title;
    }
    return entries.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QList<Node> nodes(Connection &c)
{
    const ResultSet rs = c.select(QStringLiteral("SELECT Id, NodeTitle, NodeLevel FROM TREE_MISC ORDER BY NodePos"));
    // Columns are found by name in the result rather than by position.
    const int id = int(rs.names.indexOf(QStringLiteral("Id")));
    const int title = int(rs.names.indexOf(QStringLiteral("NodeTitle")));
    const int level = int(rs.names.indexOf(QStringLiteral("NodeLevel")));
    QList<Node> out;
    out.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append({rs.at(r, id).toLongLong(), rs.at(r, title).toString(), rs.at(r, level).toInt()});
    return out;
}

// Branches not listed here return an empty string, and rewriteValue then does nothing.
QString followingColumn(const QString &branch)
{
    if (branch == QStringLiteral("Catégorie"))
        return QStringLiteral("WINE.Category");
    if (branch == QStringLiteral("Cépage"))
        return QStringLiteral("WINE.Cepage");
    if (branch == QStringLiteral("Classement"))
        return QStringLiteral("WINE.Classification");
    if (branch == QStringLiteral("Format"))
        return QStringLiteral("BOTTLE.Format");
    return {};
}

void rewriteValue(Connection &c, const QString &branch, const QString &oldTitle, const QString &newTitle)
{
    const QString target = followingColumn(branch);
    if (target.isEmpty())
        return;
    // "WINE.Cepage" splits into table WINE and column Cepage.
    const QString table = target.section(u'.', 0, 0);
    const QString column = target.section(u'.', 1);
    Transaction t(c);
    // Every row holding the old title takes the new one; both titles are quoted with jetsql::quote
    // rather than bound.
    c.exec(
        QStringLiteral("UPDATE %1 SET %2=%3 WHERE %2=%4").arg(table, column, jetsql::quote(newTitle), jetsql::quote(oldTitle)));
    t.commit();
}

void writeBack(Connection &c, const QList<Node> &nodes, const QList<qint64> &loaded, const QList<qint64> &kept)
{
    Transaction t(c);
    QSet<qint64> written;
    // Positions run 0, 1, 2 in list order. Nodes with a negative id are new and inserted; the
    // others are updated by id.
    int pos = 0;
    for (const Node &n : nodes) {
        if (n.id < 0) {
            c.exec(QStringLiteral("INSERT INTO TREE_MISC (NodeTitle, NodeLevel, NodePos) VALUES (?, ?, ?)"),
                   {n.title, n.level, pos});
            written.insert(c.lastInsertId());
        } else {
            c.exec(QStringLiteral("UPDATE TREE_MISC SET NodeTitle=?, NodeLevel=?, NodePos=? WHERE Id=?"),
                   {n.title, n.level, pos, n.id});
            written.insert(n.id);
        }
        ++pos;
    }
    // Rows left out of the view keep their order after the view's rows.
    for (qint64 id : kept)
        c.exec(QStringLiteral("UPDATE TREE_MISC SET NodePos=? WHERE Id=?"), {pos++, id});
    // Ids from loaded that this call neither inserted nor updated are deleted.
    for (qint64 id : loaded)
        if (!written.contains(id))
            c.exec(QStringLiteral("DELETE FROM TREE_MISC WHERE Id=?"), {id});
    t.commit();
}

QStringList uniqueSorted(const QString &text)
{
    // Any line-end style splits. Only trailing empty lines are dropped, so a final newline adds no
    // entry but a blank line in the middle stays.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    texts::sortFrench(lines);
    QStringList out;
    QSet<QString> seen;
    // Duplicates compare in lower case after sorting, so of "Merlot" and "merlot" the one
    // sortFrench puts first is kept.
    for (const QString &l : lines)
        if (!seen.contains(l.toLower())) {
            seen.insert(l.toLower());
            out << l;
        }
    return out;
}

} // namespace characteristics
