#pragma once
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QFontMetricsF;
class QPainter;

// A pie chart's geometry and drawing, for the screen and for printed pages.
// Angles are in degrees, clockwise from twelve o'clock.
namespace pie {

struct Slice {
    QString label;
    double value = 0; // zero or less: no slice, the label stays
    QColor colour;
};

struct Options {
    double startAngle = 0;
    double size = 0.5;       // the pie's diameter, as a part of the area's smaller side
    double armLength = 0.12; // the labels' arms, as a part of the radius
};

struct PlacedSlice {
    double start = 0;
    double span = 0;
    QPointF rim;   // where the arm leaves the pie
    QPointF elbow; // where the arm bends towards its label
    QRectF label;  // the text, underlined by the end of the arm
    QString text;  // the label, elided when even a smaller pie leaves no room
    bool right = true;
};

struct Layout {
    QPointF centre;
    double radius = 0;
    QList<PlacedSlice> slices; // empty when no value is positive
};

// The pie in the middle of area, its labels outside it on either side,
// moved apart so that they do not overlap each other or the pie and stay
// inside area; the pie shrinks, down to half its size, when a label would
// not fit beside it.
Layout layout(const QList<Slice> &slices, const Options &options, const QRectF &area, const QFontMetricsF &metrics);

// Draws the slices with white borders and their labels with the painter's
// font; the background is left as it is.
void draw(QPainter &painter, const QList<Slice> &slices, const Options &options, const QRectF &area);

} // namespace pie
