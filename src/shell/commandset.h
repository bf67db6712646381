#pragma once
#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>

class Connection;
class QAction;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

// What the main window's commands are enabled from, computed once by
// UpdateCommands and handed to every command family.
struct CommandState {
    bool dossierOpen = false;
    bool anyDossier = false;   // there is a dossier to open
    bool wineChosen = false;   // a wine card (or grid row) is selected
    bool bottleChosen = false; // a bottle line is selected
    bool alarm = false;        // a wine of the open dossier is below its alarm stock
    bool selection = false;    // the selection criteria test more than the dossier
};

class CommandSet;

// One family of the main window's commands (the wines, the dossiers, the
// lists...). It binds its handlers to its actions of the set once, and
// enables those actions from the state at every update. It reaches the
// main window through MainView only.
class CommandFamily
{
public:
    virtual ~CommandFamily() = default;
    virtual void attach(CommandSet &set) = 0;
    virtual void update(const CommandState &state) = 0;
};

// Every command of the main window, made once: the items of its menus
// (Popup_..., Menu_Stat...) and the actions its left bar and pane buttons
// show (Act_..., one per Btn_... button). An action is "not available yet"
// (disabled, "Bientôt disponible") until a family binds a handler to it; a
// menu none of whose items is enabled now is disabled, with the left-bar
// button that opens it.
class CommandSet : public QObject
{
    Q_OBJECT
public:
    // Handlers run under the command guard on db; window owns the set.
    CommandSet(Connection &db, QWidget *window);

    // The action of that object name; a missing name is a programming error.
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;

    // Makes the action available, runs handler under the guard when it is
    // triggered; returns the action, for the family's updates.
    QAction *bind(const QString &name, std::function<void()> handler);
    bool isAvailable(const QAction *action) const { return m_available.contains(action); }
    // Enables an available action; one not available yet stays disabled.
    void enable(QAction *action, bool on) const;

    // Registers a family: it binds its actions now and follows every update.
    void add(CommandFamily &family);
    // The menus from the state, then every family.
    void update(const CommandState &state);

    // Puts the menus on the bar, in their order.
    void fillMenuBar(QMenuBar *bar) const;
    // A tool button named name that shows the action (its caption, state,
    // tooltip and visibility) and, for a menu's action, pops the menu up.
    QToolButton *button(const char *name, const QString &actionName, QWidget *parent) const;

private:
    QMenu *addMenu(const char *name, const QString &caption, bool needsDossier);
    QMenu *addSubmenu(QMenu *parent, const QString &caption);
    QAction *addItem(QMenu *menu, const char *name, const QString &caption);
    QAction *addAction(const char *name, const QString &caption, const QString &hint = {});
    void addOutputMenu(QMenu *menu, const QString &prefix, bool printed);
    bool anyAvailable(const QMenu *menu) const;
    bool anyEnabled(const QMenu *menu) const;
    void markSoon(QAction *action) const;

    Connection &m_db;
    QWidget *m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus; // the named ones, the bar's included
    QList<QMenu *> m_submenus;
    QList<QAction *> m_bar;             // what the menu bar shows, in order
    QSet<const QMenu *> m_dossierMenus; // enabled only while a dossier is open
    QHash<QAction *, QMenu *> m_popups; // left-bar actions that pop a menu up
    QSet<const QAction *> m_available;
    QHash<const QAction *, QString> m_hints; // tooltips once available
    QList<CommandFamily *> m_families;
};
