#pragma once
#include "shell/commandset.h"

struct AppSettings;
class BottleCommands;
class MainView;
class QAction;
class TDataModule1;

// The wine commands: a new wine ("Ajout"), the wine's editor ("Fiche", a
// double-click on its card) and its deletion ("Supp.").
class WineCommands : public CommandFamily
{
public:
    WineCommands(MainView &main, TDataModule1 &data, BottleCommands &bottles, const AppSettings &settings);

    void attach(CommandSet &set) override;
    void update(const CommandState &state) override;

    // The wine editor on wine (or a new wine) of the data module's Wine
    // dataset, opened by the caller; its result, 1 for OK.
    int EditWine(qint64 wine, bool isNew);
    // Deletes the current wine, with its lines and movements, once confirmed.
    void DeleteWine();

private:
    void add();
    void editCurrent();
    void openWine(qint64 wine);
    void closeWine();

    MainView &m_main;
    TDataModule1 &m_data;
    BottleCommands &m_bottles;
    const AppSettings &m_settings;
    CommandSet *m_set = nullptr;
    QAction *m_add = nullptr, *m_edit = nullptr, *m_delete = nullptr;
};
