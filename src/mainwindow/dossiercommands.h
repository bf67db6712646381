#pragma once
#include "storage/appfolders.h"

#include <QObject>

class QDateTime;
class TDataModule1;
class MainView;

// The File-menu commands that open, create, edit and delete dossiers.
class DossierCommands : public QObject
{
    Q_OBJECT
public:
    DossierCommands(MainView &main, TDataModule1 &data, const app::Folders &folders);

    void open();
    void create();
    void edit();
    void remove();

    // Where the safety copy made before a deletion goes.
    static QString deletionBackupName(const app::Folders &folders, const QDateTime &when);

private:
    MainView &m_main;
    TDataModule1 &m_data;
    app::Folders m_folders;
};
