/*
 * Shows a report::Document one page at a time in a dialog, with page navigation, zoom modes,
 * printing and PDF export. The constructor builds a tool bar and a scroll area holding a
 * ReportPageView. Page and zoom changes go through setCurrentPage or setZoom, which store m_page,
 * m_zoom and m_percent and call refresh; refresh sets the controls to match and then applyZoom,
 * which works out dots per millimetre and hands the page to the view. printReport paints a range
 * of pages onto a QPrinter, guarded turns a failing command into a message, and typing the
 * designer word on the preview runs m_designer.
 */
#include "reportpreview.h"

#include "platform/busycursor.h"
#include "platform/prompt.h"
#include "texts/languagehook.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 16; // grey around the page
// Kept in ascending order: zoomStep walks them both ways, and the zoom list shows them after its
// two fit entries, so list index i from 2 up holds kPercents[i - 2].
const int kPercents[] = {50, 75, 100, 150, 200};

// Errors of a command end the command with their message, not the window.
template <class F>
void guarded(F &&command)
{
    // Only these two kinds are caught; any other exception leaves guarded.
    try {
        command();
    } catch (const report::Error &e) {
        prompt::error(e.message());
    } catch (const std::exception &e) {
        prompt::error(QString::fromUtf8(e.what()));
    }
}

// The page box: Enter shows the page typed instead of reaching the
// window's default button.
class PageBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // interpretText commits the typed number, which emits valueChanged and so moves the
        // preview; selectAll lets the next number replace it. Returning without the base handler
        // keeps Enter from reaching the dialog's default button, Close.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            interpretText();
            selectAll();
            return;
        }
        QSpinBox::keyPressEvent(event);
    }
};

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A name a file can take: the title without the characters file systems refuse.
QString fileSafe(const QString &title)
{
    QString name;
    for (const QChar c : title.trimmed())
        name += QStringLiteral("/\\:*?\"<>|").contains(c) ? u'_' : c;
    return name.isEmpty() ? QStringLiteral("Rapport") : name;
}

} // namespace

void shell::printReport(const report::Document &document, QPrinter &printer, int from, int to)
{
    // Clamps the range to the document: with 5 pages, 0 to 9 prints 1 to 5, and 4 to 2 prints
    // nothing and never starts the printer.
    from = std::max(from, 1);
    to = std::min(to, document.pageCount());
    if (from > to)
        return;
    printer.setFullPage(true);
    printer.setPageLayout(document.pageLayout());
    // When the printer makes the copies itself the loop runs once; else copies are made here. With
    // 2 copies of pages 1 to 3, collated gives 1,2,3,1,2,3 and uncollated 1,1,2,2,3,3.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    BusyCursor busy;
    QPainter painter;
    // A failure here throws, which guarded turns into a message; nothing has been sent to the
    // printer yet.
    if (!painter.begin(&printer))
        throw report::Error(QStringLiteral("L'impression n'a pas pu commencer."));
    // Printer dots per inch to the dots per millimetre that document.paint takes: 1200 dpi gives
    // about 47.2.
    const double dotsPerMm = printer.resolution() / 25.4;
    bool first = true;
    // A new page is started only between pages, so no blank sheet comes before the first or after
    // the last.
    auto page = [&](int number) {
        if (!first)
            printer.newPage();
        first = false;
        document.paint(painter, number - 1, dotsPerMm);
    };
    // Collated: the whole range once per copy; otherwise each page as many times.
    for (int set = 0; set < (collate ? copies : 1); ++set)
        for (int number = from; number <= to; ++number)
            for (int copy = 0; copy < (collate ? 1 : copies); ++copy)
                page(number);
    // Ending the painter sends the job; its failure is reported like a failed start.
    if (!painter.end())
        throw report::Error(QStringLiteral("L'impression n'a pas pu se terminer."));
}

// One page on the grey of the preview, with a light shadow.
class ReportPageView : public QWidget
{
public:
    explicit ReportPageView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("frPage"));
        // With focus on the page, keys it does not handle pass up to the dialog's keyPressEvent,
        // which watches for the designer word.
        setFocusPolicy(Qt::StrongFocus);
    }

    void showPage(const report::Document *document, int page, double dotsPerMm)
    {
        // Keeps a pointer, not a copy; the viewer passes its own m_document, so the view must not
        // outlive it.
        m_document = document;
        m_page = page;
        m_dotsPerMm = dotsPerMm;
        const QSizeF mm = document->pageSize();
        // Sizes are truncated to whole pixels; 210 mm at 4 dots/mm gives 840 pixels of page and a
        // fixed width of 872, which the scroll area scrolls over.
        m_pageRect = QRect(kGap, kGap, int(mm.width() * dotsPerMm), int(mm.height() * dotsPerMm));
        setFixedSize(m_pageRect.width() + 2 * kGap, m_pageRect.height() + 2 * kGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Draws nothing before a document is shown or when the page number is past its end.
        if (!m_document || m_page >= m_document->pageCount())
            return;
        QPainter painter(this);
        // A translucent shadow offset by 3 pixels, drawn before the white page so that only its
        // right and bottom edges show.
        painter.fillRect(m_pageRect.translated(3, 3), QColor(0, 0, 0, 70));
        painter.fillRect(m_pageRect, Qt::white);
        // Clipping and moving the origin let the document paint in page coordinates without
        // spilling onto the grey.
        painter.setClipRect(m_pageRect);
        painter.translate(m_pageRect.topLeft());
        m_document->paint(painter, m_page, m_dotsPerMm);
    }

private:
    const report::Document *m_document = nullptr;
    int m_page = 0;
    double m_dotsPerMm = 1;
    QRect m_pageRect;
};

TFreeReportPrintViewer::TFreeReportPrintViewer(QWidget *parent)
    : QDialog(parent)
    , m_pdfFolder(QDir::homePath())
{
    setObjectName(QStringLiteral("TFreeReportPrintViewer"));
    setWindowTitle(QStringLiteral(" Prévisualisation du rapport"));
    setSizeGripEnabled(true);

    frPreview = new QScrollArea(this);
    frPreview->setObjectName(QStringLiteral("frPreview"));
    // A page narrower than the viewport sits centred at the top.
    frPreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    frPreview->setFrameShape(QFrame::NoFrame);
    QPalette grey = frPreview->viewport()->palette();
    grey.setColor(QPalette::Window, QColor(0x8e, 0x88, 0x84));
    frPreview->viewport()->setPalette(grey);
    // Without autofill the viewport would not paint its grey palette colour.
    frPreview->viewport()->setAutoFillBackground(true);
    m_view = new ReportPageView(frPreview);
    frPreview->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeToolBar());
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    layout->addWidget(frPreview, 1);

    // One QShortcut per sequence, each a child of the dialog and all calling the same action.
    auto keys = [this](std::initializer_list<QKeySequence> sequences, auto action) {
        for (const QKeySequence &k : sequences)
            connect(new QShortcut(k, this), &QShortcut::activated, this, action);
    };
    // The page keys go through setCurrentPage, which clamps: PageDown on the last page stays
    // there, and End on an empty document gives -1, clamped to 0.
    keys({QKeySequence(Qt::Key_PageDown)}, [this] { setCurrentPage(m_page + 1); });
    keys({QKeySequence(Qt::Key_PageUp)}, [this] { setCurrentPage(m_page - 1); });
    keys({QKeySequence(Qt::Key_Home)}, [this] { setCurrentPage(0); });
    keys({QKeySequence(Qt::Key_End)}, [this] { setCurrentPage(m_document.pageCount() - 1); });
    // The keypad's plus and minus carry the keypad modifier, so they need sequences of their own.
    keys({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), QKeySequence::ZoomIn},
         [this] { zoomStep(+1); });
    keys({QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), QKeySequence::ZoomOut},
         [this] { zoomStep(-1); });

    // 1024 × 768 stands in when the window has no screen yet.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // Never narrower than the tool bar, whose buttons would be cut.
    const QSize least = minimumSizeHint().expandedTo(QSize(720, 520));
    setMinimumSize(least);
    // On an available area of 1920 × 1040: width max(900, least, 1536) = 1536, height max(700,
    // 936) = 936.
    resize(std::max({900, least.width(), screen.width() * 4 / 5}), std::max(700, screen.height() * 9 / 10));
    texts::translateWindow(this, QStringLiteral("FreeReportPrintViewer"));
    // Sets the buttons, page box and zoom list to the current state before any document is set.
    refresh();
    m_view->setFocus();
}

TFreeReportPrintViewer::~TFreeReportPrintViewer() = default;

QToolButton *TFreeReportPrintViewer::toolButton(const char *name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    // Clicking a tool button leaves focus where it was, usually on the page view.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QWidget *TFreeReportPrintViewer::makeToolBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Pan_Tools"));
    bar->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(4);

    Btn_Print = new QPushButton(QStringLiteral(" &Imprimer..."), bar);
    Btn_Print->setObjectName(QStringLiteral("Btn_Print"));
    Btn_SavePdf = new QPushButton(QStringLiteral("Enregistrer en &PDF..."), bar);
    Btn_SavePdf->setObjectName(QStringLiteral("Btn_SavePdf"));
    for (QPushButton *b : {Btn_Print, Btn_SavePdf}) {
        // Without autodefault these buttons would take Enter while focused; Enter stays with
        // Close, the default button.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addSpacing(6);
    row->addWidget(separator(bar));
    row->addSpacing(6);

    spbPreviewFirst = toolButton("spbPreviewFirst", QString(), QStringLiteral("Première page (Début)"));
    spbPreviewPrior = toolButton("spbPreviewPrior", QString(), QStringLiteral("Page précédente (Page préc.)"));
    spbPreviewNext = toolButton("spbPreviewNext", QString(), QStringLiteral("Page suivante (Page suiv.)"));
    spbPreviewLast = toolButton("spbPreviewLast", QString(), QStringLiteral("Dernière page (Fin)"));
    spbPreviewFirst->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    spbPreviewPrior->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    spbPreviewNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    spbPreviewLast->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    Ed_Page = new PageBox(bar);
    Ed_Page->setObjectName(QStringLiteral("Ed_Page"));
    Ed_Page->setAlignment(Qt::AlignRight);
    Ed_Page->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Ed_Page->setKeyboardTracking(false);
    Ed_Page->setToolTip(QStringLiteral("Numéro de la page affichée"));
    Ed_Page->setMinimumWidth(48);
    Lab_PageCount = new QLabel(bar);
    Lab_PageCount->setObjectName(QStringLiteral("Lab_PageCount"));
    Lab_PageCount->setMinimumWidth(52);
    row->addWidget(new QLabel(QStringLiteral("Page"), bar));
    row->addWidget(spbPreviewFirst);
    row->addWidget(spbPreviewPrior);
    row->addWidget(Ed_Page);
    row->addWidget(Lab_PageCount);
    row->addWidget(spbPreviewNext);
    row->addWidget(spbPreviewLast);
    row->addSpacing(6);
    row->addWidget(separator(bar));
    row->addSpacing(6);

    Btn_Size_OnePage =
        toolButton("Btn_Size_OnePage", QStringLiteral("Page entière"), QStringLiteral("Toute la page dans la fenêtre"));
    Btn_Size_PageWidth =
        toolButton("Btn_Size_PageWidth", QStringLiteral("Largeur"), QStringLiteral("La largeur de la page dans la fenêtre"));
    Btn_Size_Full = toolButton("Btn_Size_Full", QStringLiteral("100 %"), QStringLiteral("La page à sa taille réelle"));
    for (QToolButton *b : {Btn_Size_OnePage, Btn_Size_PageWidth, Btn_Size_Full})
        b->setCheckable(true); // shows the zoom in force
    Cmb_Zoom = new QComboBox(bar);
    Cmb_Zoom->setObjectName(QStringLiteral("Cmb_Zoom"));
    Cmb_Zoom->setToolTip(QStringLiteral("Zoom (+ et - au clavier)"));
    Cmb_Zoom->setFocusPolicy(Qt::NoFocus);
    Cmb_Zoom->addItem(QStringLiteral("Page entière"));
    Cmb_Zoom->addItem(QStringLiteral("Largeur de page"));
    for (const int p : kPercents)
        Cmb_Zoom->addItem(QStringLiteral("%1 %").arg(p), p);
    row->addWidget(Btn_Size_OnePage);
    row->addWidget(Btn_Size_PageWidth);
    row->addWidget(Btn_Size_Full);
    row->addWidget(Cmb_Zoom);
    row->addStretch(1);

    Btn_Close = new QPushButton(QStringLiteral(" &Fermer"), bar);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setDefault(true);
    row->addWidget(Btn_Close);

    // Both commands run under guarded, so their errors end the command with a message, not the
    // window.
    connect(Btn_Print, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(Btn_SavePdf, &QPushButton::clicked, this, [this] { guarded([this] { savePdf(); }); });
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(spbPreviewFirst, &QToolButton::clicked, this, [this] { setCurrentPage(0); });
    connect(spbPreviewPrior, &QToolButton::clicked, this, [this] { setCurrentPage(m_page - 1); });
    connect(spbPreviewNext, &QToolButton::clicked, this, [this] { setCurrentPage(m_page + 1); });
    connect(spbPreviewLast, &QToolButton::clicked, this, [this] { setCurrentPage(m_document.pageCount() - 1); });
    // With keyboard tracking off this fires only once a number is committed; the box counts from
    // 1, pages from 0.
    connect(Ed_Page, &QSpinBox::valueChanged, this, [this](int page) { setCurrentPage(page - 1); });
    connect(Btn_Size_OnePage, &QToolButton::clicked, this, [this] { setZoom(Zoom::OnePage); });
    connect(Btn_Size_PageWidth, &QToolButton::clicked, this, [this] { setZoom(Zoom::PageWidth); });
    connect(Btn_Size_Full, &QToolButton::clicked, this, [this] { setZoom(Zoom::Percent, 100); });
    // activated comes only from the user, so setCurrentIndex in refresh does not re-enter here.
    // Indexes 0 and 1 are the fit modes; later ones carry their percentage.
    connect(Cmb_Zoom, &QComboBox::activated, this, [this](int index) {
        if (index < 2)
            setZoom(index == 0 ? Zoom::OnePage : Zoom::PageWidth);
        else
            setZoom(Zoom::Percent, Cmb_Zoom->itemData(index).toInt());
    });
    return bar;
}

void TFreeReportPrintViewer::setDocument(report::Document document)
{
    m_document = std::move(document);
    // A new document always opens on its first page.
    m_page = 0;
    refresh();
}

void TFreeReportPrintViewer::setCurrentPage(int page)
{
    const int last = m_document.pageCount() - 1;
    // An empty document gives last -1, and max keeps the upper bound at 0.
    page = std::clamp(page, 0, std::max(0, last));
    // The same page still refreshes the controls, in case the page box was left showing another
    // number; it skips the scroll.
    if (page == m_page)
        return refresh();
    m_page = page;
    refresh();
    // Each new page starts at its top.
    frPreview->verticalScrollBar()->setValue(0);
}

void TFreeReportPrintViewer::setZoom(Zoom zoom, int percent)
{
    m_zoom = zoom;
    // Percentages are held between 10 and 400, whatever mode is chosen.
    m_percent = std::clamp(percent, 10, 400);
    refresh();
}

// The buttons, the page box and the zoom list say where the preview is.
void TFreeReportPrintViewer::refresh()
{
    const int count = m_document.pageCount();
    const bool pages = count > 0;
    spbPreviewFirst->setEnabled(m_page > 0);
    spbPreviewPrior->setEnabled(m_page > 0);
    // With no pages, count - 1 is -1, so both buttons are disabled.
    spbPreviewNext->setEnabled(m_page < count - 1);
    spbPreviewLast->setEnabled(m_page < count - 1);
    {
        // Blocks valueChanged so that setting the range and value here does not call
        // setCurrentPage again. An empty document shows 0 in a 0-to-0 range.
        const QSignalBlocker block(Ed_Page);
        Ed_Page->setRange(pages ? 1 : 0, std::max(count, 0));
        Ed_Page->setValue(pages ? m_page + 1 : 0);
    }
    Ed_Page->setEnabled(count > 1);
    Lab_PageCount->setText(QStringLiteral("sur %1").arg(count));
    Btn_Print->setEnabled(pages);
    Btn_SavePdf->setEnabled(pages);
    // A percentage not in the list leaves index -1, which shows the zoom list with nothing
    // selected.
    int index = m_zoom == Zoom::OnePage ? 0 : m_zoom == Zoom::PageWidth ? 1 : -1;
    for (int i = 2; index < 0 && i < Cmb_Zoom->count(); ++i)
        if (Cmb_Zoom->itemData(i).toInt() == m_percent)
            index = i;
    Cmb_Zoom->setCurrentIndex(index);
    Btn_Size_OnePage->setChecked(m_zoom == Zoom::OnePage);
    Btn_Size_PageWidth->setChecked(m_zoom == Zoom::PageWidth);
    Btn_Size_Full->setChecked(m_zoom == Zoom::Percent && m_percent == 100);
    // Last, so the view changes only after the controls are settled.
    applyZoom();
}

double TFreeReportPrintViewer::screenDotsPerMm() const
{
    // At 96 logical dpi this gives about 3.78 dots per millimetre, the scale shown as 100 %.
    return logicalDpiX() / 25.4;
}

double TFreeReportPrintViewer::dotsPerMm() const
{
    const QSizeF page = m_document.pageSize();
    // A document without a page size is shown at the screen scale.
    if (page.isEmpty())
        return screenDotsPerMm();
    // A pixel to spare, so that rounding never brings a scroll bar.
    const double width = frPreview->width() - 2 * kGap - 1;
    const double height = frPreview->height() - 2 * kGap - 1;
    // In page-width mode the page is taller than the window, so room is kept for the vertical
    // scroll bar it will bring.
    const int scrollBar = frPreview->verticalScrollBar()->sizeHint().width();
    switch (m_zoom) {
    case Zoom::OnePage:
        // The smaller ratio makes the whole page fit: a 900 × 700 viewport and an A4 page give
        // 867/210 ≈ 4.13 and 667/297 ≈ 2.25, so 2.25; 0.2 is the floor.
        return std::max(0.2, std::min(width / page.width(), height / page.height()));
    case Zoom::PageWidth:
        return std::max(0.2, (width - scrollBar) / page.width());
    case Zoom::Percent:
        break;
    }
    return screenDotsPerMm() * m_percent / 100.0;
}

int TFreeReportPrintViewer::zoomPercent() const
{
    // The scale actually shown, whatever the mode: 2.25 dots/mm at 3.78 gives 60 %.
    return int(std::lround(dotsPerMm() / screenDotsPerMm() * 100));
}

void TFreeReportPrintViewer::applyZoom()
{
    // With no pages the view keeps what it last showed.
    if (m_document.pageCount() == 0)
        return;
    m_view->showPage(&m_document, m_page, dotsPerMm());
}

// + and -: the next listed percentage above or below what is shown.
void TFreeReportPrintViewer::zoomStep(int direction)
{
    // From a fit mode showing 60 %, + gives 75 and - gives 50; at 200 + does nothing, and at 50 -
    // does nothing.
    const int now = zoomPercent();
    if (direction > 0) {
        for (const int p : kPercents)
            if (p > now)
                return setZoom(Zoom::Percent, p);
    } else {
        for (auto it = std::rbegin(kPercents); it != std::rend(kPercents); ++it)
            if (*it < now)
                return setZoom(Zoom::Percent, *it);
    }
}

void TFreeReportPrintViewer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each time the window is shown it returns to page-width zoom, worked out from the scroll
    // area's size at that moment.
    setZoom(Zoom::PageWidth);
    m_view->setFocus();
}

void TFreeReportPrintViewer::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The fit modes follow the window's size; a fixed percentage keeps its scale.
    if (m_zoom != Zoom::Percent)
        applyZoom();
}

// The letters typed on the preview, kept up to the length of the designer
// word; any other key starts the word again.
void TFreeReportPrintViewer::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Keys other than one lower-case letter clear what was typed and go to QDialog, so Escape and
    // the like keep working.
    if (text.size() != 1 || !text.at(0).isLower()) {
        m_typed.clear();
        return QDialog::keyPressEvent(event);
    }
    const QString word = QLatin1String(kDesignerWord);
    // Keeps only the last word.size() letters, so the word still matches after stray letters.
    m_typed = QString(m_typed + text).right(word.size());
    // With no designer action set, the word is kept and nothing runs.
    if (m_typed == word && m_designer) {
        m_typed.clear();
        guarded(m_designer);
    }
}

QPrinter &TFreeReportPrintViewer::printer()
{
    if (!m_printer) {
        // Built at first use and kept, so the print dialog's choices carry over to the next print;
        // the document name is taken then.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setDocName(m_document.title());
    }
    return *m_printer;
}

void TFreeReportPrintViewer::printPages(int from, int to)
{
    shell::printReport(m_document, printer(), from, to);
}

void TFreeReportPrintViewer::print()
{
    const int count = m_document.pageCount();
    QPrinter &p = printer();
    // The report's own page layout is set before the dialog so the dialog shows it.
    p.setPageLayout(m_document.pageLayout());
    QPrintDialog dialog(&p, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    // Lets the user choose the current page, with the range offered from 1 to the page count.
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    dialog.setMinMax(1, count);
    dialog.setFromTo(1, count);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    // Cancelling the print dialog closes the preview too, as printing does once it succeeds.
    if (dialog.exec() != QDialog::Accepted)
        return reject();
    int from = 1;
    int to = count;
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
        from = dialog.fromPage();
        to = dialog.toPage();
        break;
    // Both the current page and a selection print the page shown.
    case QAbstractPrintDialog::CurrentPage:
    case QAbstractPrintDialog::Selection:
        from = to = m_page + 1;
        break;
    case QAbstractPrintDialog::AllPages:
        break;
    }
    // A printing error throws out of print before accept, so the preview stays open with the
    // message from guarded.
    printPages(from, to);
    accept();
}

QString TFreeReportPrintViewer::proposedPdfName() const
{
    return QDir(m_pdfFolder).filePath(fileSafe(m_document.title()) + QStringLiteral(".pdf"));
}

void TFreeReportPrintViewer::savePdf()
{
    QString path =
        prompt::saveFileName(QStringLiteral("Enregistrer en PDF"), proposedPdfName(), QStringLiteral("Documents PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // A name typed without an extension gets .pdf; the file dialog only checked the name as typed,
    // so the overwrite question is asked here, and only a yes goes on.
    if (QFileInfo(path).suffix().isEmpty()) {
        // The file dialog asked about the name typed, not this one.
        path += QStringLiteral(".pdf");
        if (QFileInfo::exists(path)
            && !prompt::question(
                QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?").arg(QDir::toNativeSeparators(path)),
                {}, false))
            return;
    }
    {
        // The block ends the busy cursor once the file is written, before the message appears.
        BusyCursor busy;
        report::writePdf(m_document, path);
    }
    prompt::information(QStringLiteral("Le rapport est enregistré dans le fichier « %1 ».").arg(QDir::toNativeSeparators(path)));
}
