#include "shell/carddelegates.h"
#include "shell/cardmodels.h"

#include <QListView>
#include <gtest/gtest.h>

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
    wines.setReader([&](const std::vector<qint64> &ids) {
        std::vector<mainlists::WineCard> cards;
        for (const qint64 id : ids)
            cards.push_back(id == wine.id ? wine : mainlists::WineCard{});
        return cards;
    });
    wines.setRows({{wine.id, {3, 0, 0}, true}, {2, {}, false}});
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

    WineCardDelegate wineDelegate;
    BottleCardDelegate bottleDelegate;
    QListView wineView, bottleView;
    wineView.setModel(&wines);
    wineView.setItemDelegate(&wineDelegate);
    bottleView.setModel(&bottles);
    bottleView.setItemDelegate(&bottleDelegate);
    for (QListView *view : {&wineView, &bottleView}) {
        view->setUniformItemSizes(true);
        view->resize(700, 500);
        view->show();
        view->setCurrentIndex(view->model()->index(0, 0));
        const QStyleOptionViewItem option = [&] {
            QStyleOptionViewItem o;
            o.initFrom(view);
            return o;
        }();
        EXPECT_GT(view->itemDelegate()->sizeHint(option, view->model()->index(0, 0)).height(), 0);

        const QImage shot = view->viewport()->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // A filler row is the bare pane: nothing but the background.
        const QRect filler = view->visualRect(view->model()->index(2, 0));
        ASSERT_TRUE(filler.isValid());
        const QColor background = view->palette().color(QPalette::Window);
        const qreal ratio = shot.devicePixelRatio();
        for (const QPoint &p : {filler.center(), filler.topLeft() + QPoint(2, 2), filler.bottomRight() - QPoint(2, 2)})
            EXPECT_EQ(shot.pixelColor((QPointF(p) * ratio).toPoint()), background);
    }

    QStyleOptionViewItem option;
    option.initFrom(&bottleView);
    for (int row : {0, 1}) {
        option.rect = bottleView.visualRect(bottles.index(row));
        const QRect pin = bottleDelegate.locationIconRect(option);
        EXPECT_FALSE(pin.isEmpty());
        EXPECT_TRUE(option.rect.contains(pin)) << row;
    }
}
