#pragma once
#include <QDialog>

class DatasetModel;
class QPushButton;
class QTableView;
class TDataModule1;
class MainView;
namespace app {
struct Folders;
}

// TBackupList: the history of backups, restores and compactions.
class TBackupList : public QDialog
{
    Q_OBJECT
public:
    explicit TBackupList(TDataModule1 &dataModule, QWidget *parent = nullptr);
    ~TBackupList() override;

private:
    void Btn_PurgeClick();
    void updatePurge();

    QTableView *Grid_Backup;
    QPushButton *Btn_Close;
    QPushButton *Btn_Purge;
    TDataModule1 &m_data;
    DatasetModel *m_model;
};

// The "Base de données" commands of the main window.
namespace maintenance {

void backupCommand(MainView &main, TDataModule1 &data, const app::Folders &folders);
void restoreCommand(MainView &main, TDataModule1 &data, const app::Folders &folders);
void historyCommand(MainView &main, TDataModule1 &data);
void compactCommand(MainView &main, TDataModule1 &data);

} // namespace maintenance
