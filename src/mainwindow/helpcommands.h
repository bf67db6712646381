#pragma once
#include "shell/commandset.h"
#include "storage/appfolders.h"

namespace help {

// The maker's web site, where updates are.
inline const QString kWebSite = QStringLiteral("https://www.plexido.example");

// Opens the help file with the desktop; says so when it is missing.
void open(const app::Folders &folders);

} // namespace help

// The "Aide" menu: the documentation, the maker's web site, the About box.
class HelpCommands : public CommandFamily
{
public:
    explicit HelpCommands(const app::Folders &folders);

    void attach(CommandSet &set) override;
    void update(const CommandState &) override {}

private:
    app::Folders m_folders;
};
