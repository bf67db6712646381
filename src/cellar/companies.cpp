/*
 * Reads and changes COMPAGNY rows, where CoType tells suppliers from producers. list and titleOf
 * run plain statements. showList instead rewrites the WHERE and ORDER BY lines of a dataset it is
 * handed, between a close and an open. remove first moves references in WINE or BOTTLE to -1 and
 * then deletes the row, all in one transaction; a producer's picture file is only queued for
 * removal, through afterCommit.
 */
#include "companies.h"

#include "platform/connection.h"
#include "platform/dataset.h"

#include <QFile>

namespace companies {

std::optional<QString> titleOf(Connection &c, qint64 id)
{
    // Negative ids, such as the -1 stored for no company, skip the query.
    if (id < 0)
        return std::nullopt;
    const QVariant title = c.scalar(QStringLiteral("SELECT Title FROM COMPAGNY WHERE Id=?"), {id});
    // An invalid value means no row came back; a null value means the row has no title.
    if (!title.isValid() || title.isNull())
        return std::nullopt;
    return title.toString();
}

QList<Named> list(Connection &c, Kind kind)
{
    // The kind's enum value is the CoType: 1 for suppliers, 2 for producers.
    return namedRows(c.select(QStringLiteral("SELECT Id, Title FROM COMPAGNY WHERE CoType=? ORDER BY Title"), {int(kind)}),
                     QStringLiteral("Id"), QStringLiteral("Title"));
}

QStringList listColumns(Kind kind)
{
    QStringList columns{QStringLiteral("Title"), QStringLiteral("Name"), QStringLiteral("City")};
    if (kind == Kind::Producer)
        columns << QStringLiteral("Region");
    columns << QStringLiteral("Country") << QStringLiteral("Phone") << QStringLiteral("Fax") << QStringLiteral("Email")
            << QStringLiteral("WebSite");
    return columns;
}

void showList(Dataset &ds, Kind kind, const QString &orderField)
{
    // Only a known column name reaches the statement.
    const QString order = listColumns(kind).contains(orderField) ? orderField : QStringLiteral("Title");
    // Closed before its clauses are replaced, then reopened to run the new statement.
    ds.close();
    ds.replaceClauseLine(QStringLiteral("WHERE"), QStringLiteral("WHERE CoType=%1").arg(int(kind)));
    ds.replaceClauseLine(QStringLiteral("ORDER BY"), QStringLiteral("ORDER BY ") + order);
    ds.open();
}

qint64 uses(Connection &c, Kind kind, qint64 id)
{
    // A producer is counted through the wines that name it, a supplier through the bottle lines
    // that name it as purchase company.
    const QVariant n = kind == Kind::Producer
                           ? c.scalar(QStringLiteral("SELECT COUNT(*) FROM WINE WHERE Id_Producer=?"), {id})
                           : c.scalar(QStringLiteral("SELECT COUNT(*) FROM BOTTLE WHERE Id_PurchaseCompagny=?"), {id});
    return n.toLongLong();
}

QString picturePath(const QString &dataFolder, qint64 id)
{
    // dataFolder is joined as it is, so it needs its trailing separator: "C:/Cave/" and 12 give
    // "C:/Cave/Images/Producer12.jpg".
    return dataFolder + QStringLiteral("Images/Producer%1.jpg").arg(id);
}

void remove(Connection &c, Kind kind, qint64 id, const QString &dataFolder)
{
    Transaction t(c);
    if (kind == Kind::Producer) {
        c.exec(QStringLiteral("UPDATE WINE SET Id_Producer=-1 WHERE Id_Producer=?"), {id});
        const QString picture = picturePath(dataFolder, id);
        // The path is captured by value and the file removal waits for the commit.
        c.afterCommit([picture] { QFile::remove(picture); });
    } else {
        c.exec(QStringLiteral("UPDATE BOTTLE SET Id_PurchaseCompagny=-1 WHERE Id_PurchaseCompagny=?"), {id});
    }
    // CoType is in the condition as well, so an id of the other kind deletes nothing.
    c.exec(QStringLiteral("DELETE FROM COMPAGNY WHERE Id=? AND CoType=?"), {id, int(kind)});
    t.commit();
}

QString mailUrl(const QString &email)
{
    return QStringLiteral("mailto:") + email.trimmed();
}

QString webUrl(const QString &site)
{
    const QString s = site.trimmed();
    if (s.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || s.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return s;
    return QStringLiteral("http://") + s;
}

} // namespace companies
