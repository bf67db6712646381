/*
 * Describes the fields that criteria can test, and turns criteria into SQL conditions.
 * FieldCatalogue joins the fixed fields of kFixed with numbered custom fields that take their
 * captions from the dossier. Criteria name fields by label; find resolves a label, and isValid and
 * dataProblem check the data against the field's literal kind. appendCriterion adds one condition
 * to a WHERE text. valueList fills the data picker either from a characteristic's items or from
 * the distinct values of the field's column.
 */
#include "searchfields.h"

#include "cellar/characteristics.h"
#include "cellar/wines.h"
#include "platform/connection.h"
#include "platform/dates.h"
#include "platform/jetsql.h"

#include <QDate>
#include <QRegularExpression>

namespace search {
namespace {

const QString kCustomPrefix = QStringLiteral("Champ personnalisé n°");
// A custom label is known by the prefix, its number and, below 10, a blank.
constexpr int kCustomKey = 23;

struct Fixed {
    const char *label;
    const char *expression;
    Literal literal;
    // Fields without a column (nullptr) take their values from the characteristic named after the
    // column fields instead.
    const char *table; // column list: table and column, or nullptr
    const char *column;
    bool perDossier;
    const char *extra;
    const char *characteristic; // or the items of a characteristic
    int fastRow;
};

constexpr Fixed kFixed[] = {
    {"Code vin", "[WINE].[Code]", Literal::Text, "WINE", "Code", true, "", nullptr, 1},
    {"Code bouteille", "[BOTTLE].[Code]", Literal::Text, "BOTTLE", "Code", true, "", nullptr, 2},
    {"Titre", "[WINE].[Title]", Literal::Text, "WINE", "Title", true, "", nullptr, 3},
    {"Catégorie", "[WINE].[Category]", Literal::Text, nullptr, nullptr, false, "", "Catégorie", 4},
    {"Pays", "[WINE_COUNTRY].[Title]", Literal::Text, "WINE_COUNTRY", "Title", false, "", nullptr, 5},
    {"Région", "[WINE_REGION].[Title]", Literal::Text, "WINE_REGION", "Title", false, "", nullptr, 6},
    {"Appellation", "[WINE_APPELLATION].[Title]", Literal::Text, "WINE_APPELLATION", "Title", false, "", nullptr, 7},
    {"Cépage", "[WINE].[Cepage]", Literal::Text, nullptr, nullptr, false, "", "Cépage", 8},
    {"Couleur", "[WINE].[Color]", Literal::Text, "WINE_COLOR", "Title", false, "", nullptr, 9},
    {"Degré d'alcool", "[WINE].[Alcohol]", Literal::Number, "WINE", "Alcohol", true, "", nullptr, 0},
    {"Notation", "[WINE].[Rate]", Literal::Number, "WINE", "Rate", true, "", nullptr, 0},
    {"Alliance mets-vins", "[WINE].[Food]", Literal::Text, nullptr, nullptr, false, "", "Alliance mets-vins", 0},
    {"Classement", "[WINE].[Classification]", Literal::Text, nullptr, nullptr, false, "", "Classement", 10},
    {"Producteur", "[PRODUCER].[Title]", Literal::Text, "COMPAGNY", "Title", false, "coType=2", nullptr, 11},
    {"Millésime", "[BOTTLE].[Vintage]", Literal::Number, "BOTTLE", "Vintage", true, "", nullptr, 12},
    {"Format", "[BOTTLE].[Format]", Literal::Text, nullptr, nullptr, false, "", "Format", 13},
    {"Fournisseur", "[PURCHASECOMPAGNY].[Title]", Literal::Text, "COMPAGNY", "Title", false, "coType=1", nullptr, 15},
    {"Date d'achat", "[BOTTLE].[PurchaseDate]", Literal::Date, "BOTTLE", "PurchaseDate", true, "", nullptr, 14},
    {"Prix d'achat unitaire", "[BOTTLE].[PurchasePrice]", Literal::Number, "BOTTLE", "PurchasePrice", true, "", nullptr, 0},
    {"Valeur estimée unitaire", "[BOTTLE].[PurchaseValue]", Literal::Number, "BOTTLE", "PurchaseValue", true, "", nullptr, 0},
};

QString two(int n)
{
    // Pads to two digits: 3 gives "03", so custom field 3 is column Misc03.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Data as the statement takes it; the caller has checked it.
QString literal(Literal kind, const QString &data)
{
    switch (kind) {
    case Literal::Number:
        // Every comma becomes a point: "12,5" gives 12.5.
        return QString(data.trimmed()).replace(u',', u'.');
    case Literal::Date: {
        const QDate d = *dates::parse(data);
        return jetsql::dateLiteral(d.year(), d.month(), d.day());
    }
    case Literal::Text:
        break;
    }
    return jetsql::quote(data);
}

// A value of a value list as the data box shows it.
QString display(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return dates::text(v.toDate());
    case QMetaType::QDateTime:
        return dates::text(v.toDateTime().date());
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits with a decimal comma, matching the comma that isValidNumber
        // accepts.
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    default:
        return v.toString();
    }
}

} // namespace

QString customLabel(int n, const QString &caption)
{
    return kCustomPrefix + QString::number(n) + QStringLiteral(" (") + caption + u')';
}

FieldCatalogue::FieldCatalogue(const QStringList &customCaptions)
{
    for (const Fixed &f : kFixed) {
        SearchField field;
        field.label = QString::fromUtf8(f.label);
        field.expression = QString::fromUtf8(f.expression);
        field.literal = f.literal;
        if (f.table) {
            field.table = QString::fromUtf8(f.table);
            field.column = QString::fromUtf8(f.column);
        }
        field.perDossier = f.perDossier;
        field.extra = QString::fromUtf8(f.extra);
        if (f.characteristic)
            field.characteristic = QString::fromUtf8(f.characteristic);
        field.fastRow = f.fastRow;
        m_fields << field;
    }
    for (int n = 1; n <= kCustomFields; ++n) {
        SearchField field;
        const QString caption =
            n <= customCaptions.size() ? customCaptions[n - 1] : QStringLiteral("Divers ") + QString::number(n);
        field.label = customLabel(n, caption);
        field.expression = QStringLiteral("[WINE].[Misc") + two(n) + u']';
        field.table = QStringLiteral("WINE");
        field.column = QStringLiteral("Misc") + two(n);
        field.perDossier = true;
        m_fields << field;
    }
}

FieldCatalogue FieldCatalogue::read(Connection &c, qint64 dossier)
{
    const QStringList captions = wine::customCaptions(c, dossier);
    // When no captions are read, the default-constructed catalogue is returned.
    return captions.isEmpty() ? FieldCatalogue() : FieldCatalogue(captions);
}

QStringList FieldCatalogue::labels() const
{
    QStringList out;
    for (const SearchField &f : m_fields)
        out << f.label;
    return out;
}

QString FieldCatalogue::text() const
{
    QString out;
    // Each label is followed by a carriage return, including the last one.
    for (const SearchField &f : m_fields)
        out += f.label + u'\r';
    return out;
}

const SearchField *FieldCatalogue::find(const QString &label) const
{
    const bool custom = label.startsWith(kCustomPrefix);
    for (const SearchField &f : m_fields) {
        // Custom labels compare only their first kCustomKey characters; all other labels must
        // match exactly. The returned pointer points into m_fields.
        if (custom ? f.label.startsWith(kCustomPrefix) && f.label.left(kCustomKey) == label.left(kCustomKey) : f.label == label)
            return &f;
    }
    return nullptr;
}

QStringList operators()
{
    return {QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="), QStringLiteral("<=")};
}

bool isValidNumber(const QString &data)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\s*$)"));
    QString text = data;
    const qsizetype comma = text.indexOf(u',');
    // Only the first comma becomes a point, so "1,2,3" is refused, while " -3,5 " and "1e3" pass.
    if (comma >= 0)
        text[comma] = u'.';
    return number.match(text).hasMatch();
}

bool isValidDate(const QString &data)
{
    // The dot in this pattern matches any character, so any separator passes the shape test; the
    // date itself must then parse, with a year from 1900 to 2099.
    static const QRegularExpression shape(QStringLiteral(R"(^\d\d.\d\d.\d\d\d\d$)"));
    if (!shape.match(data).hasMatch())
        return false;
    const auto d = dates::parse(data);
    return d && d->year() >= 1900 && d->year() <= 2099;
}

bool isValid(const FieldCatalogue &catalogue, const Criterion &criterion)
{
    const SearchField *field = catalogue.find(criterion.field);
    // The field must be known, the data must not be empty, and the operator must be one of the
    // five.
    if (!field || criterion.data.isEmpty() || !operators().contains(criterion.op))
        return false;
    switch (field->literal) {
    case Literal::Number:
        return isValidNumber(criterion.data);
    case Literal::Date:
        return isValidDate(criterion.data);
    case Literal::Text:
        break;
    }
    return true;
}

QString dataProblem(const FieldCatalogue &catalogue, const Criterion &criterion)
{
    const SearchField *field = catalogue.find(criterion.field);
    // Empty data and unknown fields report nothing, so the box is not marked while nothing is
    // typed.
    if (criterion.data.isEmpty() || !field)
        return {};
    switch (field->literal) {
    case Literal::Number:
        if (!isValidNumber(criterion.data))
            return QStringLiteral("« %1 » attend un nombre (virgule ou point pour les décimales, sans %).").arg(field->label);
        break;
    case Literal::Date:
        if (!isValidDate(criterion.data))
            return QStringLiteral("« %1 » attend une date qui existe, écrite jj/mm/aaaa, entre 1900 et 2099.").arg(field->label);
        break;
    case Literal::Text:
        break;
    }
    return {};
}

QString appendCriterion(const QString &where, const FieldCatalogue &catalogue, const Criterion &criterion)
{
    // An invalid criterion leaves the clause unchanged.
    if (!isValid(catalogue, criterion))
        return where;
    const SearchField &field = *catalogue.find(criterion.field);
    // A % in the data turns any chosen operator into LIKE.
    const QString op = criterion.data.contains(u'%') ? QStringLiteral(" LIKE ") : criterion.op;
    // Each condition carries its own leading link. With dossier fields, Pays = France linked by ET
    // appends " AND [WINE_COUNTRY].[Title]=" followed by the quoted text.
    return where + (criterion.link == Link::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + field.expression + op
           + literal(field.literal, criterion.data);
}

QString dossierTest(qint64 dossier)
{
    // For dossier 42 this gives "WHERE WINE.Id_File=42".
    return QStringLiteral("WHERE WINE.Id_File=") + QString::number(dossier);
}

QString valueListSql(const SearchField &field, qint64 dossier)
{
    // Characteristic fields have no column, so no statement is built for them.
    if (field.column.isEmpty())
        return {};
    QString sql = QStringLiteral("SELECT DISTINCT [%1] FROM [%2]").arg(field.column, field.table);
    if (field.perDossier)
        sql += QStringLiteral(" WHERE Id_File=") + QString::number(dossier);
    if (!field.extra.isEmpty())
        sql += (field.perDossier ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + field.extra;
    return sql;
}

QStringList valueList(Connection &c, const FieldCatalogue &catalogue, const QString &label, qint64 dossier)
{
    const SearchField *field = catalogue.find(label);
    if (!field)
        return {};
    if (!field->characteristic.isEmpty()) {
        QStringList items = characteristics::GetTreeItemsString(c, field->characteristic).split(QStringLiteral("\r\n"));
        // An empty characteristic text splits into one empty item, which this removes, so the
        // picker gets an empty list and shows no popup.
        items.removeLast(); // after the last line break
        return items;
    }
    const ResultSet rs = c.select(valueListSql(*field, dossier));
    QStringList values;
    for (int r = 0; r < rs.rowCount(); ++r)
        values << display(rs.at(r, 0));
    // A column with no rows still yields one empty entry.
    if (values.isEmpty())
        values << QString();
    return values;
}

} // namespace search
