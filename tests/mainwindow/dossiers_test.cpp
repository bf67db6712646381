/*
 * Drives the dossier commands through the real main window: opening with or without a password,
 * editing, creating, listing same-named dossiers, deleting after an automatic archive, and keeping
 * numbering settings per dossier. Each test shows the form and queues a handler with whenShown for
 * the dialog a command will open. It then triggers the command by its action name and checks the
 * database, the form's current dossier and the messages recorded by prompt. Handlers must be
 * queued before the trigger, because the tests read the outcome right after the trigger call
 * returns, with the dialog already handled.
 */
#include "mainwindow/dossiercommands.h"
#include "mainwindow/dossierwindows.h"
#include "mainwindow/mainform.h"
#include "platform/cabinet.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "storage/dossiers.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

// The archive name is expected to be the user data folder, then Backup/, then DEL_FILE_BACKUP_
// followed by day, month, year, hour and minute, each ending in an underscore. At 09:07:44 only
// 09_07_ appears, so two deletions in the same minute would get the same name.
TEST(DossierCommandsNames, DeletionBackupFile)
{
    app::Folders folders;
    // The folder ends with a slash and is joined directly to Backup/, so the expected path has no
    // doubled separator.
    folders.userData = QStringLiteral("/home/u/Tonnel/");
    EXPECT_EQ(DossierCommands::deletionBackupName(folders, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 44))),
              QStringLiteral("/home/u/Tonnel/Backup/DEL_FILE_BACKUP_05_03_2026_09_07_.bkp"));
}

// --- Through the windows ------------------------------------------------------

class DossierTest : public MainWindowTest
{
protected:
    // Reads the stored column as text, so a test can tell a plain value from the hashed one the
    // window writes after a successful opening.
    QString password(qint64 id)
    {
        return scalar(QStringLiteral("SELECT LoginPassword FROM PROFILES WHERE ID=%1").arg(id)).toString();
    }

    // Opens the dossier at row of the list, answering the password prompt
    // with typed when one comes.
    void openThroughList(int row, const QString &typed = {})
    {
        // The password handler is queued from inside the list handler, and only when typed is
        // non-empty. It is armed just before Return opens the chosen row, and a dossier without a
        // password leaves no handler waiting.
        whenShown<TFileList>([typed, row](TFileList *list) {
            if (!typed.isEmpty())
                whenShown<TEnterPassWord>([typed](TEnterPassWord *ask) {
                    // OK starts disabled while the field is empty; the typed text is then
                    // submitted with Return rather than with OK.
                    EXPECT_FALSE(child<QPushButton>(*ask, "Btn_Ok")->isEnabled());
                    typeText(child<QLineEdit>(*ask, "Ed_Password"), typed);
                    QTest::keyClick(child<QLineEdit>(*ask, "Ed_Password"), Qt::Key_Return);
                });
            // Selecting the row and pressing Return in the list accepts the choice without
            // clicking OK.
            child<QListWidget>(*list, "List_Files")->setCurrentRow(row);
            QTest::keyClick(child<QListWidget>(*list, "List_Files"), Qt::Key_Return);
        });
        command("Popup_File_Open")->trigger();
    }
};

TEST_F(DossierTest, PasswordAtOpening)
{
    // The stored value is 'Secret', so the second case checks that the comparison respects letter
    // case.
    struct Case {
        QString typed;
        bool opens;
    };
    for (const Case &c : {Case{QStringLiteral("Secret"), true}, Case{QStringLiteral("secret"), false}}) {
        // The plain password is written again on each pass, because a successful opening replaces
        // it with a hash. The form is shown anew each pass and destroyed at the end of it.
        db().exec(QStringLiteral("UPDATE PROFILES SET LoginPassword='Secret' WHERE ID=1"));
        prompt::clear();
        show();
        // -1 means no dossier is open: with a password set, the form does not open dossier 1 by
        // itself at start.
        ASSERT_EQ(m_form->currentDossier(), -1);
        openThroughList(0, c.typed);
        if (c.opens) {
            EXPECT_EQ(m_form->currentDossier(), 1);
            EXPECT_TRUE(prompt::asked().isEmpty());
            EXPECT_TRUE(dossiers::isHashed(password(1))); // the plain value is replaced
            EXPECT_TRUE(dossiers::checkPassword(password(1), QStringLiteral("Secret")));
        } else {
            EXPECT_EQ(m_form->currentDossier(), -1);
            EXPECT_EQ(prompt::lastText(), QStringLiteral("Mot de passe incorrect !"));
            // A refused attempt leaves the plain value untouched; it is only rewritten after a
            // match.
            EXPECT_EQ(password(1), QStringLiteral("Secret"));
        }
        // Destroying the form ends the pass, so the next show() builds a new form with no dossier
        // open.
        m_form.reset();
    }
}

TEST_F(DossierTest, HashedPasswordOpensAfterEditing)
{
    show();
    whenShown<TEnterFile>([](TEnterFile *editor) {
        EXPECT_EQ(child<QLineEdit>(*editor, "Ed_Name")->text(), QStringLiteral("Ma cave"));
        EXPECT_TRUE(child<QLineEdit>(*editor, "Ed_Password")->text().isEmpty());
        typeText(child<QLineEdit>(*editor, "Ed_Password"), QStringLiteral("Clé"));
        QTest::mouseClick(child<QPushButton>(*editor, "Btn_Ok"), Qt::LeftButton);
    });
    command("Popup_File_Edit")->trigger();
    // The typed value, accented letter included, is stored in a form that checkPassword accepts.
    EXPECT_TRUE(dossiers::checkPassword(password(1), QStringLiteral("Clé")));

    command("Popup_File_Close")->trigger();
    // Closing and reopening proves that the opening prompt compares against the hashed value
    // written by the editor.
    openThroughList(0, QStringLiteral("Clé"));
    EXPECT_EQ(m_form->currentDossier(), 1);

    // Editing again without typing keeps the password; the box removes it.
    whenShown<TEnterFile>([](TEnterFile *editor) { QTest::mouseClick(child<QPushButton>(*editor, "Btn_Ok"), Qt::LeftButton); });
    command("Popup_File_Edit")->trigger();
    EXPECT_TRUE(dossiers::checkPassword(password(1), QStringLiteral("Clé")));
    whenShown<TEnterFile>([](TEnterFile *editor) {
        // Ticking the box clears the password even though nothing is typed in the field.
        QTest::mouseClick(child<QCheckBox>(*editor, "Chk_NoPassword"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*editor, "Btn_Ok"), Qt::LeftButton);
    });
    command("Popup_File_Edit")->trigger();
    // An empty string and NULL both read back here as an empty QString, so this check accepts
    // either.
    EXPECT_EQ(password(1), QString());
}

TEST_F(DossierTest, CreatedDossierOpensAtOnce)
{
    show();
    // The dossier is closed first so that Add can create one; the row count taken now is compared
    // after each attempt.
    command("Popup_File_Close")->trigger();
    const qint64 before = count(QStringLiteral("PROFILES"));

    whenShown<TEnterFile>([](TEnterFile *editor) {
        // OK stays disabled until a name is typed; Cancel is then pressed with a name filled in.
        EXPECT_FALSE(child<QPushButton>(*editor, "Btn_Ok")->isEnabled());
        typeText(child<QLineEdit>(*editor, "Ed_Name"), QStringLiteral("Cave d'été"));
        QTest::mouseClick(child<QPushButton>(*editor, "Btn_Cancel"), Qt::LeftButton);
    });
    command("Popup_File_Add")->trigger();
    // A cancelled editor must add no row and open nothing.
    EXPECT_EQ(count(QStringLiteral("PROFILES")), before);
    EXPECT_EQ(m_form->currentDossier(), -1);

    whenShown<TEnterFile>([](TEnterFile *editor) {
        typeText(child<QLineEdit>(*editor, "Ed_Name"), QStringLiteral("Cave d'été"));
        typeText(child<QLineEdit>(*editor, "Ed_Password"), QStringLiteral("pw"));
        typeText(child<QLineEdit>(*editor, "Ed_Owner"), QStringLiteral("Léa"));
        QTest::mouseClick(child<QPushButton>(*editor, "Btn_Ok"), Qt::LeftButton);
    });
    command("Popup_File_Add")->trigger();
    // The new dossier is taken to be the row with the highest ID.
    const qint64 id = scalar(QStringLiteral("SELECT Max(ID) FROM PROFILES")).toLongLong();
    EXPECT_EQ(count(QStringLiteral("PROFILES")), before + 1);
    EXPECT_EQ(m_form->currentDossier(), id);
    // The window title carries the opened dossier's name after " - ".
    EXPECT_TRUE(m_form->windowTitle().endsWith(QStringLiteral(" - Cave d'été")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FullName FROM PROFILES WHERE ID=%1").arg(id)).toString(), QStringLiteral("Léa"));
    EXPECT_TRUE(dossiers::isHashed(password(id)));
    // Once the new dossier is open, Add is expected to be disabled.
    EXPECT_FALSE(command("Popup_File_Add")->isEnabled());
}

TEST_F(DossierTest, NoDossierOnlyCreate)
{
    // With no dossier rows at all, Open is disabled and only Add stays available.
    db().exec(QStringLiteral("DELETE FROM PROFILES"));
    show();
    EXPECT_FALSE(command("Popup_File_Open")->isEnabled());
    EXPECT_TRUE(command("Popup_File_Add")->isEnabled());
}

TEST_F(DossierTest, SameNamesListedAndChosenIdReturned)
{
    // A second dossier with the same name and an empty password, so opening it brings no prompt.
    db().exec(QStringLiteral("INSERT INTO PROFILES (LoginName, LoginPassword) VALUES ('Ma cave', '')"));
    const qint64 second = scalar(QStringLiteral("SELECT Max(ID) FROM PROFILES")).toLongLong();
    show();
    command("Popup_File_Close")->trigger();
    whenShown<TFileList>([](TFileList *list) {
        ASSERT_EQ(child<QListWidget>(*list, "List_Files")->count(), 2);
        EXPECT_EQ(child<QListWidget>(*list, "List_Files")->item(0)->text(), QStringLiteral("Ma cave"));
        EXPECT_EQ(child<QListWidget>(*list, "List_Files")->item(1)->text(), QStringLiteral("Ma cave"));
        // The first row is preselected and OK is usable at once.
        EXPECT_EQ(child<QListWidget>(*list, "List_Files")->currentRow(), 0);
        EXPECT_TRUE(child<QPushButton>(*list, "Btn_Ok")->isEnabled());
        // Both rows read alike, so only the row index tells them apart. The form must open that
        // row's ID, not the first match by name.
        child<QListWidget>(*list, "List_Files")->setCurrentRow(1);
        QTest::mouseClick(child<QPushButton>(*list, "Btn_Ok"), Qt::LeftButton);
    });
    command("Popup_File_Open")->trigger();
    EXPECT_EQ(m_form->currentDossier(), second);
}

TEST_F(DossierTest, FailedBackupDeletesNothing)
{
    // A file where the backup folder should be: no archive can be written.
    QFile blocker(userData() + QStringLiteral("Backup"));
    // Any existing Backup folder is removed first, so that a plain file can take its path.
    QDir(userData() + QStringLiteral("Backup")).removeRecursively();
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    show();
    const qint64 wines = count(QStringLiteral("WINE"), QStringLiteral("Id_File=1"));
    // Answers Yes to the confirmation, so the deletion goes as far as writing the archive.
    prompt::setNextAnswer(prompt::Yes);
    command("Popup_File_Delete")->trigger();
    // The confirmation names the dossier and counts its wines; the fixture's dossier holds 11.
    EXPECT_EQ(prompt::asked().first().message.text, QStringLiteral("Supprimer le dossier « Ma cave » et ses 11 vins ?"));
    EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("n'a pas été supprimé")));
    EXPECT_EQ(count(QStringLiteral("PROFILES"), QStringLiteral("ID=1")), 1);
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id_File=1")), wines);
    // The blocking path is still a plain file, so the failed attempt did not replace it.
    EXPECT_TRUE(QFileInfo(userData() + QStringLiteral("Backup")).isFile());
    EXPECT_EQ(m_form->currentDossier(), 1);
    EXPECT_TRUE(m_form->isEnabled());
}

TEST_F(DossierTest, DeletionAfterBackup)
{
    show();
    // "Non" by default.
    command("Popup_File_Delete")->trigger();
    // With no answer queued, exactly one question is recorded, its default button is No, and the
    // dossier stays open.
    ASSERT_EQ(prompt::asked().size(), 1);
    EXPECT_EQ(prompt::asked().last().message.defaultButton, prompt::No);
    EXPECT_EQ(m_form->currentDossier(), 1);
    prompt::clear();
    prompt::setNextAnswer(prompt::Yes);
    command("Popup_File_Delete")->trigger();
    EXPECT_EQ(count(QStringLiteral("PROFILES"), QStringLiteral("ID=1")), 0);
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id_File=1")), 0);
    // The doubled quote is the SQL escape for the apostrophe in the stored description.
    EXPECT_EQ(count(QStringLiteral("BACKUP"), QStringLiteral("Description='Sauvagarde automatique (suppression d''un dossier)'")),
              1);
    // The pattern follows the shape of deletionBackupName, so exactly one archive from this
    // deletion is expected.
    const QStringList archives =
        QDir(userData() + QStringLiteral("Backup")).entryList({QStringLiteral("DEL_FILE_BACKUP_*_.bkp")}, QDir::Files);
    ASSERT_EQ(archives.size(), 1);
    EXPECT_EQ(m_form->currentDossier(), -1);
    EXPECT_TRUE(m_form->isEnabled());
    EXPECT_FALSE(command("Popup_File_Open")->isEnabled()); // no dossier left
    // The user is told where the copy made before the deletion is.
    const QString written = scalar(QStringLiteral("SELECT Path FROM BACKUP")).toString();
    EXPECT_EQ(prompt::asked().last().message.icon, prompt::Icon::Information);
    EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("Le dossier « Ma cave » a été supprimé.")));
    EXPECT_TRUE(prompt::lastText().contains(written)) << prompt::lastText().toStdString();
    EXPECT_TRUE(prompt::lastText().contains(QDir::toNativeSeparators(userData() + QStringLiteral("Backup/") + archives.first())));
}

// A deletion the database refuses leaves the whole dossier, and says where
// the copy made just before is.
TEST_F(DossierTest, RefusedDeletionKeepsTheDossier)
{
    // The trigger aborts every delete on WINE, so the deletion fails after the archive has been
    // written.
    db().exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON WINE BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const qint64 wines = count(QStringLiteral("WINE"), QStringLiteral("Id_File=1"));
    const qint64 bottles = count(QStringLiteral("BOTTLE"), QStringLiteral("Id_File=1"));
    show();
    prompt::setNextAnswer(prompt::Yes);
    command("Popup_File_Delete")->trigger();
    // Profile, wines and bottles all keep their counts, so the refused deletion is expected to
    // leave no part of the dossier removed.
    EXPECT_EQ(count(QStringLiteral("PROFILES"), QStringLiteral("ID=1")), 1);
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id_File=1")), wines);
    EXPECT_EQ(count(QStringLiteral("BOTTLE"), QStringLiteral("Id_File=1")), bottles);
    // The BACKUP row exists even though the deletion was refused; the error message must name its
    // path.
    const QString written = scalar(QStringLiteral("SELECT Path FROM BACKUP")).toString();
    EXPECT_EQ(prompt::asked().last().message.icon, prompt::Icon::Error);
    EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("Le dossier n'a pas pu être supprimé.")))
        << prompt::lastText().toStdString();
    EXPECT_TRUE(prompt::lastText().contains(written)) << prompt::lastText().toStdString();
    EXPECT_EQ(m_form->currentDossier(), 1);
    EXPECT_TRUE(m_form->isEnabled());
}

// The numbering settings are kept per dossier: opening one reads its own,
// and leaving writes them back without touching another dossier's.
TEST_F(DossierTest, NumberingSettingsFollowTheOpenDossier)
{
    db().exec(QStringLiteral("INSERT INTO PROFILES (LoginName, LoginPassword) VALUES ('Deuxième', '')"));
    const qint64 second = scalar(QStringLiteral("SELECT Max(ID) FROM PROFILES")).toLongLong();
    const QString file = folders().settingsFile();
    {
        IniFile ini(file);
        // Dossier 1 gets prefix UN- and width 3, the second dossier DEUX- and width 5. Keys in the
        // AutoCalc section end with # and the dossier ID.
        for (const auto &[id, prefix, width] : {std::tuple{qint64(1), "UN-", 3}, std::tuple{second, "DEUX-", 5}}) {
            ini.setValue(QStringLiteral("AutoCalc"), QStringLiteral("CodePrefix#%1").arg(id), QString::fromUtf8(prefix));
            ini.setInt(QStringLiteral("AutoCalc"), QStringLiteral("FormatCodeCount#%1").arg(id), width);
        }
        // The file is saved before show(), so opening dossier 1 reads these values.
        ASSERT_TRUE(ini.saveAs(file));
    }
    show();
    ASSERT_EQ(m_form->currentDossier(), 1);
    EXPECT_EQ(m_settings.codePrefix, QStringLiteral("UN-"));
    EXPECT_EQ(m_settings.formatCodeCount, 3);

    command("Popup_File_Close")->trigger();
    // No password is typed: the second dossier's password is empty, so no prompt comes.
    openThroughList(1);
    ASSERT_EQ(m_form->currentDossier(), second);
    EXPECT_EQ(m_settings.codePrefix, QStringLiteral("DEUX-"));
    EXPECT_EQ(m_settings.formatCodeCount, 5);

    // The setting is changed in memory only. Closing the form must write D2- under the second
    // dossier's key and leave dossier 1's keys as they were.
    m_settings.codePrefix = QStringLiteral("D2-");
    m_form->close();
    const IniFile saved(file);
    EXPECT_EQ(saved.value(QStringLiteral("AutoCalc"), QStringLiteral("CodePrefix#1")), QStringLiteral("UN-"));
    // Widths read back as text, so 3 is compared as "3".
    EXPECT_EQ(saved.value(QStringLiteral("AutoCalc"), QStringLiteral("FormatCodeCount#1")), QStringLiteral("3"));
    EXPECT_EQ(saved.value(QStringLiteral("AutoCalc"), QStringLiteral("CodePrefix#%1").arg(second)), QStringLiteral("D2-"));
    EXPECT_EQ(saved.value(QStringLiteral("AutoCalc"), QStringLiteral("FormatCodeCount#%1").arg(second)), QStringLiteral("5"));
}

// Two deletions in the same minute would share the archive's name: the
// second archive takes a new one and the first is kept.
TEST_F(DossierTest, AutomaticBackupNeverReplacesAnArchive)
{
    show();
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    // Archive names are taken for the current minute and the next one, and both files are written.
    // Whichever minute the deletion falls in, its first choice of name is already taken.
    for (const QDateTime &when : {now, now.addSecs(60)}) {
        taken << DossierCommands::deletionBackupName(folders(), when);
        writeFile(taken.last(), "archive of an earlier deletion");
    }
    prompt::setNextAnswer(prompt::Yes);
    command("Popup_File_Delete")->trigger();
    EXPECT_EQ(count(QStringLiteral("PROFILES"), QStringLiteral("ID=1")), 0);
    for (const QString &file : taken)
        EXPECT_EQ(readFile(file), "archive of an earlier deletion");
    const QString written = scalar(QStringLiteral("SELECT Path FROM BACKUP")).toString();
    EXPECT_FALSE(taken.contains(written)) << written.toStdString();
    // The name that is written takes a _2 suffix before the extension.
    EXPECT_TRUE(written.endsWith(QStringLiteral("_2.bkp"))) << written.toStdString();
    // cabinet::list gives the entries of the written archive, which must hold the database file
    // named here.
    EXPECT_TRUE(cabinet::list(written).contains(QStringLiteral("TONNEL.MDB")));
    EXPECT_TRUE(prompt::lastText().contains(written)) << "the name actually written is the one shown";
}
