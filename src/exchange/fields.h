#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// The fields a text export writes and a text import reads: 42 in all, the
// import taking every one but "Localisation".
namespace exchange {

// Where an imported value goes.
enum class Target {
    Wine,        // a column of WINE
    Bottle,      // a column of the new bottle line
    Country,     // looked up or created by title, then linked to the wine
    Region,      // the same, under the line's country
    Appellation, // the same, under the line's region
    Producer,    // COMPAGNY of type 2, linked to the wine
    Supplier,    // COMPAGNY of type 1, linked to the bottle line
    None,        // exported only
};

// What a value must read as.
enum class Kind { Text, Whole, Number, Date };

struct ExchangeField {
    QString label;        // shown, written in headers and export scripts
    QString columnText;   // the export statement's select line: "[WINE].[Code] as [WineCode],"
    QString resultColumn; // the name the export reads its value from
    Target target = Target::None;
    QString column; // the WINE or BOTTLE column an import writes
    Kind kind = Kind::Text;
    // Numbers outside these bounds are refused by the import.
    double minimum = -1e15;
    double maximum = 1e15;
    QString branch;    // characteristics branch the import adds values to
    int valueList = 0; // custom field 1-10: its COMBOITEMS list Wine_Misc01...

    bool importable() const { return target != Target::None; }
};

class FieldCatalogue
{
public:
    static constexpr int kCustomFields = 12;

    // Captions of custom wine fields 1 to 12; missing ones read "Divers N".
    explicit FieldCatalogue(const QStringList &customCaptions = {});
    // With the captions of the dossier's CUSTOMLAB row (their defaults when
    // the dossier has none yet; nothing is written).
    static FieldCatalogue read(Connection &c, qint64 dossier);

    // The 42 fields in catalogue order.
    const QList<ExchangeField> &fields() const { return m_fields; }
    QStringList labels() const;
    // The 41 the import offers, in the same order.
    QStringList importLabels() const;
    // The field a label names: a custom field by its first 23 characters
    // (its caption may have changed since the label was saved), any other
    // only when equal; nullptr when it names none.
    const ExchangeField *find(const QString &label) const;

private:
    QList<ExchangeField> m_fields;
};

// "Champ personnalisé n°3 (Robe)"
QString customLabel(int n, const QString &caption);

} // namespace exchange
