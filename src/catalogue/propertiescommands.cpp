#include "propertiescommands.h"

#include "enterproperties.h"
#include "platform/prompt.h"
#include "shell/mainview.h"
#include "storage/appsettings.h"

PropertiesCommands::PropertiesCommands(MainView &main, AppSettings &settings, QString settingsFile)
    : m_main(main)
    , m_settings(settings)
    , m_file(std::move(settingsFile))
{
}

void PropertiesCommands::attach(CommandSet &set)
{
    set.bind(QStringLiteral("Popup_File_Properties"), [this] { edit(); });
}

void PropertiesCommands::edit()
{
    TEnterProperties window(m_main.widget());
    window.setValues(m_settings);
    if (window.exec() == 1) {
        AppSettings changed = m_settings;
        window.values(changed);
        m_settings = changed;
        if (!m_settings.write(m_file, m_main.currentDossier()))
            prompt::error(QStringLiteral("Les propriétés n'ont pas pu être enregistrées dans %1.").arg(m_file));
    }
    m_main.UpdateCommands();
}
