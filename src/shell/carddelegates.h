#pragma once
#include "cellar/mainlists.h"

#include <QStyledItemDelegate>
#include <functional>
#include <vector>

// The cards of the main window's two panes, drawn from the records of
// WineCardModel and BottleCardModel (cardmodels.h). A filler row gets only
// the pane's background. Sizes follow the view's font, so HiDPI works.

class WineCardDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class BottleCardDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the location pin of the card in option.rect lies, for the
    // pointing-hand cursor and the click that shows the location.
    QRect locationIconRect(const QStyleOptionViewItem &option) const;
    // The location of the card under the pin at pos; empty when the pin
    // is not there or the line has no location.
    QString locationAt(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &pos) const;

    // A click on an active pin, with the line's location.
    std::function<void(const QString &location)> locationClicked;

    // Over an active pin, the tooltip is the line's location.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

// Test seam: off, a card's sheet is drawn whole at the card's width rather
// than from a picture of its two ends.
void setNarrowCardSheets(bool on);

// The first cards the main window shows: its first wines (with their
// row's alarm) and the first wine's bottle lines.
struct FirstCards {
    std::vector<mainlists::WineCard> wines;
    std::vector<mainlists::BottleCard> bottles;
};
// The pictures those cards are painted from in the two views (sheets,
// glasses, the default bottle). Measured now, on the views' thread; the job
// makes them on any thread and measures no text, so that a paint that
// follows only copies them.
std::function<void()> cardPicturesJob(const QAbstractItemView &wineView, const QAbstractItemView &bottleView, FirstCards cards);
// Test seam: how many card pictures are kept.
int cardPictureCount();
