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
    void update(const CommandState &) override {}

private:
    template <class Window>
    void run();

    MainView &m_main;
    TDataModule1 &m_data;
};
