/*
 * Binds the actions of the Html menu to methods that write a page set into the user data folder's
 * Html/Temp and then show its index.htm in a modal THtmlView. attach must run before update,
 * because update enables actions through the CommandSet pointer that attach stores. Actions are
 * grouped by what they need: m_lists needs an open dossier, m_selection also needs active
 * selection criteria, and the sheet action needs a chosen wine. Every writer first clears the work
 * folder and runs under a busy cursor, with a progress gauge for lists. The viewer opens only
 * after that scope closes, so the cursor is restored before the user sees the page.
 */
#include "htmlcommands.h"
#include "htmlpages.h"
#include "htmlview.h"
#include "reports.h"

#include "catalogue/enterbottle.h"
#include "cellar/movements.h"
#include "platform/busycursor.h"
#include "platform/dates.h"
#include "platform/prompt.h"
#include "shell/mainview.h"
#include "shell/progresswindows.h"
#include "storage/datamodule.h"

#include <QAction>

namespace {

// The leading blank matches the other viewer titles passed to show.
QString listTitle(bool wines)
{
    return wines ? QStringLiteral(" Liste des alcools") : QStringLiteral(" Liste des bouteilles");
}

} // namespace

HtmlCommands::HtmlCommands(MainView &main, TDataModule1 &data, const app::Folders &folders)
    : m_main(main)
    , m_data(data)
    , m_folders(folders)
{
}

void HtmlCommands::attach(CommandSet &set)
{
    // Kept so that update can enable and disable the bound actions later.
    m_set = &set;
    m_sheet = set.bind(QStringLiteral("Popup_Html_Fich_Wine"), [this] { wineSheet(); });
    // Registers three list actions for wines and three for bottles, with names built from the
    // base, for example "Popup_Html_List_Bottle_Partial".
    for (const bool wines : {true, false}) {
        const QString base = wines ? QStringLiteral("Popup_Html_List_Wine") : QStringLiteral("Popup_Html_List_Bottle");
        m_lists << set.bind(base + QStringLiteral("_Full"), [this, wines] {
            const qint64 d = m_main.currentDossier();
            list(wines, wines ? html::wineListComplete(d) : html::bottleListComplete(d));
        });
        // Uses the selection criteria's WHERE clause without its keyword, because the list writers
        // take a bare condition. Bottle lists add withExistingWine to keep only lines whose wine
        // exists.
        m_selection << set.bind(base + QStringLiteral("_Partial"), [this, wines] {
            const QString clause = html::withoutWhere(reports::selectionWhere(m_data.ADOConnection1, m_main.currentDossier()));
            list(wines, wines ? clause : html::withExistingWine(clause));
        });
        // Uses the condition currently applied to the wine pane, so the list matches what the pane
        // shows.
        m_lists << set.bind(base + QStringLiteral("_Sort"), [this, wines] {
            const QString clause = html::withoutWhere(m_main.wineWhereLine());
            list(wines, wines ? clause : html::withExistingWine(clause));
        });
    }
    // history kind 1 lists entries into the cellar and kind 2 lists exits. For companies, kind 1
    // lists producers and kind 2 lists suppliers.
    m_lists << set.bind(QStringLiteral("Popup_Html_Historic_Enter"), [this] { history(1); });
    m_lists << set.bind(QStringLiteral("Popup_Html_Historic_Exit"), [this] { history(2); });
    m_lists << set.bind(QStringLiteral("Popup_Html_List_Producer"), [this] { companies(1); });
    m_lists << set.bind(QStringLiteral("Popup_Html_List_PurchaseCompagny"), [this] { companies(2); });
}

void HtmlCommands::update(const CommandState &state)
{
    m_set->enable(m_sheet, state.dossierOpen && state.wineChosen);
    for (QAction *a : std::as_const(m_lists))
        m_set->enable(a, state.dossierOpen);
    // Asks the database whether a selection is active on every update, so the Partial actions
    // follow changes to the criteria.
    const bool selection = state.dossierOpen && reports::selectionActive(m_data.ADOConnection1, m_main.currentDossier());
    for (QAction *a : std::as_const(m_selection))
        m_set->enable(a, selection);
}

// exec blocks until the viewer is closed. The page set stays in Html/Temp until the next writer
// clears it.
void HtmlCommands::show(const QString &title)
{
    THtmlView view(m_folders.userData + QStringLiteral("Html/Temp/index.htm"), title, m_folders.userData, m_main.widget());
    view.exec();
}

void HtmlCommands::wineSheet()
{
    const qint64 wine = m_main.currentWine();
    // A negative id means no wine is chosen, so nothing is written.
    if (wine < 0)
        return;
    {
        BusyCursor busy;
        const QString folder = html::prepareWorkFolder(m_folders.userData);
        html::writeWineSheet(m_data.ADOConnection1,
                             {m_folders.reports(), m_data.dataFolder(), m_main.currency(), m_main.currentDossier()}, wine,
                             folder);
    }
    show(QStringLiteral(" Fiche d'un alcool"));
}

void HtmlCommands::list(bool wines, const QString &condition)
{
    if (m_main.currentDossier() < 0)
        return;
    bool written = false;
    {
        BusyCursor busy;
        const QString folder = html::prepareWorkFolder(m_folders.userData);
        TNewGauge gauge(m_main.widget());
        gauge.open();
        const html::Setup setup{m_folders.reports(), m_data.dataFolder(), m_main.currency(), m_main.currentDossier()};
        written = wines ? html::writeWineList(m_data.ADOConnection1, setup, condition, folder, gauge)
                        : html::writeBottleList(m_data.ADOConnection1, setup, condition, folder, gauge);
        gauge.finish();
    }
    // A list with no rows leaves the cleared work folder without an index.htm, so a message is
    // shown instead of the viewer.
    if (!written) {
        prompt::information(reports::noRowsMessage());
        return;
    }
    show(listTitle(wines));
}

void HtmlCommands::history(int kind)
{
    const qint64 dossier = m_main.currentDossier();
    if (dossier < 0)
        return;
    // Pre-fills the dialog with the period the movements of this kind cover, or leaves both dates
    // blank when there is none.
    const auto preset = movements::period(m_data.ADOConnection1, dossier, movements::Kind(kind));
    TEnterPeriod period(preset ? dates::text(preset->first) : QString(), preset ? dates::text(preset->last) : QString(),
                        m_main.widget());
    // Any result other than 1 means the dialog was not accepted.
    if (period.exec() != 1)
        return;
    const auto begin = dates::parse(period.from());
    const auto end = dates::parse(period.to());
    // If either date does not parse, the history is dropped without a message.
    if (!begin || !end)
        return;
    {
        BusyCursor busy;
        const QString folder = html::prepareWorkFolder(m_folders.userData);
        TNewGauge gauge(m_main.widget());
        gauge.open();
        html::writeHistory(m_data.ADOConnection1, {m_folders.reports(), m_data.dataFolder(), m_main.currency(), dossier}, kind,
                           *begin, *end, period.from(), period.to(), folder, gauge);
        gauge.finish();
    }
    show(html::historyViewerTitle(kind, period.from(), period.to()));
}

void HtmlCommands::companies(int kind)
{
    {
        BusyCursor busy;
        const QString folder = html::prepareWorkFolder(m_folders.userData);
        TNewGauge gauge(m_main.widget());
        gauge.open();
        html::writeCompanies(m_data.ADOConnection1,
                             {m_folders.reports(), m_data.dataFolder(), m_main.currency(), m_main.currentDossier()}, kind, folder,
                             gauge);
        gauge.finish();
    }
    // Kind 1 is treated as producers and any other kind as suppliers, matching writeCompanies.
    show(kind == 1 ? QStringLiteral(" Liste des producteurs") : QStringLiteral(" Liste des fournisseurs"));
}
