/*
 * Binds the "Outils" import and export actions, enabled only while a dossier is open. Export opens
 * TExportFile on the user's Export folder. Import asks for a text file, reads it, and runs
 * TImportFile on its text; an accepted import makes the main window read its wines again and
 * refresh its commands. attach must run before update, which uses the stored command set.
 */
#include "exchangecommands.h"

#include "exportfile.h"
#include "importfile.h"
#include "importsource.h"
#include "platform/prompt.h"
#include "shell/mainview.h"
#include "storage/datamodule.h"
#include "textexport.h"
#include "texts/language.h"

#include <QDir>

ExchangeCommands::ExchangeCommands(MainView &main, TDataModule1 &data, const app::Folders &folders)
    : m_main(main)
    , m_data(data)
    , m_folders(folders)
{
}

void ExchangeCommands::attach(CommandSet &set)
{
    m_set = &set;
    m_import = set.bind(QStringLiteral("Popup_Tools_Import"), [this] { importText(); });
    m_export = set.bind(QStringLiteral("Popup_Tools_Export"), [this] { exportText(); });
}

void ExchangeCommands::update(const CommandState &state)
{
    m_set->enable(m_import, state.dossierOpen);
    m_set->enable(m_export, state.dossierOpen);
}

void ExchangeCommands::exportText()
{
    // A negative dossier id means no dossier is open.
    if (m_main.currentDossier() < 0)
        return;
    // Export and import both start in the "Export/" folder of the user data.
    TExportFile window(m_data, m_main.currentDossier(), m_folders.userData + QStringLiteral("Export/"), m_main.widget());
    window.exec();
}

void ExchangeCommands::importText()
{
    const qint64 dossier = m_main.currentDossier();
    if (dossier < 0)
        return;
    const QString section = QStringLiteral("ImportFile");
    // The prompt and the filter are translated texts with French fallbacks, and dialogFilter
    // converts the filter for the dialog.
    const QString file =
        prompt::openFileName(texts::lookup(section, QStringLiteral("String8"),
                                           QStringLiteral("Sélectionnez le fichier texte contenant les adresses à importer")),
                             m_folders.userData + QStringLiteral("Export/"),
                             exchange::dialogFilter(texts::lookup(
                                 section, QStringLiteral("String9"),
                                 QStringLiteral("Fichiers texte (*.txt;*.csv;*.tab;*.asc)|*.txt;*.csv;*.tab;*.asc"))));
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    QString error;
    // A file that cannot be read shows its error, and the import dialog never opens.
    const auto text = exchange::readImportText(file, &error);
    if (!text) {
        prompt::error(error);
        return;
    }
    TImportFile window(m_data, dossier, file, *text, m_main.widget());
    if (window.exec() != QDialog::Accepted)
        return;
    // The wine list is read again only after an accepted import, keeping the current wine, and the
    // commands are updated after it.
    m_main.RefreshWineList(m_main.currentWine(), true, true, true);
    m_main.UpdateCommands();
}
