/*
 * Binds the parameter menu's actions to modal windows on the data module and, after each window
 * closes, reads the main window's wine list again on the current wine. run builds the window type
 * from the data module, any extra arguments and the main widget as parent. The location browser
 * action is enabled only while a dossier is open, and a line chosen there moves the main window to
 * it.
 */
#include "parametercommands.h"

#include "enterappellations.h"
#include "entercolor.h"
#include "listproducer.h"
#include "locationbrowser.h"
#include "shell/mainview.h"
#include "treelocation.h"
#include "treemisc.h"

ParameterCommands::ParameterCommands(MainView &main, TDataModule1 &data, const AppSettings &settings)
    : m_main(main)
    , m_data(data)
    , m_settings(settings)
{
}

void ParameterCommands::attach(CommandSet &set)
{
    m_set = &set;
    set.bind(QStringLiteral("Popup_Param_Producer"), [this] { run<TListProducer>(&m_settings); });
    set.bind(QStringLiteral("Popup_Param_Compagny"), [this] { run<TListCompagny>(); });
    set.bind(QStringLiteral("Popup_Param_Appellations"), [this] { run<TEnterAppellations>(); });
    set.bind(QStringLiteral("Popup_Param_Location"), [this] {
        {
            TTreeLocation organiser(m_data, {}, m_main.widget());
            organiser.exec();
        }
        m_main.RefreshWineList(m_main.currentWine(), false, true, true);
    });
    set.bind(QStringLiteral("Popup_Param_Misc"), [this] { run<TTreeMisc>(); });
    set.bind(QStringLiteral("Popup_Param_Color"), [this] { run<TEnterColor>(); });
    m_browser = set.bind(QStringLiteral("Localisationencave1"), [this] { browseLocations(); });
}

void ParameterCommands::update(const CommandState &state)
{
    // The browser lists the open dossier's lines.
    m_set->enable(m_browser, state.dossierOpen);
}

template <class Window, class... Extra>
void ParameterCommands::run(const Extra &...extra)
{
    {
        // The inner block ends the window's life before the refresh; for the company lists that
        // destructor puts back the shared dataset's statement first.
        Window window(m_data, extra..., m_main.widget());
        window.exec();
    }
    // Renamed places and companies reach the lines as well as the cards.
    m_main.RefreshWineList(m_main.currentWine(), false, true, true);
}

void ParameterCommands::browseLocations(const QString &path)
{
    // Without an open dossier there are no lines to browse.
    if (m_main.currentDossier() < 0)
        return;
    qint64 wine = -1, bottle = -1;
    {
        TTree browser(m_data, m_main.currentDossier(), path, m_main.widget());
        // Any result but 1, such as Cancel's 2, leaves the main window where it is.
        if (browser.exec() != 1)
            return;
        wine = browser.chosenWine();
        bottle = browser.chosenBottle();
    }
    // Only a chosen line, with a bottle Id of 0 or more, moves the main window.
    if (bottle >= 0)
        m_main.SelectWineAndBottle(wine, bottle);
}
