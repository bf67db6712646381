/*
 * Binds the actions of the print menu to the reports they print, and enables each only when its
 * report can run. attach must run before update, which uses the CommandSet it stores. Each action
 * reads the current dossier or wine when triggered and builds a new TDataModuleReport through
 * reporter, so the currency is read at that moment. The six wine and bottle list actions differ
 * only in the list printed and in how the optional where passed with it is made.
 */
#include "reportcommands.h"
#include "datamodulereport.h"

#include "shell/mainview.h"
#include "storage/datamodule.h"

#include <QAction>

ReportCommands::ReportCommands(MainView &main, TDataModule1 &data, const app::Folders &folders)
    : m_main(main)
    , m_data(data)
    , m_folders(folders)
{
}

TDataModuleReport ReportCommands::reporter() const
{
    return TDataModuleReport(m_data.ADOConnection1, {m_folders.reports(), m_data.dataFolder(), m_main.currency()},
                             m_main.widget());
}

void ReportCommands::attach(CommandSet &set)
{
    m_set = &set;
    m_sheet = set.bind(QStringLiteral("Popup_Report_Fich_Wine"), [this] {
        if (m_main.currentWine() >= 0)
            reporter().PrintWineSheet(m_main.currentWine());
    });
    // set is held by reference only while attach runs. The bound closure keeps this, wines and the
    // clause maker by value, and asks for the condition only when triggered, once a dossier is
    // current.
    const auto list = [&](const char *name, bool wines, auto clause) {
        return set.bind(QLatin1String(name), [this, wines, clause] {
            const qint64 dossier = m_main.currentDossier();
            if (dossier < 0)
                return;
            const std::optional<QString> where = clause();
            if (wines)
                reporter().PrintWineList(dossier, where);
            else
                reporter().PrintBottleList(dossier, where);
        });
    };
    // An empty optional: no where is passed for the whole-dossier lists.
    const auto complete = [] { return std::optional<QString>(); };
    const auto selection = [this] {
        return std::optional<QString>(reports::selectionWhere(m_data.ADOConnection1, m_main.currentDossier()));
    };
    const auto view = [this] { return std::optional<QString>(m_main.wineWhereLine()); };
    for (const bool wines : {true, false}) {
        m_lists << list(wines ? "Popup_Report_List_Wine_Full" : "Popup_Report_List_Bottle_Full", wines, complete);
        m_selection << list(wines ? "Popup_Report_List_Wine_Partial" : "Popup_Report_List_Bottle_Partial", wines, selection);
        m_lists << list(wines ? "Popup_Report_List_Wine_Sort" : "Popup_Report_List_Bottle_Sort", wines, view);
    }
    for (const int kind : {1, 2}) {
        m_lists << set.bind(QLatin1String(kind == 1 ? "Popup_Report_Historic_Enter" : "Popup_Report_Historic_Exit"),
                            [this, kind] {
                                if (m_main.currentDossier() >= 0)
                                    reporter().PrintHistory(m_main.currentDossier(), kind);
                            });
        // The company lists check no dossier in their closure; being in m_lists, update enables
        // them only while a dossier is open.
        m_lists << set.bind(QLatin1String(kind == 1 ? "Popup_Report_List_Procucer" : "Popup_Report_List_PurchaseCompagny"),
                            [this, kind] { reporter().PrintCompanyList(kind); });
    }
}

void ReportCommands::update(const CommandState &state)
{
    m_set->enable(m_sheet, state.dossierOpen && state.wineChosen);
    for (QAction *a : std::as_const(m_lists))
        m_set->enable(a, state.dossierOpen);
    // && stops early, so the selection criteria are tested against the database only when a
    // dossier is open.
    const bool selection = state.dossierOpen && reports::selectionActive(m_data.ADOConnection1, m_main.currentDossier());
    for (QAction *a : std::as_const(m_selection))
        m_set->enable(a, selection);
}
