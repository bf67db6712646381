/*
 * Builds the column lists that list windows and grids show, each column a field or computed value
 * with a French label and a width in characters. A ListColumn pairs a DatasetModel column with an
 * alignment. ListModel passes the columns on to DatasetModel and keeps their alignments in the
 * same order, serving them per cell and per header. historicColumns and wineGrid assemble their
 * lists from wineColumns, so its names and labels appear in both.
 */
#include "listcolumns.h"

namespace {

// Strips the alignments but keeps the order that ListModel's m_align is indexed by.
QList<DatasetModel::Column> modelColumns(const std::vector<ListColumn> &columns)
{
    QList<DatasetModel::Column> out;
    for (const ListColumn &c : columns)
        out << c.column;
    return out;
}

} // namespace

ListColumn listColumn(const char *name, const char *label, int width, Qt::Alignment align, ListCompute compute)
{
    // The texts are read as UTF-8 so that accented labels such as "Catégorie" keep their letters.
    return {{QString::fromUtf8(name), QString::fromUtf8(label), width, std::move(compute)}, align};
}

std::vector<ListColumn> wineColumns()
{
    return {
        listColumn("Title", "Nom", 25),
        listColumn("Category", "Catégorie", 10),
        listColumn("Cepage", "Cépage", 15),
        listColumn("Color", "Couleur", 10),
        listColumn("Classification", "Classement", 15),
        listColumn("Country", "Pays", 20),
        listColumn("Region", "Région", 20),
        listColumn("Appellation", "Appellation", 20),
        listColumn("Producer", "Producteur", 20),
    };
}

std::vector<ListColumn> concat(std::initializer_list<std::vector<ListColumn>> parts)
{
    std::vector<ListColumn> out;
    for (const auto &part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

ListModel::ListModel(Dataset &query, const std::vector<ListColumn> &columns, QObject *parent)
    : DatasetModel(query, modelColumns(columns), parent)
{
    // m_align[i] belongs to model column i because modelColumns kept the same order.
    for (const ListColumn &c : columns)
        m_align.push_back(c.align);
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.isValid())
        return QVariant::fromValue(m_align[size_t(index.column())] | Qt::AlignVCenter);
    return DatasetModel::data(index, role);
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Titles of right-aligned columns are centred: the sort arrow sits on the right.
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal && section >= 0 && size_t(section) < m_align.size()) {
        // For example, a "Quantité" column built with AlignRight gets a centred title, and every
        // other column's title is left-aligned.
        const bool right = m_align[size_t(section)] & Qt::AlignRight;
        return QVariant::fromValue(right ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    return DatasetModel::headerData(section, orientation, role);
}

int ListModel::columnOf(const QString &name) const
{
    // The search is linear, and the first column with that name wins.
    for (int c = 0; c < columnCount(); ++c)
        if (column(c).name == name)
            return c;
    return -1;
}

std::vector<ListColumn> historicColumns(movements::Kind kind, const QString &currency)
{
    const auto money = [&currency](const char *field) { return listcolumns::money(field, currency); };
    const Qt::Alignment right = Qt::AlignRight;
    // Exits add the event and appreciation after the vintage, and the guests and dish at the end.
    // Entries add only the remarks at the end. This gives 21 columns for exits and 18 for entries.
    const bool exits = kind == movements::Kind::Exit;
    std::vector<ListColumn> out{
        listColumn("Historic_ActionDate", "Date", 10),
        listColumn("Historic_Quantity", "Quantité", 5, right),
        listColumn("Historic_Vintage", "Millésime", 4, right),
    };
    if (exits) {
        out.push_back(listColumn("Historic_Event", "Evénement", 20));
        out.push_back(listColumn("Historic_Appreciation", "Appréciation", 10));
    }
    // The format, the nine wine columns and the four purchase columns follow, with the two amounts
    // formatted in the given currency.
    out = concat(
        {out,
         {listColumn("Historic_Format", "Format", 15)},
         wineColumns(),
         {listColumn("Historic_PurchaseDate", "Date achat", 10), listColumn("Historic_PurchaseCompagny", "Fournisseur", 20),
          listColumn("Historic_PurchasePrice", "Valeur d'achat", 12, right, money("Historic_PurchasePrice")),
          listColumn("Historic_PurchaseValue", "Valeur estimée", 12, right, money("Historic_PurchaseValue"))}});
    if (exits) {
        out.push_back(listColumn("Historic_Guest", "Convives", 20));
        out.push_back(listColumn("Historic_Dish", "Mets", 20));
    } else {
        out.push_back(listColumn("Historic_Remark", "Remarques", 20));
    }
    return out;
}

namespace listcolumns {

QList<DatasetModel::Column> wineGrid()
{
    QHash<QString, DatasetModel::Column> naming;
    // Wine columns are looked up by name so that the grid reuses their labels and widths in its
    // own order.
    for (const ListColumn &c : wineColumns())
        naming.insert(c.column.name, c.column);
    const auto value = [](const char *field) {
        return [f = QString::fromLatin1(field)](const Dataset &ds, int row) { return ds.valueAt(row, f); };
    };
    // The stock is summed as a real: shown whole, and empty without a line.
    const auto total = [](const Dataset &ds, int row) {
        const QVariant v = ds.valueAt(row, QStringLiteral("Quantity"));
        // A null sum (a wine with no line) stays empty; otherwise the real is cut to a whole
        // number, so 12.0 shows as 12.
        return v.isNull() ? QVariant() : QVariant(qint64(v.toDouble()));
    };
    // Stock and Code exist only in this grid; Rate takes its value from a compute function that
    // reads the same field.
    return {{QStringLiteral("Total"), QStringLiteral("Stock"), 5, total},
            naming.value(QStringLiteral("Category")),
            naming.value(QStringLiteral("Title")),
            {QStringLiteral("WineCode"), QStringLiteral("Code"), 10},
            naming.value(QStringLiteral("Color")),
            naming.value(QStringLiteral("Appellation")),
            naming.value(QStringLiteral("Region")),
            naming.value(QStringLiteral("Country")),
            {QStringLiteral("Rate"), QStringLiteral("Notation"), 5, value("Rate")},
            naming.value(QStringLiteral("Classification")),
            naming.value(QStringLiteral("Cepage")),
            naming.value(QStringLiteral("Producer"))};
}

QList<DatasetModel::Column> bottleGrid(const QString &currency)
{
    QList<DatasetModel::Column> columns = bottleLines(currency);
    // The bottle grid is the shared bottle-line columns with the location added last.
    columns.append({QStringLiteral("Location"), QStringLiteral("Localisation"), 0});
    return columns;
}

} // namespace listcolumns
