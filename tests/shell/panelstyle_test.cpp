// The panel style paints exactly what Fusion paints: each panel through both,
// over a window's background, pixel for pixel.
#include "shell/panelstyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>

namespace {

using shell::PanelStyle;

// The same three colours for Fusion and the panel style, so any difference comes from the drawing.
// The window colour matches the background that paint fills.
QPalette warmPalette()
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, QColor(0xf6, 0xf2, 0xee));
    p.setColor(QPalette::Button, QColor(0xef, 0xe8, 0xe2));
    p.setColor(QPalette::Highlight, QColor(0x7a, 0x1f, 0x35));
    return p;
}

// The primitive drawn at (3, 5) on a background, as a widget would.
QImage paint(const QStyle &style, QStyle::PrimitiveElement element, const QStyleOption &option,
             const QWidget *widget)
{
    // With the rect at (3, 5) and width w, right() is w + 2, so the image is w + 9 wide, with a
    // 3-pixel margin on the left and 6 on the right; in height, h + 13 with 5 above and 8 below.
    // Whatever a style draws past the rect still shows.
    QImage image(option.rect.right() + 7, option.rect.bottom() + 9, QImage::Format_ARGB32_Premultiplied);
    // Same colour as warmPalette's window, so a panel painted over it is seen over the window it
    // would have.
    image.fill(QColor(0xf6, 0xf2, 0xee));
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter, widget);
    return image;
}

// Where two images differ, for the failure message; empty when they do not.
std::string differences(const QImage &actual, const QImage &expected)
{
    // Different sizes cannot be compared pixel by pixel; only the actual size is reported.
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height());
    // Both images are brought to one format so pixel() gives comparable values whatever format
    // each was painted in.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == e.pixel(x, y))
                continue;
            // Every differing pixel is counted, but only the first is described, to keep the
            // message short.
            if (count++ == 0)
                first = " first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                        QString::number(a.pixel(x, y), 16).toStdString() + " instead of " +
                        QString::number(e.pixel(x, y), 16).toStdString();
        }
    }
    // An empty string means the images match, which is what the callers compare against.
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first;
}

// One state of a button: its name for failure messages, the style state and, for push buttons,
// their features.
struct Look
{
    const char *what;
    QStyle::State state;
    // Read only by the push button test; tool buttons and line edits ignore it.
    int features; // of a push button
};

// Each state a panel can be drawn in, alone and in the combinations a real button reaches, such as
// a default button under the mouse.
const Look kLooks[] = {
    {"raised", QStyle::State_Enabled | QStyle::State_Raised, 0},
    {"pressed", QStyle::State_Enabled | QStyle::State_Sunken, 0},
    {"checked", QStyle::State_Enabled | QStyle::State_On, 0},
    {"hovered", QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver, 0},
    {"focused by keyboard",
     QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange, 0},
    {"focused", QStyle::State_Enabled | QStyle::State_HasFocus, 0},
    {"disabled", QStyle::State_None, 0},
    {"default", QStyle::State_Enabled, QStyleOptionButton::DefaultButton},
    {"default and hovered", QStyle::State_Enabled | QStyle::State_MouseOver, QStyleOptionButton::DefaultButton},
    {"flat", QStyle::State_Enabled, QStyleOptionButton::Flat},
    {"flat and pressed", QStyle::State_Enabled | QStyle::State_Sunken, QStyleOptionButton::Flat},
    {"auto-raise", QStyle::State_Enabled | QStyle::State_AutoRaise, 0},
    {"auto-raise and hovered",
     QStyle::State_Enabled | QStyle::State_AutoRaise | QStyle::State_Raised | QStyle::State_MouseOver, 0},
};

// Narrower than the sliced drawing, at its edge, and wider.
const int kWidths[] = {5, PanelStyle::kNarrow, PanelStyle::kNarrow + 1, 18, 26, 75, 87, 160, 411};
// From shorter than a button to much taller, each tried with every width.
const int kHeights[] = {4, 20, 23, 25, 30, 44};

class PanelStyleTest : public ::testing::Test
{
protected:
    // Each panel twice through the panel style: once drawn, once from its cache.
    template <class Option>
    void expectSame(QStyle::PrimitiveElement element, Option option, const char *what, const QWidget *widget,
                    QStyle::State state)
    {
        // The state is set once; only the rect changes from one size to the next.
        option.state = state;
        for (const int height : kHeights) {
            for (const int width : kWidths) {
                option.rect = QRect(3, 5, width, height);
                // Fusion's picture is painted once per size, and each panel style pass is compared
                // with it.
                const QImage expected = paint(*m_fusion, element, option, widget);
                // ASSERT ends the test at the first mismatch, so one wrong size does not flood the
                // output with every size after it.
                for (int pass = 0; pass < 2; ++pass)
                    ASSERT_EQ(differences(paint(m_panels, element, option, widget), expected), "")
                        << what << ' ' << width << "x" << height << " pass " << pass;
            }
        }
    }

    PanelStyle m_panels;
    // Fusion comes from the style factory as a separate instance, owned here, so it shares nothing
    // with the panel style.
    const std::unique_ptr<QStyle> m_fusion{QStyleFactory::create(QStringLiteral("Fusion"))};
};

TEST_F(PanelStyleTest, PushButtonsAreFusionsPixelForPixel)
{
    QPushButton widget;
    for (const Look &look : kLooks) {
        QStyleOptionButton option;
        option.palette = warmPalette();
        // Look keeps the features as an int; they are turned back into the flags here.
        option.features = QStyleOptionButton::ButtonFeatures(look.features);
        expectSame(QStyle::PE_PanelButtonCommand, option, look.what, &widget, look.state);
    }
}

TEST_F(PanelStyleTest, ToolButtonsAreFusionsPixelForPixel)
{
    QToolButton widget;
    for (const Look &look : kLooks) {
        QStyleOptionToolButton option;
        option.palette = warmPalette();
        // No features are set: tool buttons have none, so default and flat looks reduce to their
        // states.
        expectSame(QStyle::PE_PanelButtonTool, option, look.what, &widget, look.state);
    }
}

// Each widget holds its own copy of the palette: the cached panels follow
// its colours, its colour group and its brushes.
TEST_F(PanelStyleTest, EachPaletteHasItsOwnPanels)
{
    // Each case changes the warm palette one way; the panels drawn must then follow that change.
    struct Case
    {
        const char *what;
        std::function<void(QPalette &)> change;
    };
    const Case cases[] = {
        {"the program's", [](QPalette &) {}},
        {"a copy", [](QPalette &p) { p = QPalette(p); }},
        {"another button colour", [](QPalette &p) { p.setColor(QPalette::Button, QColor(0x30, 0x60, 0x90)); }},
        {"another highlight", [](QPalette &p) { p.setColor(QPalette::Highlight, Qt::darkGreen); }},
        {"an inactive button colour", [](QPalette &p) { p.setColor(QPalette::Inactive, QPalette::Button, Qt::yellow); }},
        {"the same in an inactive window",
         [](QPalette &p) {
             // An inactive colour alone changes nothing while the current group stays active.
             p.setColor(QPalette::Inactive, QPalette::Button, Qt::yellow);
             // Now the button is drawn from the inactive group, so yellow must show.
             p.setCurrentColorGroup(QPalette::Inactive);
         }},
        {"a disabled button colour", [](QPalette &p) { p.setColor(QPalette::Disabled, QPalette::Button, Qt::red); }},
        {"a textured window", [](QPalette &p) { p.setBrush(QPalette::Window, QBrush(Qt::gray, Qt::Dense4Pattern)); }},
    };
    QPushButton widget;
    for (const Case &c : cases) {
        QStyleOptionButton option;
        option.palette = warmPalette();
        // Only this option's copy of the palette is changed.
        c.change(option.palette);
        // Enabled and raised, then no state at all (disabled), so the disabled colour group is
        // used too.
        for (const QStyle::State state : {QStyle::State(QStyle::State_Enabled | QStyle::State_Raised), QStyle::State()})
            expectSame(QStyle::PE_PanelButtonCommand, option, c.what, &widget, state);
    }
}

// Fusion paints them straight onto the window, which a cached copy cannot
// match at the corners: they must stay Fusion's.
TEST_F(PanelStyleTest, LineEditsAreFusionsPixelForPixel)
{
    QLineEdit widget;
    for (const Look &look : kLooks) {
        // Without a frame line and with one, both kinds a line edit can ask for.
        for (const int lineWidth : {0, 1}) {
            QStyleOptionFrame option;
            option.palette = warmPalette();
            option.lineWidth = lineWidth;
            // Line edits are always drawn sunken, so Sunken is added to every look. Both the panel
            // and its frame are checked.
            expectSame(QStyle::PE_PanelLineEdit, option, look.what, &widget, look.state | QStyle::State_Sunken);
            expectSame(QStyle::PE_FrameLineEdit, option, look.what, &widget, look.state | QStyle::State_Sunken);
        }
    }
}

// Pieces laid side by side under a scaling painter would not meet on whole
// pixels: such a painter gets Fusion's own drawing.
TEST_F(PanelStyleTest, AScalingPainterGetsFusionsDrawing)
{
    QStyleOptionButton button;
    button.palette = warmPalette();
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    // At both scales the button fits in the 150 by 60 image: at 2 it covers 122 by 46.
    button.rect = QRect(0, 0, 61, 23);
    for (const qreal scale : {1.5, 2.0}) {
        QImage expected(150, 60, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        // Both start from the same white image, so only what the two styles draw can differ.
        QImage actual = expected;
        QPainter fusion(&expected);
        QPainter panels(&actual);
        fusion.scale(scale, scale);
        panels.scale(scale, scale);
        m_fusion->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &fusion);
        m_panels.drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &panels);
        // The painters are ended before the images are read, so all drawing is in them.
        fusion.end();
        panels.end();
        EXPECT_EQ(differences(actual, expected), "") << "scaled by " << scale;
    }
}

// Real windows, laid out and painted under each style as the program's
// application style.
class PanelStyleWindowTest : public ::testing::Test
{
protected:
    // The style is known here only by name; TearDown rebuilds it from the factory.
    void SetUp() override { m_previous = QApplication::style()->name(); }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(m_previous)); }

    template <class Build>
    void expectSameWindow(Build build)
    {
        // The reference is shot first, under Fusion as the application style.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        const QImage expected = shot(build);
        // QApplication takes ownership of the new style.
        QApplication::setStyle(new PanelStyle);
        EXPECT_EQ(differences(shot(build), expected), "");
    }

private:
    template <class Build>
    static QImage shot(Build build)
    {
        // The window lives only for the shot and is destroyed once grabbed, so the second shot
        // builds a new one under the other style.
        const std::unique_ptr<QWidget> window = build();
        window->show();
        // Grabbing before the window is shown and laid out would picture an unfinished window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window->grab().toImage();
    }

    QString m_previous;
};

TEST_F(PanelStyleWindowTest, AFormWithButtonsAndLineEditsLooksTheSame)
{
    expectSameWindow([] {
        auto window = std::make_unique<QWidget>();
        window->setPalette(warmPalette());
        auto *layout = new QVBoxLayout(window.get());
        auto *line = new QLineEdit(QStringLiteral("Château Margaux 1995"));
        layout->addWidget(line);
        layout->addWidget(new QLineEdit);
        auto *disabled = new QLineEdit(QStringLiteral("Bordeaux"));
        disabled->setEnabled(false);
        layout->addWidget(disabled);
        auto *ok = new QPushButton(QStringLiteral("OK"));
        ok->setDefault(true);
        layout->addWidget(ok);
        layout->addWidget(new QPushButton(QStringLiteral("Annuler")));
        ok->setFocus(); // a blinking caret would not wait for the second picture
        auto *tool = new QToolButton;
        tool->setText(QStringLiteral("Entrée en cave"));
        layout->addWidget(tool);
        auto *checked = new QToolButton;
        checked->setText(QStringLiteral("Fiche"));
        checked->setCheckable(true);
        checked->setChecked(true);
        layout->addWidget(checked);
        auto *flat = new QToolButton;
        flat->setText(QStringLiteral("Ajout"));
        flat->setAutoRaise(true);
        layout->addWidget(flat);
        // A fixed size gives both shots the same layout.
        window->resize(320, 260);
        return window;
    });
}

// Too narrow for its menus, the menu bar shows its extension button.
TEST_F(PanelStyleWindowTest, ANarrowMenuBarShowsTheSameExtensionButton)
{
    expectSameWindow([] {
        auto window = std::make_unique<QMainWindow>();
        for (const char *title : {"Fichier", "Édition", "Affichage", "Cave", "Outils", "Aide"})
            window->menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("Ouvrir"));
        window->setCentralWidget(new QWidget);
        // Six menus do not fit in 140 pixels, so the bar needs its extension button.
        window->resize(140, 60);
        return window;
    });
    // Beyond the window, the extension icons themselves are compared, whichever way the toolbar
    // runs.
    const std::unique_ptr<QStyle> fusionStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const PanelStyle panelStyle;
    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon fusion = fusionStyle->standardIcon(which);
        const QIcon panels = panelStyle.standardIcon(which);
        EXPECT_FALSE(panels.isNull());
        // The same sizes, so a pixmap requested at one size is drawn from the same source in both.
        EXPECT_EQ(panels.availableSizes(), fusion.availableSizes());
        // Small, standard and large sizes, to catch an icon that matches only at one of them.
        for (const int size : {8, 16, 32})
            EXPECT_EQ(differences(panels.pixmap(size).toImage(), fusion.pixmap(size).toImage()), "") << size;
    }
}

} // namespace
