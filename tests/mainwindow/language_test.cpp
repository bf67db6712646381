// "Fichier > Langue": the choice is written to the settings file at once,
// said to be taken at the next start, and kept when the window closes.
#include "platform/prompt.h"
#include "storage/appsettings.h"
#include "support/mainwindowtest.h"
#include "texts/language.h"

#include <QAction>

class LanguageMenuTest : public MainWindowTest
{
};

TEST_F(LanguageMenuTest, EnglishIsTakenAtTheNextStart)
{
    show();
    QAction *french = command("Popup_File_Language_French");
    QAction *english = command("Popup_File_Language_English");
    EXPECT_TRUE(french->isChecked());
    EXPECT_FALSE(english->isChecked());

    prompt::clear();
    english->trigger();
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(french->isChecked());
    EXPECT_EQ(AppSettings::read(folders().settingsFile(), -1).language, QStringLiteral("English"));
    ASSERT_EQ(prompt::asked().size(), 1);
    EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("prochain démarrage")));
    EXPECT_TRUE(texts::baseName().isEmpty()); // this run stays in French

    english->trigger(); // chosen again: nothing new to say
    EXPECT_TRUE(english->isChecked());
    EXPECT_EQ(prompt::asked().size(), 1);

    m_form->close(); // the settings written at shutdown keep it
    EXPECT_EQ(AppSettings::read(folders().settingsFile(), -1).language, QStringLiteral("English"));

    AppSettings back = AppSettings::read(folders().settingsFile(), -1);
    back.language.clear();
    ASSERT_TRUE(back.write(folders().settingsFile(), -1));
    EXPECT_TRUE(AppSettings::read(folders().settingsFile(), -1).language.isEmpty());
}
