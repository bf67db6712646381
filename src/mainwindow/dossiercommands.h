#pragma once
#include "shell/commandset.h"
#include "storage/appfolders.h"

class QAction;
class QDateTime;
class TDataModule1;
class MainView;

// The File menu: open, create, edit and delete dossiers, close the one
// open, and leave the program.
class DossierCommands : public CommandFamily
{
public:
    DossierCommands(MainView &main, TDataModule1 &data, const app::Folders &folders);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

    void open();
    void create();
    void edit();
    void remove();

    // Where the safety copy made before a deletion goes.
    static QString deletionBackupName(const app::Folders &folders, const QDateTime &when);
    // What deleting the dossier asks, naming it and its wines.
    static QString deletionQuestion(const QString &name, qint64 wines);

private:
    MainView &m_main;
    TDataModule1 &m_data;
    app::Folders m_folders;
    CommandSet *m_set = nullptr;
    QAction *m_open = nullptr, *m_create = nullptr, *m_close = nullptr, *m_edit = nullptr, *m_remove = nullptr;
};
