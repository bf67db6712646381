#pragma once
#include "shell/commandset.h"

#include <QString>

class MainView;
class TDataModule1;

// "Re&quêteur" in the search menu, "&Statistiques" in the menu bar and the
// left bar's "&Stat.": the saved queries' and statistics' viewers, on the
// open dossier.
class QueryCommands : public CommandFamily
{
public:
    QueryCommands(MainView &main, TDataModule1 &data, const QString &programFolder);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

    void showQueries();
    void showStatistics();

private:
    MainView &m_main;
    TDataModule1 &m_data;
    QString m_programFolder;
    CommandSet *m_set = nullptr;
    QList<QAction *> m_actions;
};
