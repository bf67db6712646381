#pragma once
#include "cellar/money.h"
#include "cellar/movements.h"
#include "cellar/years.h"
#include "platform/dataset.h"
#include "shell/datasetmodel.h"

#include <vector>

// The grid columns several windows share: the lists, the main window's grid
// layout, the wine editor and the exit window.

// One shown column of a list window: name is the dataset field or the
// computed column's name, and the key of the sort map.
struct ListColumn {
    DatasetModel::Column column;
    Qt::Alignment align = Qt::AlignLeft;
};

using ListCompute = std::function<QVariant(const Dataset &, int row)>;
// name and label in UTF-8; width in characters.
ListColumn listColumn(const char *name, const char *label, int width, Qt::Alignment align = Qt::AlignLeft,
                      ListCompute compute = {});

// The nine columns that name a wine in every list, from "Nom" to "Producteur".
std::vector<ListColumn> wineColumns();
// The parts one after the other.
std::vector<ListColumn> concat(std::initializer_list<std::vector<ListColumn>> parts);

// The columns of a history of the kind, as its list and the wine editor show them.
std::vector<ListColumn> historicColumns(movements::Kind kind, const QString &currency);

// The dataset's rows with an alignment chosen per column: amounts and
// counts read better right-aligned even when shown as text.
class ListModel : public DatasetModel
{
    Q_OBJECT
public:
    ListModel(Dataset &query, const std::vector<ListColumn> &columns, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    int columnOf(const QString &name) const; // -1 when not shown

private:
    std::vector<Qt::Alignment> m_align;
};

// Computed columns shared by the lists that show bottle lines and movements.
namespace listcolumns {

// "2010 - 2015" from a begin and an end year column.
inline auto yearRange(const char *begin, const char *end)
{
    return [b = QString::fromLatin1(begin), e = QString::fromLatin1(end)](const Dataset &ds, int row) {
        return QVariant(figures::yearRange(ds.valueAt(row, b), ds.valueAt(row, e)));
    };
}

// An amount in the money format.
inline auto money(const char *field, const QString &currency)
{
    return [f = QString::fromLatin1(field), currency](const Dataset &ds, int row) {
        return QVariant(figures::money(ds.valueAt(row, f), currency));
    };
}

// The columns of a grid of bottle lines, as the main window and the wine
// editor show them.
inline QList<DatasetModel::Column> bottleLines(const QString &currency)
{
    return {{QStringLiteral("Quantity"), QStringLiteral("Stock"), 5},
            {QStringLiteral("Vintage"), QStringLiteral("Millésime"), 4},
            {QStringLiteral("BottleCode"), QStringLiteral("Code"), 10},
            {QStringLiteral("Format"), QStringLiteral("Format"), 20},
            {QStringLiteral("DrinkYear"), QStringLiteral("Boire"), 10, yearRange("DrinkYearBegin", "DrinkYearEnd")},
            {QStringLiteral("BestYear"), QStringLiteral("Apogée"), 10, yearRange("BestYearBegin", "BestYearEnd")},
            {QStringLiteral("PurchaseDate"), QStringLiteral("Date d'achat"), 10},
            {QStringLiteral("PurchaseCompagny"), QStringLiteral("Fournisseur"), 20},
            {QStringLiteral("PurchasePrice"), QStringLiteral("Prix d'achat (unit.)"), 0, money("PurchasePrice", currency)},
            {QStringLiteral("PurchaseValue"), QStringLiteral("Valeur estimée (unit.)"), 0, money("PurchaseValue", currency)}};
}

// The main window's grid layout: its wines (the stock, then what names a
// wine) and the lines of the selected wine (with their location).
QList<DatasetModel::Column> wineGrid();
QList<DatasetModel::Column> bottleGrid(const QString &currency);

} // namespace listcolumns
