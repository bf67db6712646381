/*
 * Tests the card delegates that paint the wine and bottle panes, with each card model drawn in a
 * QListView by its delegate. SampleCards fills a wine model through a reader function and a bottle
 * model from a fixed list, and CardViews pairs each model with a view and a delegate. The tests
 * check three things: filler rows paint only the window colour, sheets built from a picture of
 * their two ends match sheets drawn whole pixel for pixel, and card pictures made ahead on another
 * thread are the ones later painting uses. Narrow sheets and the picture count are set and read
 * through free functions, not through a delegate, so the sheet test puts narrow sheets back on
 * before it ends.
 */
#include "shell/carddelegates.h"
#include "shell/cardmodels.h"

#include <QListView>
#include <QPainter>
#include <array>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A wine and a wine below its alarm, as the model reads them, and the lines
// of a bottle model.
struct SampleCards {
    WineCardModel wines;
    BottleCardModel bottles;

    SampleCards(const mainlists::WineCard &plain, const mainlists::WineCard &alarmed, std::vector<mainlists::BottleCard> lines)
    {
        // The reader serves the alarmed card for its id and the plain card for any other id.
        wines.setReader([plain, alarmed](const std::vector<qint64> &ids) {
            std::vector<mainlists::WineCard> cards;
            for (const qint64 id : ids)
                cards.push_back(id == alarmed.id ? alarmed : plain);
            return cards;
        });
        // Both rows share the same counts; only the alarmed card's row has the last member set.
        wines.setRows({{plain.id, {3, 0, 0}, false}, {alarmed.id, {3, 0, 0}, true}});
        bottles.setCards(std::move(lines));
    }
};

// The two panes' views of a wine and a bottle model, with their delegates.
struct CardViews {
    // Delegates are declared before the views, so they are destroyed after the views that still
    // point to them.
    WineCardDelegate wineDelegate;
    BottleCardDelegate bottleDelegate;
    QListView wineView, bottleView;

    CardViews(WineCardModel &wines, BottleCardModel &bottles, const QSize &size)
    {
        wineView.setModel(&wines);
        wineView.setItemDelegate(&wineDelegate);
        bottleView.setModel(&bottles);
        bottleView.setItemDelegate(&bottleDelegate);
        for (QListView *view : views()) {
            // Uniform sizes let the views take every row's height from one row.
            view->setUniformItemSizes(true);
            view->resize(size);
        }
    }
    std::array<QListView *, 2> views() { return {&wineView, &bottleView}; }
};

} // namespace

TEST(CardDelegates, PaintCardsAndFillers)
{
    mainlists::WineCard wine;
    wine.id = 1;
    wine.title = QStringLiteral("Château d'essai");
    wine.stock = 3;
    wine.alarm = true;
    wine.rate = 4;
    wine.background = qint64(128);
    wine.intensity = 10;
    WineCardModel wines;
    // The reader captures wine by reference; the card it serves is read from wine each time it is
    // called.
    wines.setReader([&](const std::vector<qint64> &ids) {
        std::vector<mainlists::WineCard> cards;
        for (const qint64 id : ids)
            cards.push_back(id == wine.id ? wine : mainlists::WineCard{});
        return cards;
    });
    // Row 2's id is not wine's, so the reader gives it a default card.
    wines.setRows({{wine.id, {3, 0, 0}, true}, {2, {}, false}});
    // One filler row follows the two real rows, at index 2.
    wines.setFillers(1);

    mainlists::BottleCard bottle;
    bottle.id = 7;
    bottle.quantity = 6;
    bottle.vintage = 2015;
    bottle.status = 3;
    bottle.location = QStringLiteral("Cave/A");
    BottleCardModel bottles;
    bottles.setCards({bottle, mainlists::BottleCard{}});
    bottles.setFillers(1);

    CardViews panes(wines, bottles, QSize(700, 500));
    for (QListView *view : panes.views()) {
        view->show();
        view->setCurrentIndex(view->model()->index(0, 0));
        const QStyleOptionViewItem option = [&] {
            QStyleOptionViewItem o;
            o.initFrom(view);
            return o;
        }();
        // The delegate must give a real row a positive height.
        EXPECT_GT(view->itemDelegate()->sizeHint(option, view->model()->index(0, 0)).height(), 0);

        const QImage shot = view->viewport()->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // A filler row is the bare pane: nothing but the background.
        const QRect filler = view->visualRect(view->model()->index(2, 0));
        ASSERT_TRUE(filler.isValid());
        const QColor background = view->palette().color(QPalette::Window);
        // Logical points are scaled by the device pixel ratio to reach the right pixels on HiDPI
        // screens.
        const qreal ratio = shot.devicePixelRatio();
        // The centre and two inner corners are sampled; a 2-pixel inset keeps clear of the row's
        // edges.
        for (const QPoint &p : {filler.center(), filler.topLeft() + QPoint(2, 2), filler.bottomRight() - QPoint(2, 2)})
            EXPECT_EQ(shot.pixelColor((QPointF(p) * ratio).toPoint()), background);
    }

    QStyleOptionViewItem option;
    option.initFrom(&panes.bottleView);
    // For both rows, even the empty bottle card, the location pin lies inside its card.
    for (int row : {0, 1}) {
        option.rect = panes.bottleView.visualRect(bottles.index(row));
        const QRect pin = panes.bottleDelegate.locationIconRect(option);
        EXPECT_FALSE(pin.isEmpty());
        EXPECT_TRUE(option.rect.contains(pin)) << row;
    }
}

// A card's sheet is made from a narrow picture of its two ends: the cards
// must come out exactly as when the sheet is drawn whole, selected or not,
// in alarm or not, on narrow cards where nothing is stretched, and on a
// HiDPI screen.
TEST(CardDelegates, SheetsFromTheirEndsMatchWholeSheets)
{
    mainlists::WineCard wine;
    wine.id = 1;
    wine.title = QStringLiteral("Château d'essai");
    wine.stock = 3;
    wine.rate = 4;
    mainlists::WineCard alarm = wine;
    alarm.id = 2;
    mainlists::BottleCard bottle;
    bottle.id = 7;
    bottle.quantity = 6;
    bottle.vintage = 2015;
    bottle.status = 3;
    SampleCards sample(wine, alarm, {bottle});
    const WineCardModel &wines = sample.wines;
    const BottleCardModel &bottles = sample.bottles;

    WineCardDelegate wineDelegate;
    BottleCardDelegate bottleDelegate;
    QListView view;
    QStyleOptionViewItem base;
    base.initFrom(&view);
    struct Card {
        const char *name;
        QStyledItemDelegate *delegate;
        QModelIndex index;
        bool selected;
    };
    const Card cards[] = {{"wine", &wineDelegate, wines.index(0), false},
                          {"wine selected", &wineDelegate, wines.index(0), true},
                          {"wine in alarm", &wineDelegate, wines.index(1), false},
                          {"bottle", &bottleDelegate, bottles.index(0), false},
                          {"bottle selected", &bottleDelegate, bottles.index(0), true}};
    // Draws one card at the given width and pixel ratio, with narrow sheets on or off, and returns
    // the pixels.
    const auto paint = [&](const Card &card, int width, qreal ratio, bool narrow) {
        setNarrowCardSheets(narrow);
        QStyleOptionViewItem option = base;
        option.rect = QRect(0, 0, width, card.delegate->sizeHint(option, card.index).height());
        if (card.selected)
            option.state |= QStyle::State_Selected;
        // The black ground makes any pixel one mode paints and the other does not show as a
        // difference.
        QImage image(option.rect.size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        QPainter painter(&image);
        card.delegate->paint(&painter, option, card.index);
        return image;
    };
    for (const Card &card : cards)
        for (const int width : {150, 420, 777, 1300})
            for (const qreal ratio : {1.0, 2.0}) {
                const QImage whole = paint(card, width, ratio, false);
                const QImage fromEnds = paint(card, width, ratio, true);
                EXPECT_TRUE(fromEnds == whole) << card.name << " " << width << " wide at " << ratio;
            }
    // The last loop left narrow sheets off; this turns them back on for the tests that follow.
    setNarrowCardSheets(true);
}

// The pictures of the first cards, made on another thread before the views
// paint, are the ones their paint uses: it draws none of its own.
TEST(CardDelegates, PicturesMadeAheadAreTheOnesThePaintUses)
{
    mainlists::WineCard wine;
    wine.id = 1;
    wine.title = QStringLiteral("Château d'avance");
    wine.background = qint64(0x2a5f3c);
    wine.intensity = 3;
    mainlists::WineCard alarmed = wine;
    alarmed.id = 2;
    alarmed.background = qint64(0x3c2a5f);
    mainlists::BottleCard bottle;
    bottle.id = 7;
    bottle.quantity = 2;
    bottle.status = 3;
    bottle.background = qint64(0x5f3c2a);
    bottle.intensity = 3;
    mainlists::BottleCard other = bottle;
    other.id = 8;
    SampleCards sample(wine, alarmed, {bottle, other});
    CardViews panes(sample.wines, sample.bottles, QSize(700, 400));
    // A ground of its own: no other test has made these pictures.
    QPalette palette = panes.wineView.palette();
    // The cards' pictures depend on this ground colour, so pictures from earlier tests cannot be
    // reused here.
    palette.setColor(QPalette::Window, QColor(0xf1, 0xe7, 0xd3));
    for (QListView *view : panes.views())
        view->setPalette(palette);

    FirstCards first;
    // The first cards carry the alarm flag themselves, because here they come without model rows.
    mainlists::WineCard alarmedRow = alarmed;
    alarmedRow.alarm = true;
    first.wines = {wine, alarmedRow};
    first.bottles = {bottle, other};
    const int before = cardPictureCount();
    // The job is run on a separate thread and joined before any view paints.
    std::thread([job = cardPicturesJob(panes.wineView, panes.bottleView, first)] { job(); }).join();
    const int made = cardPictureCount();
    EXPECT_GT(made, before);

    for (QListView *view : panes.views()) {
        view->show();
        view->setCurrentIndex(view->model()->index(0, 0));
        ASSERT_FALSE(view->viewport()->grab().toImage().isNull());
    }
    // Painting both panes made no new pictures, so it used the ones made ahead.
    EXPECT_EQ(cardPictureCount(), made);
}
