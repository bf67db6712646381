/*
 * Paints prepared report pages and writes them as PDF. Item geometry is in millimetres and is
 * multiplied by dotsPerMm when painted, so the same Document serves any device, and text sizes are
 * converted from points to the device's logical DPI. writePdf renders every page through a
 * QPdfWriter into a QSaveFile, which replaces the target only on commit. ResultSetData's field
 * lookups over a ResultSet are also defined here.
 */
#include "report.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {

namespace {

// The font that draws a text style's points at dotsPerMm on a device of
// the given resolution.
QFont deviceFont(const TextStyle &style, double dotsPerMm, double dpi)
{
    QFont f(style.family);
    // Rescales points so text keeps its size at dotsPerMm whatever the DPI: 10 pt at 4 dots/mm on
    // a 96 dpi screen gives 10 × 4 × 25.4 / 96 ≈ 10.58 pt. The 0.1 floor keeps a zero or negative
    // size out of setPointSizeF.
    f.setPointSizeF(std::max(0.1, style.size * dotsPerMm * 25.4 / dpi));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QRectF scaled(const QRectF &r, double k)
{
    return {r.x() * k, r.y() * k, r.width() * k, r.height() * k};
}

// The picture's place in its box: the whole box, or as large as it goes
// keeping its proportions, centred.
QRectF pictureBox(const Item &it, const QRectF &box)
{
    // A stretched picture, or an image with no width or height, fills the whole box.
    if (it.stretchPicture || it.image.width() <= 0 || it.image.height() <= 0)
        return box;
    // Example: a 200×100 image in a 50×50 box becomes 50×25, with 12.5 left above and below.
    const QSizeF size = QSizeF(it.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    return {box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2, size.width(),
            size.height()};
}

void paintItem(QPainter &painter, const Item &it, double k, double dpi)
{
    switch (it.kind) {
    case Object::Kind::Frame: {
        const QRectF r = scaled(it.rect, k);
        if (it.fill.isValid())
            painter.fillRect(r, it.fill);
        // A zero pen width draws no border, though a valid fill is still painted.
        if (it.penWidth > 0) {
            painter.setPen(QPen(it.pen, it.penWidth * k));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
        return;
    }
    case Object::Kind::Line:
        if (it.penWidth > 0) {
            // Flat caps make the line end exactly at its two points instead of half a pen width
            // past them.
            painter.setPen(QPen(it.pen, it.penWidth * k, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QLineF(it.segment.p1() * k, it.segment.p2() * k));
        }
        return;
    case Object::Kind::Picture: {
        const QRectF box = scaled(it.rect, k);
        painter.drawImage(pictureBox(it, box), it.image);
        return;
    }
    case Object::Kind::Text: {
        painter.setFont(deviceFont(it.style, k, dpi));
        painter.setPen(it.style.colour);
        // TextDontClip lets a line wider than rect run past it rather than being cut.
        const int flags = int(it.style.align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
        for (qsizetype i = 0; i < it.lines.size(); ++i) {
            // Line i is placed i × lineHeight below the top of rect in millimetres, and the whole
            // rectangle is then scaled.
            const QRectF line(it.rect.x(), it.rect.y() + double(i) * it.lineHeight, it.rect.width(), it.lineHeight);
            painter.drawText(scaled(line, k), flags, it.lines[i]);
        }
        return;
    }
    }
}

} // namespace

int ResultSetData::fieldIndex(const QString &name) const
{
    // A linear, case-insensitive scan; when names repeat, the first match wins.
    for (int i = 0; i < m_rows.columnCount(); ++i)
        if (m_rows.names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ResultSetData::value(int row, int field) const
{
    // An out-of-range row or field, including the -1 of fieldIndex for an unknown name, gives an
    // invalid QVariant, which prints as nothing.
    if (row < 0 || row >= rowCount() || field < 0 || field >= m_rows.columnCount())
        return {};
    return m_rows.at(row, field);
}

QPageLayout Document::pageLayout() const
{
    // Zero margins put the painter's origin at the paper's top-left corner, where the items'
    // millimetre coordinates start.
    return QPageLayout(QPageSize(m_paper), m_orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QStringList Document::pageText(int page) const
{
    QStringList lines;
    for (const Item &it : items(page))
        if (it.kind == Object::Kind::Text)
            lines += it.lines;
    return lines;
}

void Document::paint(QPainter &painter, int page, double dotsPerMm) const
{
    // save and restore keep the render hints, pen, brush and font set here from leaking to the
    // caller.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Falls back to 96 dpi when the painter has no device.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    for (const Item &it : items(page))
        paintItem(painter, it, dotsPerMm, dpi);
    painter.restore();
}

void writePdf(const Document &document, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2.").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setTitle(document.title());
        writer.setResolution(1200);
        writer.setPageLayout(document.pageLayout());
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(path));
        // At 1200 dpi this is about 47.24 device pixels to the millimetre.
        const double dotsPerMm = writer.resolution() / 25.4;
        for (int page = 0; page < document.pageCount(); ++page) {
            // The first page is the one begin opened, so newPage is only called between pages.
            if (page > 0)
                writer.newPage();
            document.paint(painter, page, dotsPerMm);
        }
        painter.end();
    }
    // If anything throws before commit, the QSaveFile is dropped uncommitted and any existing file
    // at path stays as it was.
    if (!file.commit())
        throw Error(QStringLiteral("Le fichier « %1 » n'a pas pu être écrit : %2.").arg(path, file.errorString()));
}

} // namespace report
