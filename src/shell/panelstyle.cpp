#include "panelstyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPaintEngine>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>

namespace shell {

namespace {

// Enough looks for every panel of a window in every state.
constexpr int kCachedLooks = 64;

// The pieces are laid pixel for pixel only on a raster device that neither
// scales nor shifts by a fraction; a printer or a picture keeps Fusion's
// vectors.
bool pixelExact(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    if (!device || device->devicePixelRatio() != 1.0 || painter.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const QTransform t = painter.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

// What, besides the state, changes how a button's panel looks.
int features(const QStyleOption &option)
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(&option);
    return button ? int(button->features) : 0;
}

template <class Option>
void drawAt(const QStyle &style, QStyle::PrimitiveElement element, const Option &option, const QRect &rect,
            QPainter &painter, const QWidget *widget)
{
    Option moved(option);
    moved.rect = rect;
    style.drawPrimitive(element, &moved, &painter, widget);
}

// Fusion's standard icon, asked for when it is first shown or measured.
class DeferredIcon : public QIconEngine
{
public:
    DeferredIcon(const QStyle *style, QStyle::StandardPixmap which)
        : m_style(style)
        , m_which(which)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new DeferredIcon(*this); }
    bool isNull() override { return false; }

private:
    const QIcon &icon()
    {
        if (!m_read) {
            m_icon = m_style ? m_style->standardIcon(m_which) : QIcon();
            m_read = true;
        }
        return m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_read = false;
};

} // namespace

PanelStyle::PanelStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_slices(kCachedLooks)
{
}

void PanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    // Line edits stay Fusion's: it paints them straight onto the window, and
    // their antialiased corners blended in one go differ by a shade from the
    // same corners blended through a cached copy.
    const bool sliceable = element == PE_PanelButtonCommand && option && painter;
    if (!sliceable || !drawSliced(element, *option, *painter, widget))
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// Every colour of the palette; false when the brushes a panel is painted
// from are a pattern, a gradient or a texture, which Fusion may paint as such.
bool PanelStyle::solidColours(const QPalette &palette, Colours &colours)
{
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Highlight}) {
        if (palette.brush(role).style() != Qt::SolidPattern)
            return false;
    }
    auto colour = colours.begin();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            *colour++ = palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).rgba();
    }
    return true;
}

bool PanelStyle::drawSliced(PrimitiveElement element, const QStyleOption &option, QPainter &painter,
                            const QWidget *widget) const
{
    const QRect rect = option.rect;
    // The narrow drawing itself, made with this style as Fusion's proxy, lands
    // here too at kNarrow and goes to Fusion.
    if (rect.width() <= kNarrow || rect.height() <= 0 || !pixelExact(painter))
        return false;
    Key key{element | option.type << 8,
            rect.height(),
            int(option.state),
            features(option),
            option.direction << 8 | option.palette.currentColorGroup(),
            {}};
    if (!solidColours(option.palette, key.colours))
        return false;
    Slices slices;
    if (const Slices *cached = m_slices.object(key)) {
        slices = *cached;
    } else {
        slices = drawNarrow(element, option, widget);
        if (slices.narrow.isNull())
            return false;
        m_slices.insert(key, new Slices(slices));
    }
    const int h = rect.height();
    painter.drawPixmap(rect.topLeft(), slices.narrow, QRect(0, 0, kEnd, h));
    painter.drawTiledPixmap(QRect(rect.x() + kEnd, rect.y(), rect.width() - 2 * kEnd, h), slices.middle);
    painter.drawPixmap(QPoint(rect.right() + 1 - kEnd, rect.y()), slices.narrow, QRect(kNarrow - kEnd, 0, kEnd, h));
    return true;
}

PanelStyle::Slices PanelStyle::drawNarrow(PrimitiveElement element, const QStyleOption &option,
                                          const QWidget *widget) const
{
    QImage image(kNarrow, option.rect.height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        const QRect rect(0, 0, kNarrow, option.rect.height());
        const QStyle &fusion = *baseStyle();
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(&option))
            drawAt(fusion, element, *button, rect, painter, widget);
        else if (const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(&option))
            drawAt(fusion, element, *tool, rect, painter, widget);
        else if (option.type == QStyleOption::SO_Default)
            drawAt(fusion, element, option, rect, painter, widget);
        else
            return {};
    }
    return {QPixmap::fromImage(image), QPixmap::fromImage(image.copy(kEnd, 0, kMiddle, image.height()))};
}

QIcon PanelStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    // The menu bar asks for it when built, and Fusion then reads its images.
    const bool extension = standardIcon == SP_ToolBarHorizontalExtensionButton ||
                           standardIcon == SP_ToolBarVerticalExtensionButton;
    if (extension && !option)
        return QIcon(new DeferredIcon(baseStyle(), standardIcon));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

} // namespace shell
