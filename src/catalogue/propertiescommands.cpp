/*
 * Binds the file menu's properties and language commands to the shared AppSettings, writing each
 * change at once to the settings file along with the current dossier.
 */
#include "propertiescommands.h"

#include "enterproperties.h"
#include "platform/prompt.h"
#include "shell/mainview.h"
#include "storage/appsettings.h"
#include "texts/language.h"

#include <QAction>

PropertiesCommands::PropertiesCommands(MainView &main, AppSettings &settings, QString settingsFile)
    : m_main(main)
    , m_settings(settings)
    , m_file(std::move(settingsFile))
{
}

void PropertiesCommands::attach(CommandSet &set)
{
    set.bind(QStringLiteral("Popup_File_Properties"), [this] { edit(); });
    // French is stored as an empty language; showLanguage checks French for any value but
    // "English".
    m_french = set.bind(QStringLiteral("Popup_File_Language_French"), [this] { chooseLanguage({}); });
    m_english = set.bind(QStringLiteral("Popup_File_Language_English"), [this] { chooseLanguage(QStringLiteral("English")); });
    showLanguage();
}

void PropertiesCommands::showLanguage()
{
    const bool english = m_settings.language == u"English";
    m_english->setChecked(english);
    m_french->setChecked(!english);
}

bool PropertiesCommands::save()
{
    if (m_settings.write(m_file, m_main.currentDossier()))
        return true;
    // The message is looked up by section and key, with the French text and the file name as
    // fallback.
    prompt::error(texts::lookup(QStringLiteral("Properties"), QStringLiteral("Message1"),
                                QStringLiteral("Les propriétés n'ont pas pu être enregistrées dans %1."), m_file));
    return false;
}

void PropertiesCommands::edit()
{
    TEnterProperties window(m_main.widget());
    window.setValues(m_settings);
    // Only a result of 1 applies the window's values, read into a copy and then assigned whole.
    if (window.exec() == 1) {
        AppSettings changed = m_settings;
        window.values(changed);
        m_settings = changed;
        save();
    }
    // The commands are updated whether or not the window was accepted.
    m_main.UpdateCommands();
}

void PropertiesCommands::chooseLanguage(const QString &language)
{
    const bool changed = m_settings.language != language;
    m_settings.language = language;
    showLanguage();
    // An unchanged choice writes nothing; a failed write shows only its error.
    if (!changed || !save())
        return;
    prompt::information(texts::lookup(QStringLiteral("Properties"), QStringLiteral("Message2"),
                                      QStringLiteral("La langue choisie sera celle du programme à son prochain démarrage.")));
}
