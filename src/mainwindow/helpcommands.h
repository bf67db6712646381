#pragma once
#include "shell/commandset.h"
#include "storage/appfolders.h"

#include <QPointer>
#include <memory>

class MainView;
class QObject;
class QWidget;
class TAbout;
class TDataModule1;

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

// The "Aide" menu: the documentation, the maker's web site, the About window;
// and F1 on any window of the program, which opens the manual at its page.
class HelpCommands : public CommandFamily
{
public:
    HelpCommands(MainView &main, TDataModule1 &data, const app::Folders &folders);
    ~HelpCommands() override;

    void attach(CommandSet &set) override;
    void update(const CommandState &) override {}

private:
    // Modal; a second request while it is open does nothing.
    void about();

    MainView &m_main;
    TDataModule1 &m_data;
    app::Folders m_folders;
    std::unique_ptr<QObject> m_helpKey;
    QPointer<TAbout> m_about;
};
