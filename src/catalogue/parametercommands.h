#pragma once
#include "shell/commandset.h"

struct AppSettings;
class MainView;
class TDataModule1;

// The "Paramètrage" menu: the reference data shared by the dossiers
// (producers, suppliers, geography, locations, characteristics, colours),
// and the location browser. After each window the wine list is read
// again, so that changed names reach the cards. The settings say how the
// producer editor stores pictures.
class ParameterCommands : public CommandFamily
{
public:
    ParameterCommands(MainView &main, TDataModule1 &data, const AppSettings &settings);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

    // The location browser on a place (as stored in bottle lines); the
    // main window goes to the line chosen there.
    void browseLocations(const QString &path = {});

private:
    template <class Window, class... Extra>
    void run(const Extra &...extra);

    MainView &m_main;
    TDataModule1 &m_data;
    const AppSettings &m_settings;
    CommandSet *m_set = nullptr;
    QAction *m_browser = nullptr;
};
