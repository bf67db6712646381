/*
 * Binds the bottle-line actions of the command set to cellar entry, line editing and cellar exit,
 * and enables them from the shared command state. Each action works on the main view's current
 * wine or bottle. Entry and editing reopen the Bottle dataset inside a command guard on the
 * connection, run the editor through EditBottle, close the dataset, refresh the stock of the line
 * touched and recompute the commands. Exit goes through the enter/exit window instead. attach must
 * run before update, since update uses the set that attach stores.
 */
#include "bottlecommands.h"

#include "catalogue/enterbottle.h"
#include "catalogue/treelocation.h"
#include "cellar/movements.h"
#include "enterexitcellar.h"
#include "shell/commandguard.h"
#include "shell/mainview.h"
#include "storage/datamodule.h"

#include <QAction>

BottleCommands::BottleCommands(MainView &main, TDataModule1 &data)
    : m_main(main)
    , m_data(data)
{
}

void BottleCommands::attach(CommandSet &set)
{
    // Kept for update and for the lambdas that look up other actions (Act_Add_Wine,
    // Popup_Param_Compagny) at the moment they fire.
    m_set = &set;
    const auto enter = [this] { EnterBottles(m_main.currentWine()); };
    const auto exit = [this] { exitWine(m_main.currentWine()); };
    m_add = set.bind(QStringLiteral("Act_Add_Bottle"), enter);
    // Without a wine (an empty dossier) the bottles come in with a new wine,
    // through its editor.
    m_enter = set.bind(QStringLiteral("Act_Enter"), [this, enter] {
        if (m_main.currentWine() < 0)
            m_set->action(QStringLiteral("Act_Add_Wine"))->trigger();
        else
            enter();
    });
    m_edit = set.bind(QStringLiteral("Act_Edit_Bottle"), [this] { editLine(m_main.currentBottle()); });
    m_exit = set.bind(QStringLiteral("Act_Delete_Bottle"), exit);
    // The menu's delete-bottle action and the bar's exit action run the same exit; update enables
    // them on different states.
    m_barExit = set.bind(QStringLiteral("Act_Exit"), exit);
}

void BottleCommands::update(const CommandState &state)
{
    // Act_Enter needs only an open dossier, since without a wine it falls back to the wine editor;
    // adding and the bar exit need a wine, editing and deleting need a bottle line.
    m_set->enable(m_enter, state.dossierOpen);
    m_set->enable(m_add, state.dossierOpen && state.wineChosen);
    m_set->enable(m_barExit, state.dossierOpen && state.wineChosen);
    m_set->enable(m_edit, state.dossierOpen && state.bottleChosen);
    m_set->enable(m_exit, state.dossierOpen && state.bottleChosen);
}

int BottleCommands::EditBottle(qint64 bottle, bool isNew)
{
    // When the dataset does not take the row into editing, 2 comes back without any window, the
    // same code as a cancel.
    if (!m_data.Bottle.editRow(bottle, isNew))
        return 2;
    TEnterBottle editor(m_data, m_main.currency(), m_main.widget());
    editor.setNewRow(isNew);
    const auto suppliers = [this] {
        // The supplier list opens through its own command, and only while that command is enabled.
        if (QAction *list = m_set->action(QStringLiteral("Popup_Param_Compagny")); list && list->isEnabled())
            list->trigger();
    };
    editor.setReferenceCommands(suppliers, [this](const QString &place) {
        TTreeLocation organiser(m_data, place, m_main.widget());
        organiser.exec();
    });
    const int result = editor.exec();
    // Runs whatever the result, so a cancelled edit also leaves the heading in step.
    m_main.ShowWineSummary();
    return result;
}

qint64 BottleCommands::EnterBottles(qint64 wine)
{
    if (wine < 0)
        return -1;
    qint64 id = -1;
    // The editor appends its new line to the data module's current wine, so the wine is set before
    // the dataset opens.
    m_data.setCurrentWine(wine);
    command::guard(m_data.ADOConnection1, [&] {
        m_data.Bottle.close();
        m_data.Bottle.open();
        // Only an OK (1) reads the new Id and writes its entry movement; a cancel leaves id at -1.
        if (EditBottle(-1, true) == 1) {
            id = m_data.Bottle.integer(QStringLiteral("Id"));
            movements::writeEntry(m_data);
        }
    });
    // Closed again after the guard, so each command starts from a freshly opened dataset.
    m_data.Bottle.close();
    // With id -1 nothing was entered and no stock is refreshed.
    if (id >= 0)
        m_main.refreshStock(id);
    m_main.UpdateCommands();
    return id;
}

void BottleCommands::editLine(qint64 bottle)
{
    if (bottle < 0)
        return;
    command::guard(m_data.ADOConnection1, [&] {
        m_data.Bottle.close();
        m_data.Bottle.open();
        EditBottle(bottle, false);
    });
    m_data.Bottle.close();
    // Unlike entry, the stock is refreshed even after a cancel.
    m_main.refreshStock(bottle);
    m_main.UpdateCommands();
}

int BottleCommands::ExitBottles(qint64 wine)
{
    if (wine < 0)
        return 2;
    TEnterExitCellar window(m_data, wine, m_main.currency(), m_main.widget());
    // Anything but Accepted maps to 2.
    return window.exec() == QDialog::Accepted ? 1 : 2;
}

int BottleCommands::exitWine(qint64 wine)
{
    const int result = ExitBottles(wine);
    // Only this wine changed: its stock (the grid's "Total" too), its lines,
    // its card and the heading follow, without a rebuild.
    if (result == 1)
        m_main.refreshStock(m_main.currentBottle());
    // Commands are recomputed after a cancel as well.
    m_main.UpdateCommands();
    return result;
}
