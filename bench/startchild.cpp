// tonnel-bench-start: the program's own start on a data folder, as main()
// runs it, ended the moment the main window has painted the dossier's
// cards. What `tonnel-bench run cold_start` times.
#include "app/startup.h"
#include "mainwindow/mainform.h"
#include "platform/prompt.h"
#include "platform/promptdialogs.h"
#include "shell/style.h"

#include <QApplication>
#include <QListView>
#include <QTimer>
#include <unistd.h>

namespace {

// Ends the process once a paint of the wine cards has gone through.
class CardsPainted : public QObject
{
public:
    explicit CardsPainted(const Startup &startup)
        : m_startup(startup)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !m_startup.mainWindow() || m_ending)
            return false;
        const auto *cards = m_startup.mainWindow()->findChild<QListView *>(QStringLiteral("Grid_WineList"));
        if (cards && watched == cards->viewport() && m_startup.mainWindow()->wineCards().cardCount() > 0) {
            m_ending = true;
            // After this paint and its flush to the screen; no teardown.
            QTimer::singleShot(0, [] { ::_exit(0); });
        }
        return false;
    }

private:
    const Startup &m_startup;
    bool m_ending = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tonnel"));
    shell::applyStyle(application);
    PromptDialogs dialogs;
    prompt::setBackend(&dialogs);
    const QStringList args = application.arguments();
    if (args.size() < 3)
        return 2;
    Startup startup({{}, args[1], args[2]});
    CardsPainted watcher(startup);
    application.installEventFilter(&watcher);
    if (!startup.start())
        return 1;
    return QApplication::exec();
}
