/*
 * Exercises shell::applyLanguage and the window pass it installs. Without a language nothing is
 * installed and prompts stay French; once English.ssl exists in the program folder, showing a
 * window translates its title, captions, tooltips, menus, placeholders and header labels but not
 * edit texts, combo items or model cells. Texts set after the window is shown are translated too,
 * as are prompt messages and their titles.
 */
#include "languagefiles.h"
#include "platform/prompt.h"
#include "shell/language.h"
#include "texts/windowpass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QByteArray kFile = "[Phrases.test]\r\n"
                         "Fichier=File\r\n"
                         "Titre=Title\r\n"
                         "Trier=Sort\r\n"
                         "Groupe=Group\r\n"
                         "Onglet=Tab\r\n"
                         "Aide=Help\r\n"
                         "Tapez ici=Type here\r\n"
                         "Quitter=Exit\r\n"
                         "Millésime=Vintage\r\n"
                         "%1 bouteilles=%1 bottles\r\n";

} // namespace

// Installed once for the whole program: the first test without a language,
// then with one.
TEST_F(LanguageTest, WindowPassTranslatesCaptionsNotData)
{
    auto &application = *qobject_cast<QApplication *>(QCoreApplication::instance());
    // An empty language name succeeds; naming English fails because the folder has no English.ssl
    // yet, and leaves the base name empty and no pass installed.
    EXPECT_TRUE(shell::applyLanguage(application, m_dir.path() + u'/', QString()));
    EXPECT_FALSE(shell::applyLanguage(application, m_dir.path() + u'/', QStringLiteral("English"))); // no file
    EXPECT_TRUE(texts::baseName().isEmpty());
    EXPECT_FALSE(texts::windowPassInstalled());
    prompt::clear();
    prompt::information(QStringLiteral("Fichier"));
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Fichier"));

    // writeFiles makes english.ssl, which is renamed to the English.ssl that applyLanguage finds
    // for language English.
    QFile(writeFiles(kFile, QByteArray()) + QStringLiteral(".ssl")).rename(m_dir.filePath(QStringLiteral("English.ssl")));
    ASSERT_TRUE(shell::applyLanguage(application, m_dir.path() + u'/', QStringLiteral("English")));
    EXPECT_TRUE(texts::windowPassInstalled());

    QWidget window;
    window.setWindowTitle(QStringLiteral("Fichier"));
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Titre :"));
    label->setToolTip(QStringLiteral("Aide"));
    auto *check = new QCheckBox(QStringLiteral("&Trier"));
    auto *group = new QGroupBox(QStringLiteral("Groupe"));
    auto *tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("Onglet"));
    auto *edit = new QLineEdit(QStringLiteral("Fichier")); // data
    edit->setPlaceholderText(QStringLiteral("Tapez ici"));
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Fichier"), QStringLiteral("Titre")}); // data
    // Header labels count as captions and cells as data; Domaine has no phrase, so it stays.
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Millésime"), QStringLiteral("Domaine")});
    model.appendRow({new QStandardItem(QStringLiteral("Titre")), new QStandardItem(QStringLiteral("Fichier"))});
    auto *grid = new QTableView;
    grid->setModel(&model);
    auto *bar = new QMenuBar;
    QMenu *menu = bar->addMenu(QStringLiteral("&Fichier"));
    QAction *quit = menu->addAction(QStringLiteral("&Quitter"));
    // Added to the layout, the widgets become children of window, which is how the pass reaches
    // them.
    for (QWidget *w : std::initializer_list<QWidget *>{bar, label, check, group, tabs, edit, combo, grid})
        layout->addWidget(w);
    window.show();
    // By the time the window is exposed, its captions are already translated.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), QStringLiteral("File"));
    // "Titre :" finds the Titre phrase, and the French space before the colon is dropped.
    EXPECT_EQ(label->text(), QStringLiteral("Title:"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Help"));
    EXPECT_EQ(check->text(), QStringLiteral("&Sort"));
    EXPECT_EQ(group->title(), QStringLiteral("Group"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Tab"));
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Type here"));
    EXPECT_EQ(menu->title(), QStringLiteral("&File"));
    EXPECT_EQ(quit->text(), QStringLiteral("&Exit"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Vintage"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Domaine"));
    // What the user typed or chose, and the rows of a list, stay as they are.
    EXPECT_EQ(edit->text(), QStringLiteral("Fichier"));
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Fichier"));
    EXPECT_EQ(model.item(0, 1)->text(), QStringLiteral("Fichier"));

    // Texts set once the window is up: caught before they are painted.
    label->setText(QStringLiteral("12 bouteilles"));
    window.setWindowTitle(QStringLiteral("Titre"));
    menu->addAction(QStringLiteral("Trier"));
    // Forces a paint, at which point the label's new text is caught.
    label->repaint();
    EXPECT_EQ(label->text(), QStringLiteral("12 bottles"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Title"));
    EXPECT_EQ(menu->actions().last()->text(), QStringLiteral("Sort"));

    // Messages, their buttons included.
    prompt::information(QStringLiteral("3 bouteilles"), QStringLiteral("Fichier"));
    // The message fits %1 bouteilles with 3, and the title Fichier becomes File.
    EXPECT_EQ(prompt::lastText(), QStringLiteral("3 bottles"));
    EXPECT_EQ(prompt::asked().last().message.title, QStringLiteral("File"));
    // Removes the prompt translator, which would otherwise stay for the rest of the program.
    prompt::setTranslator({});
}
