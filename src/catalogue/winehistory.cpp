/*
 * Shows a wine's entry and exit movements on two grid pages that share the single dataset m_list,
 * so at most one kind is open at a time. Each page has its own list model over that dataset, with
 * columns for its kind and the given currency. show closes whatever kind was open, then filters
 * the dataset to the wine's movements of the requested kind and opens it. Selecting a grid row
 * moves the dataset's current row, and that row is the one remove deletes. After each change, the
 * delete buttons are enabled only while the open dataset has rows.
 */
#include "winehistory.h"

#include "platform/dates.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/datagrid.h"
#include "shell/dialogbutton.h"
#include "shell/listcolumns.h"
#include "storage/datamodule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

// Both models sit over the same dataset; slot 0 holds entries and slot 1 exits, matching index().
WineHistory::WineHistory(TDataModule1 &data, const QString &currency, QObject *parent)
    : QObject(parent)
    , m_data(data)
    , m_list(data.ADOConnection1, QStringLiteral("HistoricList"), movements::historicList(), this)
    , m_models{new ListModel(m_list, historicColumns(Kind::Enter, currency), this),
               new ListModel(m_list, historicColumns(Kind::Exit, currency), this)}
{
}

QWidget *WineHistory::page(Kind kind, QWidget *parent)
{
    const bool exits = kind == Kind::Exit;
    auto *page = new QWidget(parent);
    page->setObjectName(exits ? QStringLiteral("Tab_Exit") : QStringLiteral("Tab_Enter"));
    auto *grid = new QTableView(page);
    grid->setObjectName(exits ? QStringLiteral("Grid_Exit") : QStringLiteral("Grid_Enter"));
    grid->setModel(m_models[index(kind)]);
    setUpDataGrid(grid);
    // Following the selection into the dataset keeps remove aimed at the row the user sees
    // selected.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            m_list.moveTo(current.row());
    });
    QPushButton *remove = dialogButton(page, exits ? "Btn_Exit_Delete" : "Btn_Enter_Delete", QStringLiteral("Supprimer"));
    remove->setAutoDefault(false);
    // this-> is needed because the local button named remove hides the member function here.
    connect(remove, &QPushButton::clicked, this, [this, kind] { this->remove(kind); });
    m_grids[index(kind)] = grid;
    m_delete[index(kind)] = remove;

    auto *title =
        new QLabel(exits ? QStringLiteral("  HISTORIQUE DES SORTIES") : QStringLiteral("  HISTORIQUE DES ENTREES"), page);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *head = new QHBoxLayout;
    head->addWidget(title, 1);
    head->addWidget(remove);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(head);
    layout->addWidget(grid, 1);
    return page;
}

void WineHistory::show(std::optional<Kind> kind, qint64 wine)
{
    // The old kind's model is reloaded after the close so its grid follows the closed dataset.
    if (m_shown) {
        m_list.close();
        m_models[index(*m_shown)]->reload();
        m_shown.reset();
    }
    if (kind) {
        m_list.setFilterLine(movements::historyOfWine(*kind, wine));
        m_list.open();
        m_shown = kind;
        m_models[index(*kind)]->reload();
        // recNo is negative when there is no current row; otherwise the grid selection is put back
        // on it.
        if (m_list.recNo() >= 0)
            m_grids[index(*kind)]->selectRow(m_list.recNo());
    }
    refreshCommands();
}

void WineHistory::refreshCommands()
{
    // Both kinds' buttons are set together; only the shown kind's dataset is ever open.
    const bool movements = m_list.isOpen() && !m_list.isEmpty();
    for (QPushButton *b : m_delete)
        if (b)
            b->setEnabled(movements);
}

void WineHistory::remove(Kind kind)
{
    // There is nothing to delete without an open dataset and a current row.
    if (!m_list.isOpen() || m_list.recNo() < 0)
        return;
    const qint64 bottles = m_list.integer(QStringLiteral("Historic_Quantity"));
    // Example: an exit of 3 bottles reads "la sortie du <date> (3 bouteilles)"; with 1 bottle the
    // "s" is dropped.
    const QString line =
        QStringLiteral("la %1 du %2 (%3)")
            .arg(kind == Kind::Exit ? QStringLiteral("sortie") : QStringLiteral("entrée"),
                 dates::text(m_list.value(QStringLiteral("Historic_ActionDate")).toDate()),
                 QStringLiteral("%1 bouteille%2").arg(bottles).arg(bottles > 1 ? QStringLiteral("s") : QString()));
    if (!prompt::question(QStringLiteral("Supprimer de l'historique %1 ? Les bouteilles en cave ne changent pas.").arg(line), {},
                          false))
        return;
    // Only the movement row is deleted; the dataset is refreshed, the model reloaded and the
    // current row reselected inside the same guard.
    command::guard(m_data.ADOConnection1, [this, kind] {
        movements::remove(m_data.ADOConnection1, m_list.integer(QStringLiteral("Id")));
        m_list.refreshKeepingPosition();
        m_models[index(kind)]->reload();
        if (m_list.recNo() >= 0)
            m_grids[index(kind)]->selectRow(m_list.recNo());
    });
    refreshCommands();
}
