/*
 * Paints the whole start-up window itself in paintEvent, with no child widgets: a gradient, an
 * outlined glass, stacked text lines, the version, an information line and a gauge. showWhenSlow
 * only starts a timer. Each later setInfo or setGauge call first runs showIfDue, so the window
 * appears at the first such call once the delay has passed, or never if showWhenSlow was not
 * called. After that, changes repaint only the information or gauge rectangle. Both rectangles are
 * computed from the widget's height, so the full paint and the partial updates always agree on
 * where those lines are.
 */
#include "splash.h"
#include "storage/appfolders.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

// Pixel margins. kLeft is used on both sides, so at the fixed width of 560 every line and the
// gauge are 480 wide.
constexpr int kLeft = 40, kTop = 36, kBottom = 28, kGaugeHeight = 6;

QFont sized(qreal points, QFont::Weight weight = QFont::Normal, bool italic = false)
{
    // Starting from the application font keeps its family; only the size, weight and slant are
    // changed.
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

} // namespace

TSplash::TSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_maker(sized(11, QFont::DemiBold))
    , m_title(sized(30, QFont::DemiBold))
    , m_tagline(sized(11, QFont::Normal, true))
    , m_small(sized(9))
{
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(560, 320);
    setWindowTitle(app::kDisplayName);
    // paintEvent fills the whole rectangle with the gradient, so Qt does not need to clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_maker.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    m_title.setFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
    // This comes after setFixedSize, so rect() is already 560×320 and the window is centred on the
    // primary screen's available area.
    move(QApplication::primaryScreen()->availableGeometry().center() - rect().center());
}

QRect TSplash::gaugeRect() const
{
    // With a height of 320 the gauge's top is 320 - 28 - 6 = 286, and it is 480 wide.
    return QRect(kLeft, height() - kBottom - kGaugeHeight, width() - 2 * kLeft, kGaugeHeight);
}

QRect TSplash::infoRect() const
{
    const int line = QFontMetrics(m_small).height();
    // The information line ends 8 px above the gauge, so its top is 286 - 8 - the small font's
    // line height.
    return QRect(kLeft, gaugeRect().top() - 8 - line, width() - 2 * kLeft, line);
}

void TSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0x5a, 0x10, 0x22));
    g.setColorAt(1, QColor(0x2a, 0x06, 0x12));
    p.fillRect(rect(), g);
    // A glass of wine drawn in outline, on the right.
    p.setPen(QPen(QColor(217, 178, 111, 150), 3));
    p.setBrush(Qt::NoBrush);
    // The glass is placed relative to the right edge, 110 px in from it.
    const QPointF c(width() - 110, 120);
    QPainterPath bowl;
    bowl.moveTo(c + QPointF(-42, -60));
    bowl.cubicTo(c + QPointF(-50, 10), c + QPointF(-30, 40), c + QPointF(0, 42));
    bowl.cubicTo(c + QPointF(30, 40), c + QPointF(50, 10), c + QPointF(42, -60));
    p.drawPath(bowl);
    p.drawLine(c + QPointF(0, 42), c + QPointF(0, 100));
    p.drawLine(c + QPointF(-28, 104), c + QPointF(28, 104));
    QPainterPath wine;
    wine.moveTo(c + QPointF(-45, -10));
    wine.cubicTo(c + QPointF(-40, 25), c + QPointF(-25, 38), c + QPointF(0, 39));
    wine.cubicTo(c + QPointF(25, 38), c + QPointF(40, 25), c + QPointF(45, -10));
    wine.closeSubpath();
    // The wine shape is closed across its top and only filled, not outlined.
    p.fillPath(wine, QColor(160, 30, 60, 170));

    // The texts, top down, and the version above the information line.
    const auto line = [&](const QFont &font, const QColor &color, int top, const QString &text) {
        p.setFont(font);
        p.setPen(color);
        // The lambda returns the bottom of the line it drew, so each caller can start the next
        // line there, plus a 4 px gap.
        const int height = QFontMetrics(font).height();
        p.drawText(QRect(kLeft, top, width() - 2 * kLeft, height), Qt::AlignLeft | Qt::AlignVCenter, text);
        return top + height;
    };
    int y = line(m_maker, QColor(0xd9, 0xb2, 0x6f), kTop, QStringLiteral("KORVANE")) + 4;
    y = line(m_title, QColor(0xf4, 0xe9, 0xdc), y, QStringLiteral("Tonnel à vin")) + 4;
    line(m_tagline, QColor(0xe3, 0xcb, 0xb6), y, QStringLiteral("Votre cave, bouteille après bouteille"));
    const QRect info = infoRect();
    // The version sits 14 px above the information line and uses the same line height.
    line(m_small, QColor(0xc9, 0xa9, 0x8f), info.top() - 14 - info.height(), QStringLiteral("Version ") + app::kVersion);
    line(m_small, QColor(0xf4, 0xe9, 0xdc), info.top(), m_info);

    const QRectF gauge = gaugeRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(gauge, 3, 3);
    // A maximum of 0 or less would divide by zero, so nothing is filled then. The position is
    // capped at the maximum: for example, 4 of 8 fills 240 of 480 px.
    if (m_maximum > 0 && m_gauge > 0) {
        p.setBrush(QColor(0xd9, 0xb2, 0x6f));
        p.drawRoundedRect(
            QRectF(gauge.left(), gauge.top(), gauge.width() * std::min(m_gauge, m_maximum) / m_maximum, gauge.height()), 3, 3);
    }
}

void TSplash::showWhenSlow(std::chrono::milliseconds after)
{
    m_after = after;
    m_waiting.start();
}

void TSplash::showIfDue()
{
    // An invalid timer means either showWhenSlow was never called or the splash has already been
    // shown.
    if (!m_waiting.isValid() || m_waiting.elapsed() < m_after.count())
        return;
    // Invalidating the timer makes this show the window only once.
    m_waiting.invalidate();
    show();
    // The repaint is synchronous because the start-up caller may not return to the event loop
    // before the next step.
    repaint();
}

// The line is painted with the events that run (its own part only); the
// whole window is never painted again for it.
void TSplash::setInfo(const QString &text)
{
    showIfDue();
    // Unchanged text schedules no update, but pending events still run below.
    if (text != m_info) {
        m_info = text;
        // Hidden, it has nothing to paint: not even its font is loaded.
        if (isVisible())
            update(infoRect());
    }
    // Running events here is what paints the update scheduled above.
    QCoreApplication::processEvents();
}

void TSplash::setGaugeMaximum(int maximum)
{
    // This triggers no repaint; the new maximum is used at the next paint of the gauge.
    m_maximum = maximum;
}

// Start-up does not hand events back between steps: the gauge is painted at
// once, and only the gauge, when it moves.
void TSplash::setGauge(int position)
{
    showIfDue();
    // A repeated position skips the synchronous repaint.
    if (position == m_gauge)
        return;
    m_gauge = position;
    if (isVisible())
        repaint(gaugeRect());
}
