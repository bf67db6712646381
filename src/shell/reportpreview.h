#pragma once
#include "platform/report.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QLabel;
class QToolButton;
class ReportPageView;

namespace shell {
// Prints pages from to (from 1) of a document on the printer, as many
// copies as it holds; those the printer cannot make itself are printed one
// after the other. Throws report::Error when the printer refuses.
void printReport(const report::Document &document, QPrinter &printer, int from, int to);
} // namespace shell

// The preview of a prepared report: one page at a time, zoomed to the
// whole page, the page width or a percentage; moves between pages; prints
// through the print dialog and saves as PDF. Shared by the reports, the
// picture printing and the query results.
//
// Keys: PageUp/PageDown, Home/End move between pages, + and - zoom,
// Escape closes.
class TFreeReportPrintViewer : public QDialog
{
    Q_OBJECT
public:
    enum class Zoom { OnePage, PageWidth, Percent };

    explicit TFreeReportPrintViewer(QWidget *parent = nullptr);
    ~TFreeReportPrintViewer() override;

    void setDocument(report::Document document);
    const report::Document &document() const { return m_document; }

    int currentPage() const { return m_page; } // from 0
    void setCurrentPage(int page);

    void setZoom(Zoom zoom, int percent = 100);
    Zoom zoom() const { return m_zoom; }
    // The scale shown, 100 being the page's real size on the screen.
    int zoomPercent() const;

    // Where "Enregistrer en PDF" proposes to write (the home folder by default).
    void setPdfFolder(const QString &folder) { m_pdfFolder = folder; }
    // The printer the print dialog starts from; the caller may set it up.
    QPrinter &printer();

    // Prints pages from to (from 1) on the printer, without a dialog.
    void printPages(int from, int to);
    // Asks for the range and the copies, prints, then closes the window
    // (also when the dialog is cancelled).
    void print();
    // Asks for a file name and writes the pages there as PDF.
    void savePdf();

    // What the designer word, typed while the preview is shown, opens.
    void setDesigner(std::function<void()> open) { m_designer = std::move(open); }
    static constexpr const char *kDesignerWord = "cave";

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *makeToolBar();
    QToolButton *toolButton(const char *name, const QString &text, const QString &tip);
    void refresh();
    void applyZoom();
    double dotsPerMm() const;
    double screenDotsPerMm() const;
    void zoomStep(int direction);
    QString proposedPdfName() const;

    report::Document m_document;
    int m_page = 0;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percent = 100;
    QString m_pdfFolder;
    std::unique_ptr<QPrinter> m_printer;
    std::function<void()> m_designer;
    QString m_typed; // the last letters typed, for the designer word

    QScrollArea *frPreview = nullptr;
    ReportPageView *m_view = nullptr;
    QToolButton *spbPreviewFirst = nullptr;
    QToolButton *spbPreviewPrior = nullptr;
    QToolButton *spbPreviewNext = nullptr;
    QToolButton *spbPreviewLast = nullptr;
    QSpinBox *Ed_Page = nullptr;
    QLabel *Lab_PageCount = nullptr;
    QToolButton *Btn_Size_OnePage = nullptr;
    QToolButton *Btn_Size_PageWidth = nullptr;
    QToolButton *Btn_Size_Full = nullptr;
    QComboBox *Cmb_Zoom = nullptr;
    QPushButton *Btn_Print = nullptr;
    QPushButton *Btn_SavePdf = nullptr;
    QPushButton *Btn_Close = nullptr;
};
