/*
 * GUI tests for picture handling in the wine editor for wine 2 of the sample dossier: choosing,
 * storing, deleting, viewing and printing a label picture. Each test writes JPEGs into the
 * fixture's temporary directory and calls runEditor. runEditor opens the editor from the main form
 * and runs the test body once the editor is shown. Checks made after runEditor read the database
 * row and the stored picture file. The prompt fakes supply file names and answers and record what
 * was asked, so bodies call prompt::clear before counting questions.
 */
#include "catalogue/enterwine.h"
#include "catalogue/previewimage.h"
#include "catalogue/viewimage.h"
#include "platform/jpeg.h"
#include "platform/prompt.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Wine 2 of the sample dossier.
constexpr qint64 kWine = 2;

// Builds a solid-colour image of a known size, so the tests can check the decoded sizes and the
// aspect ratios of what gets stored or shown.
QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// "Page size: 595.276 x 841.89 pts (A4)" and "Pages: 2" of pdfinfo.
QString pdfInfo(const QString &pdf)
{
    // Waits up to 20 seconds for pdfinfo. If the tool is missing or too slow, the output is empty
    // and the later contains checks fail, printing that empty text.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class WinePictureTest : public MainWindowTest
{
protected:
    // The main window must be shown before each test, because the editor is opened by clicking a
    // toolbar button on it.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        show();
    }
    // The handler is registered before the click so that it is in place when the click opens the
    // editor. Selecting the wine with bottle -1 makes Edit target wine kWine. If the action leaves
    // the editor open, Cancel closes it so the test can go on.
    void runEditor(std::function<void(TEnterWine &)> action)
    {
        whenShown<TEnterWine>([action](TEnterWine *e) {
            action(*e);
            if (e->isVisible())
                QTest::mouseClick(child<QPushButton>(*e, "Btn_Cancel"), Qt::LeftButton);
        });
        m_form->SelectWineAndBottle(kWine, -1);
        QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Edit_Wine"), Qt::LeftButton);
    }
    QString picture() { return data().wineImagePath(kWine); }
    // Returns one WINE column of the test wine as raw bytes. An empty array means the column holds
    // no data.
    QByteArray column(const char *name)
    {
        return scalar(QStringLiteral("SELECT %1 FROM WINE WHERE Id=%2").arg(QLatin1String(name)).arg(kWine)).toByteArray();
    }
    // Builds a path inside the fixture's temporary directory m_dir.
    QString file(const QString &name) const { return m_dir.path() + u'/' + name; }
};

TEST_F(WinePictureTest, ChosenPictureIsStoredAtOnceAndSurvivesCancel)
{
    const QString source = file(QStringLiteral("étiquette.jpg"));
    WriteJpeg(filled(400, 300, Qt::darkRed), source, 85);
    runEditor([&](TEnterWine &e) {
        auto *del = child<QToolButton>(e, "Btn_Picture_Delete");
        EXPECT_FALSE(del->isEnabled());
        EXPECT_FALSE(child<QAction>(e, "Popup_Picture_View")->isEnabled());
        auto *title = child<QLineEdit>(e, "Ed_Title");
        title->clear();
        typeText(title, QStringLiteral("Typed, then a picture"));
        // Resets the recorded questions so that asked().size() counts only the dialog opened by
        // the next click.
        prompt::clear();
        prompt::setNextFileName(source);
        QTest::mouseClick(child<QPushButton>(e, "Btn_Picture_Select"), Qt::LeftButton);
        ASSERT_EQ(prompt::asked().size(), 1);
        EXPECT_EQ(prompt::asked()[0].fileRequest.title, QStringLiteral("Sélectionnez une image"));
        EXPECT_TRUE(del->isEnabled());
        EXPECT_TRUE(child<QAction>(e, "Popup_Picture_Save")->isEnabled());
        EXPECT_FALSE(child<QLabel>(e, "Img_Wine")->pixmap().isNull());
        // Cancelling the dialog changes nothing.
        prompt::setNextFileName({});
        QTest::mouseClick(child<QPushButton>(e, "Btn_Picture_Select"), Qt::LeftButton);
        EXPECT_TRUE(del->isEnabled());
    });
    // The store posted the row: the picture and what was typed before it stay.
    EXPECT_EQ(readFile(picture()), readFile(source));
    EXPECT_EQ(QImage::fromData(column("ImgMini1")).size(), QSize(150, 150));
    EXPECT_EQ(QImage::fromData(column("ImgMini2")).size(), QSize(65, 65));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Title FROM WINE WHERE Id=2")).toString(), QStringLiteral("Typed, then a picture"));
    // The main form's card for this wine also got a thumbnail.
    EXPECT_FALSE(m_form->wineCards().cards()[size_t(m_form->wineCards().rowOf(kWine))].thumbnail.isNull());

    // Deleting asks first, "Non" by default, and keeps it on No.
    runEditor([&](TEnterWine &e) {
        prompt::clear();
        // No answer is set for this click, so the default No applies and the file must still
        // exist.
        QTest::mouseClick(child<QToolButton>(e, "Btn_Picture_Delete"), Qt::LeftButton);
        ASSERT_EQ(prompt::asked().size(), 1);
        EXPECT_EQ(prompt::asked()[0].message.text, QStringLiteral("Désirez-vous supprimer cette étiquette ?"));
        EXPECT_EQ(prompt::asked()[0].message.defaultButton, prompt::No);
        EXPECT_TRUE(QFile::exists(picture()));
        // The second click is answered Yes. The deletion persists through the later Cancel, as the
        // missing file and the empty thumbnail columns show.
        prompt::setNextAnswer(prompt::Yes);
        QTest::mouseClick(child<QToolButton>(e, "Btn_Picture_Delete"), Qt::LeftButton);
        EXPECT_FALSE(child<QToolButton>(e, "Btn_Picture_Delete")->isEnabled());
    });
    EXPECT_FALSE(QFile::exists(picture()));
    EXPECT_TRUE(column("ImgMini1").isEmpty());
    EXPECT_TRUE(column("ImgMini2").isEmpty());
}

TEST_F(WinePictureTest, ABadFileIsSaidAndTheEditorGoesOn)
{
    const QString good = file(QStringLiteral("good.jpg"));
    WriteJpeg(filled(300, 200, Qt::red), good, 90);
    const QString broken = file(QStringLiteral("broken.jpg"));
    // Keeps only the first 300 bytes of a valid JPEG, giving a truncated file under a .jpg name.
    writeFile(broken, readFile(good).left(300));
    runEditor([&](TEnterWine &e) {
        prompt::setNextFileName(good);
        QTest::mouseClick(child<QPushButton>(e, "Btn_Picture_Select"), Qt::LeftButton);
        prompt::clear();
        prompt::setNextFileName(broken);
        QTest::mouseClick(child<QPushButton>(e, "Btn_Picture_Select"), Qt::LeftButton);
        // The error text names the bad file. The editor stays open and Delete stays enabled,
        // because the good picture is kept.
        EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("broken.jpg"))) << prompt::lastText().toStdString();
        EXPECT_TRUE(child<QToolButton>(e, "Btn_Picture_Delete")->isEnabled());
        EXPECT_TRUE(e.isVisible());
    });
    EXPECT_EQ(readFile(picture()), readFile(good));
}

TEST_F(WinePictureTest, ViewAndPrintTheStoredPicture)
{
    const QString source = file(QStringLiteral("wide.jpg"));
    WriteJpeg(filled(800, 400, Qt::darkBlue), source, 85);
    const QString pdf = file(QStringLiteral("printed.pdf"));
    runEditor([&](TEnterWine &e) {
        prompt::setNextFileName(source);
        QTest::mouseClick(child<QPushButton>(e, "Btn_Picture_Select"), Qt::LeftButton);

        // A double-click shows it fitted into the viewer.
        bool viewed = false;
        whenShown<TViewImage>([&](TViewImage *v) {
            EXPECT_EQ(v->windowTitle(), QStringLiteral("  Visualisation d'une Image"));
            // The 800x400 source must keep its 2:1 ratio when fitted, and must end at least 10
            // pixels inside the right edge.
            const QRect placed = v->view().pictureRect();
            EXPECT_LE(placed.right(), v->view().width() - 10);
            EXPECT_EQ(placed.width(), 2 * placed.height());
            viewed = true;
            // Escape closes the viewer so that the double-click returns and viewed can be checked.
            QTest::keyClick(v, Qt::Key_Escape);
        });
        QTest::mouseDClick(child<QLabel>(e, "Img_Wine"), Qt::LeftButton);
        EXPECT_TRUE(viewed);

        // Printing: the preview of the one wine, printed on a landscape page.
        whenShown<TPreviewImage>([&](TPreviewImage *p) {
            EXPECT_EQ(p->windowTitle(), QStringLiteral("  Image (%1)").arg(child<QLineEdit>(e, "Ed_Title")->text()));
            EXPECT_EQ(p->rowCount(), 1);
            EXPECT_FALSE(child<QToolButton>(*p, "Btn_Next")->isEnabled());
            EXPECT_TRUE(child<QPushButton>(*p, "Btn_Print")->isEnabled());
            // Prints row 1 to a PDF file instead of a device. reject then closes the preview.
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            p->printRows(1, 1, printer);
            p->reject();
        });
        child<QAction>(e, "Popup_Picture_Print")->trigger();

        // The file gone: viewing says so.
        QFile::remove(picture());
        prompt::clear();
        child<QAction>(e, "Popup_Picture_View")->trigger();
        EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("IMPOSSIBLE DE VISUALISER L'IMAGE !\n")));
    });
    const QString info = pdfInfo(pdf);
    // Expects exactly one page and a page size written as 842 x 595, that is, A4 in landscape.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << info.toStdString();
}
