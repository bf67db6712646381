/*
 * Exercises the start-up steps that run before any window: app::prepare places the user data and
 * copies the database on first start, prepareUserDataFolder and userDataRules choose the user data
 * folder, writeTest checks that a folder can be written, and AppSettings reads and writes the
 * settings file. Each test reads what the user was told through prompt, and the first-start copy
 * reports to a progress object, which RecordingProgress keeps. Installations and user folders are
 * built in temporary directories, with real resources copied from programFolder().
 */
#include "platform/ini.h"
#include "platform/progress.h"
#include "platform/prompt.h"
#include "storage/appsettings.h"
#include "storage/bootstrap.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>

namespace {

// Remembers what the first-start copy showed.
struct RecordingProgress : NoProgress {
    // open() only sets the flag, so a test can tell whether the progress window would have been
    // shown at all; position() is the one inherited from NoProgress.
    void open() override { opened = true; }
    // Only the last task name given is kept.
    void setTask(const QString &t) override { task = t; }
    bool opened = false;
    QString task;
};

} // namespace

// The window-free steps of the start-up: the user data folder, the first
// copy of the template database and the settings file.
class StartupTest : public ::testing::Test
{
protected:
    // Clearing the recorded prompts on both sides limits lastText() and asked() to what the
    // current test caused.
    void SetUp() override { prompt::clear(); }
    void TearDown() override { prompt::clear(); }
};

TEST_F(StartupTest, InstallationCarryingItsOwnDataIsMovedAndTheUserTold)
{
    QTemporaryDir program, user;
    const QString p = program.path() + u'/';
    // The installation gets its own db.ini and a filled Data folder, so prepare is expected to
    // move that data to the user folder (CopiedProgramData) instead of copying the template.
    QFile::copy(programFolder() + QStringLiteral("Ressources/DB/db.ini"), p + QStringLiteral("db.ini"));
    QDir().mkpath(p + QStringLiteral("Data/Access"));
    QFile::copy(programFolder() + QStringLiteral("Ressources/DB/Data/Access/TONNEL.MDB"),
                p + QStringLiteral("Data/Access/TONNEL.MDB"));
    writeFile(p + QStringLiteral("Data/Images/Wine1.jpg"));
    writeFile(p + QStringLiteral("Data/Files/File1.f"));
    // The user folder already holds an image of the same name with the content "old", to see which
    // copy wins.
    writeFile(user.filePath(QStringLiteral("Data/Images/Wine1.jpg")), "old");

    RecordingProgress progress;
    const auto prepared = app::prepare(p, user.path(), progress);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->copy, app::FirstStart::CopiedProgramData);
    EXPECT_TRUE(progress.opened);
    EXPECT_EQ(progress.task, QStringLiteral("TRANSFERT DES DONNEES"));
    // Three is the same count as the files placed under the installation's Data folder above.
    EXPECT_EQ(progress.position(), 3);
    const QString data = user.path() + QStringLiteral("/Data/");
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("Access/TONNEL.MDB")));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("Files/File1.f")));
    QFile image(data + QStringLiteral("Images/Wine1.jpg"));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    // The bytes are not "old", so the installation's image replaced the one already in the user
    // folder.
    EXPECT_EQ(image.readAll(), QByteArray("x"));
    EXPECT_EQ(prompt::lastText(), QStringLiteral("IMPORTANT !!\n\nLa base de données a été transférée dans le réperoire :\n")
                                      + data + QStringLiteral("\n\nNE SUPPRIMEZ PAS CE REPERTOIRE"));

    // The template is copied silently; a database already there is kept.
    prompt::clear();
    RecordingProgress again;
    // On this second run the database is already in the user folder, so nothing is copied and no
    // progress window opens.
    EXPECT_EQ(app::prepare(p, user.path(), again)->copy, app::FirstStart::NotNeeded);
    EXPECT_FALSE(again.opened);
    EXPECT_TRUE(prompt::asked().isEmpty());
}

TEST_F(StartupTest, NoTemplateToCopyEndsTheStart)
{
    QTemporaryDir program, user;
    NoProgress progress;
    // An empty installation has no template database, so prepare gives no result and tells the
    // user the start cannot go on.
    EXPECT_FALSE(app::prepare(program.path(), user.path(), progress));
    EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("EXECUTION IMPOSSIBLE !!\n\nCertains composants nécessaires")));
}

TEST_F(StartupTest, WhereTheUserDataFolderLies)
{
    QTemporaryDir program, base;
    const QString p = program.path() + u'/';
    app::UserDataRules rules;
    rules.documents = base.path();
    rules.appDataDir = QStringLiteral("appexe");
    // "appexe" keeps the user data in the program folder itself.
    EXPECT_EQ(app::prepareUserDataFolder(p, rules), p);
    rules.appDataDir.clear();
    rules.removable = true;
    // A removable drive does too, and the Data/Access folder is created there.
    EXPECT_EQ(app::prepareUserDataFolder(p, rules), p);
    EXPECT_TRUE(QDir(p + QStringLiteral("Data/Access")).exists());
    rules.removable = false;
    rules.appDataDir = base.path() + QStringLiteral("/Mes données\\");
    // Otherwise appDataDir is the base: its trailing backslash becomes a slash and a subfolder is
    // added, spelt without accents as plainLetters spells it.
    EXPECT_EQ(app::prepareUserDataFolder(p, rules), base.path() + QStringLiteral("/Mes données/Korvane Tonnel a vin/"));

    writeFile(p + QStringLiteral("directories.ini"), "[Path]\r\nAppDataDir=appexe\r\n");
    writeFile(p + QStringLiteral("tonnel.dpr"));
    // userDataRules reads AppDataDir from directories.ini in the program folder, and the presence
    // of tonnel.dpr there marks a developer copy.
    const app::UserDataRules read = app::userDataRules(p);
    EXPECT_EQ(read.appDataDir, QStringLiteral("appexe"));
    EXPECT_TRUE(read.developerCopy);
    // Only lowercase accented letters are replaced: É and Ç stay, while ç, ü, ô and î become c, u,
    // o and i.
    EXPECT_EQ(app::plainLetters(QStringLiteral("Tonnel à vin ÉÇçüôî")), QStringLiteral("Tonnel a vin ÉÇcuoi"));
}

TEST_F(StartupTest, WriteTestTellsWhichFolderIsNotWritable)
{
    // The message names the folder of the file that could not be made, without the file name, and
    // gives the title in capitals except for the à.
    EXPECT_FALSE(app::writeTest(QStringLiteral("Korvane Tonnel à vin 1.93"), QStringLiteral("/nonexistent/dir/write.tmp")));
    EXPECT_EQ(prompt::lastText(),
              QStringLiteral("KORVANE TONNEL à VIN 1.93 : EXECUTION IMPOSSIBLE\n\nPour utiliser ce logiciel vous devez :\n\n"
                             "  - Soit avoir un compte administrateur\n"
                             "  - Soit avoir des droits en écriture sur le répertoire : /nonexistent/dir\n\n"));
}

TEST_F(StartupTest, SettingsKeepTheirKeysAndDossierSwitches)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tonnel.ini"));
    // Per-dossier values carry "#" and the dossier number in their key, as CodePrefix#3 for
    // dossier 3.
    writeFile(path, "[Properties]\r\nSortId=7\r\nHideBigFontMsg=1\r\n[AutoCalc]\r\nCodePrefix#3=VIN-\r\n");
    AppSettings s = AppSettings::read(path, 3);
    EXPECT_EQ(s.sortId, 7);
    EXPECT_TRUE(s.hideBigFontMsg);
    EXPECT_EQ(s.codePrefix, QStringLiteral("VIN-"));
    // Keys absent from the file take their defaults: one format code, JPEG quality 100 and -1 for
    // left.
    EXPECT_EQ(s.formatCodeCount, 1);
    EXPECT_EQ(s.jpegQuality, 100);
    EXPECT_EQ(s.left, -1);
    s.write(path, 3);
    // back is read before the dossier-0 write below, so the checks on it at the end test the first
    // round trip only.
    const AppSettings back = AppSettings::read(path, 3);
    // Values read for one dossier never land on another's keys.
    AppSettings none = AppSettings::read(path, 0);
    none.write(path, 3);
    EXPECT_EQ(AppSettings::read(path, 3).codePrefix, QStringLiteral("VIN-"));
    EXPECT_EQ(back.sortId, 7);
    EXPECT_EQ(back.codePrefix, QStringLiteral("VIN-"));
    // Writing also stores values that were not in the file before, such as FormatCodeCount under
    // dossier 3's key.
    EXPECT_TRUE(IniFile(path).hasKey(QStringLiteral("AutoCalc"), QStringLiteral("FormatCodeCount#3")));
}

// A compaction of an older version cut short left the database only under
// its "~" name: the start puts it back rather than copying a fresh template
// over the user's cellar; when both files are there, the "~" one is kept.
TEST_F(StartupTest, DatabaseStrandedUnderItsTildeNameIsPutBack)
{
    QTemporaryDir user;
    NoProgress progress;
    const auto first = app::prepare(programFolder(), user.path(), progress);
    ASSERT_TRUE(first);
    // The path comes from the settings returned by the first prepare, which copied the template
    // into the new user folder.
    const QString database = first->db.databasePath();
    const QString tilde = app::strandedName(database);
    // strandedName puts "~" before the extension of the database file.
    EXPECT_TRUE(tilde.endsWith(QStringLiteral("/Access/TONNEL~.MDB")));
    {
        // The block ends the Connection's life before the file is renamed below.
        Connection c;
        c.openFile(database);
        c.exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (1, 'Témoin')"));
    }
    ASSERT_TRUE(QFile::rename(database, tilde));

    prompt::clear();
    const auto again = app::prepare(programFolder(), user.path(), progress);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->copy, app::FirstStart::NotNeeded);
    // The "~" file is renamed back, not copied, so it no longer exists and the row written before
    // is found again.
    EXPECT_FALSE(QFileInfo::exists(tilde));
    {
        Connection c;
        c.openFile(database);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Count(*) FROM WINE WHERE Title='Témoin'")).toInt(), 1);
    }
    EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("remise sous son nom"))) << prompt::lastText().toStdString();

    // Now both files exist: the "~" one gets other bytes, and prepare must leave them as they are
    // and tell the user.
    writeFile(tilde, "an older copy");
    prompt::clear();
    ASSERT_TRUE(app::prepare(programFolder(), user.path(), progress));
    EXPECT_EQ(readFile(tilde), "an older copy");
    EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("conservé pour examen"))) << prompt::lastText().toStdString();
}
