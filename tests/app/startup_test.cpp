/*
 * Tests of the program's start. Startup runs on the real program folder with prompt answers
 * scripted through prompt::setNextAnswer and each message asked recorded. They cover the user
 * folders and settings written, the single-instance lock, the failures that end a start with no
 * window, the upgrade of an older database before the main window, and the English language file.
 * Other tests start the built binary in a QProcess with its own environment, or check the splash
 * delay, the start thread's core affinity and the test helpers for typing and finding controls.
 * The fixture clears the recorded prompts around each test and gives each Startup a temporary lock
 * folder.
 */
#include "app/mdacmsg.h"
#include "app/splash.h"
#include "app/startup.h"
#include "app/startwork.h"
#include "mainwindow/mainform.h"
#include "platform/connection.h"
#include "platform/ini.h"
#include "platform/progress.h"
#include "platform/prompt.h"
#include "platform/singleinstance.h"
#include "shell/cardmodels.h"
#include "storage/appsettings.h"
#include "storage/bootstrap.h"
#include "storage/datalock.h"
#include "storage/datamodule.h"
#include "storage/dbversion.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/typing.h"
#include "texts/language.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest-spi.h>
#include <latch>
#include <optional>
#include <sched.h>

namespace {

// Joins every recorded message with " | ", so an unexpected question shows up in the assertion's
// output.
QString askedTexts()
{
    QStringList texts;
    for (const auto &a : prompt::asked())
        texts << a.message.text;
    return texts.join(QStringLiteral(" | "));
}

} // namespace

class StartupTest : public ::testing::Test
{
protected:
    // Cleared on both sides, so one test's messages or scripted answers never reach the next.
    void SetUp() override { prompt::clear(); }
    void TearDown() override { prompt::clear(); }
    // A private lock folder per test, so a Startup neither meets a running copy of the program nor
    // another test's lock.
    QTemporaryDir m_lock;
};

TEST_F(StartupTest, FirstStartLaysOutTheUserFoldersThenASecondStartCopiesNothing)
{
    // No user folder is given to Startup here, so the real home's Documents tree is used; its base
    // is removed before and after so the first start finds nothing.
    const QString base = QDir::homePath() + QStringLiteral("/Documents/Plexido Software Development/");
    const QString user = base + QStringLiteral("Korvane Tonnel a vin/");
    QDir(base).removeRecursively();
    {
        Startup startup({programFolder(), {}, m_lock.path()});
        ASSERT_TRUE(startup.start()) << askedTexts().toStdString();
        // A first start on nothing asks no question.
        EXPECT_TRUE(prompt::asked().isEmpty()) << askedTexts().toStdString();
        EXPECT_EQ(startup.folders().userData, user);
        for (const char *sub : {"Export", "Html", "Backup", "Data", "Data/Access", "Data/Images", "Data/Files"})
            EXPECT_TRUE(QDir(user + QLatin1String(sub)).exists()) << sub;
        for (const char *file : {"db.ini", "SortList.def", "Data/Access/TONNEL.MDB"})
            EXPECT_TRUE(QFile::exists(user + QLatin1String(file))) << file;
        EXPECT_FALSE(QFile::exists(user + QStringLiteral("write.tmp")));
        // Two warning files are laid out: one in the base folder shared by the maker's programs,
        // one in this program's own folder.
        QFile makerWarning(base + QStringLiteral("Avertissement.txt"));
        ASSERT_TRUE(makerWarning.open(QIODevice::ReadOnly));
        EXPECT_TRUE(makerWarning.readAll().startsWith(
            "ATTENTION : NE SUPPRIMEZ PAS CE REPERTOIRE \n\nCe répertoire contient les données des logiciels"));
        QFile programWarning(user + QStringLiteral("Avertissement.txt"));
        ASSERT_TRUE(programWarning.open(QIODevice::ReadOnly));
        EXPECT_TRUE(
            QString::fromUtf8(programWarning.readAll()).contains(QStringLiteral("du logiciels Korvane Tonnel à vin édités par")));

        TMainForm *main = startup.mainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Korvane Tonnel à vin 1.93 - Ma cave"));
        // The settings file is not written while the window is open; closing it writes every key,
        // as the checks below show.
        EXPECT_FALSE(QFile::exists(startup.folders().settingsFile()));
        // A marker row that the second start must still find once, proving it reused this database
        // rather than copying a fresh one.
        startup.data()->ADOConnection1.exec(QStringLiteral("INSERT INTO PROFILES (LoginName) VALUES ('Témoin')"));
        // The 700 width set here must be the one saved at close and restored by the second start.
        main->resize(700, 500);
        main->close();

        // The settings file did not exist: it is written with every key.
        const IniFile ini(startup.folders().settingsFile());
        EXPECT_EQ(ini.value(QStringLiteral("Properties"), QStringLiteral("FirstLaunch")), QStringLiteral("0"));
        EXPECT_EQ(ini.value(QStringLiteral("Properties"), QStringLiteral("Splash")), QStringLiteral("1"));
        EXPECT_EQ(ini.value(QStringLiteral("Scan"), QStringLiteral("MaxWidth")), QStringLiteral("5000"));
        EXPECT_EQ(ini.value(QStringLiteral("SMTP"), QStringLiteral("Port")), QStringLiteral("25"));
        EXPECT_EQ(ini.value(QStringLiteral("Design"), QStringLiteral("old")), QStringLiteral("0"));
        EXPECT_EQ(ini.value(QStringLiteral("Windows"), QStringLiteral("Width")), QStringLiteral("700"));
        EXPECT_EQ(ini.value(QStringLiteral("Windows"), QStringLiteral("State")), QStringLiteral("wsNormal"));
    }
    {
        // The same folders again: nothing is copied over the existing database, and the saved
        // width comes back.
        Startup again({programFolder(), {}, m_lock.path()});
        ASSERT_TRUE(again.start());
        EXPECT_EQ(again.data()->scalarQuery(QStringLiteral("SELECT Count(*) FROM PROFILES WHERE LoginName='Témoin'")), 1);
        EXPECT_EQ(again.mainWindow()->width(), 700);
        again.mainWindow()->close();
    }
    QDir(base).removeRecursively();
}

TEST_F(StartupTest, ASecondCopyIsTurnedAway)
{
    // The lock is taken under the program's name in the same lock folder, as if another copy were
    // running.
    SingleInstance first(QStringLiteral("KORVANE_TONNEL"), m_lock.path());
    ASSERT_TRUE(first.tryAcquire());
    QTemporaryDir user;
    Startup second({programFolder(), user.path(), m_lock.path()});
    EXPECT_FALSE(second.start());
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Korvane Tonnel à vin est déjà en exécution."));
    EXPECT_EQ(second.mainWindow(), nullptr);
    // The second start is turned away before it writes anything into its user folder.
    EXPECT_FALSE(QFile::exists(user.filePath(QStringLiteral("db.ini"))));
}

// The real program, closed by SIGTERM as by its user: the settings are saved.
TEST_F(StartupTest, TerminationSignalClosesTheWindowAndSavesTheSettings)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and TMPDIR point into a temporary folder so the user tree is made there; the XDG
    // variables are removed so nothing resolves outside it.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("TMPDIR"), home.path());
    // The offscreen platform lets the real program run with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(binary(QStringLiteral("tonnel")), {});
    ASSERT_TRUE(program.waitForStarted());
    const QString user = home.path() + QStringLiteral("/Documents/Plexido Software Development/Korvane Tonnel a vin/");
    // Waits up to 200 × 50 ms = 10 s for the database, then 1.5 s more for the start to finish,
    // before the signal.
    for (int i = 0; i < 200 && !QFile::exists(user + QStringLiteral("Data/Access/TONNEL.MDB")); ++i)
        QThread::msleep(50);
    QThread::msleep(1500);
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    // On Unix terminate() sends SIGTERM; a normal exit with code 0 and FirstLaunch=0 in the
    // settings show the window closed and saved as on a user's close.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(IniFile(user + QStringLiteral("tonnel.ini")).value(QStringLiteral("Properties"), QStringLiteral("FirstLaunch")),
              QStringLiteral("0"));
}

TEST(Display, WithoutOneTheProgramSaysSoAndLeaves)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With every display variable removed no platform can start; the program must exit non-zero
    // with exactly one line on stderr, mentioning "affichage".
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(binary(QStringLiteral("tonnel")), {});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_NE(program.exitCode(), 0);
    const QByteArray err = program.readAllStandardError();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("affichage"));
}

TEST(MdacMsg, ShowsTheShippedPageAndCloses)
{
    TMdacMsg window(programFolder());
    // The leading space is part of the button's caption.
    EXPECT_EQ(child<QPushButton>(window, "Btn_Close")->text(), QStringLiteral(" &Fermer"));
    EXPECT_TRUE(child<QTextBrowser>(window, "Browser")->toPlainText().contains(QStringLiteral("SQLite")));
    // exec() blocks, so the click is queued to run once its event loop is going; the dialog must
    // then end accepted.
    QTimer::singleShot(0, &window, [&] { QTest::mouseClick(child<QPushButton>(window, "Btn_Close"), Qt::LeftButton); });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
}

TEST(Typing, AccentedLettersReachTheWidget)
{
    QLineEdit edit;
    edit.show();
    // Accented letters, an em dash and "Œ" must reach the line edit unchanged.
    typeText(&edit, QStringLiteral("Château d'Yquem — Œnologie"));
    EXPECT_EQ(edit.text(), QStringLiteral("Château d'Yquem — Œnologie"));
}

namespace {
QWidget *g_window = nullptr; // EXPECT_NONFATAL_FAILURE reads no local
}

TEST(Controls, FoundByNameOrTheTestStops)
{
    QWidget window;
    window.setObjectName(QStringLiteral("Essai"));
    auto *ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setObjectName(QStringLiteral("Btn_Ok"));
    EXPECT_EQ(child<QPushButton>(window, "Btn_Ok"), ok);
    g_window = &window;
    // child reports a non-fatal failure naming the type, the name and the window, then throws
    // std::runtime_error; EXPECT_NONFATAL_FAILURE absorbs that report so this test itself passes.
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(child<QLineEdit>(*g_window, "Btn_Ok"), std::runtime_error),
                            "no QLineEdit named Btn_Ok in Essai");
    // Reset so no later code sees a pointer to the destroyed window.
    g_window = nullptr;
}

TEST_F(StartupTest, ADatabaseThatCannotBeOpenedEndsTheStart)
{
    QTemporaryDir user;
    // 8192 'x' bytes where the database should be: two messages are asked, the first naming the
    // file and the last the fatal one, and no window is built.
    writeFile(user.filePath(QStringLiteral("Data/Access/TONNEL.MDB")), QByteArray(8192, 'x'));
    Startup startup({programFolder(), user.path(), m_lock.path()});
    EXPECT_FALSE(startup.start());
    ASSERT_EQ(prompt::asked().size(), 2);
    EXPECT_TRUE(prompt::asked()[0].message.text.contains(QStringLiteral("TONNEL.MDB")));
    EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("EXECUTION IMPOSSIBLE !!\n\nCe logiciel a rencontré un problème")));
    EXPECT_EQ(startup.mainWindow(), nullptr);
}

// Whatever keeps the database from opening, found while the window is
// built, ends the start with the messages of a start that found it first,
// and no window is left.
TEST_F(StartupTest, EveryDatabaseThatCannotBeOpenedEndsTheStartWithoutAWindow)
{
    const struct {
        const char *what;
        // holder keeps a locking connection open for the whole iteration, until it goes out of
        // scope.
        std::function<void(const QString &file, std::optional<Connection> &holder)> spoil;
        QString told; // in the first message
    } cases[] = {
        {"not a database", [](const QString &file, auto &) { writeFile(file, QByteArray(8192, 'x')); }, QStringLiteral("TONNEL.MDB")},
        {"emptied", [](const QString &file, auto &) { writeFile(file, {}); },
         QStringLiteral("est vide (0 octets) : elle a perdu son contenu.")},
        {"locked by another program",
         [](const QString &file, auto &holder) {
             holder.emplace();
             holder->openFile(file);
             // BEGIN EXCLUSIVE on a second connection keeps the file locked while the start tries
             // to open it.
             holder->exec(QStringLiteral("BEGIN EXCLUSIVE"));
         },
         QStringLiteral("TONNEL.MDB")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, since the fixture clears only once per test.
        prompt::clear();
        QTemporaryDir user;
        NoProgress progress;
        // Lays out a fresh user folder and database, whose path the case then spoils.
        const auto prepared = app::prepare(programFolder(), user.path(), progress);
        ASSERT_TRUE(prepared);
        std::optional<Connection> holder;
        c.spoil(prepared->db.databasePath(), holder);

        Startup startup({programFolder(), user.path(), m_lock.path()});
        EXPECT_FALSE(startup.start());
        ASSERT_EQ(prompt::asked().size(), 2) << askedTexts().toStdString();
        EXPECT_EQ(prompt::asked()[0].message.icon, prompt::Icon::Error);
        EXPECT_TRUE(prompt::asked()[0].message.text.contains(c.told)) << askedTexts().toStdString();
        EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("EXECUTION IMPOSSIBLE !!\n\nCe logiciel a rencontré un problème")));
        EXPECT_EQ(startup.mainWindow(), nullptr);
        // No main window is left among the top-level widgets, so one built before the failure was
        // destroyed.
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TMainForm *>(w), nullptr);
    }
}

// The main window reads nothing before it is shown: it can be built while
// its database is still being opened.
TEST_F(StartupTest, TheMainWindowIsBuiltBeforeItsDatabaseOpens)
{
    QTemporaryDir user;
    NoProgress progress;
    const auto prepared = app::prepare(programFolder(), user.path(), progress);
    ASSERT_TRUE(prepared);
    AppSettings settings = AppSettings::read(prepared->folders.settingsFile(), -1);
    TDataModule1 data(prepared->db);
    TMainForm main(data, settings, prepared->folders);
    // The data module is built unconnected and the window is built before reconnect; it reads only
    // once shown.
    ASSERT_FALSE(data.isConnected());
    data.reconnect();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Dossier 1 is open, and the wine cards match the WINE rows of that dossier.
    EXPECT_EQ(main.currentDossier(), 1);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Korvane Tonnel à vin 1.93 - Ma cave"));
    EXPECT_EQ(main.wineCards().cardCount(), data.scalarQuery(QStringLiteral("SELECT Count(*) FROM WINE WHERE Id_File=1")));
    main.close();
}

// The program does not start on data a tonnel-cli command is working on.
TEST_F(StartupTest, DataInUseByACommandEndsTheStart)
{
    QTemporaryDir user;
    NoProgress progress;
    const auto prepared = app::prepare(programFolder(), user.path(), progress);
    ASSERT_TRUE(prepared);
    // The lock a command takes on the data folder, held for the test's whole scope.
    DataFolderLock command(prepared->db.dataFolder);
    ASSERT_EQ(command.tryAcquire(), DataFolderLock::Result::Acquired);

    Startup startup({programFolder(), user.path(), m_lock.path()});
    EXPECT_FALSE(startup.start());
    EXPECT_EQ(startup.mainWindow(), nullptr);
    // The message names the data folder, cleaned and in native separators.
    EXPECT_TRUE(prompt::lastText().contains(QDir::toNativeSeparators(QDir::cleanPath(prepared->db.dataFolder))))
        << prompt::lastText().toStdString();
}

// A start settles what a killed command left in the data folder.
TEST_F(StartupTest, WorkLeftByAKilledCommandIsRemovedAtTheNextStart)
{
    QTemporaryDir user;
    NoProgress progress;
    const auto prepared = app::prepare(programFolder(), user.path(), progress);
    ASSERT_TRUE(prepared);
    const QString access = prepared->db.dataFolder + QStringLiteral("Access/");
    // Leftovers named like a command's unfinished work beside the database and in Backup must be
    // removed by the start, while "notes.txt" of the user stays.
    writeFile(access + QStringLiteral(".tonnel-compact-x1"), "half a copy");
    writeFile(access + QStringLiteral(".tonnel-compact-x1-journal"), "its journal");
    writeFile(user.filePath(QStringLiteral("Backup/.tonnel-backup-x2/temp.cab")), "half an archive");
    writeFile(access + QStringLiteral("notes.txt"), "the user's");

    Startup startup({programFolder(), user.path(), m_lock.path()});
    ASSERT_TRUE(startup.start()) << askedTexts().toStdString();
    // QDir::Hidden is needed, since the leftover names begin with a dot.
    QStringList left = QDir(access).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("TONNEL.MDB"), QStringLiteral("notes.txt")}));
    EXPECT_FALSE(QFileInfo::exists(user.filePath(QStringLiteral("Backup/.tonnel-backup-x2"))));
    startup.mainWindow()->close();
}

// The numbering settings of the open dossier are not overwritten by those
// read before any dossier was open.
TEST_F(StartupTest, NumberingSettingsOfADossierSurviveAQuit)
{
    QTemporaryDir user;
    // Numbering settings of dossier 1 exist before the start; after quitting, every one must still
    // hold its value.
    writeFile(user.filePath(QStringLiteral("tonnel.ini")),
              "[AutoCalc]\r\nAutoCalcCode#1=1\r\nCodePrefix#1=VIN-\r\nCodeSufix#1=-B\r\nFormatCodeCount#1=4\r\n");
    {
        Startup startup({programFolder(), user.path(), m_lock.path()});
        ASSERT_TRUE(startup.start()) << askedTexts().toStdString();
        ASSERT_EQ(startup.mainWindow()->currentDossier(), 1);
        startup.mainWindow()->close();
    }
    const IniFile ini(user.filePath(QStringLiteral("tonnel.ini")));
    EXPECT_EQ(ini.value(QStringLiteral("AutoCalc"), QStringLiteral("AutoCalcCode#1")), QStringLiteral("1"));
    EXPECT_EQ(ini.value(QStringLiteral("AutoCalc"), QStringLiteral("CodePrefix#1")), QStringLiteral("VIN-"));
    EXPECT_EQ(ini.value(QStringLiteral("AutoCalc"), QStringLiteral("CodeSufix#1")), QStringLiteral("-B"));
    EXPECT_EQ(ini.value(QStringLiteral("AutoCalc"), QStringLiteral("FormatCodeCount#1")), QStringLiteral("4"));
}

// An older database is brought up to date before the main window opens.
TEST_F(StartupTest, AnOlderDatabaseIsUpgradedBeforeTheMainWindow)
{
    QTemporaryDir user;
    NoProgress progress;
    const auto prepared = app::prepare(programFolder(), user.path(), progress);
    ASSERT_TRUE(prepared);
    {
        Connection c;
        c.openFile(prepared->db.databasePath());
        // Dropping a column and stamping an older version makes the database older, so the shipped
        // script must add the column back.
        c.exec(QStringLiteral("ALTER TABLE WINE DROP COLUMN Food"));
        dbversion::write(c, QStringLiteral("1.9"));
    }
    // The one question is whether to back up first; answering yes leaves one file in Backup/Maj.
    prompt::setNextAnswer(prompt::Yes);
    Startup startup({programFolder(), user.path(), m_lock.path()});
    ASSERT_TRUE(startup.start()) << askedTexts().toStdString();
    ASSERT_EQ(prompt::asked().size(), 1) << askedTexts().toStdString();
    EXPECT_EQ(prompt::asked()[0].message.text,
              QStringLiteral("Souhaitez-vous effectuer une sauvegarde de la base de données avant la mise à jour ?"));
    Connection &c = startup.data()->ADOConnection1;
    EXPECT_EQ(dbversion::read(c), app::kVersion);
    EXPECT_TRUE(c.select(QStringLiteral("SELECT * FROM WINE WHERE 1=0")).names.contains(QStringLiteral("Food")));
    // The script copied into the user folder is gone once it finished.
    EXPECT_FALSE(QFile::exists(user.filePath(QStringLiteral("BD_193.maj"))));
    EXPECT_EQ(QDir(user.filePath(QStringLiteral("Backup/Maj"))).entryList(QDir::Files).size(), 1);
    // Maj.Log records each SQL statement run with its result.
    EXPECT_TRUE(QString::fromUtf8(readFile(user.filePath(QStringLiteral("Maj.Log"))))
                    .contains(QStringLiteral("SQL:ALTER TABLE WINE ADD COLUMN Food LONGTEXT (Ok)")));
    startup.mainWindow()->close();
}

// What a script changes is what the window shows: the wine list read ahead
// of the window is read from the upgraded database.
TEST_F(StartupTest, TheWindowShowsWhatTheUpgradeWrote)
{
    QTemporaryDir user;
    NoProgress progress;
    ASSERT_TRUE(app::prepare(programFolder(), user.path(), progress));
    // A script in the user folder runs even on a current database; the backup question is answered
    // No.
    writeFile(user.filePath(QStringLiteral("Local.maj")), "SqlExe{UPDATE WINE SET Title='Témoin de la mise à jour'}\n");
    prompt::setNextAnswer(prompt::No);
    Startup startup({programFolder(), user.path(), m_lock.path()});
    ASSERT_TRUE(startup.start()) << askedTexts().toStdString();
    EXPECT_EQ(prompt::asked().size(), 1) << askedTexts().toStdString();
    // A script that ran to its end is removed.
    EXPECT_FALSE(QFile::exists(user.filePath(QStringLiteral("Local.maj"))));
    TMainForm *main = startup.mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    const WineCardModel &cards = main->wineCards();
    ASSERT_GT(cards.cardCount(), 0);
    // The first card carries the new title, so the list was read after the scripts ran.
    EXPECT_EQ(cards.card(0).title, QStringLiteral("Témoin de la mise à jour"));
    main->close();
}

// A script that stops is kept for the next start; the user is told once and
// the program opens on the database as it is.
TEST_F(StartupTest, AScriptThatStopsIsKeptAndTheProgramOpens)
{
    QTemporaryDir user;
    NoProgress progress;
    ASSERT_TRUE(app::prepare(programFolder(), user.path(), progress));
    // This script stops before its end, so it must stay for the next start.
    writeFile(user.filePath(QStringLiteral("Local.maj")), "// essai\nTableExists(WINE)\nFieldExists(NOWHERE.X)\nEND\nEND\n");
    prompt::setNextAnswer(prompt::No);
    Startup startup({programFolder(), user.path(), m_lock.path()});
    ASSERT_TRUE(startup.start()) << askedTexts().toStdString();
    // Two questions: the backup question, then a warning naming the script and the log; the main
    // window still opens.
    ASSERT_EQ(prompt::asked().size(), 2) << askedTexts().toStdString();
    const QString told = prompt::asked()[1].message.text;
    EXPECT_EQ(prompt::asked()[1].message.icon, prompt::Icon::Warning);
    EXPECT_TRUE(told.contains(QStringLiteral("Local.maj"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Maj.Log"))) << told.toStdString();
    EXPECT_TRUE(QFile::exists(user.filePath(QStringLiteral("Local.maj"))));
    ASSERT_NE(startup.mainWindow(), nullptr);
    startup.mainWindow()->close();
}

// A start that is over within the delay never shows the splash; one that
// takes longer shows it at its next step.
TEST(Splash, ShowsOnlyWhenStartUpIsSlow)
{
    using namespace std::chrono_literals;
    const struct {
        std::optional<std::chrono::milliseconds> after; // none: the splash is switched off
        bool shown;
    } cases[] = {{0ms, true}, {1h, false}, {std::nullopt, false}};
    for (const auto &c : cases) {
        TSplash splash;
        if (c.after)
            splash.showWhenSlow(*c.after);
        splash.setGaugeMaximum(8);
        splash.setGauge(1);
        splash.setInfo(QStringLiteral("Chargement du logiciel ..."));
        EXPECT_EQ(splash.isVisible(), c.shown) << (c.after ? c.after->count() : -1);
        // The gauge keeps its value whether or not the splash is shown.
        EXPECT_EQ(splash.gauge(), 1);
    }
}

// The language of the settings file is taken at the start: English puts the
// shipped language file over the main window and the messages.
TEST_F(StartupTest, EnglishFromTheSettingsFile)
{
    // Uses the real home tree, where the settings file asks for English before the start.
    const QString user = QDir::homePath() + QStringLiteral("/Documents/Plexido Software Development/Korvane Tonnel a vin/");
    ASSERT_TRUE(QDir().mkpath(user));
    {
        QFile ini(user + QStringLiteral("tonnel.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Properties]\r\nLanguage=English\r\n");
    }
    {
        Startup startup({programFolder(), {}, m_lock.path()});
        ASSERT_TRUE(startup.start()) << askedTexts().toStdString();
        // The base name is the program folder + "English", so the files read are that name with
        // ".ssl" and ".csl".
        EXPECT_EQ(texts::baseName(), programFolder() + QStringLiteral("English"));
        TMainForm *main = startup.mainWindow();
        // Lets queued events run, so the window pass has handled the menu's actions before their
        // text is read.
        QTest::qWait(20);
        EXPECT_EQ(main->findChild<QAction *>(QStringLiteral("Popup_File_Exit"))->text(), QStringLiteral("E&xit"));
        EXPECT_TRUE(main->findChild<QAction *>(QStringLiteral("Popup_File_Language_English"))->isChecked());
        // A French message goes through the translator set at start and is shown in English.
        prompt::information(QStringLiteral("Le disque est plein : libérez de la place, puis recommencez."));
        EXPECT_EQ(prompt::lastText(), QStringLiteral("The disk is full: free some space, then try again."));
        main->close();
    }
    // Base name and translator are reset, so later tests see French again.
    texts::setBaseName({});
    prompt::setTranslator({});
    // Closing keeps the language in the settings file.
    EXPECT_EQ(AppSettings::read(user + QStringLiteral("tonnel.ini"), -1).language, QStringLiteral("English"));
}

// The start's own thread leaves the core of the thread that made it to that
// thread, whenever another is allowed; its jobs run one after the other.
// Qt's pool keeps to the maker's core on a small machine, but while it
// paints beside the window.
TEST(StartWorkTest, WorksOffTheMakersCoreAndKeepsQtsPoolOnIt)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    // The core of the test thread when StartWork is made; if the thread moves during construction
    // the comparison means nothing, hence the skip.
    const int maker = sched_getcpu();
    StartWork work;
    if (sched_getcpu() != maker)
        GTEST_SKIP() << "the test's thread changed cores while the work was made";
    // most keeps the highest number of jobs running at once; 1 shows the jobs run one after the
    // other.
    std::atomic<int> running = 0, most = 0;
    cpu_set_t seen;
    CPU_ZERO(&seen);
    for (int i = 0; i < 3; ++i)
        work.pool().start([&] {
            most = std::max(most.load(), ++running);
            // seen ends up holding the affinity of the last job to run.
            sched_getaffinity(0, sizeof seen, &seen);
            QThread::msleep(5);
            --running;
        });
    work.pool().waitForDone();
    EXPECT_EQ(most.load(), 1);
    // With one allowed core there is nowhere else to go, so the affinity checks stop here.
    if (CPU_COUNT(&allowed) < 2)
        return;
    EXPECT_FALSE(CPU_ISSET(maker, &seen));
    // Every allowed core but the maker's.
    EXPECT_EQ(CPU_COUNT(&seen), CPU_COUNT(&allowed) - 1);

    // A job that paints runs on a thread of Qt's global pool, where Qt fills
    // inline, off the maker's core.
    QThreadPool *qtPool = QThreadPool::globalInstance();
    bool inQtPool = false;
    cpu_set_t painting;
    CPU_ZERO(&painting);
    std::atomic<bool> painted = false;
    work.paintBeside([&] {
        inQtPool = qtPool->contains(QThread::currentThread());
        sched_getaffinity(0, sizeof painting, &painting);
        painted = true;
    });
    // Not waitForDone(): it would end the pool's threads.
    while (!painted || qtPool->activeThreadCount() > 0)
        QThread::msleep(1);
    // The painting job ran on a thread of Qt's global pool, and off the maker's core.
    EXPECT_TRUE(inQtPool);
    EXPECT_FALSE(CPU_ISSET(maker, &painting));

    // With two cores or fewer, every thread of Qt's global pool, where the
    // fills of a paint go, stays on the maker's core, the painting one too
    // once its job is done.
    if (CPU_COUNT(&allowed) > 2)
        return;
    const int threads = qtPool->maxThreadCount();
    // One job per pool thread; the latch holds each job until all have arrived, so every job has
    // its own thread and each thread's affinity is sampled.
    std::latch all(threads);
    std::vector<cpu_set_t> cores(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i)
        qtPool->start([&, i] {
            sched_getaffinity(0, sizeof cores[size_t(i)], &cores[size_t(i)]);
            all.arrive_and_wait();
        });
    qtPool->waitForDone();
    for (const cpu_set_t &set : cores) {
        // Each pool thread is confined to the maker's core alone.
        EXPECT_EQ(CPU_COUNT(&set), 1);
        EXPECT_TRUE(CPU_ISSET(maker, &set));
    }
}
