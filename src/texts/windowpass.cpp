/*
 * An application-wide event filter that runs each widget's captions through texts::translated when
 * the widget is polished or shown, or when a tool tip is asked for. It catches texts set later at
 * paint time. Labels, buttons and group boxes keep the text they showed after their last pass in a
 * dynamic property, so a repaint compares strings and passes the widget again only when its text
 * changed. The filter never consumes an event and ignores the events its own setters cause.
 * installWindowPass installs it once, and only when a language base name is set.
 */
#include "windowpass.h"
#include "language.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace texts {
namespace {

// What a widget showed after its last pass: painting it again costs one
// comparison while its text stays the same.
const char *const kSeen = "tonnel_translated";

template <class Get, class Set>
void through(Get get, Set set)
{
    // Empty texts are left alone. The setter runs only when translation changed the text, so texts
    // without an entry cause no change events or repaints.
    const QString text = get();
    if (text.isEmpty())
        return;
    const QString english = translated(text);
    if (english != text)
        set(english);
}

void action(QAction *a)
{
    if (a->isSeparator())
        return;
    // Text, icon text and tool tip are translated each on its own, since they may differ.
    through([a] { return a->text(); }, [a](const QString &t) { a->setText(t); });
    // A button's caption may be set apart from the menu's (line breaks).
    through([a] { return a->iconText(); }, [a](const QString &t) { a->setIconText(t); });
    through([a] { return a->toolTip(); }, [a](const QString &t) { a->setToolTip(t); });
}

void header(QHeaderView *view)
{
    QAbstractItemModel *model = view->model();
    // A header without a model has no titles to pass.
    if (!model)
        return;
    // A horizontal header counts columns and a vertical one rows.
    const int count = view->orientation() == Qt::Horizontal ? model->columnCount() : model->rowCount();
    for (int s = 0; s < count; ++s) {
        // Every section is passed each time, with no seen property; translated's memo keeps the
        // repeats cheap.
        const QString text = model->headerData(s, view->orientation()).toString();
        const QString english = translated(text);
        // Models of ours translate their own titles and refuse the change.
        if (english != text)
            model->setHeaderData(s, view->orientation(), english);
    }
}

// The texts of one widget that are captions, not data.
void widget(QWidget *w)
{
    // Only top-level widgets show a window title.
    if (w->isWindow())
        through([w] { return w->windowTitle(); }, [w](const QString &t) { w->setWindowTitle(t); });
    through([w] { return w->toolTip(); }, [w](const QString &t) { w->setToolTip(t); });
    if (auto *label = qobject_cast<QLabel *>(w)) {
        through([label] { return label->text(); }, [label](const QString &t) { label->setText(t); });
        // Stores the text as it stands after the pass, translated or not; repainted compares
        // against it.
        label->setProperty(kSeen, label->text());
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        through([button] { return button->text(); }, [button](const QString &t) { button->setText(t); });
        button->setProperty(kSeen, button->text());
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        through([group] { return group->title(); }, [group](const QString &t) { group->setTitle(t); });
        group->setProperty(kSeen, group->title());
    } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
        // Tabs keep no seen property, so repainted passes a tab bar again on every paint.
        for (int i = 0; i < tabs->count(); ++i) {
            through([tabs, i] { return tabs->tabText(i); }, [tabs, i](const QString &t) { tabs->setTabText(i, t); });
            through([tabs, i] { return tabs->tabToolTip(i); }, [tabs, i](const QString &t) { tabs->setTabToolTip(i, t); });
        }
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        through([edit] { return edit->placeholderText(); }, [edit](const QString &t) { edit->setPlaceholderText(t); });
    } else if (auto *menu = qobject_cast<QMenu *>(w)) {
        through([menu] { return menu->title(); }, [menu](const QString &t) { menu->setTitle(t); });
    } else if (auto *view = qobject_cast<QHeaderView *>(w)) {
        header(view);
    }
    // Actions of any widget, menus included, get their own pass.
    for (QAction *a : w->actions())
        action(a);
}

// A text set after the window was shown, caught before it is painted.
void repainted(QWidget *w)
{
    // Reads the same text widget() would; a label whose text was set after showing is thus
    // translated before that paint.
    QString now;
    if (auto *label = qobject_cast<QLabel *>(w))
        now = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        now = button->text();
    else if (auto *group = qobject_cast<QGroupBox *>(w))
        now = group->title();
    else if (qobject_cast<QTabBar *>(w))
        return widget(w);
    else if (auto *view = qobject_cast<QHeaderView *>(w->parentWidget()); view && w == view->viewport())
        return header(view);
    else
        return;
    // A widget never passed has no property, so any non-empty text triggers widget().
    if (now != w->property(kSeen).toString())
        widget(w);
}

class WindowPass : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Setters called during a pass send their own events through this filter, which m_busy
        // makes it ignore; objects that are not widgets pass untouched.
        if (m_busy || !object->isWidgetType())
            return false;
        m_busy = true;
        auto *w = static_cast<QWidget *>(object);
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::Show:
        case QEvent::ToolTip:
            // Polish and Show cover the first display; ToolTip passes the widget again just before
            // a tip appears.
            widget(w);
            break;
        case QEvent::Paint:
            repainted(w);
            break;
        case QEvent::WindowTitleChange:
            // A title set by code on an open window is translated as it changes.
            if (w->isWindow())
                through([w] { return w->windowTitle(); }, [w](const QString &t) { w->setWindowTitle(t); });
            break;
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
            // ActionAdded and ActionChanged carry the action in a QActionEvent.
            action(static_cast<QActionEvent *>(event)->action());
            break;
        default:
            break;
        }
        m_busy = false;
        // Always false: the event always reaches its widget.
        return false;
    }

private:
    bool m_busy = false;
};

QPointer<WindowPass> &installed()
{
    // QPointer clears itself when the filter, parented to the application, is deleted;
    // windowPassInstalled then reports false.
    static QPointer<WindowPass> pass;
    return pass;
}

} // namespace

void installWindowPass(QApplication &application)
{
    // Does nothing with no base name, or when a filter is already installed, so setBaseName has to
    // come first.
    if (baseName().isEmpty() || installed())
        return;
    installed() = new WindowPass(&application);
    application.installEventFilter(installed());
}

bool windowPassInstalled()
{
    return !installed().isNull();
}

} // namespace texts
