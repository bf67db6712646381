#pragma once
#include "shell/commandset.h"
#include "storage/appfolders.h"

class MainView;
class TDataModule1;

// "Outils" > "Base de données": backup, restore, the history of backups and
// compaction. The main window is disabled while they work and shows the
// same wine and line afterwards.
class MaintenanceCommands : public CommandFamily
{
public:
    MaintenanceCommands(MainView &main, TDataModule1 &data, const app::Folders &folders);

    void attach(CommandSet &set) override;
    void update(const CommandState &) override {}

    void backup();
    void restore();
    void history();
    void compact();
    // What restoring asks first: the archive, its date, and that every
    // dossier of the database is replaced.
    static QString restoreQuestion(const QString &archive);

private:
    MainView &m_main;
    TDataModule1 &m_data;
    app::Folders m_folders;
};
