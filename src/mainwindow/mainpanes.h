#pragma once
#include "cellar/filters.h"
#include "cellar/mainlists.h"
#include "cellar/readahead.h"
#include "platform/dataset.h"
#include "shell/cardmodels.h"
#include "storage/appfolders.h"

#include <QObject>
#include <functional>
#include <memory>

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
    // The first list's rows read ahead: taken by the first rebuild of the
    // list when they are what it reads, dropped otherwise; the rest of the
    // list, when only its first rows were, by its completion.
    // With beside, the pictures of the first cards are made by a job given
    // to it, on another thread, before the window first paints them.
    using Beside = std::function<void(std::function<void()> job)>;
    void setReadAhead(std::unique_ptr<WineListReadAhead> readAhead, Beside beside = {});
    // The criteria of the filter bar, whose conditions narrow both lists.
    void setFilters(const filters::Filters *criteria) { m_filters = criteria; }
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildWineList(qint64 wine);
    // The rest of a list of which only the first rows were read.
    void completeWineList();
    enum class Rows { New, Rest };
    void takeRows(std::vector<mainlists::WineRow> rows, Rows kind = Rows::New);
    void showBottleHeading(const std::optional<mainlists::Totals> &totals);
    void refreshOneWine(qint64 wine, bool reloadThumbnails);
    // The wine whose lines the lower pane shows, in the card layout.
    void followWine(qint64 wine);
    void onWineRowChanged();
    void onWineCardClicked(int row);
    void onBottleCardClicked(int row);

    TDataModule1 &m_data;
    app::Folders m_folders;
    QString m_currency;
    bool m_cardLayout;
    QWidget *m_window;
    qint64 m_dossier = -1;
    const filters::Filters *m_filters = nullptr;
    bool m_notify = true;

    Dataset WineMainList;
    Dataset BottleMainList;
    WineCardModel m_wineCards;
    BottleCardModel m_bottleCards;
    DatasetModel *m_wineGrid;
    DatasetModel *m_bottleGrid;
    CardPane *m_winePane = nullptr;
    CardPane *m_bottlePane = nullptr;

    // In the card layout the list's rows live in the card model alone and
    // WineMainList keeps its lines only; the grid layout opens it.
    qint64 m_currentWine = -1;
    // Only the first rows are read yet: a dossier shows its first cards at
    // once, and the rest of its list is read right after they are painted
    // (or as soon as anything needs the whole list).
    bool m_partial = false;
    // Sums of the view, kept so that a changed wine updates the heading
    // without summing the whole cellar again.
    mainlists::Totals m_viewTotals;
    QSet<qint64> m_inAlarm;
    // The whole dossier's wines in alarm, as the database stood when they
    // were read.
    struct DossierAlarm {
        qint64 dossier = -1;
        std::optional<Connection::ChangeStamp> stamp;
        QSet<qint64> wines;
    } m_dossierAlarm;
    mainlists::Colours m_colours;
    std::unique_ptr<WineListReadAhead> m_readAhead;
    // The first wine's lines read ahead, as the database stood when the
    // list was taken: shown unless anything changed since.
    struct FirstBottles {
        WineListReadAhead::Bottles read;
        std::optional<Connection::ChangeStamp> stamp;
    };
    std::optional<FirstBottles> m_firstBottles;
    Beside m_beside;
    void prepareFirstPictures();
};
