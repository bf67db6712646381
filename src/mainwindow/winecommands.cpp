/*
 * Binds the buttons that add, edit and delete wines, enabling them according to whether a dossier
 * is open and a wine is chosen. Each command narrows the data module's Wine dataset to one wine
 * (or none), does its work inside command::guard on the connection, puts the dataset back on the
 * whole dossier, then has the main view rebuild or refresh the wine list and update the commands.
 * EditWine connects the wine editor to BottleCommands for the wine's bottle lines and to the
 * producers action.
 */
#include "winecommands.h"

#include "bottlecommands.h"
#include "catalogue/enterwine.h"
#include "cellar/wines.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/mainview.h"
#include "storage/datamodule.h"

#include <QAction>

WineCommands::WineCommands(MainView &main, TDataModule1 &data, BottleCommands &bottles, const AppSettings &settings)
    : m_main(main)
    , m_data(data)
    , m_bottles(bottles)
    , m_settings(settings)
{
}

void WineCommands::attach(CommandSet &set)
{
    m_set = &set;
    m_add = set.bind(QStringLiteral("Act_Add_Wine"), [this] { add(); });
    m_edit = set.bind(QStringLiteral("Act_Edit_Wine"), [this] { editCurrent(); });
    m_delete = set.bind(QStringLiteral("Act_Delete_Wine"), [this] { DeleteWine(); });
}

void WineCommands::update(const CommandState &state)
{
    m_set->enable(m_add, state.dossierOpen);
    m_set->enable(m_edit, state.dossierOpen && state.wineChosen);
    m_set->enable(m_delete, state.dossierOpen && state.wineChosen);
}

int WineCommands::EditWine(qint64 wine, bool isNew)
{
    // When the row cannot be put in edit, the result is 2 and no editor opens; the header gives 1
    // as OK.
    if (!m_data.Wine.editRow(wine, isNew))
        return 2;
    TEnterWine::Commands commands;
    commands.enterBottles = [this](qint64 w) { return m_bottles.EnterBottles(w); };
    // Editing a line always reports 1 to the wine editor, whatever the line editor ended with.
    commands.editBottle = [this](qint64 bottle) {
        m_bottles.editLine(bottle);
        return 1;
    };
    commands.exitBottles = [this](qint64 w) { return m_bottles.exitWine(w); };
    commands.producers = [this] {
        // The producers window opens only through its action, and only while that action is
        // enabled in the set.
        if (QAction *producers = m_set->action(QStringLiteral("Popup_Param_Producer")); producers->isEnabled())
            producers->trigger();
    };
    commands.settings = &m_settings;
    TEnterWine editor(m_data, std::move(commands), m_main.currency(), m_main.widget());
    editor.setNewRow(isNew);
    editor.setBottleSortKey(m_main.bottleSortKey());
    const int result = editor.exec();
    // The sort key the editor ends with becomes the main view's, whether the editor closed with OK
    // or with Cancel.
    m_main.setBottleSortKey(editor.bottleSortKey());
    return result;
}

void WineCommands::add()
{
    if (m_main.currentDossier() < 0)
        return;
    qint64 wine = -1;
    command::guard(m_data.ADOConnection1, [&] {
        openWine(-1);
        EditWine(-1, true);
        // The new wine's Id is read inside the guard, before closeWine closes the dataset; it
        // stays -1 when no Id can be read.
        wine = m_data.Wine.integer(QStringLiteral("Id"), -1);
    });
    // The dataset goes back to the whole dossier before the list is rebuilt and placed on the new
    // wine.
    closeWine();
    m_main.RefreshWineList(wine, true, true, true);
    m_main.UpdateCommands();
}

void WineCommands::editCurrent()
{
    const qint64 wine = m_main.currentWine();
    if (wine < 0)
        return;
    command::guard(m_data.ADOConnection1, [&] {
        openWine(wine);
        EditWine(wine, false);
    });
    closeWine();
    // Editing reloads the wine's thumbnail and lines but does not ask for a rebuild, unlike adding
    // and deleting.
    m_main.RefreshWineList(wine, true, true, false);
    m_main.UpdateCommands();
}

void WineCommands::DeleteWine()
{
    const qint64 id = m_main.currentWine();
    // The question shows the wine's stock. With no current wine, or a negative answer, nothing
    // changes.
    if (id < 0 || !prompt::question(wine::deletionQuestion(wine::stockOf(m_data.ADOConnection1, id)), {}, false))
        return;
    command::guard(m_data.ADOConnection1, [&] {
        openWine(id);
        // The wine is removed only if the one-wine filter found it.
        if (m_data.Wine.locate(QStringLiteral("Id"), id))
            m_data.Wine.remove();
    });
    closeWine();
    // -1 because the deleted wine can no longer be selected.
    m_main.RefreshWineList(-1, true, true, true);
    m_main.UpdateCommands();
}

// Wine holds only the wine at hand (none for a new one): a dossier may
// hold thousands, and the editor needs one.
void WineCommands::openWine(qint64 wine)
{
    Dataset &ds = m_data.Wine;
    ds.close();
    ds.setFilterLine(wine::oneWineFilter(m_main.currentDossier(), wine));
    ds.open();
}

void WineCommands::closeWine()
{
    m_data.Wine.close();
    m_data.Wine.setFilterLine(wine::dossierFilter(m_main.currentDossier()));
}
