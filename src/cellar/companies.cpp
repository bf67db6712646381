#include "companies.h"

#include "platform/connection.h"

namespace companies {

std::optional<QString> titleOf(Connection &c, qint64 id)
{
    if (id < 0)
        return std::nullopt;
    const QVariant title = c.scalar(QStringLiteral("SELECT Title FROM COMPAGNY WHERE Id=?"), {id});
    if (!title.isValid() || title.isNull())
        return std::nullopt;
    return title.toString();
}

QList<Named> list(Connection &c, Kind kind)
{
    return namedRows(c.select(QStringLiteral("SELECT Id, Title FROM COMPAGNY WHERE CoType=? ORDER BY Title"), {int(kind)}),
                     QStringLiteral("Id"), QStringLiteral("Title"));
}

} // namespace companies
