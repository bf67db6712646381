/*
 * Builds one main-window pane: a heading line (bold label, wrapping value label, then command
 * buttons) over a stacked widget holding a card list view and, only in the grid layout, a table
 * view over the grid model. The view shown is chosen once, at construction. An event filter on the
 * card view, its viewport and the grid turns viewport resizes into a filler recount, mouse moves
 * into the pin cursor, and key presses into card navigation or the deletePressed and activated
 * signals. Scrolling and refilling both call prefetchShown so the card model reads rows before
 * they are painted.
 */
#include "cardpane.h"

#include "shell/carddelegates.h"
#include "shell/cardmodels.h"
#include "shell/commandset.h"
#include "shell/datagrid.h"
#include "shell/datasetmodel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

CardPane::CardPane(const Names &names, const QString &heading, CardListModel &cards, DatasetModel *grid, bool cardLayout,
                   bool fillWhenEmpty, QWidget *parent)
    : QWidget(parent)
    , m_cards(cards)
    , m_gridModel(grid)
    , m_cardLayout(cardLayout)
    , m_fillWhenEmpty(fillWhenEmpty)
{
    setObjectName(QLatin1String(names.pane));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // Font, palette and margins rather than style sheets: a style sheet
    // costs the start its parsing and a style of its own per label.
    m_heading = new QLabel(heading, this);
    m_heading->setObjectName(QLatin1String(names.heading));
    // The heading is set in bold and given a fixed colour through its palette.
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    QPalette burgundy = m_heading->palette();
    burgundy.setColor(QPalette::WindowText, QColor(0x7a, 0x1f, 0x35));
    m_heading->setPalette(burgundy);
    m_value = new QLabel(this);
    m_value->setObjectName(QLatin1String(names.value));
    QPalette brown = m_value->palette();
    brown.setColor(QPalette::WindowText, QColor(0x6b, 0x5a, 0x50));
    m_value->setPalette(brown);
    // The amounts stand twelve pixels and half a letter off the heading.
    m_value->setContentsMargins(12, 0, 0, 0);
    m_value->setIndent(m_value->fontMetrics().horizontalAdvance(u'x') / 2);
    // On a narrow screen the amounts go on two lines rather than widen the window.
    m_value->setWordWrap(true);
    m_head = new QHBoxLayout;
    m_head->addWidget(m_heading);
    m_head->addWidget(m_value, 1);
    layout->addLayout(m_head);

    m_stack = new QStackedWidget(this);
    m_cardView = new QListView(m_stack);
    m_cardView->setObjectName(QLatin1String(names.cards));
    m_cardView->setModel(&cards);
    m_cardView->setUniformItemSizes(true);
    m_cardView->setFocusPolicy(Qt::StrongFocus);
    // The filter on the view catches its keys; the one on the viewport catches resizes and mouse
    // moves, which reach the viewport rather than the view.
    m_cardView->installEventFilter(this);
    m_cardView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_cardView->viewport()->installEventFilter(this);
    // The viewport paints with the window background rather than the base colour.
    m_cardView->viewport()->setBackgroundRole(QPalette::Window);
    // Tracking delivers mouse moves without a button held, which the pin cursor needs.
    m_cardView->setMouseTracking(true);
    // The row is the model row, which can be a filler row past the last card.
    connect(m_cardView, &QListView::clicked, this, [this](const QModelIndex &index) { emit cardClicked(index.row()); });
    connect(m_cardView, &QListView::doubleClicked, this, &CardPane::activated);
    // The cards coming into sight are read before they are painted.
    connect(m_cardView->verticalScrollBar(), &QScrollBar::valueChanged, this, &CardPane::prefetchShown);

    // The grid model's mark colour is set even in the card layout, where no grid is built.
    grid->markColor = QColor(0xF0, 0xE1, 0xE1);
    m_stack->addWidget(m_cardView);
    // A grid and its header cost the start about half a millisecond a pane.
    if (!cardLayout)
        makeGrid(names.grid);
    // The cast gives both branches of the conditional one pointer type.
    m_stack->setCurrentWidget(cardLayout ? static_cast<QWidget *>(m_cardView) : m_grid);
    layout->addWidget(m_stack, 1);
}

void CardPane::makeGrid(const char *name)
{
    m_grid = new QTableView(m_stack);
    m_grid->setObjectName(QLatin1String(name));
    m_grid->setModel(m_gridModel);
    setUpDataGrid(m_grid);
    // An invalid current index reaches listeners as -1.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit gridRowChanged(current.isValid() ? current.row() : -1); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The clicked section becomes the model's marked column before listeners hear of it.
        m_gridModel->setMarkedColumn(section);
        emit columnClicked(section);
    });
    connect(m_grid, &QTableView::doubleClicked, this, &CardPane::activated);
    connect(m_grid, &QTableView::activated, this, &CardPane::activated); // Enter
    m_grid->installEventFilter(this);
    m_stack->addWidget(m_grid);
}

void CardPane::addButtons(const CommandSet &set, std::initializer_list<Button> buttons)
{
    // Worded buttons keep the size of the push buttons they look like; the
    // sort icon stays small. One push button measures them all.
    QPushButton measure;
    for (const Button &b : buttons) {
        QToolButton *button = set.button(b.name, QLatin1String(b.action), this);
        button->setFocusPolicy(Qt::NoFocus);
        // Texts of one character or none keep the tool-button size; longer ones get at least the
        // size hint a push button has with that text.
        if (button->text().size() > 1) {
            measure.setText(button->text());
            button->setMinimumSize(measure.sizeHint());
        }
        m_head->addWidget(button);
    }
}

void CardPane::setHeading(const QString &heading, const QString &value)
{
    if (m_heading->text() != heading)
        m_heading->setText(heading);
    if (m_value->text() != value) {
        m_value->setText(value);
        // Two lines at most.
        m_value->setMinimumWidth(m_value->fontMetrics().horizontalAdvance(value) / 2 + 24);
    }
}

int CardPane::currentRow() const
{
    // An invalid index gives -1.
    return (m_cardLayout ? static_cast<QAbstractItemView *>(m_cardView) : m_grid)->currentIndex().row();
}

void CardPane::selectRow(int row)
{
    QAbstractItemView *view = m_cardLayout ? static_cast<QAbstractItemView *>(m_cardView) : m_grid;
    // Out-of-range rows, -1 among them, leave the selection as it is.
    if (row >= 0 && row < view->model()->rowCount())
        view->setCurrentIndex(view->model()->index(row, 0));
}

void CardPane::updateFillers()
{
    // The current row is read before setFillers reshapes the model, then restored when it still
    // exists.
    const int row = m_cardView->currentIndex().row();
    // The first row's height, or 1 when it has none, so the division below never divides by zero.
    const int height = m_cardView->sizeHintForRow(0) > 0 ? m_cardView->sizeHintForRow(0) : 1;
    // Fillers make up the viewport after the cards: a 400-pixel viewport, 40-pixel rows and 3
    // cards give 400 / 40 - 3 = 7. When the cards overflow the viewport the count passed is
    // negative. Without cards and without fillWhenEmpty it is 0.
    m_cards.setFillers(m_fillWhenEmpty || m_cards.cardCount() ? m_cardView->viewport()->height() / height - m_cards.cardCount()
                                                              : 0);
    if (row >= 0 && row < m_cards.rowCount())
        m_cardView->setCurrentIndex(m_cards.index(row));
    // Fillers change what is in sight, so the rows shown are read again.
    prefetchShown();
}

// The rows in sight, and a screenful above and below.
void CardPane::prefetchShown()
{
    if (!m_cardLayout || m_cards.cardCount() == 0)
        return;
    // The first row's height stands for every row, which uniform item sizes keep true.
    const int height = std::max(1, m_cardView->sizeHintForRow(0));
    const int first = m_cardView->verticalScrollBar()->value() / height;
    const int shown = m_cardView->viewport()->height() / height + 1;
    // Example: scrolled to 400 with 40-pixel rows and a 200-pixel viewport, first is 10 and shown
    // 6, so rows 4 to 22 are asked for; the lower bound can fall below zero near the top.
    m_cards.prefetch(first - shown, first + 2 * shown);
}

bool CardPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_cardView->viewport())
        updateFillers();
    if (event->type() == QEvent::MouseMove && watched == m_cardView->viewport())
        followPin(static_cast<QMouseEvent *>(event)->position().toPoint());
    if (event->type() == QEvent::KeyPress && (watched == m_cardView || watched == m_grid)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            emit deletePressed();
            // True eats the key so the view does not also handle Delete.
            return true;
        }
        // Only unmodified keys are taken, so modified arrows keep the list view's own handling.
        if (watched == m_cardView && key->modifiers() == Qt::NoModifier && cardKey(key->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Over a bottle card's active location pin the cursor becomes a pointing hand.
void CardPane::followPin(const QPoint &pos)
{
    // Only the bottle card delegate has pins; with any other delegate the cursor is left alone.
    const auto *bottles = dynamic_cast<const BottleCardDelegate *>(m_cardView->itemDelegate());
    if (!bottles)
        return;
    const QModelIndex index = m_cardView->indexAt(pos);
    // The option is rebuilt for the hovered card so locationAt can hit-test against that card's
    // rectangle.
    QStyleOptionViewItem option;
    option.initFrom(m_cardView);
    option.rect = m_cardView->visualRect(index);
    // An invalid index, outside any card, counts as off the pin.
    const bool onPin = index.isValid() && !bottles->locationAt(option, index, pos).isEmpty();
    if (onPin)
        m_cardView->viewport()->setCursor(Qt::PointingHandCursor);
    else
        m_cardView->viewport()->unsetCursor();
}

bool CardPane::cardKey(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit activated();
        // Enter opens even when there is no card.
        return true;
    }
    const int count = m_cards.cardCount();
    const int row = m_cardView->currentIndex().row();
    const int height = m_cardView->sizeHintForRow(0) > 0 ? m_cardView->sizeHintForRow(0) : 1;
    // A page is the number of rows the viewport holds, at least one.
    const int page = std::max(1, m_cardView->viewport()->height() / height);
    int target;
    switch (key) {
    case Qt::Key_Up:
        target = row - 1;
        break;
    case Qt::Key_Down:
        target = row + 1;
        break;
    case Qt::Key_PageUp:
        target = row - page;
        break;
    case Qt::Key_PageDown:
        target = row + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        // End goes to the last card, not to the last filler row.
        target = count - 1;
        break;
    default:
        // Other keys return false and reach the view's default handling.
        return false;
    }
    if (count == 0)
        return true;
    // Example: with 5 cards and a page of 7, Page Down from row 3 gives 10, clamped to 4; Up on
    // row 0 gives -1, clamped to 0, and since the row is unchanged nothing is emitted.
    target = std::clamp(target, 0, count - 1);
    if (target != row) {
        m_cardView->setCurrentIndex(m_cards.index(target));
        m_cardView->scrollTo(m_cards.index(target));
        // Keyboard moves emit cardClicked too, so listeners treat them like a click.
        emit cardClicked(target);
    }
    return true;
}
