/*
 * Shows the Backup dataset in a read-only, single-row-selection table with four columns, plus a
 * button that purges the history. The dataset is reopened when the dialog is built and closed when
 * it is destroyed. The purge button is enabled only while the dataset is open and has rows. That
 * state is recomputed on each current-row change of the dataset and after a purge.
 */
#include "maintenancewindows.h"

#include "backuphistory.h"
#include "platform/busycursor.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/datasetmodel.h"
#include "storage/datamodule.h"
#include "texts/language.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TBackupList::TBackupList(TDataModule1 &dataModule, QWidget *parent)
    : QDialog(parent)
    , Grid_Backup(new QTableView(this))
    , Btn_Close(new QPushButton(QStringLiteral(" &Fermer"), this))
    , Btn_Purge(new QPushButton(QStringLiteral("Purger l'historique"), this))
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("TBackupList"));
    setWindowTitle(QStringLiteral("  Historique des sauvegardes"));
    setModal(true);
    resize(760, 360);
    Grid_Backup->setObjectName(QStringLiteral("Grid_Backup"));
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Purge->setObjectName(QStringLiteral("Btn_Purge"));

    // Closing and reopening rereads the rows, including records written since the dataset was last
    // open.
    dataModule.Backup.close();
    dataModule.Backup.open();
    // Each column pairs a dataset field with its header text and a number. The model has the
    // dialog as parent.
    m_model = new DatasetModel(dataModule.Backup,
                               {{QStringLiteral("DateSav"), QStringLiteral("Date"), 10},
                                {QStringLiteral("TimeSav"), QStringLiteral("Heure"), 6},
                                {QStringLiteral("Description"), QStringLiteral("Description"), 40},
                                {QStringLiteral("Path"), QStringLiteral("Fichier de sauvegarde"), 50}},
                               this);
    Grid_Backup->setModel(m_model);
    Grid_Backup->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Backup->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_Backup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Backup->verticalHeader()->hide();
    // The last column, the archive path, takes the remaining width.
    Grid_Backup->horizontalHeader()->setStretchLastSection(true);
    Grid_Backup->resizeColumnsToContents();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Btn_Purge);
    buttons->addStretch();
    buttons->addWidget(Btn_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid_Backup);
    layout->addLayout(buttons);

    Btn_Close->setDefault(true);
    Grid_Backup->setFocus();
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Purge, &QPushButton::clicked, this, &TBackupList::Btn_PurgeClick);
    // Keeps the purge button in step with the dataset as it moves.
    connect(&dataModule.Backup, &Dataset::currentRowChanged, this, &TBackupList::updatePurge);
    updatePurge();
}

TBackupList::~TBackupList()
{
    // The dataset is left closed, as it was reopened only for this dialog.
    m_data.Backup.close();
}

void TBackupList::updatePurge()
{
    Btn_Purge->setEnabled(m_data.Backup.isOpen() && !m_data.Backup.isEmpty());
}

// Nothing is done unless the user confirms.
void TBackupList::Btn_PurgeClick()
{
    if (!prompt::question(texts::lookup(QStringLiteral("BackupList"), QStringLiteral("Message1"),
                                        QStringLiteral("Désirez-vous purger l'historique des sauvegardes ?")),
                          {}, false))
        return;
    command::guard(m_data.ADOConnection1, [this] {
        const BusyCursor busy;
        maintenance::purgeHistory(m_data);
    });
    // Runs in its own guard, so the dataset is reopened and the grid reloaded even when the purge
    // failed.
    command::guard(m_data.ADOConnection1, [this] {
        m_data.Backup.close();
        m_data.Backup.open();
    });
    m_model->reload();
    // Called directly so the button reflects the reopened dataset.
    updatePurge();
}
