// The program in English: the main window on the sample dossier, an editor
// and a message show no French caption. Runs under an application without
// Qt's French texts, as the program does when English is chosen.
#include "shell/language.h"
#include "storage/appfolders.h"
#include "support/environment.h"
#include "support/mainwindowtest.h"
#include "texts/language.h"
#include "texts/windowpass.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// With TONNEL_SCREENSHOTS naming a folder, the window is saved there to be looked at.
void save(QWidget *w, const QString &name)
{
    // Nothing is written unless the variable names a folder and mkpath succeeds; mkpath also
    // succeeds when the folder already exists.
    const QString folder = qEnvironmentVariable("TONNEL_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        w->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Words and letters no English caption holds.
const QRegularExpression kFrench(QStringLiteral("[éèêëàâçôîïùûœ«»]|\\b(de|du|des|le|la|les|et|un|une|pour|avec|sur|dans|aux|"
                                                "au|ce|cette|ses|Fichier|Aide|Oui|Non|Annuler|Supprimer|Ajouter|Fiche|"
                                                "Listes|Recherche|Outils|Impression|bouteilles?|Bouteilles?|cave|Cave|"
                                                "Quitter|Millésime|Couleur|Pays|Titre|Nom)\\b"));

// The French sides of the shipped phrases that differ from their English.
QSet<QString> frenchPhrases()
{
    // Reads English.ssl from the program folder line by line. Inside a section whose name starts
    // with Phrases, each "French=English" line not starting with ';' gives its left side, with '&'
    // removed, when that differs from the right side. For example "&Oui=&Yes" gives "Oui". A
    // missing file gives an empty set.
    QSet<QString> out;
    QFile f(programFolder() + QStringLiteral("English.ssl"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    bool phrases = false;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        // A section header sets the flag and any other header clears it; a header such as
        // [Phrases2] also counts, since only the start is compared.
        if (t.startsWith(u'[') && t.endsWith(u']'))
            phrases = t.mid(1).startsWith(QLatin1String("Phrases"));
        else if (const qsizetype eq = t.indexOf(u'='); phrases && eq > 0 && !t.startsWith(u';')) {
            const QString french = t.left(eq).trimmed().remove(u'&');
            // Phrases that read the same in both languages are left out, because finding them in a
            // caption would prove nothing.
            if (french != t.mid(eq + 1).trimmed().remove(u'&'))
                out.insert(french);
        }
    }
    return out;
}

// Runs the main window in English and reports each caption that still reads as French. User data
// from the database and the program's name are blanked out first.
class EnglishTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The language is applied to the running application after the base setup, so the windows
        // made later are built in English.
        ASSERT_TRUE(shell::applyLanguage(*qApp, programFolder(), shell::kEnglish));
        ASSERT_TRUE(texts::windowPassInstalled());
        m_phrases = frenchPhrases();
        // An empty phrase set would let every caption pass, so the test stops here.
        ASSERT_FALSE(m_phrases.isEmpty());
        // What the database holds is the user's, in whatever language.
        for (const QString &table : db().tables()) {
            const ResultSet rows = db().select(QStringLiteral("SELECT * FROM ") + table);
            // Only text values longer than two characters after trimming are kept; blanking
            // shorter ones would also erase those letters inside real captions.
            for (const QVariant &v : rows.values)
                if (v.typeId() == QMetaType::QString && v.toString().trimmed().size() > 2)
                    m_data << v.toString().trimmed();
        }
        // Messages recorded during setup are cleared, so only those raised by the test are
        // checked.
        prompt::clear();
    }

    // Every caption the window shows: titles, labels, buttons, groups, tabs,
    // placeholders, tooltips, menus, column titles.
    static QStringList captions(QWidget *window)
    {
        // The lambda receives itself as self so that it can recurse into submenus, since a lambda
        // cannot name itself.
        QStringList out{window->windowTitle()};
        const auto menu = [&out](const QList<QAction *> &actions, const auto &self) -> void {
            for (QAction *a : actions) {
                out << a->text() << a->iconText() << a->toolTip();
                if (a->menu())
                    self(a->menu()->actions(), self);
            }
        };
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // Hidden widgets are skipped, except menus, which stay hidden until opened but whose
            // actions still carry captions.
            if (!w->isVisibleTo(window) && !qobject_cast<QMenu *>(w))
                continue;
            out << w->toolTip();
            if (auto *l = qobject_cast<QLabel *>(w))
                out << l->text();
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                out << b->text();
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                out << g->title();
            else if (auto *e = qobject_cast<QLineEdit *>(w))
                out << e->placeholderText();
            else if (auto *t = qobject_cast<QTabBar *>(w))
                for (int i = 0; i < t->count(); ++i)
                    out << t->tabText(i);
            else if (auto *h = qobject_cast<QHeaderView *>(w); h && h->model())
                for (int s = 0; s < h->count(); ++s)
                    out << h->model()->headerData(s, h->orientation()).toString();
            // A menu bar's actions lead to its menus; for any other widget, its own actions are
            // walked, with their submenus.
            if (auto *bar = qobject_cast<QMenuBar *>(w))
                menu(bar->actions(), menu);
            else
                menu(w->actions(), menu);
        }
        return out;
    }

    // The captions that are still French, one a line.
    std::string french(const QStringList &texts) const
    {
        // Each user-data value and the program's display name are replaced with a dot first, so
        // names from the database do not count as French. A caption, with '&' removed, is then
        // reported when it is a known French phrase or matches kFrench.
        QStringList out;
        for (const QString &text : texts) {
            QString t = text;
            for (const QString &value : m_data)
                t.replace(value, QStringLiteral("·"));
            t.replace(app::kDisplayName, QStringLiteral("·")); // the program's name
            // Each language names itself in the "Langue" menu.
            if (t == u"Français")
                continue;
            const QString plain = QString(t).remove(u'&').trimmed();
            if (m_phrases.contains(plain) || kFrench.match(plain).hasMatch())
                out << text;
        }
        // Each French caption is reported once, so an empty string means none was found.
        out.removeDuplicates();
        return out.join(u'\n').toStdString();
    }

    QSet<QString> m_phrases;
    QStringList m_data;
};

} // namespace

TEST_F(EnglishTest, TheMainWindowShowsNoFrench)
{
    show();
    m_form->resize(1024, 728);
    // The short wait lets the resize be laid out and painted before the window is grabbed.
    QTest::qWait(50);
    save(m_form.get(), QStringLiteral("english-main"));
    EXPECT_EQ(french(captions(m_form.get())), "");
    EXPECT_EQ(command("Popup_File_Exit")->text(), QStringLiteral("E&xit"));
    // The icon text holds a line break, and its two lines are compared as one string.
    EXPECT_EQ(command("Act_Enter")->iconText(), QStringLiteral("Into\nthe cellar"));
}

TEST_F(EnglishTest, TheWineEditorShowsNoFrench)
{
    show();
    // Wine 2 is selected so that Edit Wine has a wine to open.
    m_form->SelectWineAndBottle(2, -1);
    QStringList shown;
    whenShown<QDialog>([&shown](QDialog *editor) {
        QTest::qWait(20);
        save(editor, QStringLiteral("english-wine"));
        // Page after page, as the user turns them.
        for (QTabWidget *tabs : editor->findChildren<QTabWidget *>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QTest::qWait(10);
                shown << captions(editor);
                save(editor, QStringLiteral("english-wine-%1").arg(i));
            }
        }
        editor->reject();
    });
    command("Act_Edit_Wine")->trigger();
    // The size check keeps an editor that was never shown, or showed nothing, from passing with an
    // empty result.
    ASSERT_GT(shown.size(), 20);
    EXPECT_EQ(french(shown), "");
}

TEST_F(EnglishTest, TheBottleEditorShowsNoFrench)
{
    show();
    m_form->SelectWineAndBottle(2, -1);
    QStringList shown;
    whenShown<QDialog>([&shown](QDialog *editor) {
        QTest::qWait(20);
        save(editor, QStringLiteral("english-bottle"));
        shown = captions(editor);
        editor->reject();
    });
    command("Act_Edit_Bottle")->trigger();
    ASSERT_GT(shown.size(), 10);
    EXPECT_EQ(french(shown), "");
}

TEST_F(EnglishTest, MessagesAreInEnglish)
{
    show();
    const qint64 dossiers = count(QStringLiteral("PROFILES"));
    command("Popup_File_Delete")->trigger(); // answered "No"
    ASSERT_FALSE(prompt::asked().isEmpty());
    QStringList texts;
    // The title and each line of the message text are checked apart, so a French line is reported
    // by itself.
    for (const prompt::Asked &a : prompt::asked())
        texts << a.message.title << a.message.text.split(u'\n');
    EXPECT_EQ(french(texts), "");
    // The French label of the No button is expected to translate, with its shortcut mark kept.
    EXPECT_EQ(prompt::translated(QStringLiteral("&Non")), QStringLiteral("&No"));
    // The question was answered No, so no dossier was removed.
    EXPECT_EQ(count(QStringLiteral("PROFILES")), dossiers);
}

int main(int argc, char **argv)
{
    // Runs the tests under a QApplication, which the widgets need.
    return runTests<QApplication>(argc, argv);
}
