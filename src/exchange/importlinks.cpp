/*
 * Makes, writes and reads back the links from a file's columns to the import fields.
 * automaticLinks makes two passes over the header, and they share the labels and columns already
 * taken. The first pass matches each column to a label directly, and the second matches through a
 * table of other names compared by nameKey. linkText writes the "label = column" lines the dialog
 * lists, and parseLink reads them back by splitting at the first arrow.
 */
#include "importlinks.h"

#include <QHash>
#include <QSet>

namespace exchange {
namespace {

// Labels starting with this are compared with a column name on their first kCustomKey characters
// only.
const QString kCustomPrefix = QStringLiteral("Champ personnalisé n°");
constexpr int kCustomKey = 23;
// Sits between the label and the column in a links list line, spaces included.
const QString kArrow = QStringLiteral(" = ");

// Other names of the fields, as spreadsheets and cellar services head
// their columns.
struct Names {
    // A catalogue label, and the other names a column may carry for it.
    const char *label;
    std::initializer_list<const char *> names;
};
// Each label and each other name is reduced by nameKey into one lookup, so the table needs no
// variants of letter case, accents or punctuation.
const Names kOtherNames[] = {
    {"Code alcool", {"Code", "Code vin", "Wine code"}},
    {"Catégorie", {"Category", "Catégorie de vin", "Wine category"}},
    {"Nom", {"Vin", "Wine", "Name", "Wine name", "Nom du vin", "Titre", "Title", "Cuvée", "Cuvee"}},
    {"Pays", {"Country"}},
    {"Région", {"Region"}},
    {"Appellation", {"AOC", "AOP", "Appellation d'origine"}},
    {"Couleur", {"Colour", "Color", "Robe"}},
    {"Degré d'alcool", {"Alcool", "Alcohol", "ABV", "Degré", "Alcohol %", "% alcool"}},
    {"Notation", {"Note", "Rating", "Stars", "Étoiles"}},
    {"Alliance mets-vins", {"Accords mets-vins", "Accord mets-vins", "Accords", "Food", "Food pairing", "Food pairings"}},
    {"Cépage", {"Cépages", "Grape", "Grapes", "Variety", "Varietal", "Grape variety"}},
    {"Classement", {"Classification", "Cru"}},
    {"Température (cave)", {"Cellar temperature", "Température de cave"}},
    {"Température (consommation)",
     {"Serving temperature", "Serve temperature", "Température de service", "Température de dégustation"}},
    {"Stock alarme", {"Alarm stock", "Stock d'alarme", "Stock minimum", "Minimum stock"}},
    {"Stock Achat", {"Purchase stock", "Stock d'achat", "Reorder stock"}},
    {"Producteur", {"Producer", "Winery", "Domaine", "Maker", "Estate"}},
    {"Code bouteille", {"Bottle code", "Barcode", "Code-barres", "EAN"}},
    {"Stock", {"Quantity", "Qty", "Quantité", "Bottles", "Bouteilles", "Nombre de bouteilles", "In stock"}},
    {"Millésime", {"Vintage", "Year", "Année"}},
    {"Format", {"Size", "Bottle size", "Contenance", "Volume"}},
    {"Date d'achat", {"Purchase date", "Date achat", "Bought", "Bought on", "Acquired", "Acquisition date"}},
    {"Fournisseur", {"Supplier", "Store", "Shop", "Vendor", "Merchant", "Caviste", "Purchased from", "Acheté chez"}},
    {"Prix d'achat", {"Price", "Prix", "Purchase price", "Prix unitaire", "Unit price", "Cost"}},
    {"Valeur estimée", {"Value", "Valeur", "Estimated value", "Valuation", "Market value", "Valeur unitaire"}},
    {"A boire (de)",
     {"Begin consumption", "Begin consumption year", "Drink from", "Drinking window begin", "Boire à partir de",
      "Consommation début", "À boire de", "Begin consume", "Begin"}},
    {"A boire (à)",
     {"End consumption", "End consumption year", "Drink to", "Drink until", "Drink by", "Drinking window end", "Boire jusqu'à",
      "Consommation fin", "À boire à", "End consume", "End"}},
    {"Apogée (de)", {"Peak from", "Begin peak", "Peak begin", "Apogee from", "Apogée début"}},
    {"Apogée (à)", {"Peak to", "End peak", "Peak end", "Apogee to", "Apogée fin"}},
};

// Lower case letters and digits only, accents dropped: "Millésime" and
// "MILLESIME", "Prix d'achat" and "prix_d_achat" read the same.
QString nameKey(const QString &name)
{
    // NFD splits "é" into "e" and a combining accent, and the accent is dropped because it is not
    // a letter: "Millésime" gives "millesime". "œ" and "æ" are replaced first because NFD does not
    // split them. "Prix d'achat" gives "prixdachat".
    QString out;
    for (const QChar c : name.toLower()
                             .replace(u'œ', QStringLiteral("oe"))
                             .replace(u'æ', QStringLiteral("ae"))
                             .normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

// A custom label needs a name of at least kCustomKey characters whose start matches, case ignored.
// Any other label must equal the whole name, case ignored but accents counted.
bool sameLabel(const QString &label, const QString &name)
{
    if (label.startsWith(kCustomPrefix))
        return name.size() >= kCustomKey && label.left(kCustomKey).compare(name.left(kCustomKey), Qt::CaseInsensitive) == 0;
    return label.compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

QString linkText(const Link &link)
{
    return link.label + kArrow + link.column;
}

// No arrow means no link. "Millésime = Vintage" gives the label "Millésime" and the column
// "Vintage".
std::optional<Link> parseLink(const QString &text)
{
    const qsizetype at = text.indexOf(kArrow);
    if (at < 0)
        return std::nullopt;
    return Link{text.left(at), text.mid(at + kArrow.size())};
}

// In the first pass, each column takes the first untaken label, in catalogue order, that sameLabel
// accepts.
QList<Link> automaticLinks(const QStringList &header, const FieldCatalogue &catalogue)
{
    QList<Link> links;
    QSet<QString> labelsTaken;
    QSet<int> columnsTaken;
    const QStringList labels = catalogue.importLabels();
    // Records the column and the label as taken, so the second pass reuses neither.
    const auto link = [&](int column, const QString &label) {
        links << Link{label, header[column]};
        labelsTaken.insert(label);
        columnsTaken.insert(column);
    };
    for (int i = 0; i < header.size(); ++i) {
        if (header[i].isEmpty())
            continue;
        for (const QString &label : labels)
            if (!labelsTaken.contains(label) && sameLabel(label, header[i])) {
                link(i, label);
                break;
            }
    }
    // Built on each call. Each label's own key is included, so "Prix_d_achat" still finds "Prix
    // d'achat". A key inserted twice keeps the label inserted last.
    QHash<QString, QString> byName; // name key -> label
    for (const Names &n : kOtherNames) {
        const QString label = QString::fromUtf8(n.label);
        byName.insert(nameKey(label), label);
        for (const char *name : n.names)
            byName.insert(nameKey(QString::fromUtf8(name)), label);
    }
    for (int i = 0; i < header.size(); ++i) {
        if (columnsTaken.contains(i) || header[i].isEmpty())
            continue;
        // An unknown key yields an empty label, which makes no link.
        const QString label = byName.value(nameKey(header[i]));
        // A column named twice is linked by its first occurrence only.
        if (!label.isEmpty() && !labelsTaken.contains(label) && header.indexOf(header[i]) == i)
            link(i, label);
    }
    return links;
}

// Matching is by name, so every column sharing a linked name is left out. Empty names are always
// left out.
QStringList unlinkedColumns(const QStringList &header, const QList<Link> &links)
{
    QSet<QString> linked;
    for (const Link &l : links)
        linked.insert(l.column);
    QStringList out;
    for (const QString &name : header)
        if (!name.isEmpty() && !linked.contains(name))
            out << name;
    return out;
}

} // namespace exchange
