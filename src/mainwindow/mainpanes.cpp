#include "mainpanes.h"

#include "cardpane.h"
#include "cellar/money.h"
#include "cellar/sortfiles.h"
#include "cellar/stock.h"
#include "platform/busycursor.h"
#include "shell/carddelegates.h"
#include "shell/commandguard.h"
#include "shell/datasetmodel.h"
#include "shell/listcolumns.h"
#include "storage/datamodule.h"

#include <QListView>
#include <QTableView>
#include <optional>

namespace {

const QString kWineHeading = QStringLiteral("  LIVRE DE CAVE ");
const QString kBottleHeading = QStringLiteral("  DETAIL ");

} // namespace

MainPanes::MainPanes(TDataModule1 &data, const app::Folders &folders, const QString &currency, bool cardLayout, QWidget *parent)
    : QObject(parent)
    , m_data(data)
    , m_folders(folders)
    , m_currency(currency)
    , m_cardLayout(cardLayout)
    , m_window(parent)
    , WineMainList(data.ADOConnection1, QStringLiteral("WineMainList"), mainlists::wineMainList(), this)
    , BottleMainList(data.ADOConnection1, QStringLiteral("BottleMainList"), mainlists::bottleMainList(), this)
    , m_wineGrid(new DatasetModel(WineMainList, listcolumns::wineGrid(), this))
    , m_bottleGrid(new DatasetModel(BottleMainList, listcolumns::bottleGrid(currency), this))
{
    m_wineGrid->setMarkedColumn(2);
    m_bottleGrid->setMarkedColumn(1);
    connect(&WineMainList, &Dataset::currentRowChanged, this, &MainPanes::onWineRowChanged);
}

MainPanes::~MainPanes() = default;

CardPane *MainPanes::winePane(const CommandSet &commands)
{
    m_winePane = new CardPane({"Pan_Wine", "Lab_Wine", "Lab_Wine_Value", "Grid_WineList", "Grid_Wine"}, kWineHeading, m_wineCards,
                              m_wineGrid, m_cardLayout, true, m_window);
    m_winePane->cards()->setItemDelegate(new WineCardDelegate(m_winePane->cards()));
    m_winePane->addButtons(commands, {{"Btn_Add_Wine", "Act_Add_Wine"},
                                      {"Btn_Edit_Wine", "Act_Edit_Wine"},
                                      {"Btn_Delete_Wine", "Act_Delete_Wine"},
                                      {"Btn_Sort_Wine", "Act_Sort_Wine"}});
    connect(m_winePane, &CardPane::cardClicked, this, &MainPanes::onWineCardClicked);
    connect(m_winePane, &CardPane::gridRowChanged, this, [this](int row) {
        if (row >= 0 && row != WineMainList.recNo())
            WineMainList.moveTo(row);
    });
    connect(m_winePane, &CardPane::columnClicked, this, [this] { RefreshWineList(currentWine(), true, true, true); });
    return m_winePane;
}

CardPane *MainPanes::bottlePane(const CommandSet &commands)
{
    m_bottlePane = new CardPane({"Pan_Bottle", "Lab_Bottle", "Lab_Bottle_Value", "Grid_BottleList", "Grid_Bottle"},
                                kBottleHeading, m_bottleCards, m_bottleGrid, m_cardLayout, false, m_window);
    auto *delegate = new BottleCardDelegate(m_bottlePane->cards());
    delegate->locationClicked = [this](const QString &location) { emit locationClicked(location); };
    m_bottlePane->cards()->setItemDelegate(delegate);
    m_bottlePane->addButtons(commands, {{"Btn_Add_Bottle", "Act_Add_Bottle"},
                                        {"Btn_Edit_Bottle", "Act_Edit_Bottle"},
                                        {"Btn_Delete_Bottle", "Act_Delete_Bottle"},
                                        {"Btn_Sort_Bottle", "Act_Sort_Bottle"}});
    connect(m_bottlePane, &CardPane::cardClicked, this, &MainPanes::onBottleCardClicked);
    connect(m_bottlePane, &CardPane::gridRowChanged, this, [this](int row) {
        if (row >= 0)
            BottleMainList.moveTo(row);
        emit selectionChanged();
    });
    connect(m_bottlePane, &CardPane::columnClicked, this, [this] { RefreshBottleList(currentBottle()); });
    return m_bottlePane;
}

// --- State ----------------------------------------------------------------

qint64 MainPanes::currentWine() const
{
    if (!WineMainList.isOpen() || WineMainList.isEmpty() || WineMainList.recNo() < 0)
        return -1;
    return WineMainList.integer(QStringLiteral("Id"), -1);
}

qint64 MainPanes::currentBottle() const
{
    if (!BottleMainList.isOpen() || BottleMainList.isEmpty() || BottleMainList.recNo() < 0)
        return -1;
    return BottleMainList.integer(QStringLiteral("Id"), -1);
}

// The selected card must hold a wine, not be a filler row.
bool MainPanes::wineChosen() const
{
    const int row = m_cardLayout ? m_winePane->currentRow() : WineMainList.recNo();
    const int count = m_cardLayout ? m_wineCards.cardCount() : WineMainList.recordCount();
    return WineMainList.isOpen() && !WineMainList.isEmpty() && row >= 0 && row < count;
}

bool MainPanes::bottleChosen() const
{
    const int row = m_cardLayout ? m_bottlePane->currentRow() : BottleMainList.recNo();
    const int count = m_cardLayout ? m_bottleCards.cardCount() : BottleMainList.recordCount();
    return BottleMainList.isOpen() && !BottleMainList.isEmpty() && row >= 0 && row < count;
}

QString MainPanes::bottleSortKey() const
{
    const int c = m_bottleGrid->markedColumn();
    return c < 0 ? QString() : m_bottleGrid->column(c).name;
}

void MainPanes::setBottleSortKey(const QString &key)
{
    for (int c = 0; c < m_bottleGrid->columnCount(); ++c)
        if (m_bottleGrid->column(c).name == key)
            m_bottleGrid->setMarkedColumn(c);
}

// --- Refreshing -----------------------------------------------------------

void MainPanes::RefreshWineList(qint64 wine, bool reloadThumbnails, bool refreshBottles, bool rebuild)
{
    std::optional<BusyCursor> busy;
    if (rebuild)
        busy.emplace();
    m_notify = false;
    // The refresh runs without handing events back, so nothing can be
    // clicked meanwhile: the window need not be disabled.
    command::guard(m_data.ADOConnection1, [&] {
        if (rebuild)
            rebuildWineList(wine, reloadThumbnails);
        else
            refreshOneWine(wine, reloadThumbnails);
    });
    ShowWineSummary();
    if (rebuild && wine >= 0)
        WineMainList.locate(QStringLiteral("Id"), wine);
    if (!m_cardLayout && WineMainList.recNo() >= 0)
        m_winePane->grid()->selectRow(WineMainList.recNo());
    m_data.setCurrentWine(currentWine());
    m_notify = true;
    if (refreshBottles)
        RefreshBottleList(-1);
}

void MainPanes::rebuildWineList(qint64 wine, bool reloadThumbnails)
{
    WineMainList.close();
    WineMainList.setFilterLine(mainlists::wineFilter(m_dossier));
    WineMainList.replaceClauseLine(
        QStringLiteral("ORDER BY"),
        QStringLiteral("ORDER BY ")
            + sortfiles::readSortOrder(sortfiles::find(m_folders.userData, sortfiles::kWineFile), QStringLiteral("WINE.Id")));
    m_totals.clear();
    m_viewTotals = {};
    m_inAlarm.clear();
    m_wineCards.setCards({});
    m_inAlarm = mainlists::winesInAlarm(m_data.ADOConnection1, m_dossier);
    WineMainList.open();
    m_wineGrid->reload();
    const ResultSet &rows = WineMainList.rows();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const mainlists::Totals t = mainlists::totalsOf(rows, r);
        m_totals.insert(WineMainList.valueAt(r, QStringLiteral("Id")).toLongLong(), t);
        m_viewTotals += t;
    }
    if (!m_cardLayout)
        return;

    Connection &c = m_data.ADOConnection1;
    const QHash<qint64, QImage> thumbnails = reloadThumbnails ? mainlists::thumbnails(c, m_dossier) : m_thumbnails;
    m_colours = mainlists::colours(c);
    std::vector<mainlists::WineCard> cards = mainlists::wineCards(rows, m_colours);
    int selected = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        cards[i].thumbnail = thumbnails.value(cards[i].id);
        if (cards[i].id == wine)
            selected = int(i);
    }
    m_thumbnails = thumbnails;
    m_wineCards.setCards(std::move(cards));
    m_winePane->updateFillers();
    m_winePane->selectRow(selected);
}

// Only one wine is read again: its card, its stock and its amounts.
void MainPanes::refreshOneWine(qint64 wine, bool reloadThumbnails)
{
    if (wine < 0 || !WineMainList.isOpen())
        return;
    const ResultSet one = mainlists::oneWine(WineMainList, wine);
    m_viewTotals -= m_totals.value(wine);
    m_totals.remove(wine);
    m_inAlarm.remove(wine);
    if (one.rowCount() == 0)
        return;
    m_totals.insert(wine, mainlists::totalsOf(one, 0));
    m_viewTotals += m_totals.value(wine);
    if (mainlists::inAlarm(one, 0))
        m_inAlarm.insert(wine);

    const int row = m_wineCards.rowOf(wine);
    if (!m_cardLayout || row < 0)
        return;
    if (reloadThumbnails) {
        m_thumbnails.remove(wine);
        m_thumbnails.insert(mainlists::thumbnails(m_data.ADOConnection1, m_dossier, wine));
    }
    mainlists::WineCard card = mainlists::wineCard(one, 0, m_colours);
    card.thumbnail = m_thumbnails.value(wine);
    m_wineCards.replaceQuietly(row, std::move(card));
    m_winePane->cards()->update(m_wineCards.index(row));
}

void MainPanes::RefreshBottleList(qint64 bottle)
{
    const BusyCursor busy;
    BottleMainList.close();
    BottleMainList.setFilterLine(mainlists::bottleFilter(currentWine()));
    BottleMainList.replaceClauseLine(
        QStringLiteral("ORDER BY"),
        QStringLiteral("ORDER BY ")
            + sortfiles::readSortOrder(sortfiles::find(m_folders.userData, sortfiles::kBottleFile), QStringLiteral("BOTTLE.Id")));
    command::guard(m_data.ADOConnection1, [this] { BottleMainList.open(); });
    m_bottleGrid->reload();
    int selected = 0;
    if (m_cardLayout) {
        std::vector<mainlists::BottleCard> cards;
        const ResultSet &rows = BottleMainList.rows();
        const int year = QDate::currentDate().year();
        for (int r = 0; r < rows.rowCount(); ++r) {
            cards.push_back(mainlists::bottleCard(rows, r, m_currency, year));
            if (cards.back().id == bottle)
                selected = r;
        }
        m_bottleCards.setCards(std::move(cards));
        m_bottlePane->updateFillers();
    }
    ShowBottleSummary();
    if (bottle >= 0)
        BottleMainList.locate(QStringLiteral("Id"), bottle);
    m_bottlePane->selectRow(m_cardLayout ? selected : BottleMainList.recNo());
}

// The view's wines, bottles and amounts, from the totals kept per wine.
void MainPanes::ShowWineSummary()
{
    const int wines = WineMainList.recordCount();
    if (m_dossier < 0 || wines == 0) {
        m_winePane->setHeading(kWineHeading, QString());
        return;
    }
    m_winePane->setHeading(figures::wineHeading(wines, qint64(m_viewTotals.quantity)),
                           figures::valueLine(m_viewTotals.purchase, m_viewTotals.value, m_currency));
}

void MainPanes::ShowBottleSummary()
{
    QString heading = kBottleHeading, value;
    const int where = BottleMainList.findClauseLine(QStringLiteral("WHERE"));
    if (m_dossier >= 0 && where >= 0)
        command::guard(m_data.ADOConnection1, [&] {
            const auto totals = mainlists::bottleTotals(m_data.ADOConnection1, BottleMainList.sql().at(where));
            if (!totals)
                return;
            heading = figures::bottleHeading(qint64(totals->quantity));
            value = figures::valueLine(totals->purchase, totals->value, m_currency);
        });
    m_bottlePane->setHeading(heading, value);
}

void MainPanes::refreshStock(qint64 bottle)
{
    m_notify = false;
    command::guard(m_data.ADOConnection1, [this] { WineMainList.refreshKeepingPosition(); });
    if (!m_cardLayout)
        m_wineGrid->reload();
    m_notify = true;
    RefreshBottleList(bottle);
    RefreshWineList(currentWine(), false, false, false);
}

void MainPanes::selectWine(qint64 wine)
{
    if (m_cardLayout)
        m_winePane->selectRow(m_wineCards.rowOf(wine));
    WineMainList.locate(QStringLiteral("Id"), wine);
}

// --- Following the user ---------------------------------------------------

void MainPanes::onWineRowChanged()
{
    if (!m_notify)
        return;
    m_data.setCurrentWine(currentWine());
    QTableView *grid = m_winePane->grid();
    if (!m_cardLayout && WineMainList.recNo() >= 0 && grid->currentIndex().row() != WineMainList.recNo())
        grid->selectRow(WineMainList.recNo());
    RefreshBottleList(-1);
    emit selectionChanged();
}

void MainPanes::onWineCardClicked(int row)
{
    const qint64 id = m_wineCards.idAt(row);
    if (id >= 0 && id != currentWine())
        WineMainList.locate(QStringLiteral("Id"), id);
    emit selectionChanged();
}

void MainPanes::onBottleCardClicked(int row)
{
    const qint64 id = m_bottleCards.idAt(row);
    if (id >= 0)
        BottleMainList.locate(QStringLiteral("Id"), id);
    emit selectionChanged();
}
