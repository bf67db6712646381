#include "pielayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pie {
namespace {

QPointF onCircle(const QPointF &centre, double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return centre + QPointF(std::sin(a), -std::cos(a)) * radius;
}

// Moves the tops, sorted, at least step apart within [low, high]: labels
// that would overlap form a run, centred on where its labels want to be,
// so that a cluster of small slices spreads both ways. When they cannot
// all fit, evenly from low to high.
void spread(std::vector<double> &tops, double step, double low, double high)
{
    const std::size_t n = tops.size();
    if (n == 0)
        return;
    if (step * double(n - 1) > high - low) {
        for (std::size_t i = 0; i < n; ++i)
            tops[i] = n == 1 ? low : low + (high - low) * double(i) / double(n - 1);
        return;
    }
    struct Run {
        std::size_t first, count;
        double wish; // sum of the tops its labels want, less their places in the run
        double top;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < n; ++i) {
        runs.push_back({i, 1, tops[i], 0});
        for (;;) {
            Run &r = runs.back();
            r.top = std::clamp(r.wish / double(r.count), low, high - step * double(r.count - 1));
            if (runs.size() < 2)
                break;
            const Run &before = runs[runs.size() - 2];
            if (before.top + step * double(before.count) <= r.top)
                break;
            Run merged{before.first, before.count + r.count, before.wish + r.wish - step * double(before.count * r.count), 0};
            runs.pop_back();
            runs.back() = merged;
        }
    }
    for (const Run &r : runs)
        for (std::size_t k = 0; k < r.count; ++k)
            tops[r.first + k] = r.top + step * double(k);
}

// Puts the slices around a pie of the layout's centre and radius, each
// label level with its elbow unless a neighbour on the same side is in the
// way, and then just far enough from the centre to clear the arms' circle.
void place(Layout &out, const QList<Slice> &slices, double total, const Options &options, const QRectF &area,
           const QFontMetricsF &metrics)
{
    const double boxH = metrics.height() * 1.15; // the text and its gap to the underline
    const double step = boxH + metrics.height() * 0.2;
    const double hook = metrics.height() * 0.5;
    const double arm = out.radius * (1 + options.armLength);
    const QPointF c = out.centre;

    out.slices.clear();
    double angle = options.startAngle;
    for (const Slice &s : slices) {
        PlacedSlice p;
        p.start = angle;
        p.span = 360 * std::max(0.0, s.value) / total;
        angle += p.span;
        const double mid = p.start + p.span / 2;
        p.rim = onCircle(c, out.radius, mid);
        p.elbow = onCircle(c, arm, mid);
        p.right = p.elbow.x() >= c.x();
        p.text = s.label;
        p.label = QRectF(0, p.elbow.y() - boxH, metrics.horizontalAdvance(p.text), boxH);
        out.slices << p;
    }

    for (const bool right : {true, false}) {
        std::vector<int> side;
        for (int i = 0; i < out.slices.size(); ++i)
            if (out.slices[i].right == right)
                side.push_back(i);
        std::stable_sort(side.begin(), side.end(),
                         [&out](int a, int b) { return out.slices[a].label.top() < out.slices[b].label.top(); });
        std::vector<double> tops;
        for (const int i : side)
            tops.push_back(out.slices[i].label.top());
        spread(tops, step, area.top(), area.bottom() - boxH);
        for (std::size_t k = 0; k < side.size(); ++k) {
            PlacedSlice &p = out.slices[side[k]];
            const double top = tops[k];
            const double bottom = top + boxH;
            const double dy = top <= c.y() && c.y() <= bottom ? 0 : std::min(std::abs(top - c.y()), std::abs(bottom - c.y()));
            const double clear = dy < arm ? std::sqrt(arm * arm - dy * dy) : 0;
            const double x = std::max(std::abs(p.elbow.x() - c.x()), clear) + hook;
            const double width = p.label.width();
            p.label = QRectF(right ? c.x() + x : c.x() - x - width, top, width, boxH);
        }
    }
}

bool fits(const Layout &l, const QRectF &area)
{
    return std::all_of(l.slices.cbegin(), l.slices.cend(), [&area](const PlacedSlice &p) {
        return p.label.left() >= area.left() && p.label.right() <= area.right();
    });
}

// What still passes the area's side is cut short with an ellipsis.
void elide(Layout &l, const QRectF &area, const QFontMetricsF &metrics)
{
    for (PlacedSlice &p : l.slices) {
        const double room = p.right ? area.right() - p.label.left() : p.label.right() - area.left();
        if (p.label.width() <= room)
            continue;
        p.text = room > 0 ? metrics.elidedText(p.text, Qt::ElideRight, room) : QString();
        const double width = std::min(metrics.horizontalAdvance(p.text), std::max(room, 0.0));
        if (p.right)
            p.label.setWidth(width);
        else
            p.label.setLeft(p.label.right() - width);
    }
}

} // namespace

Layout layout(const QList<Slice> &slices, const Options &options, const QRectF &area, const QFontMetricsF &metrics)
{
    Layout out;
    double total = 0;
    for (const Slice &s : slices)
        total += std::max(0.0, s.value);
    if (total <= 0 || area.isEmpty())
        return out;
    out.centre = area.center();
    const double full = options.size * std::min(area.width(), area.height()) / 2;
    // Long labels take room from the pie, down to half its size.
    for (out.radius = full;; out.radius *= 0.9) {
        place(out, slices, total, options, area, metrics);
        if (fits(out, area) || out.radius * 0.9 < full / 2)
            break;
    }
    elide(out, area, metrics);
    return out;
}

void draw(QPainter &painter, const QList<Slice> &slices, const Options &options, const QRectF &area)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const Layout l = layout(slices, options, area, metrics);
    if (l.slices.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Lines as thin on paper as on screen, whatever the resolution.
    const double line = std::max(1.0, metrics.height() / 15);
    const QRectF disc(l.centre - QPointF(l.radius, l.radius), QSizeF(2 * l.radius, 2 * l.radius));
    painter.setPen(QPen(Qt::white, line * 1.5));
    for (int i = 0; i < l.slices.size(); ++i) {
        const PlacedSlice &p = l.slices[i];
        if (p.span <= 0)
            continue;
        painter.setBrush(slices[i].colour);
        if (p.span >= 360) {
            painter.drawEllipse(disc);
            continue;
        }
        QPainterPath path(l.centre);
        path.arcTo(disc, 90 - p.start, -p.span);
        path.closeSubpath();
        painter.drawPath(path);
    }
    const QColor ink(0x40, 0x40, 0x40);
    painter.setPen(QPen(ink, line));
    painter.setBrush(Qt::NoBrush);
    for (const PlacedSlice &p : l.slices) {
        const double y = p.label.bottom();
        const QPointF lineStart(p.right ? p.label.left() : p.label.right(), y);
        const QPointF lineEnd(p.right ? p.label.right() : p.label.left(), y);
        painter.drawPolyline(QPolygonF{p.rim, p.elbow, lineStart, lineEnd});
        painter.drawText(p.label, Qt::AlignLeft | Qt::AlignTop, p.text);
    }
    painter.restore();
}

} // namespace pie
