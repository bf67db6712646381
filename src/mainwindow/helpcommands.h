#pragma once
#include "shell/commandset.h"
#include "storage/appfolders.h"

#include <QPointer>

class MainView;
class TAbout;
class TDataModule1;

namespace help {

// The maker's web site, where updates are.
inline const QString kWebSite = QStringLiteral("https://www.plexido.example");

// Opens the help file with the desktop; says so when it is missing.
void open(const app::Folders &folders);

} // namespace help

// The "Aide" menu: the documentation, the maker's web site, the About window.
class HelpCommands : public CommandFamily
{
public:
    HelpCommands(MainView &main, TDataModule1 &data, const app::Folders &folders);

    void attach(CommandSet &set) override;
    void update(const CommandState &) override {}

private:
    // Modal; a second request while it is open does nothing.
    void about();

    MainView &m_main;
    TDataModule1 &m_data;
    app::Folders m_folders;
    QPointer<TAbout> m_about;
};
