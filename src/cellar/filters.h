#pragma once
#include <QString>
#include <QStringList>

class Connection;

// The filter bar's criteria without windows: what each field holds, the
// conditions they add to the panes' WHERE lines, the saved texts of
// "filter.def" and the entries of the drop-down lists.
namespace filters {

// What a visible field shows while its criterion is not set.
inline const QString kCategory = QStringLiteral("Catégorie");
inline const QString kCountry = QStringLiteral("Pays");
inline const QString kRegion = QStringLiteral("Région");
inline const QString kAppellation = QStringLiteral("Appellation");
inline const QString kColor = QStringLiteral("Couleur");
inline const QString kFormat = QStringLiteral("Format");
inline const QString kVintage = QStringLiteral("Millésime");

inline const QString kFile = QStringLiteral("filter.def");

// The eleven criteria: the texts of the fields as shown, and the
// identifiers chosen for the five that stand for a row (-1: not set).
struct Filters {
    QString category = kCategory, country = kCountry, region = kRegion, appellation = kAppellation;
    QString color = kColor, format = kFormat, vintage = kVintage;
    QString cepage, classification, producer, supplier;
    qint64 countryId = -1, regionId = -1, appellationId = -1, producerId = -1, supplierId = -1;

    // A criterion narrows one of the lists.
    bool anySet() const;
};

// A text field holds a value: neither empty nor its not-set text.
bool isSet(const QString &text, const QString &notSet = {});
// The text between single quotes, its own quotes doubled.
QString quoted(const QString &text);

// Appended to "WHERE WINE.Id_File=…": category, country, region,
// appellation, grape variety, producer, colour, classification.
QString wineConditions(const Filters &f);
// Appended to the bottle pane's WHERE line: format, supplier, vintage. A
// vintage that is not a year adds nothing.
QString bottleConditions(const Filters &f);

// The seven visible texts of the dossier's section of the file (a missing
// key or section gives the not-set text); every identifier -1.
Filters load(const QString &path, qint64 dossier);
// Writes the seven visible texts under the dossier's section.
bool save(const QString &path, qint64 dossier, const Filters &f);
// The saved country, region and appellation titles become the identifiers
// they name, each looked for within the level above when that is known; a
// title no longer found goes back to its not-set text.
void resolve(Connection &c, Filters &f);

// Entries of the drop-down lists: the values of a branch of the
// characteristics tree ("Catégorie", "Cépage", "Classement", "Format")
// after an empty entry; the shared colours after an empty entry; an empty
// entry then the years 1900 to 2099.
QStringList branchEntries(Connection &c, const QString &branch);
QStringList colourEntries(Connection &c);
QStringList vintageEntries();

} // namespace filters
