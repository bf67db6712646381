#pragma once
#include "shell/commandset.h"
#include "storage/appfolders.h"

class MainView;
class QAction;
class TDataModule1;

// The "&Html" menu: the sheet of the current wine, the wine and bottle
// lists (whole dossier, selection criteria, the view of the wine pane), the
// histories of a period, the producers and the suppliers, each written into
// "Html/Temp" and shown in THtmlView.
class HtmlCommands : public CommandFamily
{
public:
    HtmlCommands(MainView &main, TDataModule1 &data, const app::Folders &folders);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

private:
    void show(const QString &title);
    void wineSheet();
    void list(bool wines, const QString &condition);
    void history(int kind);
    void companies(int kind);

    MainView &m_main;
    TDataModule1 &m_data;
    app::Folders m_folders;
    CommandSet *m_set = nullptr;
    QAction *m_sheet = nullptr;
    QList<QAction *> m_lists;     // need an open dossier
    QList<QAction *> m_selection; // need selection criteria
};
