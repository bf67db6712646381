#pragma once

#include <QCache>
#include <QProxyStyle>
#include <array>

namespace shell {

// Fusion, with the rounded panels of push and tool buttons painted from a
// narrow copy of Fusion's own drawing, kept per height and look: the panels'
// gradients are vertical, so the two ends and the tiled middle columns give
// the same pixels at any width, without stroking the antialiased outline
// again for each new width. The menu bar's extension icon, only shown when the
// menus do not fit, is read when first shown instead of when the menu bar is
// built.
class PanelStyle : public QProxyStyle
{
public:
    PanelStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // A panel no wider than the narrow copy, or a painter that scales, goes
    // to Fusion.
    static constexpr int kEnd = 4;
    static constexpr int kMiddle = 4;
    static constexpr int kNarrow = 2 * kEnd + kMiddle;

private:
    // Widgets each hold their own copy of the palette, so it is told by its
    // colours, not by its cache key.
    using Colours = std::array<QRgb, int(QPalette::NColorGroups) * int(QPalette::NColorRoles)>;
    struct Key
    {
        int element;
        int height;
        int state;
        int features;
        int directionAndGroup;
        Colours colours;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.element, key.height, key.state, key.features, key.directionAndGroup,
                              qHashRange(key.colours.begin(), key.colours.end()));
        }
    };
    struct Slices
    {
        QPixmap narrow; // both ends, from Fusion at kNarrow pixels wide
        QPixmap middle; // its plain middle columns, tiled across
    };

    static bool solidColours(const QPalette &palette, Colours &colours);
    bool drawSliced(PrimitiveElement element, const QStyleOption &option, QPainter &painter,
                    const QWidget *widget) const;
    Slices drawNarrow(PrimitiveElement element, const QStyleOption &option, const QWidget *widget) const;

    mutable QCache<Key, Slices> m_slices;
};

} // namespace shell
