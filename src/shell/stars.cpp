/*
 * Draws five-star ratings and provides the TRating widget built on them, set by mouse or keyboard.
 * stars::draw lays out five outlines from starPath along a row, and stars::rateAt maps a pixel
 * position back to a rating. TRating feeds both with sizes taken from its font height, so painting
 * and hit-testing share one geometry. Every change of rating goes through setRate, which clamps to
 * 0..5, repaints and emits rateChanged only when the value really changes.
 */
#include "stars.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace stars {

namespace {
// Ten vertices alternate between the outer radius and an inner one at 45% of it, starting straight
// up at -π/2 and turning 36° each step, so the star points upward.
QPainterPath starPath(const QPointF &center, qreal radius)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? radius * 0.45 : radius;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(center.x() + r * std::cos(angle), center.y() + r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}
} // namespace

void draw(QPainter *p, const QPointF &left, qreal size, int rate, const QColor &on, const QColor &off)
{
    // Distance between star centres: with size 24 the step is 24 × 1.08 = 25.92, so star i is
    // centred at left.x + 25.92·i + 12.
    const qreal step = size * (1 + kSpacing);
    for (int i = 0; i < 5; ++i) {
        const bool lit = i < rate;
        // Lit stars get an outline darkened more than the unlit ones.
        p->setPen(QPen((lit ? on : off).darker(lit ? 125 : 115), 0.8));
        p->setBrush(lit ? on : off);
        p->drawPath(starPath(QPointF(left.x() + step * i + size / 2, left.y()), size / 2));
    }
}

int rateAt(int x, int starWidth, int spacing)
{
    // The step is held at 1 or more so the division never divides by zero. With width 24 and
    // spacing 2 the step is 26: x = 60 gives 60/26 + 1 = 3, and x = -30 gives -1 + 1 = 0; the
    // clamp caps anything past the fifth star at 5.
    const int step = std::max(1, starWidth + spacing);
    return std::clamp(x / step + 1, 0, 5);
}

} // namespace stars

TRating::TRating(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

int TRating::starSize() const
{
    // One and a half font line heights: a 16 px line gives 24 px stars.
    return fontMetrics().height() * 3 / 2;
}

int TRating::starSpacing() const
{
    // Rounded, and never below 1 px: 24 × 0.08 = 1.92 gives 2.
    return std::max(1, int(std::lround(starSize() * stars::kSpacing)));
}

QSize TRating::sizeHint() const
{
    // Five stars and four gaps, plus 2 px across and 4 px down for the focus rectangle: 24 and 2
    // give 130 × 28.
    return {5 * starSize() + 4 * starSpacing() + 2, starSize() + 4};
}

void TRating::setRate(int rate)
{
    rate = std::clamp(rate, 0, 5);
    // An unchanged rating neither repaints nor emits.
    if (rate == m_rate)
        return;
    m_rate = rate;
    update();
    emit rateChanged(rate);
}

void TRating::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor off = palette().color(QPalette::Window).darker(112);
    // Stars start 1 px in from the left and are centred vertically.
    stars::draw(&p, QPointF(1, height() / 2.0), starSize(), m_rate, QColor(0xd9, 0xa4, 0x20), off);
    if (hasFocus()) {
        // The dotted focus frame is drawn without antialiasing so its 1 px line stays sharp, and
        // it is shrunk by one pixel so it stays inside the widget.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TRating::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Because setRate clamps, Right at five stars or Left at none changes nothing and emits
    // nothing.
    if (key >= Qt::Key_0 && key <= Qt::Key_5)
        setRate(key - Qt::Key_0);
    else if (key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Plus)
        setRate(m_rate + 1);
    else if (key == Qt::Key_Left || key == Qt::Key_Down || key == Qt::Key_Minus)
        setRate(m_rate - 1);
    else if (key == Qt::Key_Home)
        setRate(0);
    else if (key == Qt::Key_End)
        setRate(5);
    else
        QWidget::keyPressEvent(event);
}

void TRating::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored; the pointer's x is truncated to whole pixels before rateAt.
    if (event->button() == Qt::RightButton)
        setRate(0);
    else if (event->button() == Qt::LeftButton)
        setRate(stars::rateAt(int(event->position().x()), starSize(), starSpacing()));
}
