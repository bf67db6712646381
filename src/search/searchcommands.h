#pragma once
#include "searchquery.h"
#include "shell/commandset.h"

class MainView;
class TDataModule1;

// The "Recherche" menu's searches: the fast search and the multi-criteria
// search. Each shows the lines found; the wine of the chosen line becomes
// the main window's. After the multi-criteria search the main window's
// commands follow the selection (the "Critères de sélection" lists).
class SearchCommands : public CommandFamily
{
public:
    // folder: where the criteria files are looked for first.
    SearchCommands(MainView &main, TDataModule1 &data, const QString &folder);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

private:
    void fastSearch();
    void multiSearch();
    void showResult(const QString &where);

    MainView &m_main;
    TDataModule1 &m_data;
    QString m_folder;
    TDataModuleQuery m_queries;
    CommandSet *m_set = nullptr;
    QList<QAction *> m_searches;
};
