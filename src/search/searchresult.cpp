/*
 * Shows the lines of an already-opened search query in a modal grid through a ListModel, with a
 * count label and an Ok button enabled only when there are lines. showResult ties it together: it
 * runs the search, shows the dialog, returns the chosen line's WineId and closes the query on
 * every exit. The model is built on the open dataset in the constructor, so the query has to be
 * open before the dialog is made and stay open until the dialog is gone.
 */
#include "searchresult.h"

#include "searchquery.h"
#include "shell/datagrid.h"
#include "shell/dialogbutton.h"
#include "texts/languagehook.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TSearchResult::TSearchResult(Dataset &searchQuery, const QString &currency, QWidget *parent)
    : QDialog(parent)
    , Grid_Result(new QTableView(this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
    , m_query(searchQuery)
    , m_model(new ListModel(searchQuery, search::resultColumns(currency), this))
{
    setObjectName(QStringLiteral("SearchResult"));
    setWindowTitle(QStringLiteral("Résultat de la recherche en fonction des critères de sélection"));
    setModal(true);
    setSizeGripEnabled(true);
    resize(1100, 560);

    auto *count = new QLabel(this);
    count->setObjectName(QStringLiteral("Lab_Count"));
    // The count is read once: the label and Ok's state do not follow later changes to the query.
    const int lines = m_model->rowCount();
    count->setText(lines == 0   ? QStringLiteral("Aucune ligne ne répond aux critères.")
                   : lines == 1 ? QStringLiteral("1 ligne répond aux critères.")
                                : QStringLiteral("%1 lignes répondent aux critères.").arg(lines));

    Grid_Result->setObjectName(QStringLiteral("Grid_Result"));
    Grid_Result->setModel(m_model);
    setUpDataGrid(Grid_Result);
    Grid_Result->setAlternatingRowColors(true);
    Grid_Result->setTextElideMode(Qt::ElideRight);
    Grid_Result->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    Grid_Result->horizontalHeader()->setStretchLastSection(false);
    // Enter in the grid goes to the default button; a double-click chooses too.
    connect(Grid_Result, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // Checking Ok keeps a double-click from accepting an empty result.
        if (index.isValid() && Btn_Ok->isEnabled())
            accept();
    });

    Btn_Ok->setDefault(true);
    Btn_Ok->setEnabled(lines > 0);
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(count);
    bottom->addLayout(buttonRow({Btn_Ok, Btn_Cancel}), 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(Grid_Result, 1);
    layout->addLayout(bottom);

    texts::translateWindow(this, QStringLiteral("SearchResult"));
    // Selecting the first row gives the grid a current index, so Ok at once returns that line's
    // wine.
    if (lines > 0)
        Grid_Result->selectRow(0);
    Grid_Result->setFocus();
}

qint64 TSearchResult::chosenWine() const
{
    const QModelIndex index = Grid_Result->currentIndex();
    if (!index.isValid())
        return -1;
    // The grid's row number is used directly as the dataset row, and WineId is read by its alias.
    return m_query.valueAt(index.row(), QStringLiteral("WineId")).toLongLong();
}

namespace search {

std::optional<qint64> showResult(TDataModuleQuery &module, const QString &where, const QString &currency, QWidget *parent)
{
    // Closed whatever happens, so that no window reads a query left behind.
    struct Closer {
        Dataset &query;
        ~Closer() { query.close(); }
    } closer{module.SearchQuery};
    module.runSearch(where);
    TSearchResult window(module.SearchQuery, currency, parent);
    // chosenWine gives -1 when the grid has no current index, and that counts as no choice.
    if (window.exec() != QDialog::Accepted || window.chosenWine() < 0)
        return std::nullopt;
    return window.chosenWine();
}

} // namespace search
