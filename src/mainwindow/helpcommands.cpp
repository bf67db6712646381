#include "helpcommands.h"

#include "platform/prompt.h"
#include "texts/language.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace help {

void open(const app::Folders &folders)
{
    if (!QFile::exists(folders.helpFile())) {
        prompt::information(texts::lookup(QStringLiteral("CommonLib"), QStringLiteral("String1"),
                                          QStringLiteral("Le fichier d'aide est introuvable !")));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folders.helpFile()));
}

} // namespace help

HelpCommands::HelpCommands(const app::Folders &folders)
    : m_folders(folders)
{
}

void HelpCommands::attach(CommandSet &set)
{
    set.bind(QStringLiteral("Popup_Help_Doc"), [this] { help::open(m_folders); });
    set.bind(QStringLiteral("MenuItem13"), [] { QDesktopServices::openUrl(QUrl(help::kWebSite)); });
    set.bind(QStringLiteral("Apropos1"), [] {
        prompt::information(
            QStringLiteral("%1\nVersion %2\n\nGestion de cave à vin.\n%3").arg(app::kDisplayName, app::kVersion, help::kWebSite),
            QStringLiteral("A propos"));
    });
}
