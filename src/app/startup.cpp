#include "startup.h"

#include "app/mdacmsg.h"
#include "app/splash.h"
#include "app/startwork.h"
#include "cellar/readahead.h"
#include "cellar/sortfiles.h"
#include "maintenance/compact.h"
#include "maintenance/workfiles.h"
#include "mainwindow/mainform.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/singleinstance.h"
#include "shell/cardmodels.h"
#include "shell/language.h"
#include "shell/progresswindows.h"
#include "storage/datalock.h"
#include "storage/datamodule.h"
#include "storage/upgradesteps.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QThreadPool>

namespace {

// A start that ends within this shows no splash.
constexpr std::chrono::milliseconds kSplashAfter{250};

// What the window's first texts wait for, made ready on another core while
// the folders and the database open: Qt's font database, from the list
// StartWork had fontconfig read, and the families that stand for the
// window's font, upright and italic. That font is mostly a generic family
// ("Sans Serif"), which Qt resolves through fontconfig once for the whole
// process; the fonts themselves are made again by each thread that uses
// them.
void prepareOnAnotherCore(QThreadPool &pool)
{
    pool.start([] {
        QFontDatabase::families();
        QFont font = QGuiApplication::font();
        for (const bool italic : {false, true}) {
            font.setItalic(italic);
            QFontMetrics(font).height();
        }
    });
}

// The wines of the dossier the window opens on, with the first cards and
// the first wine's lines, read on another core while the database is
// checked and the window built. The grid layout reads its rows its own way.
std::unique_ptr<WineListReadAhead> readAhead(const DbSettings &db, const AppSettings &settings, const QString &userData,
                                             QThreadPool &pool)
{
    if (settings.oldDesign || db.isOdbc() || !db.databaseFilePresent())
        return nullptr;
    return std::make_unique<WineListReadAhead>(
        WineListReadAhead::Request{db.databasePath(), userData, WineCardModel::kFirstRows, WineCardModel::kPageSize}, pool);
}

// What the start learns of its database.
struct Opened {
    QString problem; // what kept it from opening, when anything said so
    bool connected = false;
    bool upgradePending = false;
};

// The engine's check, the connection, and whether an upgrade waits; no
// window. The read-ahead begins as soon as the connection is open; when an
// upgrade waits, what it reads is dropped.
Opened openDatabase(TDataModule1 &data, const app::Folders &folders, WineListReadAhead *firstList)
{
    Opened out;
    const DbSettings &db = data.settings();
    out.problem = dataAccessProblem(db);
    if (!out.problem.isEmpty())
        return out;
    try {
        data.reconnect();
    } catch (const DbError &e) {
        out.problem = e.message();
        return out;
    }
    out.connected = data.isConnected();
    if (!out.connected)
        return out;
    if (firstList)
        firstList->start(data.ADOConnection1);
    out.upgradePending = db.databaseFilePresent() && upgrade::pending(data.ADOConnection1, folders, db);
    return out;
}

} // namespace

Startup::Startup(Options options)
    : m_options(std::move(options))
    , m_ownWork(m_options.work ? nullptr : std::make_unique<StartWork>())
    , m_work(m_options.work ? *m_options.work : *m_ownWork)
{
}

Startup::~Startup() = default;

bool Startup::start()
{
    const QString program = m_options.programFolder.isEmpty() ? app::findProgramFolder() : paths::folder(m_options.programFolder);
    prepareOnAnotherCore(m_work.pool());
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    prompt::setDefaultTitle(app::kDisplayName);

    m_instance = std::make_unique<SingleInstance>(app::kInstanceName, m_options.lockFolder);
    if (!m_instance->tryAcquire()) {
        prompt::information(QStringLiteral("%1 est déjà en exécution.").arg(app::kDisplayName));
        return false;
    }

    {
        GaugeWhenNeeded<TWait> wait;
        auto prepared = app::prepare(program, m_options.userData, wait);
        if (!prepared)
            return false;
        m_prepared = *prepared;
    }
    const app::Folders &folders = m_prepared.folders;
    // Not while a tonnel-cli command works on the same data; whoever holds
    // the folder settles what a killed backup, restore or compaction left.
    m_dataLock = std::make_unique<DataFolderLock>(m_prepared.db.dataFolder);
    const DataFolderLock::Result taken = m_dataLock->tryAcquire();
    if (taken == DataFolderLock::Result::HeldByOther) {
        prompt::error(m_dataLock->refusal());
        return false;
    }
    if (taken == DataFolderLock::Result::Acquired) {
        const QString note = maintenance::recoverInterrupted(m_prepared.db, folders.userData);
        if (!note.isEmpty())
            prompt::information(note);
    }
    if (!app::writeTest(app::kDisplayName + u' ' + app::kVersion, folders.userData + QStringLiteral("write.tmp")))
        return false;

    // No dossier is open yet: the numbering settings are read when one is.
    m_settings = AppSettings::read(folders.settingsFile(), -1);
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        shell::applyLanguage(*application, folders.program, m_settings.language);

    if (m_settings.testMdac && !dataAccessSufficient())
        TMdacMsg(folders.program).exec();

    TSplash splash;
    if (m_settings.splash)
        splash.showWhenSlow(kSplashAfter);
    splash.setGaugeMaximum(8);
    splash.setGauge(1);
    splash.setInfo(QStringLiteral("Initialisation de la base de données ..."));
    splash.setInfo(QStringLiteral("Chargement du logiciel ..."));
    splash.setGauge(4);

    m_data = std::make_unique<TDataModule1>(m_prepared.db);
    // Before the read-ahead reads the wine list by them.
    sortfiles::copyMissing(folders.userData, folders.templateFolder());
    std::unique_ptr<WineListReadAhead> firstList = readAhead(m_prepared.db, m_settings, folders.userData, m_work.pool());
    const Opened opened = openDatabase(*m_data, folders, firstList.get());
    if (!opened.connected) {
        cannotOpen(splash, opened.problem);
        return false;
    }
    if (opened.upgradePending) {
        // Begun before the upgrade, the read-ahead may have read the file
        // the upgrade compacts away: one is made on the upgraded database.
        firstList.reset();
        if (!upgradeDatabase(splash))
            return false;
        firstList = readAhead(m_prepared.db, m_settings, folders.userData, m_work.pool());
        if (firstList)
            firstList->start(m_data->ADOConnection1);
    }

    splash.setGauge(5);
    splash.setInfo(QStringLiteral("Chargement du logiciel ..."));
    splash.setGauge(6);
    splash.setGauge(7);
    m_main = std::make_unique<TMainForm>(*m_data, m_settings, folders);
    m_main->setReadAhead(std::move(firstList), [this](std::function<void()> job) { m_work.paintBeside(std::move(job)); });
    splash.setGauge(8);
    splash.close();
    m_main->show();
    return true;
}

void Startup::cannotOpen(TSplash &splash, const QString &problem)
{
    splash.hide();
    if (!problem.isEmpty())
        prompt::error(problem);
    prompt::error(QStringLiteral("EXECUTION IMPOSSIBLE !!\n\n"
                                 "Ce logiciel a rencontré un problème lors de la connexion à la base de données.\n"
                                 "Contactez notre support technique par e-mail : support@plexido.example"));
}

// Pending upgrade scripts run on the user's database, then the template of
// the installation is brought up to date. A script that stopped is kept for
// the next start: the user is told once, and the program opens on the
// database as it is.
bool Startup::upgradeDatabase(TSplash &splash)
{
    const app::Folders &folders = m_prepared.folders;
    upgrade::Log log(upgrade::logPath(folders.userData));
    const upgrade::Services services = maintenance::upgradeServices();
    GaugeWhenNeeded<TNewGauge> gauge;
    const upgrade::Pending done = upgrade::upgradeDatabase(
        *m_data, folders, services, log, [&splash](const QString &text) { splash.setInfo(text); }, &gauge);
    QStringList problems = done.failures;
    const QString templateProblem = upgrade::upgradeTemplate(folders, m_prepared.db, services, log);
    if (!templateProblem.isEmpty())
        problems << templateProblem;
    if (!m_data->isConnected()) {
        splash.hide();
        prompt::error(QStringLiteral("EXECUTION IMPOSSIBLE !!\n\nLa base de données n'a pas pu être rouverte après sa mise à "
                                     "jour.\n")
                      + problems.join(u'\n'));
        return false;
    }
    if (!problems.isEmpty())
        prompt::warning(QStringLiteral("La mise à jour de la base de données n'a pas pu être terminée.\n\n%1\n\n"
                                       "Le programme s'ouvre sur la base de données telle qu'elle est ; la mise à jour sera "
                                       "reprise au prochain démarrage. Le détail se trouve dans le journal %2.")
                            .arg(problems.join(u'\n'), QDir::toNativeSeparators(log.path())));
    return true;
}

int Startup::run()
{
    if (!start())
        return 1;
    return QApplication::exec();
}
