/*
 * Binds the File menu actions to opening, creating, editing and deleting dossiers, closing the
 * open one and closing the main window. Opening lists the dossiers, checks a stored password
 * against its hash and rewrites the value when it needs an upgrade. Creating and editing run the
 * dossier editor on the MainFile dataset inside a command guard. Deleting asks first, writes a
 * backup archive and deletes only once that archive exists. After a change the main view is told
 * that the list changed, that a dossier opened or closed, or that the commands need recomputing.
 */
#include "dossiercommands.h"

#include "cellar/wines.h"
#include "maintenance/backup.h"
#include "mainwindow/dossierwindows.h"
#include "platform/busycursor.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/mainview.h"
#include "shell/progresswindows.h"
#include "storage/datamodule.h"
#include "storage/dossiers.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

DossierCommands::DossierCommands(MainView &main, TDataModule1 &data, const app::Folders &folders)
    : m_main(main)
    , m_data(data)
    , m_folders(folders)
{
}

void DossierCommands::attach(CommandSet &set)
{
    m_set = &set;
    m_open = set.bind(QStringLiteral("Popup_File_Open"), [this] { open(); });
    m_close = set.bind(QStringLiteral("Popup_File_Close"), [this] { m_main.CloseDossier(); });
    m_edit = set.bind(QStringLiteral("Popup_File_Edit"), [this] { edit(); });
    m_create = set.bind(QStringLiteral("Popup_File_Add"), [this] { create(); });
    m_remove = set.bind(QStringLiteral("Popup_File_Delete"), [this] { remove(); });
    // The exit action is not kept, so update never disables it.
    set.bind(QStringLiteral("Popup_File_Exit"), [this] { m_main.widget()->close(); });
}

// A dossier must be closed before another is opened or created.
void DossierCommands::update(const CommandState &state)
{
    // Open also needs at least one dossier to choose from.
    m_set->enable(m_open, !state.dossierOpen && state.anyDossier);
    m_set->enable(m_create, !state.dossierOpen);
    for (QAction *a : {m_close, m_edit, m_remove})
        m_set->enable(a, state.dossierOpen);
}

QString DossierCommands::deletionBackupName(const app::Folders &folders, const QDateTime &when)
{
    // The name carries day, month, year, hour and minute, each followed by an underscore, so it
    // changes at most once a minute.
    return folders.userData + QStringLiteral("Backup/DEL_FILE_BACKUP_") + when.toString(QStringLiteral("dd_MM_yyyy_hh_mm_"))
           + QStringLiteral(".bkp");
}

void DossierCommands::open()
{
    TFileList list(dossiers::list(m_data), m_main.widget());
    if (list.exec() != QDialog::Accepted)
        return;
    const dossiers::Entry chosen = list.chosen();
    // An entry with a negative id opens nothing.
    if (chosen.id < 0)
        return;
    const QString stored = dossiers::storedPassword(m_data, chosen.id);
    // An empty stored value means no password: the dossier opens at once.
    if (!stored.isEmpty()) {
        TEnterPassWord ask(m_main.widget());
        if (ask.exec() != QDialog::Accepted)
            return;
        // A wrong password ends here with a message; the dossier stays closed.
        if (!dossiers::checkPassword(stored, ask.password())) {
            prompt::information(QStringLiteral("Mot de passe incorrect !"));
            return;
        }
        // The plain value still works if it cannot be replaced now: said, then opened.
        if (dossiers::needsUpgrade(stored))
            command::guard(
                m_data.ADOConnection1,
                [&] { dossiers::setStoredPassword(m_data, chosen.id, dossiers::hashPassword(ask.password())); },
                QStringLiteral("Le mot de passe n'a pas pu être chiffré ; il reste valable tel quel."));
    }
    // Reached after a correct password, whether the upgrade succeeded or not.
    m_main.OpenDossier(chosen.id, chosen.name);
}

void DossierCommands::create()
{
    Dataset &ds = m_data.MainFile;
    qint64 id = -1;
    QString name;
    // id stays -1 unless the editor is accepted, so a cancel or a failure inside the guard opens
    // nothing.
    command::guard(m_data.ADOConnection1, [&] {
        ds.close();
        ds.open();
        // A new row is appended before the editor binds to the dataset.
        ds.append();
        TEnterFile editor(ds, m_main.widget());
        if (editor.exec() == QDialog::Accepted) {
            // Read after the editor posted the row; -1 when the field holds no value.
            id = ds.integer(QStringLiteral("ID"), -1);
            name = ds.text(QStringLiteral("LoginName"));
        }
    });
    ds.close();
    if (id >= 0) {
        // The dossier list is refreshed first, then the new dossier is opened.
        m_main.dossiersChanged();
        m_main.OpenDossier(id, name);
    }
    m_main.UpdateCommands();
}

void DossierCommands::edit()
{
    Dataset &ds = m_data.MainFile;
    command::guard(m_data.ADOConnection1, [&] {
        ds.close();
        ds.open();
        // When the open dossier's row is not found, no editor is shown and nothing changes.
        if (ds.locate(QStringLiteral("ID"), m_main.currentDossier())) {
            ds.edit();
            TEnterFile editor(ds, m_main.widget());
            editor.exec();
        }
    });
    ds.close();
    m_main.UpdateCommands();
}

QString DossierCommands::deletionQuestion(const QString &name, qint64 wines)
{
    const QString dossier = QStringLiteral("le dossier « %1 »").arg(name);
    // Example: "Cave" with 0 wines says it holds none; with 1 wine the question names "son vin",
    // with 12 "ses 12 vins".
    if (wines == 0)
        return QStringLiteral("Supprimer %1 ? Il ne contient aucun vin.").arg(dossier);
    return QStringLiteral("Supprimer %1 et %2 ?")
        .arg(dossier, wines == 1 ? QStringLiteral("son vin") : QStringLiteral("ses %1 vins").arg(wines));
}

void DossierCommands::remove()
{
    const qint64 id = m_main.currentDossier();
    if (id < 0)
        return;
    QString name;
    // The name comes from the dossier list; an id absent from it leaves the name empty.
    for (const dossiers::Entry &e : dossiers::list(m_data))
        if (e.id == id)
            name = e.name;
    // Refusing the question leaves everything as it was.
    if (!prompt::question(deletionQuestion(name, wine::countIn(m_data.ADOConnection1, id)), {}, false))
        return;

    const QString archive = deletionBackupName(m_folders, QDateTime::currentDateTime());
    // The Backup folder may not exist yet; mkpath creates the whole path.
    QDir().mkpath(QFileInfo(archive).absolutePath());
    QString saved; // the archive written: a name already taken gets a suffix
    {
        TWait wait(m_main.widget());
        wait.setTask(QStringLiteral("Sauvegarde automatique"));
        wait.setMessage(QStringLiteral("Quelques instants, SVP ..."));
        wait.open();
        m_main.widget()->setEnabled(false);
        saved = maintenance::backupToNewFile(m_data, archive, QStringLiteral("Sauvagarde automatique (suppression d'un dossier)"),
                                             wait);
        m_main.widget()->setEnabled(true);
        wait.finish();
    }
    // Without a copy to come back to, the dossier stays.
    if (saved.isEmpty()) {
        prompt::error(QStringLiteral("La sauvegarde automatique a échoué : le dossier n'a pas été supprimé."));
        return;
    }

    // Native separators make the path in the messages read like the platform's own.
    const QString copy = QDir::toNativeSeparators(saved);
    bool deleted = false;
    {
        const BusyCursor busy;
        TWait wait(m_main.widget());
        wait.setTask(QStringLiteral("Suppression du dossier"));
        wait.setMessage(QStringLiteral("Quelques instants, SVP ..."));
        wait.setMaximum(1);
        wait.setPosition(0);
        wait.open();
        m_main.widget()->setEnabled(false);
        // deleted is what the guard returns; its error message names the backup so the data can be
        // restored from it.
        deleted = command::guard(
            m_data.ADOConnection1, [&] { m_data.deleteDossier(id, wait); },
            QStringLiteral("Le dossier n'a pas pu être supprimé.\nLa sauvegarde faite juste avant :\n%1\n").arg(copy));
        // MainFile is closed whatever the outcome.
        m_data.MainFile.close();
        if (deleted) {
            m_main.dossiersChanged();
            // Only a successful deletion refreshes the list and closes the dossier; on failure the
            // dossier stays open.
            m_main.CloseDossier();
        }
        m_main.widget()->setEnabled(true);
        wait.finish();
    }
    if (deleted)
        prompt::information(
            QStringLiteral("Le dossier « %1 » a été supprimé.\nLa sauvegarde faite juste avant :\n%2").arg(name, copy));
}
