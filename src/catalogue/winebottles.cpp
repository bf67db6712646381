/*
 * Shows one wine's bottle lines in a table backed by a Dataset through DatasetModel. load reopens
 * the dataset filtered on the wine and ordered by the sort key, moves to the asked bottle, reloads
 * the model, marks the sort column and selects the current record. Grid row changes move the
 * dataset cursor, so selected reads the shown row's Id. The three buttons call the Commands
 * callbacks under command::guard and emit changed afterwards. Edit and exit are enabled only while
 * lines are shown.
 */
#include "winebottles.h"

#include "cellar/mainlists.h"
#include "cellar/wines.h"
#include "platform/busycursor.h"
#include "shell/commandguard.h"
#include "shell/datagrid.h"
#include "shell/datasetmodel.h"
#include "shell/dialogbutton.h"
#include "shell/listcolumns.h"
#include "storage/datamodule.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

WineBottles::WineBottles(TDataModule1 &dataModule, const QString &currency, Commands commands, QWidget *parent)
    : QWidget(parent)
    , m_data(dataModule)
    , m_commands(std::move(commands))
    , m_lines(dataModule.ADOConnection1, QStringLiteral("WineBottleList"), mainlists::bottleMainList(), this)
    , m_model(new DatasetModel(m_lines, listcolumns::bottleLines(currency), this))
{
    setObjectName(QStringLiteral("Pan_Detail"));
    m_model->markColor = QColor(0xE8, 0xF4, 0xFF);
    Grid_Bottle = new QTableView(this);
    Grid_Bottle->setObjectName(QStringLiteral("Grid_Bottle"));
    Grid_Bottle->setModel(m_model);
    setUpDataGrid(Grid_Bottle);
    Grid_Bottle->horizontalHeader()->setStretchLastSection(true);
    // Keeps the dataset's current record in step with the grid row; selected() depends on this.
    connect(Grid_Bottle->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            m_lines.moveTo(current.row());
    });
    connect(Grid_Bottle->horizontalHeader(), &QHeaderView::sectionClicked, this, &WineBottles::sort);
    // A double-click edits only when lines exist, as the Fiche button does.
    connect(Grid_Bottle, &QTableView::doubleClicked, this, [this] {
        if (Btn_Bottle_Edit->isEnabled())
            edit();
    });

    Btn_Bottle_Add = dialogButton(this, "Btn_Bottle_Add", QStringLiteral("Entrée"));
    Btn_Bottle_Edit = dialogButton(this, "Btn_Bottle_Edit", QStringLiteral("Fiche"));
    Btn_Bottle_Exit = dialogButton(this, "Btn_Bottle_Exit", QStringLiteral("Sortie"));
    // With autoDefault off, these buttons do not become the default button when they get focus.
    for (QPushButton *b : {Btn_Bottle_Add, Btn_Bottle_Edit, Btn_Bottle_Exit})
        b->setAutoDefault(false);
    connect(Btn_Bottle_Add, &QPushButton::clicked, this, &WineBottles::enter);
    connect(Btn_Bottle_Edit, &QPushButton::clicked, this, &WineBottles::edit);
    connect(Btn_Bottle_Exit, &QPushButton::clicked, this, &WineBottles::exit);

    auto *title = new QLabel(QStringLiteral("  DETAIL"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *head = new QHBoxLayout;
    head->addWidget(title, 1);
    for (QPushButton *b : {Btn_Bottle_Add, Btn_Bottle_Edit, Btn_Bottle_Exit})
        head->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->addLayout(head);
    layout->addWidget(Grid_Bottle, 1);
    refreshCommands();
}

void WineBottles::load(qint64 wine, qint64 bottle)
{
    const BusyCursor busy;
    m_wine = wine;
    // The filter and ORDER BY lines are changed while the dataset is closed and take effect at
    // open().
    m_lines.close();
    m_lines.setFilterLine(mainlists::bottleFilter(wine));
    m_lines.replaceClauseLine(QStringLiteral("ORDER BY"), QStringLiteral("ORDER BY ") + wine::bottleSortExpression(m_sortKey));
    m_lines.open();
    // With a bottle of -1 no line is located, and the dataset stays where open() left it.
    if (bottle >= 0)
        m_lines.locate(QStringLiteral("Id"), bottle);
    m_model->reload();
    int marked = -1;
    // The marked column is the last one whose field name equals the sort key, or -1 for no mark
    // when none matches.
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->column(c).name == m_sortKey)
            marked = c;
    m_model->setMarkedColumn(marked);
    // A negative recNo means there is no current record, so nothing is selected.
    if (m_lines.recNo() >= 0)
        Grid_Bottle->selectRow(m_lines.recNo());
    refreshCommands();
}

qint64 WineBottles::selected() const
{
    if (!m_lines.isOpen() || m_lines.recNo() < 0)
        return -1;
    return m_lines.integer(QStringLiteral("Id"), -1);
}

void WineBottles::sort(int column)
{
    m_sortKey = m_model->column(column).name;
    // selected() is evaluated before load closes the dataset, so the same bottle stays selected
    // after resorting.
    command::guard(m_data.ADOConnection1, [this] { load(m_wine, selected()); });
}

void WineBottles::enter()
{
    command::guard(m_data.ADOConnection1, [this] {
        // An Id of -1 means nothing was added, and the list is not reread.
        const qint64 id = m_commands.enter(m_wine);
        if (id >= 0)
            load(m_wine, id);
    });
    // Emitted once guard returns, whether the callback succeeded, did nothing or failed.
    emit changed();
}

void WineBottles::edit()
{
    const qint64 id = selected();
    if (id < 0)
        return;
    command::guard(m_data.ADOConnection1, [this, id] {
        m_commands.edit(id);
        // The edit callback's result is ignored; the lines are reread with the same bottle kept
        // selected.
        load(m_wine, id);
    });
    emit changed();
}

void WineBottles::exit()
{
    command::guard(m_data.ADOConnection1, [this] {
        // Only a result of 1 rereads the lines, with no bottle asked for.
        if (m_commands.exit(m_wine) == 1)
            load(m_wine, -1);
    });
    emit changed();
}

void WineBottles::refreshCommands()
{
    const bool lines = m_lines.isOpen() && !m_lines.isEmpty();
    Btn_Bottle_Edit->setEnabled(lines);
    Btn_Bottle_Exit->setEnabled(lines);
}
