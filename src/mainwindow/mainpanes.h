#pragma once
#include "cellar/mainlists.h"
#include "platform/dataset.h"
#include "shell/cardmodels.h"
#include "storage/appfolders.h"

#include <QObject>

class CardPane;
class CommandSet;
class DatasetModel;
class QWidget;
class TDataModule1;

// The main window's two panes over their queries: the open dossier's wines
// (WineMainList) as cards or rows, above the bottle lines of the selected
// wine (BottleMainList), with the totals of their headings and the wines'
// thumbnails.
class MainPanes : public QObject
{
    Q_OBJECT
public:
    MainPanes(TDataModule1 &data, const app::Folders &folders, const QString &currency, bool cardLayout, QWidget *parent);
    ~MainPanes() override;

    // The two panes, made on the window with their buttons from the set.
    CardPane *winePane(const CommandSet &commands);
    CardPane *bottlePane(const CommandSet &commands);

    void setDossier(qint64 dossier) { m_dossier = dossier; }
    qint64 currentWine() const;
    qint64 currentBottle() const;
    // A wine card (or row) is selected, and a line of it.
    bool wineChosen() const;
    bool bottleChosen() const;
    // A wine of the dossier is below its alarm stock: read with the whole
    // list, then followed wine by wine as single cards are read again.
    bool anyAlarm() const { return !m_inAlarm.isEmpty(); }
    const Dataset &wineMainList() const { return WineMainList; }
    const WineCardModel &wineCards() const { return m_wineCards; }
    const BottleCardModel &bottleCards() const { return m_bottleCards; }

    void RefreshWineList(qint64 wine, bool reloadThumbnails, bool refreshBottles, bool rebuild);
    void RefreshBottleList(qint64 bottle);
    void ShowWineSummary();
    void ShowBottleSummary();
    // The current wine's lines changed: see MainView::refreshStock.
    void refreshStock(qint64 bottle);
    // Moves to the wine, whose lines follow when it changes.
    void selectWine(qint64 wine);
    QString bottleSortKey() const;
    void setBottleSortKey(const QString &key);

signals:
    // The chosen wine or line changed: the commands follow.
    void selectionChanged();
    // The location pin of a bottle card was clicked.
    void locationClicked(const QString &location);

private:
    void rebuildWineList(qint64 wine, bool reloadThumbnails);
    void refreshOneWine(qint64 wine, bool reloadThumbnails);
    void onWineRowChanged();
    void onWineCardClicked(int row);
    void onBottleCardClicked(int row);

    TDataModule1 &m_data;
    app::Folders m_folders;
    QString m_currency;
    bool m_cardLayout;
    QWidget *m_window;
    qint64 m_dossier = -1;
    bool m_notify = true;

    Dataset WineMainList;
    Dataset BottleMainList;
    WineCardModel m_wineCards;
    BottleCardModel m_bottleCards;
    DatasetModel *m_wineGrid;
    DatasetModel *m_bottleGrid;
    CardPane *m_winePane = nullptr;
    CardPane *m_bottlePane = nullptr;

    // Bottles and amounts per wine, kept so that a changed wine updates the
    // heading of the view without summing the whole cellar again.
    QHash<qint64, mainlists::Totals> m_totals;
    mainlists::Totals m_viewTotals;
    QSet<qint64> m_inAlarm;
    QHash<qint64, QImage> m_thumbnails; // 65 × 65 pictures of the wines that have one
    mainlists::Colours m_colours;
};
