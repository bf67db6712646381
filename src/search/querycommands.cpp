/*
 * Binds the search menu's queries entry and the two statistics entries to modal viewers on the
 * open dossier, and enables all three actions only while a dossier is open.
 */
#include "querycommands.h"

#include "shell/mainview.h"
#include "statmainform.h"

#include <QAction>

QueryCommands::QueryCommands(MainView &main, TDataModule1 &data, const QString &programFolder)
    : m_main(main)
    , m_data(data)
    , m_programFolder(programFolder)
{
}

void QueryCommands::attach(CommandSet &set)
{
    // update works through the set kept here, so attach must run before any update.
    m_set = &set;
    m_actions << set.bind(QStringLiteral("Popup_Search_Queries"), [this] { showQueries(); });
    m_actions << set.bind(QStringLiteral("Menu_Stat"), [this] { showStatistics(); });
    m_actions << set.bind(QStringLiteral("Act_Stat"), [this] { showStatistics(); });
}

void QueryCommands::update(const CommandState &state)
{
    // Every bound action follows the same single flag, so the three are always enabled or disabled
    // together.
    for (QAction *a : std::as_const(m_actions))
        m_set->enable(a, state.dossierOpen);
}

void QueryCommands::showQueries()
{
    // A direct call with no dossier (a negative number) returns before any viewer is built.
    if (m_main.currentDossier() < 0)
        return;
    TQueryMainForm viewer({m_data, m_programFolder, m_main.currentDossier()}, m_main.widget());
    viewer.exec();
}

void QueryCommands::showStatistics()
{
    if (m_main.currentDossier() < 0)
        return;
    TStatMainForm viewer({m_data, m_programFolder, m_main.currentDossier()}, m_main.widget());
    viewer.exec();
}
