/*
 * Tests the maintenance operations (backup, restore, compaction, the backup history and the
 * command-line tool) on the data set set up by MainWindowTest. Menu entries are triggered by
 * object name, and their dialogs are scripted in advance: prompt::setNextFileName and
 * prompt::setNextAnswer must be queued before the trigger, because the action runs to completion
 * inside it. prompt::lastText then gives the final message. Other tests call the maintenance
 * functions directly with NoProgress. Each test checks the database rows and also the files left
 * in the images and Backup folders.
 */
#include "support/mainwindowtest.h"

#include "maintenance/backup.h"
#include "maintenance/compact.h"
#include "maintenance/maintenancewindows.h"
#include "maintenance/restore.h"
#include "mainwindow/mainform.h"
#include "platform/cabinet.h"
#include "platform/progress.h"
#include "platform/prompt.h"
#include "storage/firststart.h"
#include "support/controls.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Creates the parent folders first, so tests can write into subfolders that do not exist yet. The
// ASSERT inside this void helper only returns from the helper, so the calling test goes on after a
// failed open.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing or unreadable file reads as an empty array, so a comparison with the expected content
// fails instead of erroring.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class MaintenanceTest : public MainWindowTest
{
protected:
    void showMainWindow() { show(); }
    // Looks the action up on the main form by object name. A missing or disabled action fails here
    // rather than silently doing nothing. As in writeFile, the ASSERTs only end this helper.
    void trigger(const char *name)
    {
        QAction *a = m_form->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    // Smallest wine Id. An empty WINE table gives a null value, which converts to 0.
    qint64 firstWine() { return scalar(QStringLiteral("SELECT Min(Id) FROM WINE")).toLongLong(); }
    // Ends with a slash so that picture file names can be appended directly.
    QString images() { return data().dataFolder() + QStringLiteral("Images/"); }
    QString archive(const QString &name) { return userData() + QStringLiteral("Backup/") + name; }
    // Backs up without the menu or a progress display, with "Essai" as the description, and
    // returns the success flag of backupTo.
    bool backup(const QString &file)
    {
        NoProgress progress;
        return maintenance::backupTo(data(), file, QStringLiteral("Essai"), progress);
    }
};

// Through the menu: backup, delete a wine and its picture, add another
// picture, restore: the wine and its picture are back, the new one gone.
TEST_F(MaintenanceTest, RestoreBringsBackTheWineAndItsPicture)
{
    showMainWindow();
    const qint64 wine = firstWine();
    // The picture's exact bytes are compared after the restore, so any change to its content is
    // caught.
    const QByteArray picture("\xff\xd8 picture of the wine");
    writeFile(data().wineImagePath(wine), picture);
    // Total wine count before the deletion; after the restore it must be the same again.
    const qint64 wines = count(QStringLiteral("WINE"));

    const QString file = archive(QStringLiteral("essai.bkp"));
    // The backup action asks for a file name and takes this queued one.
    prompt::setNextFileName(file);
    trigger("Popup_Tools_DataBase_Backup");
    ASSERT_EQ(prompt::lastText(), QStringLiteral("Sauvegarde effectuée."));
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(m_form->isEnabled());
    EXPECT_GE(m_form->currentDossier(), 0) << "a backup leaves the dossier open";

    // Deleted after the backup, so only the archive still holds this wine and its picture.
    db().exec(QStringLiteral("DELETE FROM WINE WHERE Id=%1").arg(wine));
    QFile::remove(data().wineImagePath(wine));
    // Made after the backup; the restore must remove it, which shows the images folder is replaced
    // rather than merged.
    writeFile(images() + QStringLiteral("Wine99999.jpg"), "added later");

    // Asked first, "Non" by default: nothing changes and the dossier stays open.
    prompt::clear();
    prompt::setNextFileName(file);
    trigger("Popup_Tools_DataBase_restore");
    // The question names the archive and its modification date in the dd/MM/yyyy à hh:mm form.
    EXPECT_EQ(prompt::lastText(),
              QStringLiteral("Restaurer la sauvegarde « essai.bkp » du %1 ?\n\nToute la base de données, tous ses dossiers "
                             "compris, sera remplacée par le contenu de cette sauvegarde : ce qui a été saisi depuis sera perdu.")
                  .arg(QFileInfo(file).lastModified().toString(QStringLiteral("dd/MM/yyyy à hh:mm"))));
    EXPECT_EQ(prompt::asked().last().message.defaultButton, prompt::No);
    // The wine is still missing, so declining changed nothing.
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id=%1").arg(wine)), 0);
    EXPECT_GE(m_form->currentDossier(), 0);

    prompt::setNextFileName(file);
    prompt::setNextAnswer(prompt::Yes);
    trigger("Popup_Tools_DataBase_restore");
    ASSERT_EQ(prompt::lastText(), QStringLiteral("Sauvegarde restaurée."));
    // After a restore no dossier is open (-1), yet the form stays enabled.
    EXPECT_EQ(m_form->currentDossier(), -1);
    EXPECT_TRUE(m_form->isEnabled());
    EXPECT_EQ(count(QStringLiteral("WINE")), wines);
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id=%1").arg(wine)), 1);
    EXPECT_EQ(readFile(data().wineImagePath(wine)), picture);
    EXPECT_FALSE(QFileInfo::exists(images() + QStringLiteral("Wine99999.jpg")));
    // The archive's own row came back with the database; the restore adds one.
    EXPECT_EQ(count(QStringLiteral("BACKUP"), QStringLiteral("Description='Restauration de la base de données'")), 1);
    // No work file is left in the backup folder.
    EXPECT_EQ(QDir(userData() + QStringLiteral("Backup")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("essai.bkp")});
}

// An archive the restore refuses leaves the dossier that was open open.
TEST_F(MaintenanceTest, ARefusedRestoreKeepsTheDossierOpen)
{
    showMainWindow();
    const QString file = archive(QStringLiteral("faux.bkp"));
    // Plain text, so the restore rejects it before anything is replaced.
    writeFile(file, "not a cabinet");
    prompt::setNextFileName(file);
    prompt::setNextAnswer(prompt::Yes);
    trigger("Popup_Tools_DataBase_restore");
    EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("ce n'est pas une archive de sauvegarde")))
        << prompt::lastText().toStdString();
    // Dossier 1, its title and its eleven wine cards are as they were before the attempt.
    EXPECT_EQ(m_form->currentDossier(), 1);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Korvane Tonnel à vin 1.93 - Ma cave"));
    EXPECT_EQ(m_form->wineCards().cardCount(), 11);
    EXPECT_TRUE(m_form->isEnabled());
}

TEST_F(MaintenanceTest, DamagedOrForeignArchiveReplacesNothing)
{
    // The Backup folder holds both the files packed into the test cabinets and the cabinets
    // themselves.
    const QString work = userData() + QStringLiteral("Backup/");
    writeFile(work + QStringLiteral("Wine1.jpg"), "jpeg");
    // Text under the database's file name, so a cabinet holding it has a database entry that
    // cannot be opened as one.
    writeFile(work + QStringLiteral("TONNEL.MDB"), "this is not a database at all, only some text to fill a page");
    const QString plainDb = userData() + QStringLiteral("plain.db");
    // A raw copy of the live database file, which is not a cabinet, must be refused like plain
    // text.
    QFile::copy(data().settings().databasePath(), plainDb); // like a pre-upgrade copy
    struct Case {
        const char *name;
        std::function<void(const QString &)> make;
        const char *why;
    };
    const std::vector<Case> cases = {
        {"text.bkp", [](const QString &f) { writeFile(f, "not a cabinet"); }, "ce n'est pas une archive de sauvegarde"},
        {"copy.bkp", [&](const QString &f) { QFile::copy(plainDb, f); }, "ce n'est pas une archive de sauvegarde"},
        {"nodb.bkp",
         [&](const QString &f) {
             // cabinet::write takes pairs of source path and name inside the archive. This cabinet
             // holds only a picture and no database.
             cabinet::write(f, {{work + QStringLiteral("Wine1.jpg"), QStringLiteral("Wine1.jpg")}});
         },
         "ne contient pas de base de données"},
        {"baddb.bkp",
         [&](const QString &f) {
             cabinet::write(f, {{work + QStringLiteral("TONNEL.MDB"), QStringLiteral("TONNEL.MDB")}});
         },
         "n'est pas une base de données utilisable"},
    };
    // A marker row and picture added after setup. Every refused case must leave both in place and
    // record nothing in BACKUP.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (1, 'Témoin')"));
    writeFile(images() + QStringLiteral("Wine424242.jpg"), "kept");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = work + QLatin1String(c.name);
        c.make(file);
        // Cleared so that lastText comes from this case only; the message must name both the file
        // and the reason.
        prompt::clear();
        NoProgress progress;
        EXPECT_FALSE(maintenance::restoreFrom(data(), file, progress));
        EXPECT_TRUE(prompt::lastText().contains(file)) << prompt::lastText().toStdString();
        EXPECT_TRUE(prompt::lastText().contains(QString::fromUtf8(c.why))) << prompt::lastText().toStdString();
        ASSERT_TRUE(data().isConnected());
        EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Title='Témoin'")), 1);
        EXPECT_EQ(readFile(images() + QStringLiteral("Wine424242.jpg")), "kept");
        EXPECT_EQ(count(QStringLiteral("BACKUP")), 0);
    }
}

// Twice through the menu; the lists come back on the same wine and bottle.
TEST_F(MaintenanceTest, CompactingTwiceLeavesAWorkingDatabase)
{
    showMainWindow();
    // Emptying HISTORIC frees pages, so compaction has space to reclaim.
    db().exec(QStringLiteral("DELETE FROM HISTORIC")); // free pages to give back
    const qint64 wine = m_form->currentWine();
    const qint64 bottle = m_form->currentBottle();
    ASSERT_GE(wine, 0);
    const QString file = data().settings().databasePath();
    // Two rounds check that a compacted file compacts again. The current wine and bottle must be
    // reselected after each round.
    for (int round = 0; round < 2; ++round) {
        prompt::setNextAnswer(prompt::Yes);
        trigger("Popup_Tools_DataBase_Compact");
        ASSERT_EQ(prompt::lastText(), QStringLiteral("Compactage effectué.")) << round;
        EXPECT_TRUE(data().isConnected());
        EXPECT_EQ(m_form->currentWine(), wine);
        EXPECT_EQ(m_form->currentBottle(), bottle);
        EXPECT_TRUE(m_form->isEnabled());
    }
    EXPECT_FALSE(QFileInfo::exists(app::strandedName(file)));
    // QDir::Hidden is included so that a hidden work file beside the database would also show up.
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("TONNEL.MDB")})
        << "no work file is left beside the database";
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Each successful compaction records one BACKUP row: two rounds give 2.
    EXPECT_EQ(count(QStringLiteral("BACKUP"), QStringLiteral("Description='Compactage de la base de données'")), 2);

    // Answering No records nothing, so the count stays at 2.
    prompt::setNextAnswer(prompt::No);
    trigger("Popup_Tools_DataBase_Compact");
    EXPECT_EQ(count(QStringLiteral("BACKUP")), 2) << "No changes nothing";
}

// Compaction no longer goes through the "~" name; one left by an older
// version is the user's to inspect, and stays as it is.
TEST_F(MaintenanceTest, LeftoverTildeFileIsLeftAlone)
{
    const QString file = data().settings().databasePath();
    const QString tilde = app::strandedName(file);
    EXPECT_TRUE(tilde.endsWith(QStringLiteral("/TONNEL~.MDB")));
    writeFile(tilde, "left by an earlier failure");
    // Compaction succeeds with the file present and leaves its content untouched.
    EXPECT_TRUE(maintenance::compactDatabase(data()));
    EXPECT_EQ(readFile(tilde), "left by an earlier failure");
    ASSERT_TRUE(data().isConnected());
    EXPECT_GT(count(QStringLiteral("WINE")), 0);
}

TEST_F(MaintenanceTest, ArchiveIsReadByCabextract)
{
    // Skipped when cabextract is not found on the PATH.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("cabextract"));
    if (tool.isEmpty())
        GTEST_SKIP() << "cabextract is not installed";
    // A 50000-byte picture ending in "end"; it is compared whole after extraction.
    writeFile(images() + QStringLiteral("Wine3.jpg"), QByteArray(50000, 'x') + "end");
    const QString file = archive(QStringLiteral("lu.bkp"));
    ASSERT_TRUE(backup(file));
    QProcess list;
    // cabextract -l lists the archive's entries; both the picture and the database must be
    // present.
    list.start(tool, {QStringLiteral("-l"), file});
    ASSERT_TRUE(list.waitForFinished());
    const QString listing = QString::fromUtf8(list.readAllStandardOutput());
    EXPECT_EQ(list.exitCode(), 0) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("Wine3.jpg")));
    EXPECT_TRUE(listing.contains(QStringLiteral("TONNEL.MDB")));

    const QString out = userData() + QStringLiteral("out");
    QProcess extract;
    // -q extracts quietly and -d puts the files in the given folder.
    extract.start(tool, {QStringLiteral("-q"), QStringLiteral("-d"), out, file});
    ASSERT_TRUE(extract.waitForFinished());
    EXPECT_EQ(extract.exitCode(), 0);
    EXPECT_EQ(readFile(out + QStringLiteral("/Wine3.jpg")), readFile(images() + QStringLiteral("Wine3.jpg")));
    // Opens the extracted database on its own connection and compares its wine count with the live
    // one.
    Connection copy;
    ASSERT_NO_THROW(copy.openFile(out + QStringLiteral("/TONNEL.MDB")));
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT Count(*) FROM WINE")).toLongLong(), count(QStringLiteral("WINE")));
}

TEST_F(MaintenanceTest, CompressOneFileAndExtractTheFirstItem)
{
    const QString source = userData() + QStringLiteral("File7.txt");
    writeFile(source, "attached content");
    const QString packed = userData() + QStringLiteral("File7.f");
    // Packs the single file; its base name is what cabinet::list reports.
    cabinet::compressFile(source, packed);
    EXPECT_EQ(cabinet::list(packed), QStringList{QStringLiteral("File7.txt")});
    const QString target = userData() + QStringLiteral("sortie/copie.txt");
    QDir().mkpath(userData() + QStringLiteral("sortie"));
    // Extracts the first entry under a different name; the target folder is created beforehand.
    cabinet::extractFirst(packed, target);
    EXPECT_EQ(readFile(target), "attached content");
}

// The archive only appears under its name once complete.
TEST_F(MaintenanceTest, FailedBackupLeavesNoArchive)
{
    // A folder with a file in it stands at the archive's path, so the archive cannot be written
    // there.
    const QString blocked = archive(QStringLiteral("occupe.bkp"));
    writeFile(blocked + QStringLiteral("/dedans"), "a folder stands where the archive should go");
    EXPECT_FALSE(backup(blocked));
    EXPECT_TRUE(prompt::lastText().contains(blocked)) << prompt::lastText().toStdString();
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    // Only that folder remains in Backup: no partial or temporary archive was left.
    EXPECT_EQ(QDir(userData() + QStringLiteral("Backup")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("occupe.bkp")});
    EXPECT_TRUE(data().isConnected());

    // The parent "fichier" is a regular file, so the folder for this archive cannot exist.
    const QString nowhere = userData() + QStringLiteral("fichier/dessous.bkp");
    writeFile(userData() + QStringLiteral("fichier"), "a file where a folder is needed");
    EXPECT_FALSE(backup(nowhere));
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    // Neither failed backup added a history row.
    EXPECT_EQ(count(QStringLiteral("BACKUP")), 0); // the history lists only archives that exist
}

TEST_F(MaintenanceTest, HistoryWindowShowsAndPurges)
{
    showMainWindow();
    const QString kept = archive(QStringLiteral("garde.bkp"));
    ASSERT_TRUE(backup(kept));
    // A second history row whose file does not exist; with the backup above, the grid shows 2
    // rows.
    maintenance::recordOperation(data(), QStringLiteral("Compactage de la base de données"), QStringLiteral("/tmp/x"));
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TBackupList *>(QApplication::activeModalWidget());
        if (!w)
            return;
        driven = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("  Historique des sauvegardes"));
        EXPECT_EQ(child<QTableView>(*w, "Grid_Backup")->model()->rowCount(), 2);
        EXPECT_EQ(child<QTableView>(*w, "Grid_Backup")->model()->headerData(3, Qt::Horizontal).toString(),
                  QStringLiteral("Fichier de sauvegarde"));
        EXPECT_TRUE(child<QPushButton>(*w, "Btn_Purge")->isEnabled());
        w->grab().save(QStringLiteral("/tmp/backup-list.png"));

        // The queued No is used by this click; the next click has nothing queued and takes the
        // default.
        prompt::setNextAnswer(prompt::No);
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Purge"), Qt::LeftButton);
        EXPECT_EQ(child<QTableView>(*w, "Grid_Backup")->model()->rowCount(), 2);

        const int rows = child<QTableView>(*w, "Grid_Backup")->model()->rowCount();
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Purge"), Qt::LeftButton); // "Non" by default
        EXPECT_EQ(prompt::lastText(), QStringLiteral("Désirez-vous purger l'historique des sauvegardes ?"));
        EXPECT_EQ(child<QTableView>(*w, "Grid_Backup")->model()->rowCount(), rows);
        prompt::setNextAnswer(prompt::Yes);
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Purge"), Qt::LeftButton);
        // An accepted purge empties the grid and disables the purge button.
        EXPECT_EQ(child<QTableView>(*w, "Grid_Backup")->model()->rowCount(), 0);
        EXPECT_FALSE(child<QPushButton>(*w, "Btn_Purge")->isEnabled());
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Close"), Qt::LeftButton);
    });
    trigger("Popup_Tools_DataBase_History");
    EXPECT_TRUE(driven);
    EXPECT_EQ(count(QStringLiteral("BACKUP")), 0);
    EXPECT_TRUE(QFileInfo(kept).isFile()) << "purging keeps the archives";
}

// The command line runs the same operations.
TEST_F(MaintenanceTest, CommandLineBacksUpRestoresAndCompacts)
{
    const QString file = archive(QStringLiteral("cli.bkp"));
    const qint64 wines = count(QStringLiteral("WINE"));
    // The command-line tool is another process opening the same database, so this connection is
    // closed first.
    data().ADOConnection1.close(); // the program is another process
    // Runs tonnel-cli on the same user data folder and waits with no time limit; the exit code is
    // the result.
    const auto cli = [&](const QStringList &args) {
        QProcess p;
        p.start(binary(QStringLiteral("tonnel-cli")), QStringList{QStringLiteral("--data"), userData()} + args);
        p.waitForFinished(-1);
        return p.exitCode();
    };
    EXPECT_EQ(cli({QStringLiteral("backup"), file}), 0);
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(cli({QStringLiteral("sql"), QStringLiteral("DELETE FROM WINE")}), 0);
    EXPECT_EQ(cli({QStringLiteral("restore"), file}), 0);
    EXPECT_EQ(cli({QStringLiteral("compact")}), 0);
    // db.ini is not an archive, so the restore exits non-zero.
    EXPECT_NE(cli({QStringLiteral("restore"), userData() + QStringLiteral("db.ini")}), 0);
    data().connectTo(data().settings());
    EXPECT_EQ(count(QStringLiteral("WINE")), wines);
    // The archive carries the backup's own row, the restore adds one and the compaction another:
    // 3. The refused restore adds none.
    EXPECT_EQ(count(QStringLiteral("BACKUP")), 3);
}

// An archive made when the database was at an older schema is brought up to
// date by the shipped script before it is put in place.
TEST_F(MaintenanceTest, AnOlderArchiveIsUpgradedWhenRestored)
{
    showMainWindow();
    // Removing Food and setting the version to 1.9 makes the archived database look like the older
    // schema.
    db().exec(QStringLiteral("ALTER TABLE WINE DROP COLUMN Food"));
    db().exec(QStringLiteral("UPDATE OBJECT_VAL_STR SET [VALUE]='1.9' WHERE ID_CLASS=-99 AND ID_ATTRIBUTE=-99 AND USERID=-99"));
    const QString file = archive(QStringLiteral("ancienne.bkp"));
    ASSERT_TRUE(backup(file));
    // The current schema and version are put back and WINE is emptied, so wines after the restore
    // can only come from the archive.
    db().exec(QStringLiteral("ALTER TABLE WINE ADD COLUMN Food LONGTEXT"));
    db().exec(QStringLiteral("UPDATE OBJECT_VAL_STR SET [VALUE]='1.93' WHERE ID_CLASS=-99 AND ID_ATTRIBUTE=-99 AND USERID=-99"));
    db().exec(QStringLiteral("DELETE FROM WINE"));

    prompt::clear();
    prompt::setNextFileName(file);
    prompt::setNextAnswer(prompt::Yes);
    trigger("Popup_Tools_DataBase_restore");
    ASSERT_EQ(prompt::lastText(), QStringLiteral("Sauvegarde restaurée."));
    EXPECT_GT(count(QStringLiteral("WINE")), 0);
    // The restored version is the current one, and Food exists again but is null in every row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [VALUE] FROM OBJECT_VAL_STR WHERE ID_CLASS=-99")).toString(),
              QStringLiteral(TONNEL_VERSION));
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Food IS NULL")), count(QStringLiteral("WINE")));
    const QString log = QString::fromUtf8(readFile(userData() + QStringLiteral("Maj.Log")));
    // Maj.Log records each script statement with its outcome.
    EXPECT_TRUE(log.contains(QStringLiteral("SQL:ALTER TABLE WINE ADD COLUMN Food LONGTEXT (Ok)"))) << log.toStdString();
    // Not interactive: no safety copy was asked for, the shipped script stays.
    EXPECT_FALSE(QDir(userData() + QStringLiteral("Backup/Maj")).exists());
    EXPECT_FALSE(QFile::exists(userData() + QStringLiteral("BD_193.maj")));
}
