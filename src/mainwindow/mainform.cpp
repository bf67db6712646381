/*
 * Builds the main window and routes the program's work through it. Fourteen command families are
 * created and registered with one CommandSet, which fills the menu bar. The layout puts the left
 * bar beside a vertical splitter holding the wine and bottle panes from MainPanes, with the filter
 * bar below. Most queries and refreshes pass straight to MainPanes. The window keeps the open
 * dossier id, -1 for none, and UpdateCommands turns it into the commands' enabled state. The first
 * showing opens a dossier and starts the timers. Closing stores the geometry, the filters and the
 * settings.
 */
#include "mainform.h"

#include "bottlecommands.h"
#include "cardpane.h"
#include "catalogue/parametercommands.h"
#include "catalogue/propertiescommands.h"
#include "cellar/mainlists.h"
#include "cellar/money.h"
#include "cellar/readahead.h"
#include "cellar/sortfiles.h"
#include "dossiercommands.h"
#include "exchange/exchangecommands.h"
#include "exchange/htmlcommands.h"
#include "exchange/reportcommands.h"
#include "filterbar.h"
#include "helpcommands.h"
#include "leftbar.h"
#include "listcommands.h"
#include "mainpanes.h"
#include "maintenance/maintenancecommands.h"
#include "platform/busycursor.h"
#include "platform/prompt.h"
#include "search/querycommands.h"
#include "search/searchcommands.h"
#include "search/selection.h"
#include "shell/commandguard.h"
#include "shell/commandset.h"
#include "sortcommands.h"
#include "storage/datamodule.h"
#include "storage/dossiers.h"
#include "winecommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

TMainForm::TMainForm(TDataModule1 &dataModule, AppSettings &settings, const app::Folders &folders, QWidget *parent)
    : QMainWindow(parent)
    , m_data(dataModule)
    , m_settings(settings)
    , m_folders(folders)
{
    setObjectName(QStringLiteral("MainForm"));
    // Taken from the system locale once; the panes and their headings reuse this symbol.
    m_currency = figures::currencySymbol(QLocale().currencySymbol());
    // Matches m_dossier's initial -1, so the data module and the window agree that no dossier is
    // open.
    m_data.setCurrentDossier(-1);

    // The start has done it already; a window made without it (a test, a
    // measurement) sorts as the program does too.
    sortfiles::copyMissing(m_folders.userData, m_folders.templateFolder());

    Lab_Title = new QLabel(this);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    // It keeps the title's text; its place is under the menu bar, where
    // painting it would only be covered again.
    Lab_Title->hide();

    // The command set must exist before any family, because each family registers with it in the
    // loop below.
    m_commands = new CommandSet(m_data.ADOConnection1, this);
    m_bottles = std::make_unique<BottleCommands>(*this, m_data);
    // WineCommands takes a reference to the bottle family, so m_bottles has to be made on the line
    // before.
    m_wines = std::make_unique<WineCommands>(*this, m_data, *m_bottles, m_settings);
    m_dossiers = std::make_unique<DossierCommands>(*this, m_data, m_folders);
    m_lists = std::make_unique<ListCommands>(*this, m_data, m_folders);
    m_parameters = std::make_unique<ParameterCommands>(*this, m_data, m_settings);
    m_maintenance = std::make_unique<MaintenanceCommands>(*this, m_data, m_folders);
    m_exchange = std::make_unique<ExchangeCommands>(*this, m_data, m_folders);
    m_help = std::make_unique<HelpCommands>(*this, m_data, m_folders);
    m_reports = std::make_unique<ReportCommands>(*this, m_data, m_folders);
    m_html = std::make_unique<HtmlCommands>(*this, m_data, m_folders);
    m_searches = std::make_unique<SearchCommands>(*this, m_data, m_folders.userData);
    m_properties = std::make_unique<PropertiesCommands>(*this, m_settings, m_folders.settingsFile());
    m_sorts = std::make_unique<SortCommands>(*this, m_data.ADOConnection1, m_folders);
    m_queries = std::make_unique<QueryCommands>(*this, m_data, m_folders.program);
    // Each family is added once. The menu bar is filled only after the last family is in, so every
    // action has its place.
    for (CommandFamily *family : std::initializer_list<CommandFamily *>{
             m_bottles.get(), m_wines.get(), m_dossiers.get(), m_lists.get(), m_parameters.get(), m_maintenance.get(),
             m_exchange.get(), m_help.get(), m_reports.get(), m_html.get(), m_searches.get(), m_properties.get(), m_sorts.get(),
             m_queries.get()})
        m_commands->add(*family);
    m_commands->fillMenuBar(menuBar());

    // cardLayout() is !m_settings.oldDesign; the panes are told once here whether to show cards or
    // grids.
    m_panes = new MainPanes(m_data, m_folders, m_currency, cardLayout(), this);
    m_leftBar = new LeftBar(*m_commands, m_settings.showCalendar, this);
    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_leftBar);
    auto *splitter = new QSplitter(Qt::Vertical, central);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setChildrenCollapsible(false);
    // The panes add their buttons from the command set, so they are built after it is complete.
    // m_winePane is kept so showEvent can give it focus.
    CardPane *wines = m_winePane = m_panes->winePane(*m_commands);
    CardPane *bottles = m_panes->bottlePane(*m_commands);
    splitter->addWidget(wines);
    splitter->addWidget(bottles);
    // Extra height is shared 3:2. For example, 100 more pixels give the wines 60 and the bottles
    // 40.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // The filter bar under the two panes.
    m_filterBar = new FilterBar(m_data.ADOConnection1, central);
    // The filter bar owns the filter state; the panes read it through this pointer whenever they
    // build their SQL.
    m_panes->setFilters(&m_filterBar->state());
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(splitter, 1);
    column->addWidget(m_filterBar);
    layout->addLayout(column, 1);
    setCentralWidget(central);

    // Every selection change in the panes recomputes which commands are enabled.
    connect(m_panes, &MainPanes::selectionChanged, this, &TMainForm::UpdateCommands);
    // The pin of a bottle card opens the location browser on its place.
    connect(m_panes, &MainPanes::locationClicked, this, [this](const QString &location) {
        command::guard(m_data.ADOConnection1, [&] { m_parameters->browseLocations(location); });
    });
    connect(m_filterBar, &FilterBar::changed, this, [this] {
        // A filter change rebuilds the whole list with no wine to keep (-1), so the selection goes
        // back to the first row, and the bottles follow.
        RefreshWineList(-1, true, true, true);
        UpdateCommands();
    });
    connect(m_filterBar, &FilterBar::clearClicked, this, command::guarded(m_data.ADOConnection1, [this] {
                ClearFilters();
                UpdateCommands();
            }));
    // A double-click opens the wine or the line only while "Fiche" could (never on a filler row).
    connect(wines, &CardPane::activated, this, [this] { triggerIfEnabled(QStringLiteral("Act_Edit_Wine")); });
    // triggerIfEnabled reads the enabled state set by UpdateCommands. A double-click on the
    // bottles opens the editor only while a bottle is chosen.
    connect(bottles, &CardPane::activated, this, [this] { triggerIfEnabled(QStringLiteral("Act_Edit_Bottle")); });
    connect(wines, &CardPane::deletePressed, this, [this] { triggerIfEnabled(QStringLiteral("Act_Delete_Wine")); });

    Clock = new QTimer(this);
    Clock->setObjectName(QStringLiteral("Clock"));
    Clock->setInterval(1000);
    connect(Clock, &QTimer::timeout, m_leftBar, &LeftBar::tick);
    // Fires once, a second after the first showing. It runs the alarm command only when the alarm
    // setting is on and the action is visible.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, [this] {
        if (m_settings.alarm && m_commands->action(QStringLiteral("Act_WineAlarm"))->isVisible())
            m_commands->action(QStringLiteral("Act_WineAlarm"))->trigger();
    });

    // With no dossier, the title holds only the display name and version.
    setTitle({});
    m_settings.firstLaunch = false;
    // In place before it is first shown: no layout and paint at another size.
    placeWindow();
}

TMainForm::~TMainForm() = default;

void TMainForm::setReadAhead(std::unique_ptr<WineListReadAhead> readAhead, std::function<void(std::function<void()>)> beside)
{
    m_panes->setReadAhead(std::move(readAhead), std::move(beside));
}

void TMainForm::triggerIfEnabled(const QString &action)
{
    // An action disabled by UpdateCommands is left alone, so pane gestures obey the same rules as
    // the menus.
    if (QAction *a = m_commands->action(action); a->isEnabled())
        a->trigger();
}

// --- State ----------------------------------------------------------------

qint64 TMainForm::currentWine() const
{
    return m_panes->currentWine();
}

qint64 TMainForm::currentBottle() const
{
    return m_panes->currentBottle();
}

const Dataset &TMainForm::wineMainList() const
{
    return m_panes->wineMainList();
}

const WineCardModel &TMainForm::wineCards() const
{
    return m_panes->wineCards();
}

const BottleCardModel &TMainForm::bottleCards() const
{
    return m_panes->bottleCards();
}

QString TMainForm::wineWhereLine() const
{
    const Dataset &wines = m_panes->wineMainList();
    const int i = wines.findClauseLine(QStringLiteral("WHERE"));
    // Returns the SQL line that holds the WHERE clause, or an empty string when the list has none
    // (findClauseLine gives -1).
    return i < 0 ? QString() : wines.sql().at(i);
}

QString TMainForm::bottleSortKey() const
{
    return m_panes->bottleSortKey();
}

void TMainForm::setBottleSortKey(const QString &key)
{
    m_panes->setBottleSortKey(key);
}

void TMainForm::setTitle(const QString &dossier)
{
    // The label keeps the leading space, but the window title is trimmed. With dossier "Cave", the
    // window reads "<name> <version> - Cave".
    QString title = u' ' + app::kDisplayName + u' ' + app::kVersion;
    if (!dossier.isEmpty())
        title += QStringLiteral(" - ") + dossier;
    Lab_Title->setText(title);
    setWindowTitle(title.trimmed());
}

// --- Panes ----------------------------------------------------------------

void TMainForm::RefreshWineList(qint64 wine, bool reloadThumbnails, bool refreshBottles, bool rebuild)
{
    m_panes->RefreshWineList(wine, reloadThumbnails, refreshBottles, rebuild);
}

void TMainForm::RefreshBottleList(qint64 bottle)
{
    m_panes->RefreshBottleList(bottle);
}

void TMainForm::ShowWineSummary()
{
    m_panes->ShowWineSummary();
}

void TMainForm::ShowBottleSummary()
{
    m_panes->ShowBottleSummary();
}

void TMainForm::refreshStock(qint64 bottle)
{
    m_panes->refreshStock(bottle);
}

bool TMainForm::HasWineAlarm(qint64 dossier)
{
    // A negative id means no dossier: there is no query, and the answer is false.
    if (dossier < 0)
        return false;
    const BusyCursor busy;
    // Stays false unless anyAlarm returns inside the guard.
    bool alarm = false;
    command::guard(m_data.ADOConnection1, [&] { alarm = mainlists::anyAlarm(m_data.ADOConnection1, dossier); });
    return alarm;
}

void TMainForm::ClearFilters()
{
    // The list is rebuilt only when clear() returns true.
    if (m_filterBar->clear())
        RefreshWineList(-1, true, true, true);
}

void TMainForm::LoadFilters()
{
    // The filters are read per dossier, so this must run after m_dossier is set; OpenDossier calls
    // it in that order.
    command::guard(m_data.ADOConnection1, [this] { m_filterBar->load(m_folders.userData + filters::kFile, m_dossier); });
}

void TMainForm::SaveFilters()
{
    // Without a dossier, nothing is saved.
    if (m_dossier >= 0)
        m_filterBar->save(m_folders.userData + filters::kFile, m_dossier);
}

void TMainForm::selectWine(qint64 wine)
{
    // The filters are cleared first so the wine can be found in the view before the panes select
    // it.
    ClearFilters();
    m_panes->selectWine(wine);
}

void TMainForm::SelectWineAndBottle(qint64 wine, qint64 bottle)
{
    selectWine(wine);
    // Runs after selectWine, so the bottle list is that of the new wine, with the given line
    // selected.
    RefreshBottleList(bottle);
    UpdateCommands();
}

// --- Commands -------------------------------------------------------------

void TMainForm::UpdateCommands()
{
    CommandState state;
    // Every flag except anyDossier also needs an open dossier, so with m_dossier at -1 only
    // anyDossier can be true.
    state.dossierOpen = m_dossier >= 0;
    state.anyDossier = m_anyDossier;
    state.wineChosen = state.dossierOpen && m_panes->wineChosen();
    state.bottleChosen = state.dossierOpen && m_panes->bottleChosen();
    state.alarm = state.dossierOpen && m_panes->anyAlarm();
    state.selection = state.dossierOpen && search::runSelection().isActive(search::FieldCatalogue());
    m_commands->update(state);
    m_filterBar->setEnabled(state.dossierOpen);
}

int TMainForm::EditWine(qint64 wine, bool isNew)
{
    return m_wines->EditWine(wine, isNew);
}

void TMainForm::DeleteWine()
{
    m_wines->DeleteWine();
}

int TMainForm::EditBottle(qint64 bottle, bool isNew)
{
    return m_bottles->EditBottle(bottle, isNew);
}

qint64 TMainForm::EnterBottles(qint64 wine)
{
    return m_bottles->EnterBottles(wine);
}

int TMainForm::ExitBottles(qint64 wine)
{
    return m_bottles->ExitBottles(wine);
}

// --- Dossiers -------------------------------------------------------------

void TMainForm::OpenDossier(qint64 id, const QString &name)
{
    // The numbering settings are kept per dossier.
    m_settings.readAutoCalc(m_folders.settingsFile(), id);
    // LoadFilters reads m_dossier, so the id is stored before it. The list is rebuilt last, once
    // the data module, the filters and the panes all know the dossier.
    setTitle(name);
    m_dossier = id;
    m_data.setCurrentDossier(id);
    LoadFilters();
    m_data.filterOnDossier(id);
    m_panes->setDossier(id);
    RefreshWineList(-1, true, true, true);
    UpdateCommands();
}

void TMainForm::CloseDossier()
{
    // Saved while m_dossier still holds the closing dossier; once it is reset to -1, SaveFilters
    // would skip.
    SaveFilters();
    setTitle({});
    m_dossier = -1;
    m_data.setCurrentDossier(-1);
    m_panes->setDossier(-1);
    RefreshWineList(-1, true, true, true);
    UpdateCommands();
}

void TMainForm::dossiersChanged()
{
    // Cleared first, so a failed read leaves the window believing no dossier exists.
    m_anyDossier = false;
    command::guard(m_data.ADOConnection1, [this] { m_anyDossier = dossiers::exist(m_data); });
}

void TMainForm::openFirstDossier()
{
    try {
        Dataset &profiles = m_data.MainFile;
        // Closed and opened again so the profile list is read afresh.
        profiles.close();
        profiles.open();
        // Opens the profile row the list opens on, and only when that row has an empty password.
        if (!profiles.isEmpty() && profiles.text(QStringLiteral("LoginPassword")).isEmpty())
            OpenDossier(profiles.integer(QStringLiteral("ID")), profiles.text(QStringLiteral("LoginName")));
        profiles.close();
    } catch (const DbError &e) {
        // The profile list is closed on failure as well, so the next read starts from a closed
        // dataset.
        m_data.MainFile.close();
        firstReadFailed(e);
        // The window stays without a dossier; one message is enough.
        UpdateCommands();
        return;
    }
    dossiersChanged();
    // OpenDossier has already rebuilt the list; only when no dossier opened is it rebuilt here,
    // empty.
    if (m_dossier < 0)
        RefreshWineList(-1, true, true, true);
    UpdateCommands();
}

void TMainForm::firstReadFailed(const DbError &error)
{
    // Only a table or column the program expects and cannot find means that
    // the program and its database do not match; a locked, damaged or
    // unreadable file says what it is and what to do.
    if (!dberror::isMissingSchema(error)) {
        prompt::error(error.message());
        return;
    }
    prompt::warning(QStringLiteral(
        "INSTABILITE DETECTEE !!\n\n"
        "Le programme exécutable de ce logiciel ne semble pas compatible avec votre base de données.\n"
        "L'installation de la mise à jour gratuite disponible sur notre site internet peut résoudre ce problème."));
    // After the warning, the program's web site opens in the default browser.
    QDesktopServices::openUrl(QUrl(help::kWebSite));
}

// --- Window ---------------------------------------------------------------

void TMainForm::placeWindow()
{
    // Without a screen, a 1280x800 area stands in.
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    const AppSettings &s = m_settings;
    // Saved geometry is used only when a width was stored and the right and bottom edges fit the
    // area. QRect's right() is inclusive, hence the +1. For example, on a 1920-wide area from 0,
    // left 1200 plus width 720 gives 1920, which is accepted.
    if (s.width >= 0 && s.left + s.width <= area.right() + 1 && s.top + s.height <= area.bottom() + 1) {
        resize(s.width, s.height);
        move(s.left, s.top);
    } else {
        // Otherwise the window is 800x600, or smaller to fit, and is centred.
        resize(std::min(800, area.width()), std::min(600, area.height()));
        move(area.center() - rect().center());
    }
    QPoint p = pos();
    // A window left of or above the area is centred on that axis, never below 0. For example, a
    // 1920-wide area and an 800-wide window give x = 560.
    if (p.x() < area.left())
        p.setX(std::max(0, area.left() + (area.width() - width()) / 2));
    if (p.y() < area.top())
        p.setY(std::max(0, area.top() + (area.height() - height()) / 2));
    move(p);
    if (s.state == u"wsMaximized")
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Later shows, such as a restore after minimising, do not reopen a dossier or restart the
    // timers.
    if (m_shown)
        return;
    m_shown = true;
    openFirstDossier();
    // The keyboard starts on the wines.
    if (cardLayout())
        m_winePane->cards()->setFocus();
    else
        m_winePane->grid()->setFocus();
    // The timers start only after the dossier is opened. The direct tick shows the clock at once
    // rather than a second later.
    Clock->start();
    Timer2->start();
    m_leftBar->tick();
}

void TMainForm::rememberGeometry()
{
    // Size and position are stored only for a normal window, so a maximised window keeps its
    // earlier normal geometry for placeWindow.
    if (!isMaximized()) {
        m_settings.left = x();
        m_settings.top = y();
        m_settings.width = width();
        m_settings.height = height();
    }
    m_settings.state = isMaximized()   ? QStringLiteral("wsMaximized")
                       : isMinimized() ? QStringLiteral("wsMinimized")
                                       : QStringLiteral("wsNormal");
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Geometry and filters are stored before the settings are written. The filters are saved while
    // m_dossier still names the open dossier.
    rememberGeometry();
    SaveFilters();
    m_settings.write(m_folders.settingsFile(), m_dossier);
    event->accept();
}
