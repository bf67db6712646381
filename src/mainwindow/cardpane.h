#pragma once
#include <QWidget>

class CardListModel;
class CommandSet;
class DatasetModel;
class QHBoxLayout;
class QLabel;
class QListView;
class QStackedWidget;
class QTableView;

// One pane of the main window: a heading with its value line and the
// pane's command buttons, over its rows drawn as cards or, in the grid
// layout, shown in a data grid.
class CardPane : public QWidget
{
    Q_OBJECT
public:
    // Object names of the pane and its parts.
    struct Names {
        const char *pane, *heading, *value, *cards, *grid;
    };
    // A button named name that shows the action of the set.
    struct Button {
        const char *name, *action;
    };

    // fillWhenEmpty: filler rows even without a card, so that an empty pane
    // still looks like a sheet.
    CardPane(const Names &names, const QString &heading, CardListModel &cards, DatasetModel *grid, bool cardLayout,
             bool fillWhenEmpty, QWidget *parent);
    void addButtons(const CommandSet &set, std::initializer_list<Button> buttons);

    // Only a changed text is set: setting one relays the window out.
    void setHeading(const QString &heading, const QString &value);
    QListView *cards() const { return m_cardView; }
    // The data grid; null in the card layout, which never shows it.
    QTableView *grid() const { return m_grid; }
    bool cardLayout() const { return m_cardLayout; }
    // The selected row of the view shown, -1 for none.
    int currentRow() const;
    // Selects a row of the view shown when there is one.
    void selectRow(int row);
    // Filler rows after the cards so that the pane looks like a full sheet;
    // the cards in sight are read.
    void updateFillers();
    // The model reads the cards in sight (and a margin) before they are painted.
    void prefetchShown();

signals:
    void cardClicked(int row); // by the mouse or the keyboard
    void activated();          // a double-click or Enter on a card or a grid row
    void deletePressed();      // Delete on a card or a grid row
    void gridRowChanged(int row);
    void columnClicked(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Arrows, Page Up/Down, Home and End move among the cards, never onto a
    // filler row; Enter opens, Delete asks to delete. True when handled.
    bool cardKey(int key);
    void followPin(const QPoint &pos);
    void makeGrid(const char *name);

    CardListModel &m_cards;
    DatasetModel *m_gridModel;
    bool m_cardLayout;
    bool m_fillWhenEmpty;
    QLabel *m_heading, *m_value;
    QListView *m_cardView;
    QTableView *m_grid = nullptr;
    QStackedWidget *m_stack;
    QHBoxLayout *m_head;
};
