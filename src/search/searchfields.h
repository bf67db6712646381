#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// The fields a search can test, how a criterion on one of them is checked
// and written into a Jet WHERE clause, and the values each one offers.
namespace search {

// How the data of a criterion is written into SQL.
enum class Literal { Text, Number, Date };

struct SearchField {
    QString label;      // as shown, and as a criterion stores it
    QString expression; // what the criterion tests: "[WINE].[Title]"
    Literal literal = Literal::Text;
    // Value list: the distinct values of a column, or the items of a
    // characteristic when characteristic is set.
    QString table, column;
    bool perDossier = false; // the column list is limited to the open dossier
    QString extra;           // a further test of the column list ("coType=2")
    QString characteristic;
    int fastRow = 0; // the fast-search row (1-15) that shows it first, 0 for none
};

// The thirty fields: twenty fixed ones, then the custom wine fields 1 to 10
// named after the dossier's captions.
class FieldCatalogue
{
public:
    static constexpr int kCustomFields = 10;

    // Captions of the custom fields 1 to 10; missing ones read "Divers N".
    explicit FieldCatalogue(const QStringList &customCaptions = {});
    // With the captions of the dossier's CUSTOMLAB row (their defaults when
    // the dossier has none yet; nothing is written).
    static FieldCatalogue read(Connection &c, qint64 dossier);

    const QList<SearchField> &fields() const { return m_fields; }
    QStringList labels() const;
    // The labels as the pick list takes them: each followed by a carriage return.
    QString text() const;
    // The field a stored label names: a fixed label as written, a custom one
    // by its first 23 characters (its caption may have changed since);
    // nullptr when it names none.
    const SearchField *find(const QString &label) const;

private:
    QList<SearchField> m_fields;
};

// "Champ personnalisé n°3 (Robe)"
QString customLabel(int n, const QString &caption);

// The comparison operators, in the order the pick list offers them.
QStringList operators();

// A number as the user types it: one decimal comma or point, an optional
// sign and exponent, blanks around.
bool isValidNumber(const QString &data);
// A date typed as exactly dd/mm/yyyy that exists, in the years 1900 to 2099.
bool isValidDate(const QString &data);

enum class Link { And, Or };

struct Criterion {
    QString field; // label of the catalogue
    QString op = QStringLiteral("=");
    QString data;
    Link link = Link::And;

    bool operator==(const Criterion &) const = default;
};

// A criterion can be written: its field is in the catalogue, its operator
// one of operators(), its data not empty and readable as its field's kind.
// Number fields are all checked, so no typed text is ever written into the
// statement bare.
bool isValid(const FieldCatalogue &catalogue, const Criterion &criterion);
// Why typed data cannot be searched, in French, for the box that holds it;
// empty when it can, or while the box is empty.
QString dataProblem(const FieldCatalogue &catalogue, const Criterion &criterion);

// Appends " AND " or " OR " (by the link), the field's expression, the
// operator (LIKE whatever it was when the data holds "%") and the data as
// its literal: a text quoted with its quotes doubled, a number with a point,
// a date as #m/d/yyyy#. An invalid criterion appends nothing.
QString appendCriterion(const QString &where, const FieldCatalogue &catalogue, const Criterion &criterion);

// "WHERE WINE.Id_File=" and the dossier: the clause of a search without criteria.
QString dossierTest(qint64 dossier);

// The statement of a column value list; empty for a characteristic.
QString valueListSql(const SearchField &field, qint64 dossier);
// The values the field offers, as the data box shows them (dates dd/mm/yyyy,
// decimals with a comma), in the order the database returns them; a single
// empty entry when there is none. Nothing for a label outside the catalogue.
QStringList valueList(Connection &c, const FieldCatalogue &catalogue, const QString &label, qint64 dossier);

} // namespace search
