/*
 * Dialog that pages through the pictures of the rows a query returns, one JPEG file per row. The
 * constructor reads each row's Id and Title into m_rows, builds the toolbar, sets the zoom mode
 * and moves to the row whose Id equals start. moveTo sets m_row and calls showRow, which loads the
 * file; place then sizes the PictureView for the mode, and refreshCommands enables navigation and
 * print or save. Printing goes from the print dialog to printRows, which paints one page per
 * picture and copy. The event filter gives wheel scrolling and drag-to-pan.
 */
#include "previewimage.h"

#include "cellar/picturestore.h"
#include "platform/busycursor.h"
#include "platform/connection.h"
#include "platform/prompt.h"
#include "platform/report.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "viewimage.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Column lookup ignores case; -1 means the result has no such column.
int fieldOf(const ResultSet &rs, const QString &name)
{
    for (int i = 0; i < rs.columnCount(); ++i)
        if (rs.names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

TPreviewImage::TPreviewImage(Connection &db, const QString &caption, const QString &folder, const QString &prefix,
                             const QString &statement, Mode mode, qint64 start, QWidget *parent)
    : QDialog(parent)
    , m_caption(caption)
    , m_folder(folder)
    , m_prefix(prefix)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("TPreviewImage"));
    setMinimumSize(300, 200);
    setSizeGripEnabled(true);

    const ResultSet rs = db.select(statement);
    const int id = fieldOf(rs, QStringLiteral("Id"));
    const int title = fieldOf(rs, QStringLiteral("Title"));
    for (int r = 0; r < rs.rowCount(); ++r)
        m_rows.append({id < 0 ? -1 : rs.at(r, id).toLongLong(), title < 0 ? QString() : rs.at(r, title).toString()});

    Btn_First = toolButton("Btn_First", QStringLiteral("|◀"), QStringLiteral("Première image"));
    Btn_Prior = toolButton("Btn_Prior", QStringLiteral("◀"), QStringLiteral("Image précédente"));
    Btn_Next = toolButton("Btn_Next", QStringLiteral("▶"), QStringLiteral("Image suivante"));
    Btn_Last = toolButton("Btn_Last", QStringLiteral("▶|"), QStringLiteral("Dernière image"));
    Btn_WholePage = toolButton("Btn_WholePage", QStringLiteral("Page entière"), QStringLiteral("Toute l'image"));
    Btn_PageWidth = toolButton("Btn_PageWidth", QStringLiteral("Largeur"), QStringLiteral("L'image sur toute la largeur"));
    Btn_ActualSize = toolButton("Btn_ActualSize", QStringLiteral("Taille réelle"), QStringLiteral("L'image à sa taille"));
    Btn_Maximize = toolButton("Btn_Maximize", QString(), QString());
    // Only the zoom buttons are checkable, and setMode checks exactly one of them.
    for (QToolButton *b : {Btn_WholePage, Btn_PageWidth, Btn_ActualSize})
        b->setCheckable(true);
    Btn_Print = dialogButton(this, "Btn_Print", QStringLiteral("&Imprimer"));
    Btn_Save = dialogButton(this, "Btn_Save", QStringLiteral("&Enregistrer sous"));
    Btn_Close = dialogButton(this, "Btn_Close", QStringLiteral(" &Fermer"));
    for (QPushButton *b : {Btn_Print, Btn_Save})
        b->setAutoDefault(false);
    Btn_Close->setDefault(true);

    connect(Btn_First, &QToolButton::clicked, this, [this] { moveTo(0); });
    // moveTo ignores rows out of range, so Prior on the first row does nothing.
    connect(Btn_Prior, &QToolButton::clicked, this, [this] { moveTo(m_row - 1); });
    connect(Btn_Next, &QToolButton::clicked, this, [this] { moveTo(m_row + 1); });
    connect(Btn_Last, &QToolButton::clicked, this, [this] { moveTo(rowCount() - 1); });
    connect(Btn_WholePage, &QToolButton::clicked, this, [this] { setMode(WholePage); });
    connect(Btn_PageWidth, &QToolButton::clicked, this, [this] { setMode(PageWidth); });
    connect(Btn_ActualSize, &QToolButton::clicked, this, [this] { setMode(ActualSize); });
    connect(Btn_Maximize, &QToolButton::clicked, this, [this] { isMaximized() ? showNormal() : showMaximized(); });
    connect(Btn_Print, &QPushButton::clicked, this, command::guarded([this] { print(); }));
    connect(Btn_Save, &QPushButton::clicked, this, command::guarded([this] { save(); }));
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);

    Img = new PictureView;
    Img->setCursor(Qt::OpenHandCursor);
    // The picture's events drive the drag; its wheel events reach the filter as well.
    Img->installEventFilter(this);
    Scroll = new QScrollArea(this);
    Scroll->setObjectName(QStringLiteral("Scroll"));
    Scroll->setWidget(Img);
    Scroll->setBackgroundRole(QPalette::Dark);
    // The viewport's resize re-places the picture, and its wheel events scroll.
    Scroll->viewport()->installEventFilter(this);
    // The keys move between pictures; the wheel and the mouse scroll.
    Scroll->setFocusPolicy(Qt::NoFocus);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    for (QToolButton *b : {Btn_First, Btn_Prior, Btn_Next, Btn_Last})
        bar->addWidget(b);
    bar->addSpacing(16);
    for (QToolButton *b : {Btn_WholePage, Btn_PageWidth, Btn_ActualSize})
        bar->addWidget(b);
    bar->addSpacing(16);
    bar->addWidget(Btn_Print);
    bar->addWidget(Btn_Save);
    bar->addStretch(1);
    bar->addWidget(Btn_Maximize);
    bar->addWidget(Btn_Close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(Scroll, 1);

    // The whole work area of the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    else
        resize(1000, 700);
    // The maximize button starts in its not-maximized state; changeEvent updates it on each window
    // state change.
    setSizeButtonHint(Btn_Maximize, false);

    // If no Id equals start, as with -1, the first row is shown; with duplicate Ids the last match
    // wins.
    int first = 0;
    for (int r = 0; r < rowCount(); ++r)
        if (m_rows[r].id == start)
            first = r;
    // With no rows moveTo(0) does nothing and m_row stays -1.
    setMode(mode);
    moveTo(first);
}

QToolButton *TPreviewImage::toolButton(const char *name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setMinimumHeight(28);
    return b;
}

QString TPreviewImage::currentFile() const
{
    // Gives an empty path while no row is shown.
    if (m_row < 0 || m_row >= rowCount())
        return {};
    // With prefix "Wine" and Id 7 the file is folder + "Wine7.jpg".
    return m_folder + m_prefix + QString::number(m_rows[m_row].id) + QStringLiteral(".jpg");
}

void TPreviewImage::moveTo(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_row = row;
    showRow();
}

void TPreviewImage::showRow()
{
    setWindowTitle(QStringLiteral("  %1 (%2)").arg(m_caption, m_rows[m_row].title));
    const QString file = currentFile();
    QImage picture;
    // A missing file is reported and the view gets an empty image rather than keeping the previous
    // one.
    if (!QFileInfo(file).isFile()) {
        prompt::error(pictures::missingFileMessage(pictures::kCannotPrint, file));
    } else {
        const BusyCursor busy;
        // The busy cursor lasts until the read ends; the read is bounded by a 2000 by 2000 size.
        command::guard([&] { picture = pictures::readPicture(file, QSize(2000, 2000)); });
    }
    Img->setPicture(picture);
    place();
    refreshCommands();
}

void TPreviewImage::setMode(Mode mode)
{
    m_mode = mode;
    Btn_WholePage->setChecked(mode == WholePage);
    Btn_PageWidth->setChecked(mode == PageWidth);
    Btn_ActualSize->setChecked(mode == ActualSize);
    place();
}

void TPreviewImage::place()
{
    const QSize area = Scroll->viewport()->size();
    const QImage &picture = Img->picture();
    switch (m_mode) {
    case WholePage:
        Img->setPlacing(true, {25, 25}, 10);
        Img->resize(area);
        break;
    case PageWidth: {
        // Keeps the picture's aspect over the viewport width less 20: an 800 by 600 picture in a
        // 1000-wide viewport gives 600 / 800 * 980 = 735; with no picture the viewport height is
        // used.
        const int c = picture.width() > 0 ? int(double(picture.height()) / picture.width() * (area.width() - 20)) : area.height();
        Img->setPlacing(true, {45, 25}, 10);
        // The height is kept at least 1.
        Img->resize(area.width(), std::max(c, 1));
        break;
    }
    case ActualSize:
        Img->setPlacing(false, {}, 10);
        // The picture at its own size plus a 20-pixel margin; the scroll area scrolls when that is
        // larger than the viewport.
        Img->resize(picture.size() + QSize(20, 20));
        break;
    }
}

void TPreviewImage::refreshCommands()
{
    // Moving needs two rows or more; First and Prior are off on the first row, Next and Last on
    // the last.
    const bool moves = rowCount() >= 2;
    Btn_First->setEnabled(moves && m_row > 0);
    Btn_Prior->setEnabled(moves && m_row > 0);
    Btn_Next->setEnabled(moves && m_row < rowCount() - 1);
    Btn_Last->setEnabled(moves && m_row < rowCount() - 1);
    // Print and Save follow whether the file is on disk now, checked at each refresh.
    const bool present = QFileInfo(currentFile()).isFile();
    Btn_Print->setEnabled(present);
    Btn_Save->setEnabled(present);
}

void TPreviewImage::save()
{
    const QString file = currentFile();
    if (!QFileInfo(file).isFile()) {
        prompt::error(pictures::missingFileMessage(pictures::kCannotPrint, file));
        // Refreshes so the buttons match a file that went missing after it was shown.
        return refreshCommands();
    }
    const QString title = m_rows[m_row].title;
    const QString written =
        pictures::SavePictureAs(file, title.isEmpty() ? QStringLiteral("*.jpg") : title + QStringLiteral(".jpg"));
    if (!written.isEmpty())
        prompt::information(QStringLiteral("L'image a été enregistrée dans %1.").arg(written));
}

void TPreviewImage::printRows(int from, int to, QPrinter &printer)
{
    // from and to count from 1 and are clamped to 1..rowCount: 0 to 99 with 5 rows prints 1 to 5;
    // from above to prints nothing.
    from = std::max(from, 1);
    to = std::min(to, rowCount());
    // When the printer makes copies itself one pass is painted; otherwise each picture is painted
    // copyCount times in a row, e.g. three times for 3.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    printer.setFullPage(true);
    printer.setDocName(windowTitle().trimmed());
    QPainter painter;
    bool first = true;
    for (int row = from; row <= to; ++row) {
        // Rows count from 1 here, hence row - 1.
        const QString file = m_folder + m_prefix + QString::number(m_rows[row - 1].id) + QStringLiteral(".jpg");
        if (!QFileInfo(file).isFile()) {
            prompt::error(pictures::missingFileMessage(pictures::kCannotPrint, file));
            continue;
        }
        const BusyCursor busy;
        const report::Document page = pictures::pictureDocument(pictures::readPicture(file, QSize(2400, 2400)), windowTitle());
        for (int copy = 0; copy < copies; ++copy) {
            // Each page gets its picture's own layout, set before begin for the first page and
            // before newPage for the others.
            printer.setPageLayout(page.pageLayout());
            // The painter starts only at the first picture found, so when every file is missing no
            // job is begun and end is not called.
            if (first && !painter.begin(&printer))
                throw report::Error(QStringLiteral("L'impression n'a pas pu commencer."));
            if (!first)
                printer.newPage();
            first = false;
            // The scale is dots per millimetre: 600 dpi gives about 23.6.
            page.paint(painter, 0, printer.resolution() / 25.4);
        }
    }
    if (!first && !painter.end())
        throw report::Error(QStringLiteral("L'impression n'a pas pu se terminer."));
}

void TPreviewImage::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    // Page numbers in the dialog are row numbers, 1 to rowCount.
    dialog.setMinMax(1, rowCount());
    dialog.setFromTo(1, rowCount());
    // Selection stands for the current row; it is offered, and preselected, only with two or more
    // rows.
    if (rowCount() >= 2) {
        dialog.setOption(QAbstractPrintDialog::PrintSelection);
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.printRange() == QAbstractPrintDialog::Selection)
        return printRows(m_row + 1, m_row + 1, printer);
    const bool range = dialog.printRange() == QAbstractPrintDialog::PageRange;
    // For a range or all rows the dialog hides while printing, then closes with accept.
    hide();
    printRows(range ? dialog.fromPage() : 1, range ? dialog.toPage() : rowCount(), printer);
    accept();
}

void TPreviewImage::keyPressEvent(QKeyEvent *event)
{
    // The keys mirror the toolbar; any other key goes to QDialog, which keeps Escape and Enter
    // working.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        return moveTo(m_row - 1);
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        return moveTo(m_row + 1);
    case Qt::Key_Home:
        return moveTo(0);
    case Qt::Key_End:
        return moveTo(rowCount() - 1);
    default:
        QDialog::keyPressEvent(event);
    }
}

void TPreviewImage::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Re-places after the base handling; viewport resizes are also caught in eventFilter.
    place();
}

void TPreviewImage::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        setSizeButtonHint(Btn_Maximize, isMaximized());
}

bool TPreviewImage::eventFilter(QObject *watched, QEvent *event)
{
    QScrollBar *vertical = Scroll->verticalScrollBar();
    QScrollBar *horizontal = Scroll->horizontalScrollBar();
    // The resize is not consumed, so it still reaches the viewport.
    if (watched == Scroll->viewport() && event->type() == QEvent::Resize)
        place();
    if (event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // Each wheel event moves the vertical bar 4 steps whatever its delta, and is consumed so
        // the scroll area does not scroll again.
        vertical->setValue(vertical->value() + (delta > 0 ? -4 : delta < 0 ? 4 : 0));
        return true;
    }
    if (watched == Img && event->type() == QEvent::MouseButtonPress) {
        // The press only records where the drag starts.
        m_dragFrom = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        return true;
    }
    if (watched == Img && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        // Each move pans by the pointer's change and resets the origin: moving 10 pixels right
        // lowers the horizontal value by 10, so the picture follows the hand.
        const QPoint moved = at - m_dragFrom;
        m_dragFrom = at;
        horizontal->setValue(horizontal->value() - moved.x());
        vertical->setValue(vertical->value() - moved.y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
