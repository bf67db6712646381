/*
 * Binds the two sort buttons to the sort windows of the two panes and enables both while a dossier
 * is open. When a sort window closes with OK, the main view reads that pane again in its new
 * order.
 */
#include "sortcommands.h"

#include "cellar/sortfiles.h"
#include "platform/prompt.h"
#include "shell/mainview.h"
#include "sortlist.h"

#include <QFile>

SortCommands::SortCommands(MainView &main, Connection &db, const app::Folders &folders)
    : m_main(main)
    , m_db(db)
    , m_folders(folders)
{
}

void SortCommands::attach(CommandSet &set)
{
    m_set = &set;
    m_wines = set.bind(QStringLiteral("Act_Sort_Wine"), [this] {
        // The wine list is rebuilt around the current wine, with its thumbnails and bottle lines,
        // because the new order decides where each card goes.
        if (sort(sortfiles::kWineFile, QStringLiteral("Tri de la liste des alcools")))
            m_main.RefreshWineList(m_main.currentWine(), true, true, true);
    });
    m_bottles = set.bind(QStringLiteral("Act_Sort_Bottle"), [this] {
        // The same line stays selected, in its new place.
        if (sort(sortfiles::kBottleFile, QStringLiteral("Tri de la liste des bouteilles")))
            m_main.RefreshBottleList(m_main.currentBottle());
    });
}

void SortCommands::update(const CommandState &state)
{
    m_set->enable(m_wines, state.dossierOpen);
    m_set->enable(m_bottles, state.dossierOpen);
}

bool SortCommands::sort(const QString &file, const QString &title)
{
    // A missing sort file stops here with an error, so TSortList is only ever built on a file that
    // exists, as its constructor requires.
    const QString path = sortfiles::find(m_folders.userData, file);
    if (!QFile::exists(path)) {
        prompt::error(QStringLiteral("Fichier \"%1\" introuvable.").arg(file));
        return false;
    }
    TSortList window(m_db, m_main.currentDossier(), path, title, m_main.widget());
    return window.exec() == QDialog::Accepted;
}
