/*
 * Binds the Tools > Database commands to handlers that ask for a file or a confirmation, show a
 * wait window and run the maintenance operation inside an inner block. In that block a
 * MainWindowPause, created after the wait window opens, disables the main window. Its destructor
 * runs at the end of the block, after wait.finish(), and refreshes the lists and re-enables the
 * window. The success message is shown only after that block, so it appears over a window that is
 * usable again. Restore closes the open dossier before pausing and reopens it by id only when
 * nothing was restored.
 */
#include "maintenancecommands.h"

#include "backup.h"
#include "compact.h"
#include "maintenancewindows.h"
#include "platform/busycursor.h"
#include "platform/prompt.h"
#include "restore.h"
#include "shell/commandguard.h"
#include "shell/mainview.h"
#include "shell/progresswindows.h"
#include "storage/datamodule.h"
#include "storage/dossiers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

// Shared by the save dialog of backup and the open dialog of restore.
const QString kFilter = QStringLiteral("Sauvegarde base de donnée (*.bkp)");

// The main window disabled with its lists left as they are; on leaving,
// the lists come back on the same wine and bottle line.
class MainWindowPause
{
public:
    // With keepPosition false both ids are -1, so the destructor passes -1 to RefreshWineList and
    // skips RefreshBottleList. Restore uses this, since the database it brings back may not hold
    // the same rows.
    MainWindowPause(MainView &main, Connection &db, bool keepPosition = true)
        : m_main(main)
        , m_db(db)
        , m_wine(keepPosition ? main.currentWine() : -1)
        , m_bottle(keepPosition ? main.currentBottle() : -1)
    {
        // Lets the event loop handle what is pending, such as the freshly opened wait window,
        // before the main window stops taking input.
        QApplication::processEvents();
        m_main.widget()->setEnabled(false);
    }
    // The destructor runs even when the operation throws. Re-enabling comes after the guarded
    // refresh, not inside it.
    ~MainWindowPause()
    {
        // The operation has already said what failed; this adds why the lists are empty.
        command::guard(m_db, [this] {
            // A negative id means no dossier is open: no list is refreshed, only the command
            // states.
            if (m_main.currentDossier() >= 0) {
                m_main.RefreshWineList(m_wine, true, true, true);
                if (m_bottle >= 0)
                    m_main.RefreshBottleList(m_bottle);
            }
            m_main.UpdateCommands();
        });
        m_main.widget()->setEnabled(true);
    }
    // Copying is deleted because each copy's destructor would refresh and re-enable the window
    // again.
    MainWindowPause(const MainWindowPause &) = delete;
    MainWindowPause &operator=(const MainWindowPause &) = delete;

private:
    MainView &m_main;
    Connection &m_db;
    // -1 when no position was kept.
    qint64 m_wine, m_bottle;
};

// A suffix is added only when the name has none: "cave" becomes "cave.bkp", while "cave.zip" is
// kept as typed.
QString withExtension(QString file)
{
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".bkp");
    return file;
}

} // namespace

// main and data are held by reference and must outlive this object. folders is stored as a value
// member.
MaintenanceCommands::MaintenanceCommands(MainView &main, TDataModule1 &data, const app::Folders &folders)
    : m_main(main)
    , m_data(data)
    , m_folders(folders)
{
}

void MaintenanceCommands::attach(CommandSet &set)
{
    set.bind(QStringLiteral("Popup_Tools_DataBase_Backup"), [this] { backup(); });
    set.bind(QStringLiteral("Popup_Tools_DataBase_restore"), [this] { restore(); });
    set.bind(QStringLiteral("Popup_Tools_DataBase_History"), [this] { history(); });
    set.bind(QStringLiteral("Popup_Tools_DataBase_Compact"), [this] { compact(); });
}

// The folder is created before the dialog so it can open there with the proposed archive name. An
// empty answer means the dialog was cancelled.
void MaintenanceCommands::backup()
{
    const QString folder = maintenance::backupFolder(m_data, m_folders.userData);
    QDir().mkpath(folder);
    const QString chosen =
        prompt::saveFileName(QStringLiteral("Localisation de la sauvegarde"), maintenance::defaultArchiveName(folder), kFilter);
    if (chosen.isEmpty())
        return;
    bool done = false;
    {
        TWait wait(m_main.widget());
        wait.open();
        MainWindowPause pause(m_main, m_data.ADOConnection1);
        done = maintenance::backupTo(m_data, withExtension(chosen), QStringLiteral("Sauvegarde de la base de données"), wait);
        wait.finish();
    }
    if (done)
        prompt::information(QStringLiteral("Sauvegarde effectuée."));
}

void MaintenanceCommands::restore()
{
    const QString folder = maintenance::backupFolder(m_data, m_folders.userData);
    const QString chosen = prompt::openFileName(QStringLiteral("Sélectionnez la base de données à restaurer"), folder, kFilter);
    if (chosen.isEmpty() || !prompt::question(restoreQuestion(chosen), {}, false))
        return;
    // The open dossier comes back when nothing was restored.
    const qint64 open = m_main.currentDossier();
    // Looks the dossier up by id in the current database's list. It yields nothing when that id is
    // no longer there.
    const auto nameOf = [this](qint64 id) -> std::optional<QString> {
        for (const dossiers::Entry &e : dossiers::list(m_data))
            if (e.id == id)
                return e.name;
        return std::nullopt;
    };
    bool done = false;
    {
        TWait wait(m_main.widget());
        wait.open();
        // The dossier is closed before the pause is taken, so the pause finds no dossier and
        // refreshes no list.
        if (open >= 0)
            m_main.CloseDossier();
        MainWindowPause pause(m_main, m_data.ADOConnection1, false);
        done = maintenance::restoreFrom(m_data, chosen, wait, m_folders.userData);
        // Another database may hold other dossiers.
        m_main.dossiersChanged();
        wait.finish();
    }
    if (done) {
        prompt::information(QStringLiteral("Sauvegarde restaurée."));
        return;
    }
    // Reached only when nothing was restored. The name is read under the guard, so a failing query
    // leaves name empty and nothing is reopened.
    std::optional<QString> name;
    if (open >= 0)
        command::guard(m_data.ADOConnection1, [&] { name = nameOf(open); });
    if (name)
        m_main.OpenDossier(open, *name);
}

// The date shown is the archive file's last modification time, as dd/MM/yyyy à hh:mm.
QString MaintenanceCommands::restoreQuestion(const QString &archive)
{
    const QFileInfo file(archive);
    return QStringLiteral("Restaurer la sauvegarde « %1 » du %2 ?\n\nToute la base de données, tous ses dossiers compris, "
                          "sera remplacée par le contenu de cette sauvegarde : ce qui a été saisi depuis sera perdu.")
        .arg(file.fileName(), file.lastModified().toString(QStringLiteral("dd/MM/yyyy à hh:mm")));
}

void MaintenanceCommands::history()
{
    // Shown modally; exec returns when the dialog is closed.
    TBackupList list(m_data, m_main.widget());
    list.exec();
}

void MaintenanceCommands::compact()
{
    if (!prompt::question(QStringLiteral("Confirmez-vous le compactage de la base de données ?")))
        return;
    bool done = false;
    {
        // The busy cursor lasts for the whole block, including the pause's refresh at its end.
        const BusyCursor busy;
        TWait wait(m_main.widget());
        // Task and message are set before open, so the window shows them from the start.
        wait.setTask(QStringLiteral("Compactage de la base"));
        wait.setMessage(QStringLiteral("Quelques instants, SVP ..."));
        wait.open();
        MainWindowPause pause(m_main, m_data.ADOConnection1);
        done = maintenance::compactDatabase(m_data);
        wait.finish();
    }
    if (done)
        prompt::information(QStringLiteral("Compactage effectué."));
}
