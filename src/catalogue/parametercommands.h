#pragma once
#include "shell/commandset.h"

class MainView;
class TDataModule1;

// The "Paramètrage" menu: the reference data shared by the dossiers
// (producers, suppliers, geography, locations, characteristics, colours),
// and the location browser. After each window the wine list is read
// again, so that changed names reach the cards.
class ParameterCommands : public CommandFamily
{
public:
    ParameterCommands(MainView &main, TDataModule1 &data);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

    // The location browser on a place (as stored in bottle lines); the
    // main window goes to the line chosen there.
    void browseLocations(const QString &path = {});

private:
    template <class Window>
    void run();

    MainView &m_main;
    TDataModule1 &m_data;
    CommandSet *m_set = nullptr;
    QAction *m_browser = nullptr;
};
