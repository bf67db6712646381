#pragma once
#include "reports.h"
#include "shell/commandset.h"
#include "storage/appfolders.h"

class MainView;
class QAction;
class TDataModule1;
class TDataModuleReport;

// The "&Impression" menu: the sheet of the current wine, the wine and
// bottle lists (whole dossier, selection criteria, the view of the wine
// pane), the histories of a period, the producers and the suppliers.
class ReportCommands : public CommandFamily
{
public:
    ReportCommands(MainView &main, TDataModule1 &data, const app::Folders &folders);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

private:
    TDataModuleReport reporter() const;

    MainView &m_main;
    TDataModule1 &m_data;
    app::Folders m_folders;
    CommandSet *m_set = nullptr;
    QAction *m_sheet = nullptr;
    QList<QAction *> m_lists;     // need an open dossier
    QList<QAction *> m_selection; // need selection criteria
};
