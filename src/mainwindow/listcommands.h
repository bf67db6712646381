#pragma once
#include "exchange/reports.h"
#include "shell/commandset.h"
#include "storage/appfolders.h"

class MainView;
class QAction;
class TDataModule1;

// The "Listes" menu: the four watch lists (bottles to drink, at their peak,
// wines to buy, wines in alarm, the last also behind the alarm button) and
// the histories of entries and exits. A line chosen in a list becomes the
// main window's wine and line.
class ListCommands : public CommandFamily
{
public:
    ListCommands(MainView &main, TDataModule1 &data, const app::Folders &folders);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

private:
    void showList(int kind);
    void showHistory(bool exits);
    // Where the lists' print buttons find the reports.
    reports::Setup output() const;

    MainView &m_main;
    TDataModule1 &m_data;
    app::Folders m_folders;
    CommandSet *m_set = nullptr;
    QList<QAction *> m_lists;
    QAction *m_alarm = nullptr;
};
