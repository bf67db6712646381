/*
 * Binds the fast and the multi-criteria search to menu commands that are enabled only while a
 * dossier is open. Each command runs its modal window, turns the accepted criteria into a WHERE
 * clause and hands it to showResult, which lists the matching lines and makes the chosen line's
 * wine the main window's.
 */
#include "searchcommands.h"

#include "fastsearchengine.h"
#include "searchengine.h"
#include "searchresult.h"
#include "shell/mainview.h"
#include "storage/datamodule.h"

#include <QAction>

SearchCommands::SearchCommands(MainView &main, TDataModule1 &data, const QString &folder)
    : m_main(main)
    , m_data(data)
    , m_folder(folder)
    , m_queries(data.ADOConnection1)
{
}

void SearchCommands::attach(CommandSet &set)
{
    // Kept so that update can enable the bound actions through the same set.
    m_set = &set;
    m_searches << set.bind(QStringLiteral("Popup_Search_FastSearch"), [this] { fastSearch(); });
    m_searches << set.bind(QStringLiteral("Popup_Search_Research"), [this] { multiSearch(); });
}

void SearchCommands::update(const CommandState &state)
{
    for (QAction *a : std::as_const(m_searches))
        m_set->enable(a, state.dossierOpen);
}

void SearchCommands::fastSearch()
{
    const qint64 dossier = m_main.currentDossier();
    // A negative dossier means none is open, so no window is shown.
    if (dossier < 0)
        return;
    QString where;
    {
        // The window lives in its own block, so it is destroyed before the result window opens.
        TFastSearchEngine window(m_data.ADOConnection1, dossier, m_main.widget());
        if (window.exec() != QDialog::Accepted)
            return;
        where = window.whereClause();
    }
    showResult(where);
}

void SearchCommands::multiSearch()
{
    const qint64 dossier = m_main.currentDossier();
    if (dossier < 0)
        return;
    bool accepted = false;
    {
        TSearchEngine window(m_data.ADOConnection1, dossier, m_folder, m_main.widget());
        accepted = window.exec() == QDialog::Accepted;
    }
    // Whatever the window did, the selection may have changed (Ok, a file loaded).
    m_main.UpdateCommands();
    if (!accepted)
        return;
    // The clause is built from the run's selection, which the window wrote on Ok, against a
    // freshly read field catalogue.
    const search::FieldCatalogue catalogue = search::FieldCatalogue::read(m_data.ADOConnection1, dossier);
    showResult(search::runSelection().whereClause(catalogue, dossier));
}

void SearchCommands::showResult(const QString &where)
{
    const auto wine = search::showResult(m_queries, where, m_main.currency(), m_main.widget());
    if (wine)
        m_main.selectWine(*wine);
    m_main.UpdateCommands();
}
