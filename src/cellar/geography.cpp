/*
 * Reads and edits the shared three-level geography of countries, regions and appellations through
 * a Connection. Ids and titles are always bound as parameters; only a table name is written into
 * statements, and table() maps a Level to it. Appellation lookups go through kPlaces, which climbs
 * from each appellation to its region and country, and named() turns the first row of such a
 * result into a Named. remove() and below() walk the same levels: one deletes the rows under a
 * country or region, the other counts them.
 */
#include "geography.h"

#include "platform/connection.h"

namespace geography {

namespace {

// Every appellation with its region and country. The LEFT JOINs keep an appellation whose region
// or country row is missing, with that level's columns null. Callers append their own WHERE and
// ORDER BY.
const QString kPlaces = QStringLiteral(
    "SELECT WINE_COUNTRY.Id as [CountryId], WINE_COUNTRY.Title as [CountryTitle], WINE_REGION.Id as [RegionId], "
    "WINE_REGION.Title as [RegionTitle], WINE_APPELLATION.Id as [AppellationId], WINE_APPELLATION.Title as "
    "[AppellationTitle] FROM WINE_APPELLATION LEFT JOIN (WINE_REGION LEFT JOIN WINE_COUNTRY ON WINE_REGION.Id_Country "
    "= WINE_COUNTRY.Id) ON WINE_APPELLATION.Id_Region = WINE_REGION.Id");

// Appellation, and any value outside the three cases, falls through to WINE_APPELLATION.
QString table(Level level)
{
    switch (level) {
    case Level::Country:
        return QStringLiteral("WINE_COUNTRY");
    case Level::Region:
        return QStringLiteral("WINE_REGION");
    case Level::Appellation:
        break;
    }
    return QStringLiteral("WINE_APPELLATION");
}

// The first row of rs read from the two given columns. When rs has no rows, QList::value returns a
// default Named.
Named named(const ResultSet &rs, const char *idField, const char *titleField)
{
    const QList<Named> rows = namedRows(rs, QLatin1String(idField), QLatin1String(titleField));
    return rows.value(0);
}

} // namespace

std::optional<QString> titleOf(Connection &c, Level level, qint64 id)
{
    // A negative id answers none without a query.
    if (id < 0)
        return std::nullopt;
    const QVariant title = c.scalar(QStringLiteral("SELECT Title FROM %1 WHERE Id=?").arg(table(level)), {id});
    // An invalid value means no row matched; a null value means the row has no title.
    if (!title.isValid() || title.isNull())
        return std::nullopt;
    return title.toString();
}

QList<Named> countries(Connection &c)
{
    return namedRows(c.select(QStringLiteral("SELECT Id, Title FROM WINE_COUNTRY ORDER BY Title")), QStringLiteral("Id"),
                     QStringLiteral("Title"));
}

QList<Named> regions(Connection &c, qint64 country)
{
    // A negative country lists the regions of every country.
    const ResultSet rs =
        country >= 0 ? c.select(QStringLiteral("SELECT Id, Title FROM WINE_REGION WHERE Id_Country=? ORDER BY Title"), {country})
                     : c.select(QStringLiteral("SELECT Id, Title FROM WINE_REGION ORDER BY Title"));
    return namedRows(rs, QStringLiteral("Id"), QStringLiteral("Title"));
}

QList<Named> appellations(Connection &c, qint64 region, qint64 country)
{
    const QString order = QStringLiteral(" ORDER BY WINE_APPELLATION.Title");
    ResultSet rs;
    // The region takes precedence over the country: region 4 with country 2 lists only region 4's
    // appellations, whatever country it lies in.
    if (region >= 0)
        rs = c.select(kPlaces + QStringLiteral(" WHERE WINE_REGION.Id=?") + order, {region});
    else if (country >= 0)
        rs = c.select(kPlaces + QStringLiteral(" WHERE WINE_COUNTRY.Id=?") + order, {country});
    else
        rs = c.select(kPlaces + order);
    return namedRows(rs, QStringLiteral("AppellationId"), QStringLiteral("AppellationTitle"));
}

qint64 countryByTitle(Connection &c, const QString &title)
{
    const QVariant id = c.scalar(QStringLiteral("SELECT Id FROM WINE_COUNTRY WHERE Title=?"), {title});
    // No matching row, or a null Id, gives -1.
    return id.isValid() && !id.isNull() ? id.toLongLong() : -1;
}

std::optional<Place> placeOfRegion(Connection &c, qint64 region)
{
    // The LEFT JOIN still returns a region whose country is gone, with null country columns; only
    // a missing region gives none. The Place's region part stays default.
    const ResultSet rs =
        c.select(QStringLiteral("SELECT WINE_COUNTRY.Id as [CountryId], WINE_COUNTRY.Title as [CountryTitle] FROM WINE_REGION "
                                "LEFT JOIN WINE_COUNTRY ON WINE_REGION.Id_Country = WINE_COUNTRY.Id WHERE WINE_REGION.Id=?"),
                 {region});
    if (rs.rowCount() == 0)
        return std::nullopt;
    return Place{named(rs, "CountryId", "CountryTitle"), {}};
}

std::optional<Place> placeOfAppellation(Connection &c, qint64 appellation)
{
    const ResultSet rs = c.select(kPlaces + QStringLiteral(" WHERE WINE_APPELLATION.Id=?"), {appellation});
    if (rs.rowCount() == 0)
        return std::nullopt;
    // Both levels come from the one row that kPlaces gives for the appellation.
    return Place{named(rs, "CountryId", "CountryTitle"), named(rs, "RegionId", "RegionTitle")};
}

QList<Named> appellationsOf(Connection &c, qint64 region)
{
    return namedRows(
        c.select(QStringLiteral("SELECT Id, Title FROM WINE_APPELLATION WHERE Id_Region=? ORDER BY Title"), {region}),
        QStringLiteral("Id"), QStringLiteral("Title"));
}

qint64 add(Connection &c, Level level, const QString &title, qint64 parent)
{
    // parent is bound only for a region or an appellation.
    switch (level) {
    case Level::Country:
        // Id_File keeps its default, -1: a shared row.
        c.exec(QStringLiteral("INSERT INTO WINE_COUNTRY (Title) VALUES (?)"), {title});
        break;
    case Level::Region:
        c.exec(QStringLiteral("INSERT INTO WINE_REGION (Id_Country, Title) VALUES (?, ?)"), {parent, title});
        break;
    case Level::Appellation:
        c.exec(QStringLiteral("INSERT INTO WINE_APPELLATION (Id_Region, Title) VALUES (?, ?)"), {parent, title});
        break;
    }
    // The Id of the row inserted by whichever branch ran.
    return c.lastInsertId();
}

void rename(Connection &c, Level level, qint64 id, const QString &title)
{
    // Only table(level) is written into the text; title and id are bound.
    c.exec(QStringLiteral("UPDATE %1 SET Title=? WHERE Id=?").arg(table(level)), {title, id});
}

void remove(Connection &c, Level level, qint64 id)
{
    // The deletes share one transaction, and commit runs only after every statement has returned.
    Transaction t(c);
    switch (level) {
    case Level::Country:
        // Appellations go first because they are found through their regions' Id_Country. Deleting
        // the regions first would leave those appellations out of reach of this query.
        c.exec(QStringLiteral("DELETE FROM WINE_APPELLATION WHERE Id_Region IN (SELECT Id FROM WINE_REGION WHERE Id_Country=?)"),
               {id});
        c.exec(QStringLiteral("DELETE FROM WINE_REGION WHERE Id_Country=?"), {id});
        c.exec(QStringLiteral("DELETE FROM WINE_COUNTRY WHERE Id=?"), {id});
        break;
    case Level::Region:
        c.exec(QStringLiteral("DELETE FROM WINE_APPELLATION WHERE Id_Region=?"), {id});
        c.exec(QStringLiteral("DELETE FROM WINE_REGION WHERE Id=?"), {id});
        break;
    case Level::Appellation:
        c.exec(QStringLiteral("DELETE FROM WINE_APPELLATION WHERE Id=?"), {id});
        break;
    }
    t.commit();
}

Below below(Connection &c, Level level, qint64 id)
{
    Below b;
    // An appellation has nothing below it and keeps both counts at 0.
    if (level == Level::Country) {
        b.regions = c.scalar(QStringLiteral("SELECT COUNT(*) FROM WINE_REGION WHERE Id_Country=?"), {id}).toLongLong();
        b.appellations = c.scalar(QStringLiteral("SELECT COUNT(*) FROM WINE_APPELLATION WHERE Id_Region IN "
                                                 "(SELECT Id FROM WINE_REGION WHERE Id_Country=?)"),
                                  {id})
                             .toLongLong();
    } else if (level == Level::Region) {
        b.appellations = c.scalar(QStringLiteral("SELECT COUNT(*) FROM WINE_APPELLATION WHERE Id_Region=?"), {id}).toLongLong();
    }
    return b;
}

} // namespace geography
