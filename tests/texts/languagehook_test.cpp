/*
 * Checks that texts::translateWindow sets the captions and texts of a window's named children from
 * the section named after the window, whose name is matched in any letter case.
 */
#include "languagefiles.h"
#include "texts/languagehook.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

TEST_F(LanguageTest, WindowHookChangesCaptionsByName)
{
    QWidget window;
    auto *label = new QLabel(QStringLiteral("Nom"), &window);
    label->setObjectName(QStringLiteral("Lab_Title"));
    auto *check = new QCheckBox(QStringLiteral("Trier"), &window);
    check->setObjectName(QStringLiteral("Chk_Sort"));
    auto *edit = new QLineEdit(QStringLiteral("x"), &window);
    edit->setObjectName(QStringLiteral("Ed_Title"));
    auto *action = new QAction(QStringLiteral("&Fichier"), &window);
    action->setObjectName(QStringLiteral("Popup_File"));

    // No base name is set yet, so nothing changes.
    texts::translateWindow(&window, QStringLiteral("Test"));
    EXPECT_EQ(label->text(), QStringLiteral("Nom")); // no language file: unchanged

    // Only the [test] section counts: the [Other] and [Next] entries do not apply, and comments,
    // blank lines, a line with no = and an unknown object change nothing. Caption sets a label's,
    // box's or action's text, Text sets an edit's, and the value is everything after the first =,
    // so y=z stays whole.
    texts::setBaseName(
        writeFiles("[Other]\r\nLab_Title.Caption=No\r\n[test]\r\n; comment\r\n\r\nLab_Title.Caption=Name{CR}here\r\n"
                   "Chk_Sort.Caption=Sort\r\nEd_Title.Text=y=z\r\nPopup_File.Caption=&File\r\nLab_Title.Width=4\r\n"
                   "Missing.Caption=?\r\nnoequals\r\n[Next]\r\nChk_Sort.Caption=Later\r\n",
                   QByteArray()));
    texts::translateWindow(&window, QStringLiteral("Test"));
    EXPECT_EQ(label->text(), QStringLiteral("Name\nhere"));
    EXPECT_EQ(check->text(), QStringLiteral("Sort"));
    EXPECT_EQ(edit->text(), QStringLiteral("y=z"));
    EXPECT_EQ(action->text(), QStringLiteral("&File"));

    // A section header on the last line applies nothing.
    texts::setBaseName(writeFiles("[Last]", QByteArray()));
    texts::translateWindow(&window, QStringLiteral("Last"));
    // The box keeps Sort from the earlier pass, since the new file has no entries for it.
    EXPECT_EQ(check->text(), QStringLiteral("Sort"));
}
