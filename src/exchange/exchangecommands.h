#pragma once
#include "shell/commandset.h"
#include "storage/appfolders.h"

class MainView;
class QAction;
class TDataModule1;

// "Outils": the text export and the text import of the open dossier. After
// an import the main window reads its wines again.
class ExchangeCommands : public CommandFamily
{
public:
    ExchangeCommands(MainView &main, TDataModule1 &data, const app::Folders &folders);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

    void exportText();
    void importText();

private:
    MainView &m_main;
    TDataModule1 &m_data;
    app::Folders m_folders;
    CommandSet *m_set = nullptr;
    QAction *m_export = nullptr;
    QAction *m_import = nullptr;
};
