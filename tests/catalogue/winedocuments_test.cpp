/*
 * Tests of the wine editor's "Documents" page and the windows it leads to: picture documents,
 * packed file documents, scanning through SANE's test backend, sending by e-mail and the
 * properties window. Each test runs on the main window shown in SetUp; onDocuments opens wine 2's
 * editor on that page, runs the test's action and cancels the editor. Every whenShown handler is
 * set before the click or command that opens its window, and the checks after that click see the
 * window already closed. State shared with the program goes through m_settings, the data folders
 * and the prompt queue, where setNextFileName and setNextAnswer give the next answers and asked
 * and lastText record what was shown.
 */
#include "catalogue/enterdocument.h"
#include "catalogue/enterproperties.h"
#include "catalogue/enterwine.h"
#include "catalogue/previewimage.h"
#include "catalogue/sendemail.h"
#include "catalogue/viewimage.h"
#include "platform/cabinet.h"
#include "platform/jpeg.h"
#include "platform/prompt.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/mainwindowtest.h"
#include "support/smtpsink.h"
#include "support/typing.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Wine whose Documents page every test uses; the final count of the first test filters on Id_Ref=2
// to match it.
constexpr qint64 kWine = 2;

// A single-colour picture whose sizes make results easy to check, e.g. 400 x 300 turned once comes
// back as 300 x 400.
QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// SANE's test backend as the only scanner; SANE reads its settings folder once.
QString saneFolder()
{
    // Static, so every call returns the same path for the whole run, and the folder handed to SANE
    // stays in place while any test scans.
    static QTemporaryDir folder;
    return folder.path();
}

// Catches what the program asks the desktop to open.
class Opened : public QObject
{
    Q_OBJECT
public:
    // Takes over "file" URLs, so what the program opens lands in urls and no application is
    // started; the destructor hands them back so later tests are unaffected.
    Opened() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~Opened() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Each URL asked to be opened, in order.
    QList<QUrl> urls;
public slots:
    // Named in setUrlHandler, so it must stay a slot with this signature.
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class WineDocumentsTest : public MainWindowTest
{
protected:
    // Runs once before the suite's tests: SANE_CONFIG_DIR is set before any scan, dll.conf names
    // only the test backend, and test.conf gives it one device making a colour pattern.
    static void SetUpTestSuite()
    {
        qputenv("SANE_CONFIG_DIR", saneFolder().toUtf8());
        writeFile(saneFolder() + QStringLiteral("/dll.conf"), "test\n");
        writeFile(saneFolder() + QStringLiteral("/test.conf"), "number_of_devices 1\ntest-picture \"Color pattern\"\n");
    }
    // The main window is shown here, so m_form exists for onDocuments and the commands of each
    // test.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        show();
    }
    // The editor of wine 2 on its page "Documents"; cancelled afterwards.
    void onDocuments(std::function<void(TEnterWine &)> action)
    {
        // Page 4 is "Documents"; the handler always ends with Cancel, so nothing the action left
        // in the editor's fields is confirmed.
        whenShown<TEnterWine>([action](TEnterWine *e) {
            child<QTabWidget>(*e, "PageControl")->setCurrentIndex(4);
            action(*e);
            QTest::mouseClick(child<QPushButton>(*e, "Btn_Cancel"), Qt::LeftButton);
        });
        // Wine 2 is selected before the edit button so the editor opens on it; the bottle is given
        // as -1.
        m_form->SelectWineAndBottle(kWine, -1);
        QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Edit_Wine"), Qt::LeftButton);
    }
    // A picture document through the document editor.
    static void addPicture(TEnterWine &e, const QString &title, const QString &file, bool turn = false)
    {
        // Ok starts disabled until a picture is chosen; the file name is queued before Btn_Select
        // so the file prompt returns it, and turn clicks rotate-right once before Ok.
        whenShown<TEnterDocument>([=](TEnterDocument *d) {
            EXPECT_FALSE(child<QPushButton>(*d, "Btn_Ok")->isEnabled());
            typeText(child<QLineEdit>(*d, "Ed_Title"), title);
            prompt::setNextFileName(file);
            QTest::mouseClick(child<QPushButton>(*d, "Btn_Select"), Qt::LeftButton);
            if (turn)
                QTest::mouseClick(child<QPushButton>(*d, "Btn_RotateRight"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(*d, "Btn_Ok"), Qt::LeftButton);
        });
        // Opens the document editor that the handler above fills and confirms.
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_Add"), Qt::LeftButton);
    }
    QString file(const QString &name) const { return m_dir.path() + u'/' + name; }
    // The largest Id in the table, taken as the row just added.
    qint64 newest(const char *table)
    {
        // The table name is pasted into the SQL, so only literal names are passed.
        return scalar(QStringLiteral("SELECT Max(Id) FROM %1").arg(QLatin1String(table))).toLongLong();
    }
};

// A 400 x 300 JPEG added turned and a 120 x 60 bitmap added as is, then retitled, viewed and one
// deleted.
TEST_F(WineDocumentsTest, PictureDocumentsAddedChangedViewedAndDeletedWithTheirFiles)
{
    const QString label = file(QStringLiteral("label.jpg"));
    WriteJpeg(filled(400, 300, Qt::darkRed), label, 90);
    const QString back = file(QStringLiteral("back.bmp"));
    ASSERT_TRUE(filled(120, 60, Qt::darkGreen).save(back));

    onDocuments([&](TEnterWine &e) {
        auto *list = child<QListWidget>(e, "List_Images");
        // The page starts with no picture document and the edit button disabled.
        EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(child<QPushButton>(e, "Btn_Image_Edit")->isEnabled());
        addPicture(e, QStringLiteral("Étiquette"), label, true);
        addPicture(e, QStringLiteral("Contre-étiquette"), back);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Contre-étiquette"));
        // The document just added is the selected item.
        EXPECT_TRUE(list->item(1)->isSelected());

        // The turned picture is stored turned; a bitmap is stored as a JPEG.
        const qint64 first = list->item(0)->data(Qt::UserRole).toLongLong();
        // Each item keeps its DOCUMENTIMG Id in Qt::UserRole, which names its file through
        // documentImagePath.
        const qint64 second = list->item(1)->data(Qt::UserRole).toLongLong();
        // 300 x 400 is the 400 x 300 label after one quarter turn.
        EXPECT_EQ(QImageReader(data().documentImagePath(first)).size(), QSize(300, 400));
        // The bitmap's file is read back as JPEG data.
        EXPECT_EQ(QImageReader(data().documentImagePath(second)).format(), QByteArray("jpeg"));
        // The columns in this order are checked by index below: Id_File 1, Id_Ref the wine, DoType
        // 1, the title and a 90 x 90 thumbnail.
        const ResultSet row =
            db().select(QStringLiteral("SELECT Id_File, Id_Ref, DoType, Title, ImgMini FROM DOCUMENTIMG WHERE Id=%1").arg(first));
        ASSERT_EQ(row.rowCount(), 1);
        EXPECT_EQ(row.at(0, 0).toLongLong(), 1);
        EXPECT_EQ(row.at(0, 1).toLongLong(), kWine);
        EXPECT_EQ(row.at(0, 2).toInt(), 1);
        EXPECT_EQ(row.at(0, 3).toString(), QStringLiteral("Étiquette"));
        // The thumbnail is 90 x 90 whatever the picture's size, here 300 x 400.
        EXPECT_EQ(QImage::fromData(row.at(0, 4).toByteArray()).size(), QSize(90, 90));

        // A new title alone keeps the picture file as it was.
        const QByteArray before = readFile(data().documentImagePath(first));
        // Row 0 is made current first so the edit button opens the first document.
        list->setCurrentRow(0);
        whenShown<TEnterDocument>([](TEnterDocument *d) {
            EXPECT_EQ(child<QLineEdit>(*d, "Ed_Title")->text(), QStringLiteral("Étiquette"));
            EXPECT_EQ(d->picture().size(), QSize(300, 400));
            // end(false) puts the cursor after the title without selecting it, so the typed "
            // avant" is added rather than replacing it.
            child<QLineEdit>(*d, "Ed_Title")->end(false);
            typeText(child<QLineEdit>(*d, "Ed_Title"), QStringLiteral(" avant"));
            QTest::mouseClick(child<QPushButton>(*d, "Btn_Ok"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_Edit"), Qt::LeftButton);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Étiquette avant"));
        // Same bytes: a title change alone does not write the picture again.
        EXPECT_EQ(readFile(data().documentImagePath(first)), before);

        // The viewer walks through the wine's documents from the one chosen.
        whenShown<TPreviewImage>([](TPreviewImage *p) {
            // Two documents, opened on row 0, the chosen one; Prior is disabled on the first row
            // and Last on the final one.
            EXPECT_EQ(p->rowCount(), 2);
            EXPECT_EQ(p->currentRow(), 0);
            EXPECT_TRUE(p->windowTitle().endsWith(QStringLiteral("(Étiquette avant)")));
            EXPECT_FALSE(child<QToolButton>(*p, "Btn_Prior")->isEnabled());
            QTest::mouseClick(child<QToolButton>(*p, "Btn_Next"), Qt::LeftButton);
            EXPECT_EQ(p->currentRow(), 1);
            EXPECT_FALSE(child<QToolButton>(*p, "Btn_Last")->isEnabled());
            // The keyboard moves too.
            QTest::keyClick(p, Qt::Key_Home);
            EXPECT_EQ(p->currentRow(), 0);
            QTest::keyClick(p, Qt::Key_Right);
            EXPECT_EQ(p->currentRow(), 1);
            // Closes the viewer so the click below returns.
            p->reject();
        });
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_View"), Qt::LeftButton);

        // Deleting asks, "Non" first, and takes the file along.
        list->setCurrentRow(0);
        // Emptied so asked()[0] is the delete confirmation.
        prompt::clear();
        // No answer is queued, so this first question is not answered Yes and both documents
        // remain.
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_Delete"), Qt::LeftButton);
        ASSERT_EQ(prompt::asked().size(), 1);
        EXPECT_TRUE(prompt::asked()[0].message.text.startsWith(QStringLiteral("Confirmez-vous la suppression de ce document ?")));
        EXPECT_EQ(prompt::asked()[0].message.defaultButton, prompt::No);
        EXPECT_EQ(list->count(), 2);
        // Queued for the second click, which deletes the current row 0.
        prompt::setNextAnswer(prompt::Yes);
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_Delete"), Qt::LeftButton);
        EXPECT_EQ(list->count(), 1);
        // Only the deleted document's file goes; the other is left in place.
        EXPECT_FALSE(QFile::exists(data().documentImagePath(first)));
        EXPECT_TRUE(QFile::exists(data().documentImagePath(second)));
    });
    // Written at once: cancelling the editor keeps them.
    EXPECT_EQ(count(QStringLiteral("DOCUMENTIMG"), QStringLiteral("Id_Ref=2")), 1);
}

// A picture file that cannot be read: the editor says so, stays without a picture and adds no row.
TEST_F(WineDocumentsTest, ABadPictureChangesNothing)
{
    const QString broken = file(QStringLiteral("broken.jpg"));
    // Only the first 16 bytes of the literal are written, too few to be read as a picture.
    writeFile(broken, QByteArray("\xFF\xD8\xFF\xE0 not the rest", 16));
    onDocuments([&](TEnterWine &e) {
        whenShown<TEnterDocument>([&](TEnterDocument *d) {
            typeText(child<QLineEdit>(*d, "Ed_Title"), QStringLiteral("Facture"));
            prompt::clear();
            prompt::setNextFileName(broken);
            QTest::mouseClick(child<QPushButton>(*d, "Btn_Select"), Qt::LeftButton);
            // The error text names the file.
            EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("broken.jpg"))) << prompt::lastText().toStdString();
            EXPECT_TRUE(d->picture().isNull());
            EXPECT_FALSE(child<QPushButton>(*d, "Btn_Ok")->isEnabled());
            // Closed by hand, since Ok stays disabled without a picture.
            d->reject();
        });
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_Add"), Qt::LeftButton);
    });
    // Counted across all wines: not a single row was written.
    EXPECT_EQ(count(QStringLiteral("DOCUMENTIMG")), 0);
}

// A scan through SANE's single test device fills the editor and its result is stored under the
// typed title.
TEST_F(WineDocumentsTest, ScannedPictureBecomesADocument)
{
    onDocuments([&](TEnterWine &e) {
        whenShown<TEnterDocument>([](TEnterDocument *d) {
            ASSERT_TRUE(child<QPushButton>(*d, "Btn_Scan")->isEnabled());
            typeText(child<QLineEdit>(*d, "Ed_Title"), QStringLiteral("Facture"));
            QTest::mouseClick(child<QPushButton>(*d, "Btn_Scan"), Qt::LeftButton);
            // On failure the last prompt text is shown, which carries the scan's error.
            ASSERT_FALSE(d->picture().isNull()) << prompt::lastText().toStdString();
            EXPECT_TRUE(d->isEnabled());
            QTest::mouseClick(child<QPushButton>(*d, "Btn_Ok"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_Add"), Qt::LeftButton);
    });
    // The document just confirmed.
    const qint64 id = newest("DOCUMENTIMG");
    EXPECT_EQ(scalar(QStringLiteral("SELECT Title FROM DOCUMENTIMG WHERE Id=%1").arg(id)).toString(), QStringLiteral("Facture"));
    EXPECT_FALSE(QImageReader(data().documentImagePath(id)).size().isEmpty());
}

// A text file added, packed, opened twice, saved elsewhere and deleted.
TEST_F(WineDocumentsTest, FileDocumentsArePackedOpenedSavedAndDeleted)
{
    const QString notes = file(QStringLiteral("Notes de dégustation.txt"));
    // 2500 bytes, which the grid shows as "2 Ko".
    const QByteArray text = QByteArray(2500, 'v');
    writeFile(notes, text);
    // Built before the editor opens, so both opens below reach it.
    const Opened opened;
    onDocuments([&](TEnterWine &e) {
        auto *grid = child<QTableWidget>(e, "Grid_Files");
        // A file that is not there is said, nothing added.
        prompt::clear();
        // A name that does not exist; the error quotes it and the grid stays empty.
        prompt::setNextFileName(file(QStringLiteral("gone.pdf")));
        QTest::mouseClick(child<QPushButton>(e, "Btn_File_Add"), Qt::LeftButton);
        EXPECT_EQ(prompt::lastText(), QStringLiteral("Fichier \"gone.pdf\" introuvable."));
        EXPECT_EQ(grid->rowCount(), 0);

        prompt::setNextFileName(notes);
        QTest::mouseClick(child<QPushButton>(e, "Btn_File_Add"), Qt::LeftButton);
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("Notes de dégustation.txt"));
        EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("2 Ko"));
        const qint64 id = newest("DOCUMENTFILE");
        const QString archive = data().documentFilePath(id);
        // The stored archive holds the one file under its original name.
        EXPECT_EQ(cabinet::list(archive), QStringList{QStringLiteral("Notes de dégustation.txt")});

        // Opened twice: the read-only copy of the first time is replaced.
        QTest::mouseClick(child<QPushButton>(e, "Btn_File_Open"), Qt::LeftButton);
        // Two URLs are caught; the second is the copy checked below.
        QTest::mouseClick(child<QPushButton>(e, "Btn_File_Open"), Qt::LeftButton);
        ASSERT_EQ(opened.urls.size(), 2) << prompt::lastText().toStdString();
        const QString copy = opened.urls[1].toLocalFile();
        EXPECT_EQ(readFile(copy), text);
        // The opened copy has no owner write permission.
        EXPECT_FALSE(QFileInfo(copy).permissions() & QFileDevice::WriteOwner);

        // Saved elsewhere, replacing a file there once asked.
        const QString saved = file(QStringLiteral("ailleurs/notes.txt"));
        writeFile(saved, "older");
        prompt::clear();
        prompt::setNextFileName(saved);
        // Yes is queued for the replace question that follows the file request.
        prompt::setNextAnswer(prompt::Yes);
        QTest::mouseClick(child<QPushButton>(e, "Btn_File_Save"), Qt::LeftButton);
        EXPECT_EQ(readFile(saved), text);
        // asked()[0] is the file request, so the replace question is entry 1.
        EXPECT_TRUE(prompt::asked()[1].message.text.startsWith(QStringLiteral("Souhaitez-vous remplacer le fichier ")));

        // The Delete key asks; Yes takes the archive along.
        prompt::clear();
        prompt::setNextAnswer(prompt::Yes);
        // Focus on the grid so the Delete key reaches it.
        grid->setFocus();
        // Answered Yes, queued above, so the row and its archive go.
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_TRUE(prompt::asked()[0].message.text.startsWith(QStringLiteral("Confirmez-vous la suppression de ce fichier ?")));
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_FALSE(QFile::exists(archive));
        // With no row left, Open is disabled.
        EXPECT_FALSE(child<QPushButton>(e, "Btn_File_Open")->isEnabled());
        // Write permission is given back so QFile::remove can delete the read-only copy left by
        // the open.
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(copy);
    });
}

// The file is sent to SmtpSink, a local server, and checked as it arrives there.
TEST_F(WineDocumentsTest, AFileDocumentSentByEmailReachesTheServer)
{
    SmtpSink sink;
    m_settings.smtpName = QStringLiteral("Cave@Maison");
    m_settings.smtpEmail = QStringLiteral("cave@maison.fr");
    m_settings.smtpHost = QStringLiteral("127.0.0.1");
    m_settings.smtpPort = sink.port();
    // The main window is rebuilt after the SMTP settings change, so it is created with them.
    m_form.reset();
    show();
    const QString notes = file(QStringLiteral("Fiche technique.txt"));
    QByteArray bytes;
    // 3000 bytes cycling through a to z.
    for (int i = 0; i < 3000; ++i)
        bytes += char('a' + i % 26);
    writeFile(notes, bytes);
    onDocuments([&](TEnterWine &e) {
        // Mail is disabled until there is a file document.
        EXPECT_FALSE(child<QPushButton>(e, "Btn_File_Mail")->isEnabled());
        prompt::setNextFileName(notes);
        QTest::mouseClick(child<QPushButton>(e, "Btn_File_Add"), Qt::LeftButton);
        ASSERT_TRUE(child<QPushButton>(e, "Btn_File_Mail")->isEnabled());
        whenShown<TSendEmail>([](TSendEmail *m) {
            // Ok is disabled until a recipient is typed.
            EXPECT_EQ(m->windowTitle(), QStringLiteral("  Envoyer un email"));
            auto *ok = child<QPushButton>(*m, "Btn_Ok");
            EXPECT_FALSE(ok->isEnabled());
            EXPECT_TRUE(
                child<QListWidget>(*m, "List_Attachments")->item(0)->text().startsWith(QStringLiteral("Fiche technique.txt\n")));
            typeText(child<QLineEdit>(*m, "Ed_To"), QStringLiteral("ami@vins.fr"));
            EXPECT_TRUE(ok->isEnabled());
            typeText(child<QLineEdit>(*m, "Ed_Copy"), QStringLiteral("discret@vins.fr"));
            typeText(child<QLineEdit>(*m, "Ed_Subject"), QStringLiteral("Fiche du château"));
            prompt::clear();
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_EQ(prompt::lastText(), QStringLiteral("Le message a bien été expédié."));
            // The success message is shown and the window closes.
            EXPECT_FALSE(m->isVisible());
        });
        QTest::mouseClick(child<QPushButton>(e, "Btn_File_Mail"), Qt::LeftButton);
    });
    // Ends the sink's session before its fields are read.
    sink.finish();
    ASSERT_TRUE(sink.completed);
    // Both the To and the Copy addresses are recipients.
    EXPECT_EQ(sink.recipients, (QList<QByteArray>{"<ami@vins.fr>", "<discret@vins.fr>"}));
    EXPECT_EQ(sink.mailFrom, QByteArray("<cave@maison.fr>"));
    // The sender's name reaches the message with "@" turned into "_".
    EXPECT_TRUE(sink.data.contains("Cave_Maison")) << sink.data.left(400).toStdString();
    // The copy address is a recipient but does not appear in the message text.
    EXPECT_FALSE(sink.data.contains("discret@vins.fr"));
    QByteArray joined = sink.data;
    // The attachment's base64 is split across lines, so the CRLFs are removed before looking for
    // the whole encoding of the 3000 bytes.
    joined.replace("\r\n", "");
    EXPECT_TRUE(joined.contains(bytes.toBase64())) << "the attachment's bytes";
}

// A send that fails keeps the window open with its fields, and says why.
TEST_F(WineDocumentsTest, ARefusedMessageLeavesTheWindowAsItWas)
{
    const AppSettings settings = [] {
        AppSettings s;
        s.smtpName = QStringLiteral("Cave");
        s.smtpEmail = QStringLiteral("cave@maison.fr");
        s.smtpHost = QStringLiteral("127.0.0.1");
        // With no server, the second send fails to connect.
        s.smtpPort = 1; // nobody listens there
        return s;
    }();
    // Built straight from these settings, without the main window.
    TSendEmail window(settings);
    window.show();
    auto *ok = child<QPushButton>(window, "Btn_Ok");
    EXPECT_FALSE(ok->isEnabled());
    // A subject alone may be confirmed; what the sending refuses is said in French.
    typeText(child<QLineEdit>(window, "Ed_Subject"), QStringLiteral("Sans destinataire"));
    // A subject alone enables Ok, though there is no recipient.
    EXPECT_TRUE(ok->isEnabled());
    prompt::clear();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(prompt::lastText().isEmpty());
    // The refusal is reported, and its text does not contain "inattendue".
    EXPECT_FALSE(prompt::lastText().contains(QStringLiteral("inattendue"))) << prompt::lastText().toStdString();
    // A server that is not there: said, the window as it was, ready to send again.
    typeText(child<QLineEdit>(window, "Ed_To"), QStringLiteral("ami@vins.fr"));
    prompt::clear();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(prompt::lastText().isEmpty());
    EXPECT_NE(prompt::lastText(), QStringLiteral("Le message a bien été expédié."));
    // The subject typed before is still there.
    EXPECT_EQ(child<QLineEdit>(window, "Ed_Subject")->text(), QStringLiteral("Sans destinataire"));
}

// Properties: Cancel writes nothing, Ok checks the port, raises too small picture values and
// writes the settings file at once.
TEST_F(WineDocumentsTest, PropertiesAreCheckedRaisedAndWrittenOnOkOnly)
{
    // Path of the file the properties are written to.
    const QString settingsFile = folders().settingsFile();
    m_settings.maxWidth = 3000;
    m_settings.smtpPort = 25;
    // Cancel after changing every box changes nothing.
    const QByteArray before = readFile(settingsFile);
    whenShown<TEnterProperties>([](TEnterProperties *p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("  Propriétés"));
        EXPECT_EQ(child<QLineEdit>(*p, "Ed_MaxWidth")->text(), QStringLiteral("3000"));
        // Each of these boxes is emptied and given 42 before Cancel.
        for (const char *box : {"Ed_MaxWidth", "Ed_JpegQuality", "Ed_SmtpHost", "Ed_SmtpPort"}) {
            child<QLineEdit>(*p, box)->clear();
            typeText(child<QLineEdit>(*p, box), QStringLiteral("42"));
        }
        // The alarm box is toggled too, so Cancel is tried with a check box changed.
        child<QCheckBox>(*p, "Chk_Alarm")->click();
        QTest::mouseClick(child<QPushButton>(*p, "Btn_Cancel"), Qt::LeftButton);
    });
    command("Popup_File_Properties")->trigger();
    EXPECT_EQ(m_settings.maxWidth, 3000);
    EXPECT_EQ(m_settings.smtpPort, 25);
    // The file is byte for byte as before Cancel.
    EXPECT_EQ(readFile(settingsFile), before);

    // A port beyond 65535 is refused with the field's name; real ports pass;
    // too small picture values are raised; the file is written at once.
    whenShown<TEnterProperties>([](TEnterProperties *p) {
        // Empties a box and types the given text into it.
        const auto set = [p](const char *box, const char *text) {
            child<QLineEdit>(*p, box)->clear();
            typeText(child<QLineEdit>(*p, box), QString::fromUtf8(text));
        };
        set("Ed_MaxWidth", "100");
        set("Ed_JpegQuality", "0");
        set("Ed_SmtpName", "Cave");
        set("Ed_SmtpEmail", "cave@maison.fr");
        set("Ed_SmtpHost", "smtp.maison.fr");
        set("Ed_SmtpPort", "70000");
        // Emptied so lastText is the port's refusal.
        prompt::clear();
        QTest::mouseClick(child<QPushButton>(*p, "Btn_Ok"), Qt::LeftButton);
        // 70000 is refused: the window stays open and the message names "Port SMTP".
        EXPECT_TRUE(p->isVisible());
        EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("Port SMTP"))) << prompt::lastText().toStdString();
        set("Ed_SmtpPort", "587");
        // The scanner sources in a pick list; the chosen one fills the box.
        QTest::mouseClick(child<QToolButton>(*p, "Btn_TwainSource"), Qt::LeftButton);
        // The pick list holds one entry, the test device from SetUpTestSuite.
        EXPECT_EQ(pickEntries(), QStringList{QStringLiteral("test:0")});
        EXPECT_TRUE(pickEntry(QStringLiteral("test:0")));
        EXPECT_EQ(child<QLineEdit>(*p, "Ed_TwainSource")->text(), QStringLiteral("test:0"));
        QTest::mouseClick(child<QPushButton>(*p, "Btn_Ok"), Qt::LeftButton);
    });
    command("Popup_File_Properties")->trigger();
    // 100 is raised to 500 and the quality 0 to 10.
    EXPECT_EQ(m_settings.maxWidth, 500);
    EXPECT_EQ(m_settings.jpegQuality, 10);
    EXPECT_EQ(m_settings.smtpPort, 587);
    EXPECT_EQ(m_settings.twainSource, QStringLiteral("test:0"));
    // Read back from the file, showing it was written when Ok was clicked.
    const AppSettings written = AppSettings::read(settingsFile, -1);
    EXPECT_EQ(written.maxWidth, 500);
    EXPECT_EQ(written.smtpHost, QStringLiteral("smtp.maison.fr"));
    EXPECT_EQ(written.smtpPort, 587);
}

// A picture document is mailed as a temporary copy named from its title; without its stored file
// an error is shown instead of the window.
TEST_F(WineDocumentsTest, APictureDocumentIsSentAsACopyNamedAfterItsTitle)
{
    m_settings.smtpName = QStringLiteral("Cave");
    m_settings.smtpEmail = QStringLiteral("cave@maison.fr");
    m_settings.smtpHost = QStringLiteral("127.0.0.1");
    // Rebuilt after the settings change, as in the other e-mail tests.
    m_form.reset();
    show();
    const QString label = file(QStringLiteral("label.jpg"));
    WriteJpeg(filled(400, 300, Qt::darkRed), label, 90);
    onDocuments([&](TEnterWine &e) {
        // No file document: the picture's command works all the same.
        addPicture(e, QStringLiteral("Vin: 1/2"), label);
        QStringList entries;
        whenShown<TSendEmail>([&](TSendEmail *m) {
            const QString shown = child<QListWidget>(*m, "List_Attachments")->item(0)->text();
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Vin_ 1_2.jpg\nImage JPEG - "))) << shown.toStdString();
            m->reject();
        });
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_Mail"), Qt::LeftButton);
        // The copy sits in the system's temporary folder and has the stored picture's bytes.
        const QString copy = QDir::tempPath() + QStringLiteral("/Vin_ 1_2.jpg");
        EXPECT_EQ(readFile(copy), readFile(data().documentImagePath(newest("DOCUMENTIMG"))));
        QFile::remove(copy);

        // The stored picture gone: said, and no window.
        QFile::remove(data().documentImagePath(newest("DOCUMENTIMG")));
        prompt::clear();
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_Mail"), Qt::LeftButton);
        EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("IMPOSSIBLE D'ENVOYER CE FICHIER !\n\nLe fichier \"")))
            << prompt::lastText().toStdString();
    });
}

// With showTwainUi set, the scan first shows a TScanOptions dialog; the grey mode chosen there
// gives a grayscale picture.
TEST_F(WineDocumentsTest, TheScannersOptionsAreAskedWhenTheSettingsSaySo)
{
    m_settings.showTwainUi = true;
    m_form.reset();
    show();
    onDocuments([&](TEnterWine &e) {
        whenShown<TEnterDocument>([](TEnterDocument *d) {
            whenShown<QDialog>([](QDialog *options) {
                ASSERT_EQ(options->objectName(), QStringLiteral("TScanOptions"));
                child<QComboBox>(*options, "Cmb_Mode")->setCurrentIndex(1); // grey
                // The first resolution in the list.
                child<QComboBox>(*options, "Cmb_Resolution")->setCurrentIndex(0);
                options->accept();
            });
            QTest::mouseClick(child<QPushButton>(*d, "Btn_Scan"), Qt::LeftButton);
            ASSERT_FALSE(d->picture().isNull()) << prompt::lastText().toStdString();
            EXPECT_TRUE(d->picture().isGrayscale());
            d->reject();
        });
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_Add"), Qt::LeftButton);
    });
}

// Each window of pictures, documents and e-mail fits a 1366 × 768 screen
// with room for a title bar; with TONNEL_SCREENSHOTS naming a folder, each
// is saved there to be looked at.
TEST_F(WineDocumentsTest, TheWindowsFitTheScreen)
{
    // A window counts as its size or its minimum size hint, whichever is larger in each direction;
    // 728 is 768 less 40 for the title bar.
    const auto fits = [](QWidget *w, const char *shot) {
        const QSize size = w->size().expandedTo(w->minimumSizeHint());
        EXPECT_LE(size.width(), 1366) << shot;
        EXPECT_LE(size.height(), 728) << shot;
        // Lets pending paint events run before grabbing, so the saved picture is drawn.
        QTest::qWait(20);
        if (const QString folder = qEnvironmentVariable("TONNEL_SCREENSHOTS"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            w->grab().save(folder + u'/' + QLatin1String(shot) + QStringLiteral(".png"));
        }
    };
    const QString label = file(QStringLiteral("label.jpg"));
    // A 900 x 1200 gradient: x / 8 reaches 112 and y / 10 reaches 119, so red stays 120 to 232 and
    // green 30 to 149.
    QImage picture(900, 1200, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(120 + x / 8, 30 + y / 10, 60));
    WriteJpeg(picture, label, 90);
    const QString notes = file(QStringLiteral("Fiche technique.pdf"));
    // A 48000-byte document so the file grid and the e-mail window have an attachment to show.
    writeFile(notes, QByteArray(48000, 'x'));
    m_settings.smtpName = QStringLiteral("Cave");
    m_settings.smtpEmail = QStringLiteral("cave@maison.fr");
    m_settings.smtpHost = QStringLiteral("smtp.maison.fr");
    m_form.reset();
    show();
    onDocuments([&](TEnterWine &e) {
        addPicture(e, QStringLiteral("Étiquette"), label);
        // The second copy is turned, so the list holds one upright and one turned picture.
        addPicture(e, QStringLiteral("Contre-étiquette"), label, true);
        prompt::setNextFileName(notes);
        QTest::mouseClick(child<QPushButton>(e, "Btn_File_Add"), Qt::LeftButton);
        fits(&e, "wine-documents");

        whenShown<TEnterDocument>([&](TEnterDocument *d) {
            fits(d, "document-editor");
            d->reject();
        });
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_Edit"), Qt::LeftButton);

        whenShown<TPreviewImage>([&](TPreviewImage *p) {
            // The preview is held to the screen's available height rather than to 728.
            EXPECT_LE(p->height(), QGuiApplication::primaryScreen()->availableGeometry().height());
            QTest::qWait(20);
            if (const QString folder = qEnvironmentVariable("TONNEL_SCREENSHOTS"); !folder.isEmpty())
                p->grab().save(folder + QStringLiteral("/picture-preview.png"));
            p->reject();
        });
        QTest::mouseClick(child<QPushButton>(e, "Btn_Image_View"), Qt::LeftButton);

        whenShown<TSendEmail>([&](TSendEmail *m) {
            typeText(child<QLineEdit>(*m, "Ed_To"), QStringLiteral("ami@vins.fr"));
            typeText(child<QLineEdit>(*m, "Ed_Subject"), QStringLiteral("La fiche du château"));
            fits(m, "send-email");
            m->reject();
        });
        QTest::mouseClick(child<QPushButton>(e, "Btn_File_Mail"), Qt::LeftButton);

        QTabWidget *pages = child<QTabWidget>(e, "PageControl");
        // Page 0 holds the wine's own picture, chosen and then double-clicked to open the viewer.
        pages->setCurrentIndex(0);
        prompt::setNextFileName(label);
        QTest::mouseClick(child<QPushButton>(e, "Btn_Picture_Select"), Qt::LeftButton);
        whenShown<TViewImage>([&](TViewImage *v) {
            fits(v, "picture-viewer");
            v->reject();
        });
        QTest::mouseDClick(child<QLabel>(e, "Img_Wine"), Qt::LeftButton);
        fits(&e, "wine-with-picture");
        // Back on page 4, where onDocuments opened the editor.
        pages->setCurrentIndex(4);
    });
}

#include "winedocuments_test.moc"
