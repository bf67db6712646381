#include "platform/prompt.h"
#include "shell/commandset.h"
#include "support/fixtures.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {

// A family of two commands, one of which fails.
class Family : public CommandFamily
{
public:
    void attach(CommandSet &set) override
    {
        m_set = &set;
        m_close = set.bind(QStringLiteral("Popup_File_Close"), [this] { ++closed; });
        set.bind(QStringLiteral("Popup_Help_Doc"), [] { throw DbError(QStringLiteral("base verrouillée")); });
    }
    void update(const CommandState &state) override
    {
        m_set->enable(m_close, state.dossierOpen);
        // Asked for, never given: the command is not there yet.
        m_set->enable(m_set->action(QStringLiteral("Popup_File_Properties")), true);
    }
    int closed = 0;

private:
    CommandSet *m_set = nullptr;
    QAction *m_close = nullptr;
};

} // namespace

class CommandSetTest : public CellarTest
{
protected:
    void SetUp() override
    {
        CellarTest::SetUp();
        m_set = new CommandSet(db(), &m_window);
        m_set->add(m_family);
    }
    QAction *action(const char *name) const { return m_set->action(QLatin1String(name)); }

    QWidget m_window;
    CommandSet *m_set = nullptr;
    Family m_family;
};

TEST_F(CommandSetTest, ACommandNotThereYetStaysDisabledWhateverTheState)
{
    CommandState open;
    open.dossierOpen = true;
    m_set->update(open);
    QAction *properties = action("Popup_File_Properties");
    EXPECT_FALSE(properties->isEnabled());
    EXPECT_EQ(properties->toolTip(), QStringLiteral("Bientôt disponible"));
    EXPECT_TRUE(action("Popup_File_Close")->isEnabled());
    EXPECT_NE(action("Popup_File_Close")->toolTip(), properties->toolTip());

    m_set->update(CommandState{});
    EXPECT_FALSE(action("Popup_File_Close")->isEnabled());
    action("Popup_File_Close")->trigger(); // a disabled action does nothing
    EXPECT_EQ(m_family.closed, 0);
    m_set->update(open);
    action("Popup_File_Close")->trigger();
    EXPECT_EQ(m_family.closed, 1);
}

TEST_F(CommandSetTest, MenusFollowTheDossierAndWhatTheyHold)
{
    QMenuBar bar;
    m_set->fillMenuBar(&bar);
    QStringList titles;
    for (QAction *a : bar.actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&Fichier"), QStringLiteral("&Paramètrage"), QStringLiteral("&Listes"),
                                   QStringLiteral("&Recherche"), QStringLiteral("&Impression"), QStringLiteral("&Html"),
                                   QStringLiteral("&Statistiques"), QStringLiteral("&Outils"), QStringLiteral("&Aide")}));
    const auto enabled = [&](const char *menu) { return m_set->menu(QLatin1String(menu))->menuAction()->isEnabled(); };

    CommandState open;
    open.dossierOpen = true;
    m_set->update(open);
    // Only the File and Help menus hold a command of this family.
    EXPECT_TRUE(enabled("Menu_File"));
    EXPECT_TRUE(enabled("Menu_Help"));
    for (const char *menu : {"Menu_Param", "Menu_List", "Menu_Search", "Menu_Report", "Menu_Html", "Menu_Tools"})
        EXPECT_FALSE(enabled(menu)) << menu;
    EXPECT_FALSE(action("Act_Search")->isEnabled());
    EXPECT_EQ(action("Act_Search")->toolTip(), QStringLiteral("Bientôt disponible"));

    // Once one of its items is there, a menu of the dossier opens with it.
    m_set->bind(QStringLiteral("Popup_List_Wine_Historic_Enter"), [] {});
    m_set->update(open);
    EXPECT_TRUE(enabled("Menu_List"));
    EXPECT_TRUE(action("Act_Lists")->isEnabled());
    m_set->update(CommandState{});
    EXPECT_FALSE(enabled("Menu_List"));
    EXPECT_FALSE(action("Act_Lists")->isEnabled());

    // A menu whose every item is disabled now is disabled too, and so is
    // the left-bar button that opens it.
    QAction *history = action("Popup_List_Wine_Historic_Enter");
    for (const bool on : {false, true}) {
        m_set->enable(history, on); // as its family would; the state stays
        m_set->update(open);
        EXPECT_EQ(enabled("Menu_List"), on);
        EXPECT_EQ(action("Act_Lists")->isEnabled(), on);
    }
}

TEST_F(CommandSetTest, ButtonsShowTheirActionAndHandlersAreGuarded)
{
    QToolButton *enter = m_set->button("Btn_Enter", QStringLiteral("Act_Enter"), &m_window);
    EXPECT_EQ(enter->objectName(), QStringLiteral("Btn_Enter"));
    EXPECT_EQ(enter->text(), QStringLiteral("Entrée\nen cave"));
    EXPECT_FALSE(enter->isEnabled());
    QToolButton *lists = m_set->button("Btn_Lists", QStringLiteral("Act_Lists"), &m_window);
    EXPECT_EQ(lists->text(), QStringLiteral("&Listes")); // with its mnemonic
    EXPECT_EQ(lists->menu(), m_set->menu(QStringLiteral("Menu_List")));
    QToolButton *alarm = m_set->button("Btn_WineAlarm", QStringLiteral("Act_WineAlarm"), &m_window);
    m_window.show();
    EXPECT_FALSE(alarm->isVisible());
    action("Act_WineAlarm")->setVisible(true);
    EXPECT_TRUE(alarm->isVisible());

    m_set->update(CommandState{});
    action("Popup_Help_Doc")->trigger();
    EXPECT_EQ(prompt::lastText(), QStringLiteral("base verrouillée"));
}

// Qt's own texts, loaded by the program at start as by the window tests'
// main: the text boxes' menu and the standard buttons speak French.
TEST(QtTexts, MenusAndStandardButtonsAreFrench)
{
    QLineEdit box;
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList items;
    for (const QAction *a : menu->actions())
        items << a->text().remove(u'&');
    EXPECT_TRUE(items.join(u'|').contains(QStringLiteral("Copier"))) << items.join(u'|').toStdString();
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Annuler"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("Non"));
}
