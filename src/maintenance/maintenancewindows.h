/*
 * Declares the modal dialog that lists the Backup history through a dataset model and lets the
 * user purge it.
 */
#pragma once
#include <QDialog>

class DatasetModel;
class QPushButton;
class QTableView;
class TDataModule1;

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
