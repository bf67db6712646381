/*
 * Builds the catalogue of fields that a text export writes and a text import reads. Two static
 * tables of fixed wine and bottle fields sit around twelve custom wine fields that are generated
 * in code. fromFixed turns each table row into an ExchangeField: its label, the select line the
 * export uses, the column the import writes, the value kind and bounds, and any characteristics
 * branch. The constructor fixes the catalogue order as wine fields, custom fields 1 to 12, then
 * bottle fields, and labels and importLabels keep that order. find maps saved labels back to
 * fields, even when a custom caption has changed since the label was saved.
 */
#include "fields.h"

#include "cellar/wines.h"
#include "platform/connection.h"

namespace exchange {
namespace {

// find also relies on this prefix to tell a custom label from a fixed one, so the text must stay
// identical to the start of every label customLabel builds.
const QString kCustomPrefix = QStringLiteral("Champ personnalisé n°");
// A custom label is known by the prefix, its number and, below 10, a blank.
constexpr int kCustomKey = 23;

// One row of the static tables. table and column are the source of the export's select line, and
// result is the alias the export reads the value back by.
struct Fixed {
    const char *label;
    const char *table; // of the export column
    const char *column;
    const char *result;
    Target target;
    Kind kind;
    double minimum, maximum;
    const char *branch;
};

// Used as a bound meaning "no limit", with the same magnitude as ExchangeField's default minimum
// and maximum.
constexpr double kAny = 1e15;
constexpr double kYearMin = 1000, kYearMax = 9999;

// Before the custom fields.
constexpr Fixed kWineFields[] = {
    {"Code alcool", "WINE", "Code", "WineCode", Target::Wine, Kind::Text, -kAny, kAny, nullptr},
    {"Catégorie", "WINE", "Category", "Category", Target::Wine, Kind::Text, -kAny, kAny, "Catégorie"},
    {"Nom", "WINE", "Title", "Title", Target::Wine, Kind::Text, -kAny, kAny, nullptr},
    {"Pays", "WINE_COUNTRY", "Title", "Country", Target::Country, Kind::Text, -kAny, kAny, nullptr},
    {"Région", "WINE_REGION", "Title", "Region", Target::Region, Kind::Text, -kAny, kAny, nullptr},
    {"Appellation", "WINE_APPELLATION", "Title", "Appellation", Target::Appellation, Kind::Text, -kAny, kAny, nullptr},
    {"Couleur", "WINE", "Color", "Color", Target::Wine, Kind::Text, -kAny, kAny, nullptr},
    {"Degré d'alcool", "WINE", "Alcohol", "Alcohol", Target::Wine, Kind::Number, 0, 100, nullptr},
    {"Notation", "WINE", "Rate", "Rate", Target::Wine, Kind::Whole, 0, 5, nullptr},
    {"Alliance mets-vins", "WINE", "Food", "Food", Target::Wine, Kind::Text, -kAny, kAny, "Alliance mets-vins"},
    {"Cépage", "WINE", "Cepage", "Cepage", Target::Wine, Kind::Text, -kAny, kAny, "Cépage"},
    {"Classement", "WINE", "Classification", "Classification", Target::Wine, Kind::Text, -kAny, kAny, "Classement"},
    {"Température (cave)", "WINE", "CellarTemperature", "CellarTemperature", Target::Wine, Kind::Number, -100, 100, nullptr},
    {"Température (consommation)", "WINE", "ServeTemperature", "ServeTemperature", Target::Wine, Kind::Number, -100, 100,
     nullptr},
    {"Stock alarme", "WINE", "AlarmStock", "AlarmStock", Target::Wine, Kind::Whole, 0, kAny, nullptr},
    {"Stock Achat", "WINE", "PurchaseStock", "PurchaseStock", Target::Wine, Kind::Whole, 0, kAny, nullptr},
    {"Producteur", "PRODUCER", "Title", "Producer", Target::Producer, Kind::Text, -kAny, kAny, nullptr},
};

// After them.
constexpr Fixed kBottleFields[] = {
    {"Code bouteille", "BOTTLE", "Code", "BottleCode", Target::Bottle, Kind::Text, -kAny, kAny, nullptr},
    {"Stock", "BOTTLE", "Quantity", "Quantity", Target::Bottle, Kind::Whole, 0, kAny, nullptr},
    {"Millésime", "BOTTLE", "Vintage", "Vintage", Target::Bottle, Kind::Whole, kYearMin, kYearMax, nullptr},
    {"Format", "BOTTLE", "Format", "Format", Target::Bottle, Kind::Text, -kAny, kAny, "Format"},
    {"Date d'achat", "BOTTLE", "PurchaseDate", "PurchaseDate", Target::Bottle, Kind::Date, -kAny, kAny, nullptr},
    {"Fournisseur", "PURCHASECOMPAGNY", "Title", "PurchaseCompagny", Target::Supplier, Kind::Text, -kAny, kAny, nullptr},
    {"Prix d'achat", "BOTTLE", "PurchasePrice", "PurchasePrice", Target::Bottle, Kind::Number, 0, kAny, nullptr},
    {"Valeur estimée", "BOTTLE", "PurchaseValue", "PurchaseValue", Target::Bottle, Kind::Number, 0, kAny, nullptr},
    {"Localisation", "BOTTLE", "Location", "Location", Target::None, Kind::Text, -kAny, kAny, nullptr},
    {"A boire (de)", "BOTTLE", "DrinkYearBegin", "DrinkYearBegin", Target::Bottle, Kind::Whole, kYearMin, kYearMax, nullptr},
    {"A boire (à)", "BOTTLE", "DrinkYearEnd", "DrinkYearEnd", Target::Bottle, Kind::Whole, kYearMin, kYearMax, nullptr},
    {"Apogée (de)", "BOTTLE", "BestYearBegin", "BestYearBegin", Target::Bottle, Kind::Whole, kYearMin, kYearMax, nullptr},
    {"Apogée (à)", "BOTTLE", "BestYearEnd", "BestYearEnd", Target::Bottle, Kind::Whole, kYearMin, kYearMax, nullptr},
};

// Zero-pads to two digits: 3 gives "03" and 12 gives "12", which produces the column names Misc01
// to Misc12.
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The select line is built from table, column and result. For example, the Pays row gives
// "[WINE_COUNTRY].[Title] as [Country],".
ExchangeField fromFixed(const Fixed &f)
{
    ExchangeField field;
    field.label = QString::fromUtf8(f.label);
    field.resultColumn = QString::fromUtf8(f.result);
    field.columnText =
        QStringLiteral("[%1].[%2] as [%3],").arg(QLatin1String(f.table), QLatin1String(f.column), field.resultColumn);
    field.target = f.target;
    // column is set only where the import writes the value straight into a WINE or BOTTLE column
    // (or for the export-only None). For Country, Region, Appellation, Producer and Supplier it
    // stays empty, because those values are resolved by title instead.
    if (f.target == Target::Wine || f.target == Target::Bottle || f.target == Target::None)
        field.column = QString::fromUtf8(f.column);
    field.kind = f.kind;
    field.minimum = f.minimum;
    field.maximum = f.maximum;
    // A null branch in the table leaves field.branch empty, meaning the import adds no
    // characteristic values for this field.
    if (f.branch)
        field.branch = QString::fromUtf8(f.branch);
    return field;
}

} // namespace

// Both the catalogue and saved scripts use this format, and find depends on the prefix and number
// coming first.
QString customLabel(int n, const QString &caption)
{
    return kCustomPrefix + QString::number(n) + QStringLiteral(" (") + caption + u')';
}

FieldCatalogue::FieldCatalogue(const QStringList &customCaptions)
{
    for (const Fixed &f : kWineFields)
        m_fields << fromFixed(f);
    // Custom fields use the caption at index n-1 when the list is long enough, otherwise "Divers
    // N". Each field is read from, and written back into, the WINE column MiscNN that matches its
    // result alias.
    for (int n = 1; n <= kCustomFields; ++n) {
        ExchangeField field;
        const QString caption =
            n <= customCaptions.size() ? customCaptions[n - 1] : QStringLiteral("Divers ") + QString::number(n);
        field.label = customLabel(n, caption);
        field.resultColumn = QStringLiteral("Misc") + two(n);
        field.columnText = QStringLiteral("[WINE].[%1] as [%1],").arg(field.resultColumn);
        field.target = Target::Wine;
        field.column = field.resultColumn;
        // Only fields 1 to 10 get a value list number. Fields 11 and 12 keep 0, meaning no list.
        field.valueList = n <= 10 ? n : 0;
        m_fields << field;
    }
    for (const Fixed &f : kBottleFields)
        m_fields << fromFixed(f);
}

// When the dossier has no captions, the empty list leads to the default constructor, so every
// custom field reads "Divers N" and nothing is written back.
FieldCatalogue FieldCatalogue::read(Connection &c, qint64 dossier)
{
    const QStringList captions = wine::customCaptions(c, dossier);
    return captions.isEmpty() ? FieldCatalogue() : FieldCatalogue(captions);
}

QStringList FieldCatalogue::labels() const
{
    QStringList out;
    for (const ExchangeField &f : m_fields)
        out << f.label;
    return out;
}

// Skips fields whose target is None. In the shown tables that is only "Localisation", which is why
// the export has 42 fields and the import 41.
QStringList FieldCatalogue::importLabels() const
{
    QStringList out;
    for (const ExchangeField &f : m_fields)
        if (f.importable())
            out << f.label;
    return out;
}

// The choice of test depends on the label asked for. A custom label is compared only with custom
// fields, on the first kCustomKey characters, so "Champ personnalisé n°3 (Ancien)" still finds
// field 3 under its current caption. The pointer returned points into m_fields and stays valid
// only while this catalogue lives unchanged.
const ExchangeField *FieldCatalogue::find(const QString &label) const
{
    const bool custom = label.startsWith(kCustomPrefix);
    for (const ExchangeField &f : m_fields) {
        if (custom ? f.label.startsWith(kCustomPrefix) && f.label.left(kCustomKey) == label.left(kCustomKey) : f.label == label)
            return &f;
    }
    return nullptr;
}

} // namespace exchange
