#pragma once
#include "shell/commandset.h"

class MainView;
class QAction;
class TDataModule1;

// The bottle-line commands: cellar entry ("Entrée", "Entrée en cave"), the
// line's editor ("Fiche", a double-click) and the cellar exit ("Sortie",
// "Sortie de cave"). The wine editor runs them on its own wine.
class BottleCommands : public CommandFamily
{
public:
    BottleCommands(MainView &main, TDataModule1 &data);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

    // The bottle editor on line bottle (or a new line of the data module's
    // current wine); its result, 1 for OK. The wine's heading follows.
    int EditBottle(qint64 bottle, bool isNew);
    // Cellar entry of a new line of the wine, with its movement; the new
    // line's Id, or -1. The panes follow.
    qint64 EnterBottles(qint64 wine);
    // Cellar exit of the wine's bottles; 1 when the exit window closed with OK.
    int ExitBottles(qint64 wine);
    // The editor on an existing line, then the panes follow.
    void editLine(qint64 bottle);
    // ExitBottles, then the panes follow; its result.
    int exitWine(qint64 wine);

private:
    MainView &m_main;
    TDataModule1 &m_data;
    QAction *m_add = nullptr, *m_edit = nullptr, *m_exit = nullptr, *m_enter = nullptr, *m_barExit = nullptr;
    CommandSet *m_set = nullptr;
};
