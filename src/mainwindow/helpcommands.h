#pragma once
#include "shell/commandset.h"
#include "storage/appfolders.h"

#include <memory>

class QObject;
class QWidget;

namespace help {

// The maker's web site, where updates are.
inline const QString &kWebSite = app::kWebAddress;

// The manual's page (a file name of its folder) that tells of window, found
// by its object name, then by its classes; empty when none does.
QString pageOf(const QWidget *window);

// The page F1 opens over window: its own, else that of the dialog it was
// opened from; empty (the index) when none has one.
QString pageAt(const QWidget *window);

// Opens the manual at page (the index when empty or missing) in the
// desktop's browser, or in the program's own viewer when no browser can be
// launched; says so when the manual is missing.
void open(const app::Folders &folders, const QString &page = {});

// The maker's web site in the browser, or a message that gives its address.
void openWebSite();

} // namespace help

// The "Aide" menu: the documentation, the maker's web site, the About box;
// and F1 on any window of the program, which opens the manual at its page.
class HelpCommands : public CommandFamily
{
public:
    explicit HelpCommands(const app::Folders &folders);
    ~HelpCommands() override;

    void attach(CommandSet &set) override;
    void update(const CommandState &) override {}

private:
    app::Folders m_folders;
    std::unique_ptr<QObject> m_helpKey;
};
