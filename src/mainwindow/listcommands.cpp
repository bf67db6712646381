/*
 * Binds the list menu's commands and shows each list modally over the main window, always at the
 * current year and in the current dossier. The list opens on its database connection and report
 * setup, and a chosen line is sent back to the main window as its selection. update enables the
 * menu entries only while a dossier is open and shows the alarm action only when the state reports
 * an alarm.
 */
#include "listcommands.h"

#include "historiclist.h"
#include "shell/mainview.h"
#include "speciallists.h"
#include "storage/datamodule.h"

#include <QAction>
#include <QDate>

ListCommands::ListCommands(MainView &main, TDataModule1 &data, const app::Folders &folders)
    : m_main(main)
    , m_data(data)
    , m_folders(folders)
{
}

void ListCommands::attach(CommandSet &set)
{
    m_set = &set;
    // The names are indexed by the speciallists::Kind value passed to showList.
    const char *lists[] = {"Popup_List_Wine_Drink", "Popup_List_Wine_Best", "Popup_List_Wine_Purchase", "Popup_List_Wine_Alarm"};
    // This pins Alarm to the last index, so the loop bound of 4 covers every name.
    static_assert(int(speciallists::Kind::Alarm) == 3);
    for (int kind = 0; kind < 4; ++kind)
        m_lists << set.bind(QLatin1String(lists[kind]), [this, kind] { showList(kind); });
    m_lists << set.bind(QStringLiteral("Popup_List_Wine_Historic_Enter"), [this] { showHistory(false); });
    m_lists << set.bind(QStringLiteral("Popup_List_Wine_Historic_Exit"), [this] { showHistory(true); });
    // A separate action, so update can hide it instead of disabling it.
    m_alarm = set.bind(QStringLiteral("Act_WineAlarm"), [this] { showList(int(speciallists::Kind::Alarm)); });
}

void ListCommands::update(const CommandState &state)
{
    for (QAction *a : std::as_const(m_lists))
        m_set->enable(a, state.dossierOpen);
    // m_set is set by attach, so update must not run before attach.
    m_alarm->setVisible(state.dossierOpen && state.alarm);
}

reports::Setup ListCommands::output() const
{
    return {m_folders.reports(), m_data.dataFolder(), m_main.currency()};
}

void ListCommands::showList(int kind)
{
    // A negative current dossier means none is open, and nothing is shown.
    if (m_main.currentDossier() < 0)
        return;
    const auto choice = speciallists::show(speciallists::Kind(kind), m_data.ADOConnection1, m_main.currentDossier(), output(),
                                           m_main.widget(), QDate::currentDate().year());
    if (!choice)
        return;
    // A negative bottle means the list chose a wine only, so only the wine is selected.
    if (choice->bottle >= 0)
        m_main.SelectWineAndBottle(choice->wine, choice->bottle);
    else
        m_main.selectWine(choice->wine);
}

void ListCommands::showHistory(bool exits)
{
    if (m_main.currentDossier() < 0)
        return;
    const auto choice =
        movements::showHistory(exits ? THistoricList::Kind::Exit : THistoricList::Kind::Enter, m_data.ADOConnection1,
                               m_main.currentDossier(), output(), m_main.widget(), QDate::currentDate().year());
    // A history line always names both the wine and the bottle.
    if (choice)
        m_main.SelectWineAndBottle(choice->wine, choice->bottle);
}
