#include "helpcommands.h"

#include "aboutwindow.h"
#include "platform/prompt.h"
#include "shell/mainview.h"
#include "storage/datamodule.h"
#include "storage/programinfo.h"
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

HelpCommands::HelpCommands(MainView &main, TDataModule1 &data, const app::Folders &folders)
    : m_main(main)
    , m_data(data)
    , m_folders(folders)
{
}

void HelpCommands::attach(CommandSet &set)
{
    set.bind(QStringLiteral("Popup_Help_Doc"), [this] { help::open(m_folders); });
    set.bind(QStringLiteral("MenuItem13"), [] { QDesktopServices::openUrl(QUrl(help::kWebSite)); });
    set.bind(QStringLiteral("Apropos1"), [this] { about(); });
}

void HelpCommands::about()
{
    if (m_about)
        return;
    TAbout window(programinfo::gather(m_data.settings(), m_folders), m_main.widget());
    m_about = &window;
    window.exec();
}
