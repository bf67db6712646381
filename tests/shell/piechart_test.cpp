/*
 * Tests pie::layout, which turns labelled values into slice angles, rim points, label rectangles
 * and a radius inside a given area, and the PieChart widget that paints them. The layout tests
 * build slices with slicesOf and measure text with the application font. They then check the
 * geometry: spans proportional to the values from options.startAngle, labels kept inside the area,
 * outside the pie circle and apart from each other, and text shortened only when a smaller pie
 * still leaves no room. The widget test renders the chart and samples pixel colours.
 */
#include "shell/piechart.h"
#include "shell/pielayout.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each label is numbered from 1 by reading out.size()+1 before the append, so {1, 2} gives
// "Tranche 1" and "Tranche 2"; every slice shares one colour, so these tests depend only on values
// and labels.
QList<pie::Slice> slicesOf(const QList<double> &values, const QString &label = QStringLiteral("Tranche"))
{
    QList<pie::Slice> out;
    for (const double v : values)
        out << pie::Slice{label + u' ' + QString::number(out.size() + 1), v, QColor(0x8E, 0x1B, 0x3A)};
    return out;
}

// The distance from the pie's centre to the nearest point of a label.
double distance(const QPointF &centre, const QRectF &r)
{
    // On each axis the largest of the three terms is zero when the centre lies within the
    // rectangle's span, and otherwise the gap to the nearer edge; e.g. centre x 300 and a label
    // from 420 to 500 gives dx 120.
    const double dx = std::max({r.left() - centre.x(), 0.0, centre.x() - r.right()});
    const double dy = std::max({r.top() - centre.y(), 0.0, centre.y() - r.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

TEST(PieLayout, SlicesFollowTheValuesFromTheStartAngleRoundTheCircle)
{
    const QFontMetricsF metrics(QApplication::font());
    pie::Options options;
    options.startAngle = 240;
    // Values 1, 2, 0 and 5 total 8, so one unit is 45°, giving spans of 45, 90, 0 and 225 degrees.
    const pie::Layout l = pie::layout(slicesOf({1, 2, 0, 5}), options, QRectF(0, 0, 600, 400), metrics);
    ASSERT_EQ(l.slices.size(), 4);
    EXPECT_DOUBLE_EQ(l.radius, 100); // half the height across
    EXPECT_EQ(l.centre, QPointF(300, 200));
    const double spans[] = {45, 90, 0, 225};
    // Each slice must start where the previous one ended, so the running sum of spans must close
    // the circle at 240 + 360 = 600.
    double angle = 240;
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(l.slices[i].start, angle) << i;
        EXPECT_DOUBLE_EQ(l.slices[i].span, spans[i]) << i;
        angle += l.slices[i].span;
        // Every rim point, the zero-span slice's included, lies on the circle of radius 100 about
        // (300, 200).
        EXPECT_NEAR(std::hypot(l.slices[i].rim.x() - 300, l.slices[i].rim.y() - 200), 100, 1e-9) << i;
    }
    EXPECT_DOUBLE_EQ(angle, 240 + 360);
    // The first slice's middle is at 262.5°, a little below nine o'clock.
    EXPECT_LT(l.slices[0].rim.x(), 201);
    // In screen coordinates a y greater than 200 is below the centre, and right false puts this
    // label on the left side.
    EXPECT_GT(l.slices[0].rim.y(), 200);
    EXPECT_FALSE(l.slices[0].right);
    // Nothing positive, no pie.
    EXPECT_TRUE(pie::layout(slicesOf({0, -3}), options, QRectF(0, 0, 600, 400), metrics).slices.isEmpty());
    EXPECT_TRUE(pie::layout({}, options, QRectF(0, 0, 600, 400), metrics).slices.isEmpty());
}

TEST(PieLayout, LabelsStayInsideClearOfThePieAndOfEachOther)
{
    const QFontMetricsF metrics(QApplication::font());
    const QString longName = QStringLiteral("Domaine du Château de la Grande Côte des Vignes Anciennes");
    // The label defaults to "Tranche", so only the long-name cases set it.
    struct Case {
        const char *name;
        QList<double> values;
        double start;
        QRectF area;
        QString label = QStringLiteral("Tranche");
    } cases[] = {
        {"many tiny beside one big", {90, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 240, {0, 0, 640, 420}},
        {"tiny ones at the top", {1, 1, 1, 1, 1, 95}, 355, {0, 0, 640, 420}},
        {"tiny ones at the bottom", {1, 1, 1, 1, 1, 95}, 175, {0, 0, 640, 420}},
        {"tiny ones at three o'clock", {1, 1, 1, 1, 1, 1, 1, 1, 92}, 85, {8, 8, 400, 260}},
        {"one slice", {7}, 240, {0, 0, 640, 420}},
        {"two halves", {1, 1}, 0, {0, 0, 640, 420}},
        {"tall and narrow", {50, 20, 10, 5, 5, 5, 5}, 240, {0, 0, 260, 500}},
        {"long names", {40, 30, 20, 10}, 240, {0, 0, 500, 360}, longName},
        {"long names, narrow", {40, 30, 20, 10}, 240, {0, 0, 220, 360}, longName},
    };
    // Each case checks four rules per label: non-empty text, inside the area, nearest point
    // farther from the centre than the radius, and no overlap with any earlier label, which covers
    // each pair once.
    for (const Case &c : cases) {
        pie::Options options;
        options.startAngle = c.start;
        const pie::Layout l = pie::layout(slicesOf(c.values, c.label), options, c.area, metrics);
        ASSERT_EQ(l.slices.size(), c.values.size()) << c.name;
        EXPECT_GT(l.radius, 0) << c.name;
        for (int i = 0; i < l.slices.size(); ++i) {
            const QRectF r = l.slices[i].label;
            EXPECT_FALSE(l.slices[i].text.isEmpty()) << c.name << ' ' << i;
            // Widening the area by 0.01 on every side lets a label that touches an edge pass
            // despite floating-point rounding.
            EXPECT_TRUE(c.area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(r)) << c.name << ' ' << i;
            // Because distance measures the nearest point, the whole rectangle must lie outside
            // the pie circle, not just its centre.
            EXPECT_GT(distance(l.centre, r), l.radius) << c.name << ' ' << i;
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(r.intersects(l.slices[j].label)) << c.name << ' ' << j << ' ' << i;
        }
    }
}

TEST(PieLayout, ALabelTooLongForTheRoomIsShortenedOnlyAfterThePieShrinks)
{
    const QFontMetricsF metrics(QApplication::font());
    QList<pie::Slice> slices = slicesOf({3, 1});
    slices[0].label = QStringLiteral("Bourgogne");
    slices[1].label = QStringLiteral("Languedoc-Roussillon et Sud-Ouest réunis");
    // A 900-pixel width leaves the pie at full radius and the long label whole.
    const pie::Layout roomy = pie::layout(slices, {}, QRectF(0, 0, 900, 400), metrics);
    EXPECT_DOUBLE_EQ(roomy.radius, 100);
    EXPECT_EQ(roomy.slices[1].text, slices[1].label);
    // Sixty pixels beside the label: room enough once the pie is smaller.
    const double room = 2 * (metrics.horizontalAdvance(slices[1].label) + 60);
    const pie::Layout tight = pie::layout(slices, {}, QRectF(0, 0, room, 400), metrics);
    EXPECT_LT(tight.radius, 100);
    EXPECT_GE(tight.radius, 50);
    EXPECT_EQ(tight.slices[1].text, slices[1].label);
    const pie::Layout cramped = pie::layout(slices, {}, QRectF(0, 0, 200, 400), metrics);
    // At 200 pixels wide even a shrunk pie leaves too little room, so the text is cut and ends
    // with U+2026, the horizontal ellipsis.
    EXPECT_TRUE(cramped.slices[1].text.endsWith(QChar(0x2026))) << cramped.slices[1].text.toStdString();
}

TEST(PieChart, PaintsTheSlicesInTheirColours)
{
    PieChart chart;
    chart.resize(400, 300);
    chart.setSlices({{QStringLiteral("Rouge"), 3, Qt::red}, {QStringLiteral("Bleu"), 1, Qt::blue}});
    chart.setStartAngle(0);
    // grab renders the widget into a pixmap, so colours can be sampled without showing it.
    const QImage image = chart.grab().toImage();
    // Clockwise from twelve o'clock: red on the right, blue a quarter up the left.
    const QPoint centre(200, 150);
    // With values 3 and 1, red covers 270° clockwise from twelve o'clock and blue the last 90°,
    // the upper-left quarter. So (+30, +10) lies in red and (-20, -30) in blue.
    EXPECT_EQ(image.pixelColor(centre + QPoint(30, 10)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(centre + QPoint(-20, -30)), QColor(Qt::blue));
    // A point near the left edge, outside every slice, shows the white background.
    EXPECT_EQ(image.pixelColor(5, 150), QColor(Qt::white));
    chart.setStartAngle(90);
    // Starting at 90° moves red's 270° round to run from three o'clock through six and nine back
    // to twelve, so the upper-left point turns red.
    EXPECT_EQ(chart.grab().toImage().pixelColor(centre + QPoint(-20, -30)), QColor(Qt::red));
}

TEST(PieLayout, ACrowdOfSmallSlicesSpreadsItsLabelsBothWays)
{
    // Eight small slices round three o'clock: their labels stack above and
    // below the crowd rather than all under its first.
    const QFontMetricsF metrics(QApplication::font());
    pie::Options options;
    options.startAngle = 76;
    // Each 1% slice spans 3.6°, so the eight together run from 76° to 104.8°, centred on 90°,
    // three o'clock.
    const pie::Layout l = pie::layout(slicesOf({1, 1, 1, 1, 1, 1, 1, 1, 92}), options, QRectF(0, 0, 640, 420), metrics);
    // Summing elbow heights and label bottoms compares their averages. Agreement within one pixel
    // shows the stack is centred on the crowd rather than pushed to one side.
    double wanted = 0, placed = 0;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(l.slices[i].right);
        wanted += l.slices[i].elbow.y();
        placed += l.slices[i].label.bottom();
    }
    EXPECT_NEAR(placed / 8, wanted / 8, 1);
    // The first label ends above its elbow and the last below its own, so the stack grows in both
    // directions.
    EXPECT_LT(l.slices[0].label.bottom(), l.slices[0].elbow.y());
    EXPECT_GT(l.slices[7].label.bottom(), l.slices[7].elbow.y());
}
