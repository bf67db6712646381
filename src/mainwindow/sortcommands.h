#pragma once
#include "shell/commandset.h"
#include "storage/appfolders.h"

class Connection;
class MainView;
class QAction;

// The sort buttons of the two panes: the sort window on the pane's sort
// file, then the pane read again in its new order.
class SortCommands : public CommandFamily
{
public:
    SortCommands(MainView &main, Connection &db, const app::Folders &folders);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

private:
    // Whether the window closed with OK.
    bool sort(const QString &file, const QString &title);

    MainView &m_main;
    Connection &m_db;
    app::Folders m_folders;
    CommandSet *m_set = nullptr;
    QAction *m_wines = nullptr;
    QAction *m_bottles = nullptr;
};
