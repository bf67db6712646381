#pragma once
#include "shell/commandset.h"

struct AppSettings;
class MainView;

// "Propriétés" of the file menu: the program-wide settings, written to the
// settings file at once after OK.
class PropertiesCommands : public CommandFamily
{
public:
    PropertiesCommands(MainView &main, AppSettings &settings, QString settingsFile);

    void attach(CommandSet &set) override;
    void update(const CommandState &) override {}

private:
    void edit();

    MainView &m_main;
    AppSettings &m_settings;
    QString m_file;
};
