/*
 * Turns the filter bar's texts and ids into SQL conditions, and keeps the seven visible texts per
 * dossier in an INI file. A text criterion counts only when isSet, so a field still showing its
 * label adds nothing, and an id criterion counts from 0 up. Texts are quoted by doubling single
 * quotes; the vintage reaches the SQL only as a parsed integer. load returns texts with every id
 * at -1, so resolve has to run before wineConditions can use the country, region and appellation.
 */
#include "filters.h"

#include "characteristics.h"
#include "geography.h"
#include "platform/connection.h"
#include "platform/ini.h"

namespace filters {

namespace {

// The visible fields as "filter.def" names them, with their not-set texts.
struct Saved {
    // key is the INI key, text the member it fills, and notSet the label that member shows when
    // not set.
    const char *key;
    QString Filters::*text;
    const QString &notSet;
};
// Only these seven are saved; grape variety, classification, producer and supplier are not.
const Saved kSaved[] = {{"Ed_Vintage", &Filters::vintage, kVintage},
                        {"Ed_Category", &Filters::category, kCategory},
                        {"Ed_Color", &Filters::color, kColor},
                        {"Ed_Format", &Filters::format, kFormat},
                        {"Ed_Country", &Filters::country, kCountry},
                        {"Ed_Region", &Filters::region, kRegion},
                        {"Ed_Appellation", &Filters::appellation, kAppellation}};

QString textCondition(const QString &column, const QString &text, const QString &notSet = {})
{
    // Set text gives e.g. " AND WINE.Color='Rouge'"; unset text gives nothing.
    return isSet(text, notSet) ? QStringLiteral(" AND ") + column + u'=' + quoted(text) : QString();
}

QString idCondition(const QString &column, qint64 id)
{
    // Id 7 gives " AND WINE.Id_Country=7"; -1 gives nothing.
    return id >= 0 ? QStringLiteral(" AND ") + column + u'=' + QString::number(id) : QString();
}

// Only a year is spliced into the statement.
int vintageOf(const QString &text)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    // "1990" gives 1990; "Millésime" or "19x0" gives 0.
    return ok ? year : 0;
}

} // namespace

bool Filters::anySet() const
{
    // Set: narrowing either list.
    return !wineConditions(*this).isEmpty() || !bottleConditions(*this).isEmpty();
}

bool isSet(const QString &text, const QString &notSet)
{
    return !text.isEmpty() && text != notSet;
}

QString quoted(const QString &text)
{
    QString doubled = text;
    // O'Neil becomes 'O''Neil'.
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString wineConditions(const Filters &f)
{
    // Grape variety and classification have no label, so any non-empty text in them counts.
    return textCondition(QStringLiteral("WINE.Category"), f.category, kCategory)
           + idCondition(QStringLiteral("WINE.Id_Country"), f.countryId)
           + idCondition(QStringLiteral("WINE.Id_Region"), f.regionId)
           + idCondition(QStringLiteral("WINE.Id_Appellation"), f.appellationId)
           + textCondition(QStringLiteral("WINE.Cepage"), f.cepage)
           + idCondition(QStringLiteral("WINE.Id_Producer"), f.producerId)
           + textCondition(QStringLiteral("WINE.Color"), f.color, kColor)
           + textCondition(QStringLiteral("WINE.Classification"), f.classification);
}

QString bottleConditions(const Filters &f)
{
    QString out = textCondition(QStringLiteral("BOTTLE.Format"), f.format, kFormat)
                  + idCondition(QStringLiteral("BOTTLE.Id_PurchaseCompagny"), f.supplierId);
    // Needs both tests: a vintage still showing its label adds nothing, and neither does "0" or
    // other text that does not parse.
    if (const int year = vintageOf(f.vintage); isSet(f.vintage, kVintage) && year != 0)
        out += QStringLiteral(" AND BOTTLE.Vintage=") + QString::number(year);
    return out;
}

Filters load(const QString &path, qint64 dossier)
{
    const IniFile ini(path);
    const QString section = QString::number(dossier);
    Filters f;
    for (const Saved &s : kSaved) {
        // A missing key, or an empty stored value, gives the label.
        const QString text = ini.value(section, QLatin1String(s.key), s.notSet);
        f.*s.text = text.isEmpty() ? s.notSet : text;
    }
    // A saved vintage that does not parse as a year goes back to its label.
    if (vintageOf(f.vintage) == 0)
        f.vintage = kVintage;
    return f;
}

bool save(const QString &path, qint64 dossier, const Filters &f)
{
    IniFile ini(path);
    const QString section = QString::number(dossier);
    for (const Saved &s : kSaved)
        ini.setValue(section, QLatin1String(s.key), f.*s.text);
    return ini.saveAs(path);
}

void resolve(Connection &c, Filters &f)
{
    // Each lookup passes the id found one level up, which may be -1; a lookup that comes back
    // negative puts the label back.
    f.countryId = isSet(f.country, kCountry) ? geography::countryByTitle(c, f.country) : -1;
    if (f.countryId < 0)
        f.country = kCountry;
    f.regionId = isSet(f.region, kRegion) ? geography::regionByTitle(c, f.region, f.countryId) : -1;
    if (f.regionId < 0)
        f.region = kRegion;
    f.appellationId =
        isSet(f.appellation, kAppellation) ? geography::appellationByTitle(c, f.appellation, f.regionId, f.countryId) : -1;
    if (f.appellationId < 0)
        f.appellation = kAppellation;
}

QStringList branchEntries(Connection &c, const QString &branch)
{
    QStringList entries = characteristics::GetTreeItemsString(c, branch).split(QStringLiteral("\r\n"));
    // The text ends with CR LF, so the split leaves a trailing empty piece; dropping it keeps the
    // leading empty entry and the values.
    entries.removeLast(); // after the last CR LF
    return entries;
}

QStringList colourEntries(Connection &c)
{
    // A leading empty entry, then the shared colours in Id order, the same query and order as
    // colours::list.
    QStringList entries{QString()};
    const ResultSet rs = c.select(QStringLiteral("SELECT Title FROM WINE_COLOR WHERE Id_File=-1 ORDER BY Id"));
    for (int r = 0; r < rs.rowCount(); ++r)
        entries << rs.at(r, 0).toString();
    return entries;
}

QStringList vintageEntries()
{
    QStringList entries{QString()};
    // The 200 years are fixed here and are not read from any wine.
    for (int year = 1900; year <= 2099; ++year)
        entries << QString::number(year);
    return entries;
}

} // namespace filters
