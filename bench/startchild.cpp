// tonnel-bench-start DATA LOCKS WINES: the program's own start on a data
// folder, as main() runs it. It says "painted" the moment the main window
// has painted the dossier's cards (what `tonnel-bench run cold_start`
// times), then, once the list holds its WINES wines, its resident memory
// ("rss_mb N"), and ends.
#include "resident.h"

#include "app/startup.h"
#include "app/startwork.h"
#include "mainwindow/mainform.h"
#include "platform/prompt.h"
#include "platform/promptdialogs.h"
#include "shell/cardmodels.h"
#include "shell/style.h"

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

class CardsPainted : public QObject
{
public:
    CardsPainted(const Startup &startup, qint64 wines)
        : m_startup(startup)
        , m_wines(wines)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !m_startup.mainWindow() || m_painted)
            return false;
        const auto *cards = m_startup.mainWindow()->findChild<QListView *>(QStringLiteral("Grid_WineList"));
        if (cards && watched == cards->viewport() && m_startup.mainWindow()->wineCards().cardCount() > 0) {
            m_painted = true;
            // After this paint and its flush to the screen.
            QTimer::singleShot(0, this, [this] {
                std::printf("painted\n");
                std::fflush(stdout);
                waitForTheWholeList();
            });
        }
        return false;
    }

private:
    void waitForTheWholeList()
    {
        if (m_startup.mainWindow()->wineCards().cardCount() < m_wines) {
            QTimer::singleShot(5, this, [this] { waitForTheWholeList(); });
            return;
        }
        QApplication::processEvents();
        std::printf("rss_mb %.1f\n", bench::residentMb());
        std::fflush(stdout);
        ::_exit(0); // no teardown
    }

    const Startup &m_startup;
    const qint64 m_wines;
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    StartWork work;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tonnel"));
    shell::applyStyle(application);
    shell::installQtFrench(application);
    PromptDialogs dialogs;
    prompt::setBackend(&dialogs);
    const QStringList args = application.arguments();
    if (args.size() < 4)
        return 2;
    Startup startup({{}, args[1], args[2], &work});
    CardsPainted watcher(startup, args[3].toLongLong());
    application.installEventFilter(&watcher);
    if (!startup.start())
        return 1;
    return QApplication::exec();
}
