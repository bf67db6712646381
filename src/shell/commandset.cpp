/*
 * Builds once the main window's catalogue of menus and actions, each found later by its object
 * name, and then keeps their enabled state. Every action starts disabled with the "soon" tooltip.
 * bind connects a handler, run under command::guard on the connection, and makes the action
 * available with its stored hint as tooltip. add registers a family and calls its attach at once.
 * update lets each family enable its actions first, then derives each menu's, submenu's and
 * left-bar popup's state from their items. The window takes the bar's menus through fillMenuBar
 * and its buttons through button.
 */
#include "commandset.h"

#include "commandguard.h"
#include "soon.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

// The set is parented to window, and so are the top-level menus, so Qt deletes them all with the
// window.
CommandSet::CommandSet(Connection &db, QWidget *window)
    : QObject(window)
    , m_db(db)
    , m_window(window)
{
    setObjectName(QStringLiteral("Commands"));

    // The third argument is needsDossier: File, Tools and Help stay usable with no dossier open,
    // and the other bar menus are disabled until one is.
    QMenu *file = addMenu("Menu_File", QStringLiteral("&Fichier"), false);
    addItem(file, "Popup_File_Open", QStringLiteral("&Ouvrir un dossier"));
    addItem(file, "Popup_File_Close", QStringLiteral("&Fermer ce dossier"));
    addItem(file, "Popup_File_Edit", QStringLiteral("&Modifier ce dossier"));
    addItem(file, "Popup_File_Add", QStringLiteral("&Créer un dossier"));
    addItem(file, "Popup_File_Delete", QStringLiteral("&Supprimer ce dossier"));
    file->addSeparator();
    addItem(file, "Popup_File_Properties", QStringLiteral("Propriétés"));
    QMenu *language = addSubmenu(file, QStringLiteral("Langue"));
    language->setObjectName(QStringLiteral("Popup_File_Language"));
    // addSubmenu leaves its menus unnamed. This one and the database submenu are named here and
    // entered into m_menus by hand so that menu() can find them. They also stay in m_submenus.
    m_menus.insert(language->objectName(), language);
    // Each language by its own name, whatever the interface's.
    addItem(language, "Popup_File_Language_French", QStringLiteral("Français"))->setCheckable(true);
    addItem(language, "Popup_File_Language_English", QStringLiteral("English"))->setCheckable(true);
    file->addSeparator();
    addItem(file, "Popup_File_Exit", QStringLiteral("&Quitter"));

    QMenu *param = addMenu("Menu_Param", QStringLiteral("&Paramètrage"), true);
    addItem(param, "Popup_Param_Producer", QStringLiteral("&Producteurs"));
    addItem(param, "Popup_Param_Compagny", QStringLiteral("&Fournisseurs"));
    addItem(param, "Popup_Param_Appellations", QStringLiteral("&Appellations"));
    addItem(param, "Popup_Param_Location", QStringLiteral("&Localisations"));
    addItem(param, "Popup_Param_Misc", QStringLiteral("&Caractéristiques"));
    addItem(param, "Popup_Param_Color", QStringLiteral("Couleurs"));

    QMenu *lists = addMenu("Menu_List", QStringLiteral("&Listes"), true);
    addItem(lists, "Popup_List_Wine_Drink", QStringLiteral("Bouteilles consommables"));
    addItem(lists, "Popup_List_Wine_Best", QStringLiteral("Bouteilles à leur apogée"));
    addItem(lists, "Popup_List_Wine_Purchase", QStringLiteral("Alcools à acheter"));
    addItem(lists, "Popup_List_Wine_Alarm", QStringLiteral("Alcools en alerte"));
    lists->addSeparator();
    QMenu *history = addSubmenu(lists, QStringLiteral("Historique"));
    addItem(history, "Popup_List_Wine_Historic_Enter", QStringLiteral("Entrées"));
    addItem(history, "Popup_List_Wine_Historic_Exit", QStringLiteral("Sorties"));
    addItem(lists, "Localisationencave1", QStringLiteral("Localisation en cave"));

    QMenu *search = addMenu("Menu_Search", QStringLiteral("&Recherche"), true);
    addItem(search, "Popup_Search_FastSearch", QStringLiteral("Recherche &rapide"));
    addItem(search, "Popup_Search_Research", QStringLiteral("Recherche &multicritères"));
    addItem(search, "Popup_Search_Queries", QStringLiteral("Re&quêteur"));

    QMenu *report = addMenu("Menu_Report", QStringLiteral("&Impression"), true);
    // Both output menus get the same items, told apart by their name prefix, e.g.
    // "Popup_Report_Fich_Wine" and "Popup_Html_Fich_Wine".
    addOutputMenu(report, QStringLiteral("Popup_Report"), true);
    QMenu *html = addMenu("Menu_Html", QStringLiteral("&Html"), true);
    addOutputMenu(html, QStringLiteral("Popup_Html"), false);

    // Statistics is a bare action on the bar, not a menu. It is still kept in m_actions, so a
    // family binds it like any item.
    m_bar << addAction("Menu_Stat", QStringLiteral("&Statistiques"));

    QMenu *tools = addMenu("Menu_Tools", QStringLiteral("&Outils"), false);
    QMenu *database = addSubmenu(tools, QStringLiteral("&Base de données"));
    database->setObjectName(QStringLiteral("Popup_Tools_DataBase"));
    m_menus.insert(database->objectName(), database);
    addItem(database, "Popup_Tools_DataBase_Backup", QStringLiteral("&Sauvegarde"));
    addItem(database, "Popup_Tools_DataBase_restore", QStringLiteral("&Restauration"));
    addItem(database, "Popup_Tools_DataBase_History", QStringLiteral("&Historique"));
    addItem(database, "Popup_Tools_DataBase_Compact", QStringLiteral("&Compacter/Réparer"));
    addItem(tools, "Popup_Tools_Import", QStringLiteral("&Importation (format texte)"));
    addItem(tools, "Popup_Tools_Export", QStringLiteral("&Exportation (format texte)"));

    QMenu *help = addMenu("Menu_Help", QStringLiteral("&Aide"), false);
    addItem(help, "Popup_Help_Doc", QStringLiteral("&Documentation"))->setShortcut(QKeySequence::HelpContents);
    addItem(help, "MenuItem13", QStringLiteral("&Site web"));
    addItem(help, "Apropos1", QStringLiteral("&A propos"));

    // The left bar: two commands, four menus and the statistics.
    addAction("Act_Enter", QStringLiteral("Entrée\nen cave"));
    addAction("Act_Exit", QStringLiteral("Sortie\nde cave"));
    // Each left-bar action is paired with the name of the bar menu it pops up. captions runs
    // parallel to this array, and the loop below walks the four entries of both.
    const std::pair<const char *, const char *> popups[] = {
        {"Act_Lists", "Menu_List"}, {"Act_Search", "Menu_Search"}, {"Act_Print", "Menu_Report"}, {"Act_Html", "Menu_Html"}};
    const QString captions[] = {QStringLiteral("&Listes"), QStringLiteral("&Chercher"), QStringLiteral("&Imprimer"),
                                QStringLiteral("&Html")};
    // The menu stays the menu bar's: an action given a menu would take over
    // its menuAction().
    for (int i = 0; i < 4; ++i)
        m_popups.insert(addAction(popups[i].first, captions[i]), m_menus.value(QLatin1String(popups[i].second)));
    addAction("Act_Stat", QStringLiteral("&Stat."));
    // The third argument is the hint, which becomes the tooltip only once a family binds the
    // action. Until then it shows the "soon" text.
    QAction *alarm = addAction("Act_WineAlarm", QStringLiteral("⚠ Alerte stock"), QStringLiteral("Alarme agenda"));
    alarm->setVisible(false);

    // The pane buttons.
    addAction("Act_Add_Wine", QStringLiteral("Ajout"));
    addAction("Act_Edit_Wine", QStringLiteral("Fiche"));
    addAction("Act_Delete_Wine", QStringLiteral("Supp."));
    addAction("Act_Sort_Wine", QStringLiteral("⇅"));
    addAction("Act_Add_Bottle", QStringLiteral("Entrée"));
    addAction("Act_Edit_Bottle", QStringLiteral("Fiche"));
    addAction("Act_Delete_Bottle", QStringLiteral("Sortie"));
    addAction("Act_Sort_Bottle", QStringLiteral("⇅"));
}

// The menu's menuAction is appended to m_bar in call order, and that order is the one fillMenuBar
// puts on the bar.
QMenu *CommandSet::addMenu(const char *name, const QString &caption, bool needsDossier)
{
    auto *m = new QMenu(caption, m_window);
    m->setObjectName(QLatin1String(name));
    m->setToolTipsVisible(true);
    m_menus.insert(m->objectName(), m);
    m_bar << m->menuAction();
    if (needsDossier)
        m_dossierMenus.insert(m);
    return m;
}

// The submenu is created and owned by parent. It is kept in m_submenus so update can disable its
// entry when none of its items can run.
QMenu *CommandSet::addSubmenu(QMenu *parent, const QString &caption)
{
    QMenu *m = parent->addMenu(caption);
    m->setToolTipsVisible(true);
    m_submenus << m;
    return m;
}

// Every action is parented to the set, starts disabled through markSoon and is keyed by object
// name in m_actions. The hint is stored only when it is not empty. bind reads it with
// m_hints.value, which yields an empty string for a missing key, so a bound action without a hint
// loses the "soon" tooltip.
QAction *CommandSet::addAction(const char *name, const QString &caption, const QString &hint)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    // A button shows the caption as written, its mnemonic and line break included.
    a->setIconText(caption);
    if (!hint.isEmpty())
        m_hints.insert(a, hint);
    markSoon(a);
    m_actions.insert(a->objectName(), a);
    return a;
}

// Menu items are created through addAction, so they share the catalogue and the starting state of
// the buttons' actions.
QAction *CommandSet::addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = addAction(name, caption);
    menu->addAction(a);
    return a;
}

// The printed and the HTML outputs offer the same lists.
void CommandSet::addOutputMenu(QMenu *menu, const QString &prefix, bool printed)
{
    // item joins prefix and suffix into the object name. For example, "Popup_Html" plus
    // "_List_Bottle_Sort" gives "Popup_Html_List_Bottle_Sort". The temporary Latin-1 bytes live
    // until the end of the full expression, and setObjectName inside addAction copies them.
    const auto item = [&](QMenu *m, const QString &suffix, const QString &caption) {
        addItem(m, (prefix + suffix).toLatin1().constData(), caption);
    };
    item(menu, QStringLiteral("_Fich_Wine"), QStringLiteral("&Fiche d'un alcool"));
    // This adds one submenu per list, each with three items, which makes six items per output
    // menu.
    for (const auto &[list, caption] :
         {std::pair{"Wine", "Liste des alcools"}, std::pair{"Bottle", "Liste des bouteilles (détail)"}}) {
        QMenu *sub = addSubmenu(menu, QString::fromUtf8(caption));
        const QString base = QStringLiteral("_List_") + QLatin1String(list);
        item(sub, base + QStringLiteral("_Full"), QStringLiteral("&Complet"));
        item(sub, base + QStringLiteral("_Partial"), QStringLiteral("Critères de &sélection"));
        item(sub, base + QStringLiteral("_Sort"), QStringLiteral("Livre de cave"));
    }
    QMenu *history = addSubmenu(menu, QStringLiteral("Historique"));
    item(history, QStringLiteral("_Historic_Enter"), QStringLiteral("Entrées"));
    item(history, QStringLiteral("_Historic_Exit"), QStringLiteral("Sorties"));
    menu->addSeparator();
    // These two names are written out per output instead of being built from prefix. Other code
    // must use them exactly as they stand.
    addItem(menu, printed ? "Popup_Report_List_Procucer" : "Popup_Html_List_Producer", QStringLiteral("Liste des &producteurs"));
    addItem(menu, printed ? "Popup_Report_List_PurchaseCompagny" : "Popup_Html_List_PurchaseCompagny",
            printed ? QStringLiteral("Liste des &fournisseurs") : QStringLiteral("Liste des &fournisseur"));
}

// This is the starting state of every action, which only bind undoes.
void CommandSet::markSoon(QAction *action) const
{
    action->setEnabled(false);
    action->setToolTip(soon::kText);
}

// A name missing from the catalogue is a slip of the program: said at once.
QAction *CommandSet::action(const QString &name) const
{
    QAction *a = m_actions.value(name);
    if (!a)
        qFatal("CommandSet: no action %s", qPrintable(name));
    return a;
}

QMenu *CommandSet::menu(const QString &name) const
{
    QMenu *m = m_menus.value(name);
    if (!m)
        qFatal("CommandSet: no menu %s", qPrintable(name));
    return m;
}

// An unknown name is fatal through action(). Binding the same name twice adds a second connection,
// so both handlers run on one trigger. The connection's context is the set, so it goes away when
// the set is destroyed.
QAction *CommandSet::bind(const QString &name, std::function<void()> handler)
{
    QAction *a = action(name);
    m_available.insert(a);
    a->setToolTip(m_hints.value(a));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [this, handler = std::move(handler)] { command::guard(m_db, handler); });
    return a;
}

// An action no family bound stays disabled whatever on says. For example, enable(a, true) on an
// unbound a leaves it off.
void CommandSet::enable(QAction *action, bool on) const
{
    action->setEnabled(on && isAvailable(action));
}

// attach runs right away, so the family's bind calls happen at registration. The set keeps only
// the family's address and calls it at every update.
void CommandSet::add(CommandFamily &family)
{
    m_families << &family;
    family.attach(*this);
}

// The check recurses through submenu entries, so a menu counts as available when any item at any
// depth is bound. Separators and an empty menu give false.
bool CommandSet::anyAvailable(const QMenu *menu) const
{
    const QList<QAction *> items = menu->actions();
    return std::any_of(items.begin(), items.end(),
                       [this](const QAction *a) { return isAvailable(a) || (a->menu() && anyAvailable(a->menu())); });
}

// For a submenu entry, only the submenu's own items count, never the entry's flag. A leaf counts
// only when it is both bound and enabled.
bool CommandSet::anyEnabled(const QMenu *menu) const
{
    const QList<QAction *> items = menu->actions();
    return std::any_of(items.begin(), items.end(),
                       [this](const QAction *a) { return a->menu() ? anyEnabled(a->menu()) : isAvailable(a) && a->isEnabled(); });
}

// Families run first, so their enable calls are in place before the menu loops below read
// isEnabled.
void CommandSet::update(const CommandState &state)
{
    for (CommandFamily *f : std::as_const(m_families))
        f->update(state);
    // Then the menus: one none of whose items can run now is disabled, and
    // so is the left-bar button that opens it.
    for (QMenu *m : std::as_const(m_submenus))
        m->menuAction()->setEnabled(anyEnabled(m));
    for (QMenu *m : std::as_const(m_menus)) {
        // For example, with no dossier open, Lists stays disabled even if an item is enabled,
        // because it is in m_dossierMenus. Help depends on its items alone.
        m->menuAction()->setEnabled(anyEnabled(m) && (state.dossierOpen || !m_dossierMenus.contains(m)));
        // A menu gets the "soon" tooltip only when nothing in it is bound at any depth. A menu
        // whose bound items are merely disabled now shows no tooltip.
        m->menuAction()->setToolTip(anyAvailable(m) ? QString() : soon::kText);
    }
    // This loop reads the menuAction states set just above, so it must come after the menu loop.
    for (auto it = m_popups.cbegin(); it != m_popups.cend(); ++it) {
        it.key()->setEnabled(it.value()->menuAction()->isEnabled());
        it.key()->setToolTip(anyAvailable(it.value()) ? QString() : soon::kText);
    }
}

void CommandSet::fillMenuBar(QMenuBar *bar) const
{
    // Menus go on the bar in the constructor's order, with the statistics action between Html and
    // Tools.
    for (QAction *item : m_bar)
        bar->addAction(item);
}

// When the action pops a menu, the menu is set with InstantPopup, so a click opens the menu. The
// default action supplies caption, enabled state and tooltip. Visibility is copied by hand, now
// and on each change of the action. That connection has the button as context, so it ends with the
// button.
QToolButton *CommandSet::button(const char *name, const QString &actionName, QWidget *parent) const
{
    QAction *a = action(actionName);
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    if (QMenu *m = m_popups.value(a)) {
        b->setMenu(m);
        b->setPopupMode(QToolButton::InstantPopup);
    }
    b->setDefaultAction(a);
    if (!a->isVisible())
        b->hide();
    connect(a, &QAction::changed, b, [a, b] { b->setVisible(a->isVisible()); });
    return b;
}
