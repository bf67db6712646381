#pragma once
#include "shell/commandset.h"

struct AppSettings;
class MainView;
class QAction;

// "Propriétés" and "Langue" of the file menu: the program-wide settings,
// written to the settings file at once. The language is taken at the next
// start.
class PropertiesCommands : public CommandFamily
{
public:
    PropertiesCommands(MainView &main, AppSettings &settings, QString settingsFile);

    void attach(CommandSet &set) override;
    void update(const CommandState &) override {}

private:
    void edit();
    void chooseLanguage(const QString &language);
    void showLanguage();
    bool save();

    MainView &m_main;
    AppSettings &m_settings;
    QString m_file;
    QAction *m_french = nullptr;
    QAction *m_english = nullptr;
};
