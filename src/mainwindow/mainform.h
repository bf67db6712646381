#pragma once
#include "shell/cardmodels.h"
#include "shell/mainview.h"
#include "storage/appfolders.h"
#include "storage/appsettings.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class BottleCommands;
class CardPane;
class CommandSet;
class Dataset;
class DbError;
class DossierCommands;
class ExchangeCommands;
class FilterBar;
class HelpCommands;
class PropertiesCommands;
class LeftBar;
class ListCommands;
class MainPanes;
class QueryCommands;
class MaintenanceCommands;
class ParameterCommands;
class SortCommands;
class QLabel;
class QTimer;
class ReportCommands;
class HtmlCommands;
class SearchCommands;
class TDataModule1;
class WineCommands;
class WineListReadAhead;

// The program's hub: the open dossier's wines as cards (or a grid) above
// the bottle lines of the selected wine, the left bar, and the menus. The
// panes are MainPanes'; the commands belong to their families, which reach
// this window through MainView.
class TMainForm : public QMainWindow, public MainView
{
    Q_OBJECT
public:
    TMainForm(TDataModule1 &dataModule, AppSettings &settings, const app::Folders &folders, QWidget *parent = nullptr);
    ~TMainForm() override;
    // The list the window opens on, read while it was built; see
    // MainPanes::setReadAhead.
    void setReadAhead(std::unique_ptr<WineListReadAhead> readAhead, std::function<void(std::function<void()>)> beside = {});

    // State other windows read
    QWidget *widget() override { return this; }
    qint64 currentDossier() const override { return m_dossier; }
    qint64 currentWine() const override;
    qint64 currentBottle() const override;
    QString wineWhereLine() const override;
    QString currency() const override { return m_currency; }
    bool cardLayout() const { return !m_settings.oldDesign; }
    const Dataset &wineMainList() const;
    const WineCardModel &wineCards() const;
    const BottleCardModel &bottleCards() const;

    // Operations other windows call
    void RefreshWineList(qint64 wine, bool reloadThumbnails, bool refreshBottles, bool rebuild) override;
    void RefreshBottleList(qint64 bottle) override;
    void ShowWineSummary() override;
    void ShowBottleSummary();
    void refreshStock(qint64 bottle) override;
    void UpdateCommands() override;
    void OpenDossier(qint64 id, const QString &name) override;
    void CloseDossier() override;
    void dossiersChanged() override;
    bool HasWineAlarm(qint64 dossier);
    void ClearFilters();
    void LoadFilters();
    void SaveFilters();
    void selectWine(qint64 wine) override;
    void SelectWineAndBottle(qint64 wine, qint64 bottle) override;
    QString bottleSortKey() const override;
    void setBottleSortKey(const QString &key) override;
    // The wine editor on wine (or a new wine); its result, 1 for OK.
    int EditWine(qint64 wine, bool isNew);
    void DeleteWine();
    // The bottle editor on line bottle (or a new line); its result, 1 for OK.
    int EditBottle(qint64 bottle, bool isNew);
    // Cellar entry of a new line of the current wine (or of the wine being
    // edited); its Id, or -1.
    qint64 EnterBottles() { return EnterBottles(currentWine()); }
    qint64 EnterBottles(qint64 wine);
    // Cellar exit of the wine's bottles; 1 when the exit window closed with OK.
    int ExitBottles(qint64 wine);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setTitle(const QString &dossier);
    void placeWindow();
    void openFirstDossier();
    void firstReadFailed(const DbError &error);
    void triggerIfEnabled(const QString &action);
    void rememberGeometry();

    TDataModule1 &m_data;
    AppSettings &m_settings;
    app::Folders m_folders;
    qint64 m_dossier = -1;
    QString m_currency;
    // Read again only when dossiers are created, deleted or restored.
    bool m_anyDossier = false;
    bool m_shown = false;

    QLabel *Lab_Title;
    QTimer *Clock, *Timer2;
    CommandSet *m_commands;
    MainPanes *m_panes;
    CardPane *m_winePane;
    FilterBar *m_filterBar;
    LeftBar *m_leftBar;
    std::unique_ptr<BottleCommands> m_bottles;
    std::unique_ptr<WineCommands> m_wines;
    std::unique_ptr<DossierCommands> m_dossiers;
    std::unique_ptr<ListCommands> m_lists;
    std::unique_ptr<ParameterCommands> m_parameters;
    std::unique_ptr<MaintenanceCommands> m_maintenance;
    std::unique_ptr<ExchangeCommands> m_exchange;
    std::unique_ptr<HelpCommands> m_help;
    std::unique_ptr<ReportCommands> m_reports;
    std::unique_ptr<HtmlCommands> m_html;
    std::unique_ptr<SearchCommands> m_searches;
    std::unique_ptr<PropertiesCommands> m_properties;
    std::unique_ptr<SortCommands> m_sorts;
    std::unique_ptr<QueryCommands> m_queries;
};
