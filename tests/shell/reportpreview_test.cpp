/*
 * Drives TFreeReportPrintViewer, a report preview dialog, through its page keys and buttons, zoom
 * modes, PDF saving and printing. Each test gets a fresh, active viewer on the three-page document
 * from threePages. prompt's record is cleared before and after each test; the tests preset file
 * names and answers through prompt and inspect the questions it recorded. Output goes to PDF files
 * in a temporary directory and is read back with the external pdfinfo and pdftotext tools. Modal
 * print dialogs are handled with whenShown, which polls for them from the event loop.
 */
#include "platform/prompt.h"
#include "shell/reportpreview.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Three pages of 12 rows, each headed "Page n / 3".
report::Document threePages()
{
    // Thirty rows of "Ligne n" fill a single text column, which ResultSetData exposes as the
    // dataset "Rows" used by the masterdata band.
    ResultSet rs;
    rs.names = QStringList{QStringLiteral("Label")};
    rs.types = {FieldType::Text};
    for (int i = 1; i <= 30; ++i)
        rs.values << QStringLiteral("Ligne %1").arg(i);
    const report::ResultSetData rows(rs);
    report::Inputs inputs;
    // The colon in the title matters: the save test expects it replaced by '_' in the suggested
    // PDF name.
    inputs.title = QStringLiteral("Essai : liste");
    inputs.addDataSet(QStringLiteral("Rows"), rows);
    return report::prepare(report::parseTemplate(QStringLiteral(R"tpl(
page margins=10
band pageheader height=10
    text 0 0 190 6 size=14 bold "Page [PAGE#] / [TOTALPAGES]"
band masterdata dataset=Rows height=20
    frame 0 1 190 17 width=0.3 fill=#f1e9e4
    text 4 5 150 8 size=12 "[Rows.Label]"
)tpl")),
                           inputs);
}

QString pdfText(const QString &path, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Acts on the modal window of class T as soon as it is up.
template <class T>
void whenShown(std::function<void(T *)> action, int tries = 2000)
{
    // The check runs from the event loop, so it also fires inside the modal dialog's own loop once
    // the caller has opened it. If that dialog is not yet active it reschedules itself, up to 2000
    // times, after which the action is dropped.
    QTimer::singleShot(0, [action, tries] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget()))
            action(w);
        else if (tries > 0)
            whenShown<T>(action, tries - 1);
    });
}

class ReportPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing first stops answers preset by an earlier test from reaching this one.
        prompt::clear();
        m_viewer = std::make_unique<TFreeReportPrintViewer>();
        m_viewer->setDocument(threePages());
        m_viewer->resize(1000, 760);
        m_viewer->show();
        // The window must be active before key() is used, or key presses would not reach the
        // viewer's focused child.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_viewer.get()));
    }
    void TearDown() override
    {
        m_viewer.reset();
        prompt::clear();
    }

    template <class T>
    T *child(const char *name) const
    {
        // A missing child fails the test through EXPECT, yet null is still returned to the caller.
        T *w = m_viewer->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void key(int k)
    {
        // Keys go to the focused widget, as a real key press would, or to the viewer when nothing
        // has focus. The combined value is split, e.g. Qt::CTRL | Qt::Key_P becomes Key_P with
        // ControlModifier.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_viewer.get();
        QTest::keyClick(target, Qt::Key(k & ~Qt::KeyboardModifierMask), Qt::KeyboardModifiers(k & Qt::KeyboardModifierMask));
    }
    // Prints into a PDF file instead of a printer.
    QString printToFile(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        // printer() is the viewer's own QPrinter, so later calls to printPages and the print
        // button write into the temporary directory.
        m_viewer->printer().setOutputFormat(QPrinter::PdfFormat);
        m_viewer->printer().setOutputFileName(path);
        return path;
    }

    // Declared before m_viewer, so the directory is destroyed after the viewer, since members are
    // destroyed in reverse order.
    QTemporaryDir m_dir;
    std::unique_ptr<TFreeReportPrintViewer> m_viewer;
};

} // namespace

TEST_F(ReportPreview, MovesPageByPageWithTheKeysAndTheButtons)
{
    auto *first = child<QToolButton>("spbPreviewFirst");
    auto *prior = child<QToolButton>("spbPreviewPrior");
    auto *next = child<QToolButton>("spbPreviewNext");
    auto *last = child<QToolButton>("spbPreviewLast");
    auto *pageBox = child<QSpinBox>("Ed_Page");
    EXPECT_EQ(m_viewer->windowTitle(), QStringLiteral(" Prévisualisation du rapport"));
    EXPECT_EQ(child<QLabel>("Lab_PageCount")->text(), QStringLiteral("sur 3"));
    // Gathers the zero-based page, the one-based spin box value and whether the first, prior, next
    // and last buttons are enabled, so one comparison checks them all together.
    auto where = [&] {
        return std::tuple(m_viewer->currentPage(), pageBox->value(), first->isEnabled(), prior->isEnabled(), next->isEnabled(),
                          last->isEnabled());
    };
    // On the first page the first and prior buttons are disabled; on the last page, next and last.
    EXPECT_EQ(where(), std::tuple(0, 1, false, false, true, true));
    key(Qt::Key_PageDown);
    EXPECT_EQ(where(), std::tuple(1, 2, true, true, true, true));
    key(Qt::Key_PageDown);
    EXPECT_EQ(where(), std::tuple(2, 3, true, true, false, false));
    // PageDown on the last page and PageUp on the first change nothing.
    key(Qt::Key_PageDown);
    EXPECT_EQ(m_viewer->currentPage(), 2);
    key(Qt::Key_PageUp);
    EXPECT_EQ(m_viewer->currentPage(), 1);
    key(Qt::Key_Home);
    EXPECT_EQ(m_viewer->currentPage(), 0);
    key(Qt::Key_PageUp);
    EXPECT_EQ(m_viewer->currentPage(), 0);
    key(Qt::Key_End);
    EXPECT_EQ(m_viewer->currentPage(), 2);
    QTest::mouseClick(prior, Qt::LeftButton);
    EXPECT_EQ(m_viewer->currentPage(), 1);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(where(), std::tuple(0, 1, false, false, true, true));

    // A page typed in the box is shown on Enter, which does not close the window.
    pageBox->setFocus();
    pageBox->selectAll();
    QTest::keyClicks(pageBox, QStringLiteral("3"));
    QTest::keyClick(pageBox, Qt::Key_Return);
    EXPECT_EQ(m_viewer->currentPage(), 2);
    EXPECT_TRUE(m_viewer->isVisible());

    key(Qt::Key_Escape);
    EXPECT_FALSE(m_viewer->isVisible());
    // Escape rejects the dialog: it is hidden and its result is Rejected.
    EXPECT_EQ(m_viewer->result(), QDialog::Rejected);
}

TEST_F(ReportPreview, ZoomsToThePageToItsWidthAndByPercentages)
{
    auto *area = child<QScrollArea>("frPreview");
    auto *page = area->widget();
    auto *zoomList = child<QComboBox>("Cmb_Zoom");
    // It opens on the page width.
    EXPECT_EQ(m_viewer->zoom(), TFreeReportPrintViewer::Zoom::PageWidth);
    EXPECT_EQ(zoomList->currentText(), QStringLiteral("Largeur de page"));
    // In page-width mode the page widget fits the viewport width, with less than 40 pixels to
    // spare.
    EXPECT_LE(page->width(), area->viewport()->width());
    EXPECT_GT(page->width(), area->viewport()->width() - 40);

    QTest::mouseClick(child<QToolButton>("Btn_Size_Full"), Qt::LeftButton);
    EXPECT_EQ(m_viewer->zoomPercent(), 100);
    EXPECT_EQ(zoomList->currentText(), QStringLiteral("100 %"));
    // 210 mm is converted to pixels at the viewer's logical DPI, e.g. 210 × 96 / 25.4 ≈ 793.7, so
    // 794. The page widget is expected 32 pixels wider than that.
    const int realWidth = int(std::lround(210 * m_viewer->logicalDpiX() / 25.4));
    EXPECT_NEAR(page->width(), realWidth + 32, 1);

    // From 100 one press gives 150, two more stay at 200, and Minus returns 150. The steps are
    // therefore 100, 150 and 200, with 200 as the top.
    key(Qt::Key_Plus);
    EXPECT_EQ(m_viewer->zoomPercent(), 150);
    key(Qt::Key_Plus);
    key(Qt::Key_Plus);
    EXPECT_EQ(m_viewer->zoomPercent(), 200);
    key(Qt::Key_Minus);
    EXPECT_EQ(m_viewer->zoomPercent(), 150);
    EXPECT_NEAR(page->width(), realWidth * 1.5 + 32, 1);

    QTest::mouseClick(child<QToolButton>("Btn_Size_OnePage"), Qt::LeftButton);
    EXPECT_EQ(zoomList->currentText(), QStringLiteral("Page entière"));
    // Whole-page mode fits both dimensions inside the viewport; Minus from there falls below 100%.
    EXPECT_LE(page->height(), area->viewport()->height());
    EXPECT_LE(page->width(), area->viewport()->width());
    key(Qt::Key_Minus);
    EXPECT_LT(m_viewer->zoomPercent(), 100);
}

TEST_F(ReportPreview, SavesAsPdfUnderTheNameChosenAndSaysWhere)
{
    auto *save = child<QPushButton>("Btn_SavePdf");
    // Pointing the PDF folder at the temporary directory makes the suggested path land there.
    m_viewer->setPdfFolder(m_dir.path());
    prompt::setNextFileName(m_dir.filePath(QStringLiteral("rapport")));
    QTest::mouseClick(save, Qt::LeftButton);
    const QString written = m_dir.filePath(QStringLiteral("rapport.pdf"));
    // The first question is the save-file dialog and the second an information message naming the
    // written path.
    ASSERT_EQ(prompt::asked().size(), 2);
    const prompt::Asked &dialog = prompt::asked()[0];
    EXPECT_TRUE(dialog.isFile);
    EXPECT_EQ(dialog.fileRequest.kind, prompt::FileKind::Save);
    EXPECT_EQ(dialog.fileRequest.title, QStringLiteral("Enregistrer en PDF"));
    // The suggestion is the title with ':' made '_' plus ".pdf", inside the PDF folder, passed as
    // the dialog's directory.
    EXPECT_EQ(dialog.fileRequest.directory, m_dir.filePath(QStringLiteral("Essai _ liste.pdf")));
    EXPECT_EQ(prompt::asked()[1].message.icon, prompt::Icon::Information);
    EXPECT_TRUE(prompt::asked()[1].message.text.contains(written)) << prompt::lastText().toStdString();
    EXPECT_EQ(pdfPages(written), 3);
    // Twelve rows per page put rows 13 to 24 on page 2, so row 14 must appear there.
    EXPECT_TRUE(pdfText(written, 2).contains(QStringLiteral("Ligne 14")));

    // The same name again: ".pdf" was added after the file dialog, so the
    // window asks before replacing, "Non" first.
    prompt::clear();
    // Truncating the file to 10 bytes lets the test tell whether it was replaced. With no answer
    // preset, the size stays 10 after the question whose default is No.
    QFile::resize(written, 10);
    prompt::setNextFileName(m_dir.filePath(QStringLiteral("rapport")));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(prompt::asked().size(), 2);
    EXPECT_EQ(prompt::asked()[1].message.defaultButton, prompt::No);
    EXPECT_TRUE(prompt::asked()[1].message.text.contains(written));
    EXPECT_EQ(QFileInfo(written).size(), 10);
    prompt::setNextFileName(m_dir.filePath(QStringLiteral("rapport")));
    // Answering Yes replaces the file, which again holds 3 pages.
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(pdfPages(written), 3);

    // Cancelled: nothing written, nothing said.
    prompt::clear();
    // An empty name from the file dialog means cancel: only that dialog is recorded and no message
    // follows.
    prompt::setNextFileName(QString());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(prompt::asked().size(), 1);

    // A file that cannot be written: said, and the preview stays.
    prompt::clear();
    // The subfolder "absent" does not exist in the temporary directory, so writing fails. An error
    // message names the path, no file appears and the preview stays open.
    const QString nowhere = m_dir.filePath(QStringLiteral("absent/rapport.pdf"));
    prompt::setNextFileName(nowhere);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(prompt::asked().size(), 2);
    EXPECT_EQ(prompt::asked()[1].message.icon, prompt::Icon::Error);
    EXPECT_TRUE(prompt::lastText().contains(nowhere)) << prompt::lastText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_TRUE(m_viewer->isVisible());
}

TEST_F(ReportPreview, PrintsRangesAndCopies)
{
    const QString copies = printToFile(QStringLiteral("copies.pdf"));
    m_viewer->printer().setCopyCount(2);
    m_viewer->printer().setCollateCopies(true);
    // Pages are one-based. With two collated copies the output is 2, 3, 2, 3, four pages in all.
    m_viewer->printPages(2, 3);
    ASSERT_EQ(pdfPages(copies), 4);
    EXPECT_TRUE(pdfText(copies, 1).contains(QStringLiteral("Page 2 / 3")));
    EXPECT_TRUE(pdfText(copies, 2).contains(QStringLiteral("Page 3 / 3")));
    EXPECT_TRUE(pdfText(copies, 3).contains(QStringLiteral("Page 2 / 3")));

    const QString uncollated = printToFile(QStringLiteral("uncollated.pdf"));
    m_viewer->printer().setCollateCopies(false);
    // Uncollated, the same range comes out as 2, 2, 3, 3, so file pages 2 and 3 hold different
    // report pages.
    m_viewer->printPages(2, 3);
    ASSERT_EQ(pdfPages(uncollated), 4);
    EXPECT_TRUE(pdfText(uncollated, 2).contains(QStringLiteral("Page 2 / 3")));
    EXPECT_TRUE(pdfText(uncollated, 3).contains(QStringLiteral("Page 3 / 3")));
}

TEST_F(ReportPreview, PrintDialogChoosingTheCurrentPagePrintsOnlyIt)
{
    const QString path = printToFile(QStringLiteral("courante.pdf"));
    // Moving to index 1 makes report page 2 the current page.
    key(Qt::Key_PageDown);
    bool asked = false;
    // It must be set before the click, because the print dialog blocks in its own event loop until
    // the action accepts it.
    whenShown<QPrintDialog>([&](QPrintDialog *dialog) {
        asked = true;
        // The dialog offers pages 1 to 3 and enables the current-page option.
        EXPECT_EQ(dialog->minPage(), 1);
        EXPECT_EQ(dialog->maxPage(), 3);
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
        // The "current page" choice is offered (under the dialog's folded
        // options); take it, then OK.
        auto *current = dialog->findChild<QRadioButton *>(QStringLiteral("printCurrentPage"));
        EXPECT_TRUE(current && !current->isHidden());
        if (current)
            current->setChecked(true);
        dialog->accept();
    });
    QTest::mouseClick(child<QPushButton>("Btn_Print"), Qt::LeftButton);
    EXPECT_TRUE(asked);
    // Only the current page is printed: one PDF page, headed "Page 2 / 3".
    ASSERT_EQ(pdfPages(path), 1);
    EXPECT_TRUE(pdfText(path, 1).contains(QStringLiteral("Page 2 / 3")));
    // The preview closes once printed.
    EXPECT_FALSE(m_viewer->isVisible());
    // Printing accepts the preview dialog.
    EXPECT_EQ(m_viewer->result(), QDialog::Accepted);
}

TEST_F(ReportPreview, PrintDialogCancelledPrintsNothingAndCloses)
{
    const QString path = printToFile(QStringLiteral("rien.pdf"));
    // Rejecting the print dialog writes no file, yet the preview still closes.
    whenShown<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); });
    QTest::mouseClick(child<QPushButton>("Btn_Print"), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(m_viewer->isVisible());
}
