#include "mainpanes.h"

#include "cardpane.h"
#include "cellar/money.h"
#include "cellar/stock.h"
#include "platform/busycursor.h"
#include "shell/carddelegates.h"
#include "shell/commandguard.h"
#include "shell/datasetmodel.h"
#include "shell/listcolumns.h"
#include "storage/datamodule.h"

#include <QListView>
#include <QTableView>
#include <QTimer>
#include <optional>
#include <utility>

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
    m_wineCards.setReader(
        [this](const std::vector<qint64> &ids) { return mainlists::wineCards(m_data.ADOConnection1, ids, m_colours, true); });
    connect(&WineMainList, &Dataset::currentRowChanged, this, &MainPanes::onWineRowChanged);
}

MainPanes::~MainPanes() = default;

void MainPanes::setReadAhead(std::unique_ptr<WineListReadAhead> readAhead, Beside beside)
{
    m_readAhead = std::move(readAhead);
    m_beside = std::move(beside);
}

// The window's first cards are not painted yet: the pictures they are
// painted from are made beside it meanwhile, a window's height of them (the
// others are made as they come into sight). Only cards already read count.
void MainPanes::prepareFirstPictures()
{
    const Beside beside = std::exchange(m_beside, {});
    if (!beside || !m_cardLayout)
        return;
    constexpr int kShown = 8;
    FirstCards first;
    for (int row = 0; row < kShown && m_wineCards.isRead(row); ++row)
        first.wines.push_back(m_wineCards.card(row));
    const std::vector<mainlists::BottleCard> &bottles = m_bottleCards.cards();
    first.bottles.assign(bottles.begin(), bottles.begin() + std::min<ptrdiff_t>(ptrdiff_t(bottles.size()), kShown));
    beside(cardPicturesJob(*m_winePane->cards(), *m_bottlePane->cards(), std::move(first)));
}

CardPane *MainPanes::winePane(const CommandSet &commands)
{
    m_winePane = new CardPane({"Pan_Wine", "Lab_Wine", "Lab_Wine_Value", "Grid_WineList", "Grid_Wine"}, kWineHeading, m_wineCards,
                              m_wineGrid, m_cardLayout, true, m_window);
    m_winePane->cards()->setItemDelegate(new WineCardDelegate(m_winePane->cards()));
    m_winePane->cards()->viewport()->installEventFilter(this);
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
    if (m_cardLayout)
        return m_currentWine;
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
    return m_wineCards.cardCount() > 0 && row >= 0 && row < m_wineCards.cardCount();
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
    else
        completeWineList();
    m_notify = false;
    // The refresh runs without handing events back, so nothing can be
    // clicked meanwhile: the window need not be disabled.
    command::guard(m_data.ADOConnection1, [&] {
        if (rebuild)
            rebuildWineList(wine);
        else
            refreshOneWine(wine, reloadThumbnails);
    });
    ShowWineSummary();
    if (!m_cardLayout) {
        if (rebuild && wine >= 0)
            WineMainList.locate(QStringLiteral("Id"), wine);
        if (WineMainList.recNo() >= 0)
            m_winePane->grid()->selectRow(WineMainList.recNo());
    }
    m_data.setCurrentWine(currentWine());
    m_notify = true;
    if (refreshBottles)
        RefreshBottleList(-1);
    if (rebuild)
        prepareFirstPictures();
}

// The list is read again: its rows, and in the card layout the cards in
// sight only (a rebuild always reads their pictures afresh). Moving to the
// first card, the list's first rows are enough to show it.
void MainPanes::rebuildWineList(qint64 wine)
{
    WineMainList.close();
    WineMainList.setSql(mainlists::wineView(m_dossier, m_filters, m_folders.userData).lines());
    m_partial = false;
    m_currentWine = -1;
    m_firstBottles.reset();
    takeRows({});
    Connection &c = m_data.ADOConnection1;
    std::vector<mainlists::WineRow> rows;
    std::vector<mainlists::WineCard> firstCards;
    if (m_cardLayout) {
        // The list the window opens on may have been read already, and the
        // rest of it be read still.
        std::unique_ptr<WineListReadAhead> readAhead = std::move(m_readAhead);
        std::optional<WineListReadAhead::Read> ahead;
        if (readAhead && wine < 0)
            ahead = readAhead->take(m_dossier, WineMainList.sql(), c.changeStamp());
        mainlists::OpeningRows read;
        if (ahead) {
            m_colours = std::move(ahead->colours);
            read = std::move(ahead->rows);
            firstCards = std::move(ahead->cards);
            if (ahead->bottles)
                m_firstBottles = FirstBottles{std::move(*ahead->bottles), c.changeStamp()};
        } else {
            m_colours = mainlists::colours(c);
            if (wine < 0)
                read = mainlists::openingRows(c, WineMainList.sql(), m_dossier, WineCardModel::kFirstRows);
            else
                read.rows = mainlists::wineRows(c, WineMainList.sql());
        }
        m_partial = read.partial;
        if (ahead && m_partial)
            m_readAhead = std::move(readAhead);
        rows = std::move(read.rows);
    } else {
        WineMainList.open();
        m_wineGrid->reload();
        rows = mainlists::wineRows(WineMainList.rows());
    }
    takeRows(std::move(rows));
    if (!m_cardLayout)
        return;
    m_wineCards.offerPage(0, std::move(firstCards));
    const int selected = std::max(0, m_wineCards.rowOf(wine));
    m_currentWine = m_wineCards.idAt(selected);
    m_winePane->updateFillers();
    m_winePane->selectRow(selected);
    // Should the cards not be painted (a hidden window), the list is
    // completed all the same.
    if (m_partial)
        QTimer::singleShot(100, this, &MainPanes::completeWineList);
}

// The rows become the list's, with the sums of the heading and the alarm.
// The alarm speaks for the whole dossier, whatever narrows the view: a
// narrowed list reads it apart, unless the dossier's last whole list or
// reading still tells it, nothing having changed since. The rest of a list
// keeps the cards read of its first rows.
void MainPanes::takeRows(std::vector<mainlists::WineRow> rows, Rows kind)
{
    Connection &c = m_data.ADOConnection1;
    const bool filtered =
        WineMainList.sql().value(WineMainList.findClauseLine(QStringLiteral("WHERE"))) != mainlists::wineFilter(m_dossier);
    m_viewTotals = {};
    m_inAlarm.clear();
    for (const mainlists::WineRow &row : rows) {
        m_viewTotals += row.totals;
        if (row.alarm && !filtered)
            m_inAlarm.insert(row.id);
    }
    const auto keepDossierAlarm = [&] { m_dossierAlarm = {m_dossier, c.changeStamp(), m_inAlarm}; };
    if (!filtered && !m_partial && !rows.empty()) {
        keepDossierAlarm();
    } else if (filtered && !rows.empty()) {
        if (m_dossierAlarm.dossier == m_dossier && m_dossierAlarm.stamp && m_dossierAlarm.stamp == c.changeStamp()) {
            m_inAlarm = m_dossierAlarm.wines;
        } else {
            m_inAlarm = mainlists::winesInAlarm(c, m_dossier);
            keepDossierAlarm();
        }
    }
    if (kind == Rows::Rest)
        m_wineCards.extendRows(std::move(rows));
    else
        m_wineCards.setRows(std::move(rows));
}

void MainPanes::completeWineList()
{
    if (!m_partial)
        return;
    m_partial = false;
    const BusyCursor busy;
    const bool notify = std::exchange(m_notify, false);
    const int row = m_winePane->currentRow();
    command::guard(m_data.ADOConnection1, [this] {
        Connection &c = m_data.ADOConnection1;
        std::optional<WineListReadAhead::Rows> rest;
        if (const std::unique_ptr<WineListReadAhead> readAhead = std::move(m_readAhead))
            rest = readAhead->takeRest(WineMainList.sql(), c.changeStamp());
        takeRows(rest ? std::move(*rest) : mainlists::wineRows(c, WineMainList.sql()), Rows::Rest);
    });
    // The first rows are the whole list's first rows: the same card stays
    // selected, on the same row.
    m_winePane->updateFillers();
    m_winePane->selectRow(m_wineCards.rowOf(m_currentWine) >= 0 ? m_wineCards.rowOf(m_currentWine) : row);
    ShowWineSummary();
    m_notify = notify;
    emit selectionChanged();
}

bool MainPanes::eventFilter(QObject *watched, QEvent *event)
{
    // Once the first cards are on the screen, the rest of the list is read.
    if (m_partial && event->type() == QEvent::Paint && watched == m_winePane->cards()->viewport())
        QTimer::singleShot(0, this, &MainPanes::completeWineList);
    return QObject::eventFilter(watched, event);
}

// Only one wine is read again: its stock and amounts, and its card.
void MainPanes::refreshOneWine(qint64 wine, bool reloadThumbnails)
{
    const int row = m_wineCards.rowOf(wine);
    if (row < 0)
        return;
    Connection &c = m_data.ADOConnection1;
    const std::vector<mainlists::WineRow> fresh = mainlists::wineRows(c, WineMainList.sql(), wine);
    m_viewTotals -= m_wineCards.rows()[size_t(row)].totals;
    m_inAlarm.remove(wine);
    // A wine gone from the view keeps its card until the list is rebuilt.
    const mainlists::WineRow values = fresh.empty() ? mainlists::WineRow{wine, {}, false} : fresh.front();
    m_viewTotals += values.totals;
    if (values.alarm)
        m_inAlarm.insert(wine);
    if (!m_cardLayout || fresh.empty() || !m_wineCards.isRead(row)) {
        m_wineCards.updateRow(row, values);
    } else {
        mainlists::WineCard card = mainlists::wineCards(c, {wine}, m_colours, reloadThumbnails).front();
        if (!reloadThumbnails)
            card.thumbnail = m_wineCards.card(row).thumbnail;
        m_wineCards.updateRow(row, values, &card);
    }
    if (m_cardLayout)
        m_winePane->cards()->update(m_wineCards.index(row));
}

void MainPanes::RefreshBottleList(qint64 bottle)
{
    const BusyCursor busy;
    BottleMainList.close();
    BottleMainList.setSql(mainlists::bottleView(currentWine(), m_filters, m_folders.userData).lines());
    // The first wine's lines may have been read ahead.
    std::optional<FirstBottles> ahead = std::exchange(m_firstBottles, std::nullopt);
    if (ahead && (ahead->read.wine != currentWine() || ahead->read.lines != BottleMainList.sql() || !ahead->stamp
                  || ahead->stamp != m_data.ADOConnection1.changeStamp()))
        ahead.reset();
    if (ahead)
        BottleMainList.open(std::move(ahead->read.rows));
    else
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
    if (ahead)
        showBottleHeading(ahead->read.totals);
    else
        ShowBottleSummary();
    if (bottle >= 0)
        BottleMainList.locate(QStringLiteral("Id"), bottle);
    m_bottlePane->selectRow(m_cardLayout ? selected : BottleMainList.recNo());
}

// The view's wines, bottles and amounts, from the totals kept per wine.
void MainPanes::ShowWineSummary()
{
    const int wines = m_wineCards.cardCount();
    // Counts of the first rows would be wrong: they come with the rest.
    if (m_dossier < 0 || wines == 0 || m_partial) {
        m_winePane->setHeading(kWineHeading, QString());
        return;
    }
    m_winePane->setHeading(figures::wineHeading(wines, qint64(m_viewTotals.quantity)),
                           figures::valueLine(m_viewTotals.purchase, m_viewTotals.value, m_currency));
}

void MainPanes::ShowBottleSummary()
{
    std::optional<mainlists::Totals> totals;
    const int where = BottleMainList.findClauseLine(QStringLiteral("WHERE"));
    if (m_dossier >= 0 && where >= 0)
        command::guard(m_data.ADOConnection1,
                       [&] { totals = mainlists::bottleTotals(m_data.ADOConnection1, BottleMainList.sql().at(where)); });
    showBottleHeading(totals);
}

void MainPanes::showBottleHeading(const std::optional<mainlists::Totals> &totals)
{
    if (!totals || m_dossier < 0) {
        m_bottlePane->setHeading(kBottleHeading, QString());
        return;
    }
    m_bottlePane->setHeading(figures::bottleHeading(qint64(totals->quantity)),
                             figures::valueLine(totals->purchase, totals->value, m_currency));
}

void MainPanes::refreshStock(qint64 bottle)
{
    completeWineList();
    // The grid shows the list's rows as they are: it is read again in place.
    // The cards need no more than their wine read again, below.
    if (!m_cardLayout) {
        m_notify = false;
        command::guard(m_data.ADOConnection1, [this] { WineMainList.refreshKeepingPosition(); });
        m_wineGrid->reload();
        m_notify = true;
    }
    RefreshBottleList(bottle);
    RefreshWineList(currentWine(), false, false, false);
}

void MainPanes::selectWine(qint64 wine)
{
    completeWineList();
    if (!m_cardLayout) {
        WineMainList.locate(QStringLiteral("Id"), wine);
        return;
    }
    const int row = m_wineCards.rowOf(wine);
    if (row < 0)
        return;
    m_winePane->selectRow(row);
    followWine(wine);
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

void MainPanes::followWine(qint64 wine)
{
    m_currentWine = wine;
    m_data.setCurrentWine(wine);
    RefreshBottleList(-1);
    emit selectionChanged();
}

void MainPanes::onWineCardClicked(int row)
{
    const qint64 id = m_wineCards.idAt(row);
    if (id >= 0 && id != currentWine())
        followWine(id);
    emit selectionChanged();
}

void MainPanes::onBottleCardClicked(int row)
{
    const qint64 id = m_bottleCards.idAt(row);
    if (id >= 0)
        BottleMainList.locate(QStringLiteral("Id"), id);
    emit selectionChanged();
}
