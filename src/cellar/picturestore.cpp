/*
 * Stores, deletes, exports and prints a record's pictures. Each source file is read in full first,
 * through readOther or ReadJpeg; its thumbnail becomes 24-bit BMP bytes for a row column, and the
 * picture becomes a JPEG file. StorePicture keeps a fixed order: read, settle the row, write a
 * ".new" file beside the target, set the column, post, and only then move the new file into place.
 * Every failure reaches the caller as pictures::Error with a French message.
 */
#include "picturestore.h"

#include "platform/busycursor.h"
#include "platform/dataset.h"
#include "platform/durable.h"
#include "platform/jpeg.h"
#include "platform/pictures.h"
#include "platform/prompt.h"
#include "platform/report.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QScopeGuard>
#include <QSaveFile>
#include <algorithm>

namespace pictures {

namespace {

QString quoted(const QString &path)
{
    return QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path));
}

QImage readOther(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size comes from the file's header alone, and an empty size throws like an unreadable
    // format. The product below is taken in qint64 because 50000 × 50000 = 2,500,000,000 overflows
    // int.
    if (!reader.canRead() || size.isEmpty())
        throw Error(QStringLiteral("Le fichier %1 n'est pas une image lisible.").arg(quoted(path)));
    // Checked on the header, before anything the size of the picture exists.
    if (qint64(size.width()) * size.height() > jpeg::MaxDecodedPixels)
        throw Error(QStringLiteral("L'image %1 est trop grande (%2 × %3 pixels).")
                        .arg(quoted(path))
                        .arg(size.width())
                        .arg(size.height()));
    // Qt's own ceiling is below what the check above lets through.
    QImageReader::setAllocationLimit(int(jpeg::MaxDecodedPixels * 4 / (1024 * 1024)) + 64);
    QImage picture;
    // A failed or null read throws with the reader's own reason.
    if (!reader.read(&picture) || picture.isNull())
        throw Error(QStringLiteral("L'image %1 ne peut pas être lue : %2.").arg(quoted(path), reader.errorString()));
    return picture;
}

// Pending changes posted and the row read again, then back in edit mode.
void settle(Dataset &row)
{
    row.postIfEditing();
    row.refreshKeepingPosition();
    row.ensureEditing();
}

void finish(Dataset &row)
{
    row.post();
    row.refreshKeepingPosition();
}

} // namespace

QString fileNameSafe(const QString &text)
{
    QString safe = text;
    // Only those nine characters change: "a:b/c" gives "a_b_c", and everything else, empty text
    // included, passes as it is.
    for (QChar &c : safe)
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    return safe;
}

void copyReplacing(const QString &source, const QString &target)
{
    // The target's folder is created first. QSaveFile writes to a temporary file and replaces
    // target only on commit(), so any failure before that leaves target as it was.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Le fichier %1 ne peut pas être lu.").arg(quoted(source)));
    if (!out.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Le fichier %1 ne peut pas être écrit : %2.").arg(quoted(target), out.errorString()));
    char buffer[1 << 16];
    // Copies in 64 KiB chunks; a short write ends the loop, and the failure then shows at
    // commit().
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) > 0;)
        if (out.write(buffer, n) != n)
            break;
    if (in.error() != QFileDevice::NoError || !out.commit())
        throw Error(QStringLiteral("Le fichier %1 ne peut pas être écrit : %2.").arg(quoted(target), out.errorString()));
}

bool isJpegName(const QString &path)
{
    // Decided by the extension alone, in any case: "photo.JpEg" counts, while "photo.jpe" and a
    // JPEG named .png do not.
    const QString suffix = QFileInfo(path).suffix().toUpper();
    return suffix == u"JPG" || suffix == u"JPEG";
}

QImage readPicture(const QString &path, QSize box)
{
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("Le fichier %1 est introuvable.").arg(quoted(path)));
    if (!isJpegName(path))
        return readOther(path);
    QImage picture;
    QString error;
    // With a box, twice its size is passed as the least decode size, so a 120 × 90 box asks for
    // 240 × 180; an empty box passes an empty size.
    if (!ReadJpeg(path, picture, &error, box.isEmpty() ? QSize() : box * 2))
        throw Error(error);
    return picture;
}

QImage thumbnailOf(const QString &path, QSize box)
{
    return MakeThumbnail(readPicture(path, box), box);
}

QByteArray bitmapBytes(const QImage &thumbnail)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    To24Bits(thumbnail).save(&buffer, "BMP");
    return bytes;
}

void writePictureFile(const QString &source, const QString &target, const StoreSettings &settings)
{
    // A JPEG is copied byte for byte, so maxWidth and jpegQuality apply only to other formats.
    if (isJpegName(source))
        copyReplacing(source, target);
    else
        writePictureFile(readOther(source), target, settings);
}

void writePictureFile(const QImage &picture, const QString &target, const StoreSettings &settings)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    try {
        // A maxWidth of 0 or less is taken as 1. A jpeg::Error becomes this namespace's Error, the
        // one type callers catch.
        WriteJpeg(LimitPictureSize(picture, std::max(1, settings.maxWidth)), target, settings.jpegQuality);
    } catch (const jpeg::Error &e) {
        throw Error(e.message());
    }
}

QImage StorePicture(Dataset &row, QSize box, const QString &column, const QString &target, const QString &source,
                    const StoreSettings &settings)
{
    const BusyCursor busy;
    // Read first: a file that is not a picture stops here, before any write.
    QImage thumbnail;
    // The picture is written beside its place and put there only once the
    // row is stored: a refused row keeps the old picture with its thumbnail.
    const QString fresh = target + QStringLiteral(".new");
    // Removes the ".new" file on every way out, so a throw at any later step leaves no partial
    // file beside the target.
    const auto dropFresh = qScopeGuard([&] { QFile::remove(fresh); });
    if (isJpegName(source)) {
        thumbnail = thumbnailOf(source, box);
        // The row is settled only after the source has been read and thumbnailed, so an unreadable
        // file throws before the row is touched.
        settle(row);
        copyReplacing(source, fresh);
    } else {
        const QImage picture = readOther(source);
        thumbnail = MakeThumbnail(picture, box);
        settle(row);
        writePictureFile(picture, fresh, settings);
    }
    row.setValue(column, bitmapBytes(thumbnail));
    // If posting throws, target still holds the old picture and the guard drops the new file.
    finish(row);
    QString why;
    if (!durable::replace(fresh, target, &why))
        throw Error(QStringLiteral("Le fichier %1 ne peut pas être écrit : %2.").arg(quoted(target), why));
    return thumbnail;
}

void StorePictureInField(Dataset &row, const QString &column, QSize box, const QString &target, const QString &source,
                         const StoreSettings &settings)
{
    StorePicture(row, box, column, target, source, settings);
}

void StoreThumbnail(Dataset &row, const QString &column, const QString &source, QSize box)
{
    const BusyCursor busy;
    const QImage thumbnail = thumbnailOf(source, box);
    settle(row);
    row.setValue(column, bitmapBytes(thumbnail));
    finish(row);
}

void DeletePicture(Dataset &row, const QString &column1, const QString &column2, const QString &path)
{
    const BusyCursor busy;
    settle(row);
    row.setValue(column1, QVariant());
    row.setValue(column2, QVariant());
    // The row is posted before the file goes, so a refused post leaves the file in place.
    finish(row);
    DeletePictureFile(path);
}

void DeletePictureFile(const QString &path)
{
    // A file that is already absent is not an error; only a failed removal throws.
    if (QFile::exists(path) && !QFile::remove(path))
        throw Error(QStringLiteral("Le fichier %1 ne peut pas être supprimé.").arg(quoted(path)));
}

QString SavePictureAs(const QString &stored, const QString &proposed)
{
    if (!QFileInfo(stored).isFile()) {
        prompt::error(missingFileMessage(kCannotFind, stored));
        return {};
    }
    QString chosen = prompt::saveFileName(QStringLiteral("Enregistrer l'image sous ..."), fileNameSafe(proposed),
                                          QStringLiteral("Image Jpeg (*.jpg)"));
    if (chosen.isEmpty())
        return {};
    // Only a name without a suffix gets ".jpg": "cave" becomes "cave.jpg", while "cave.png" stays
    // as typed.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".jpg");
    copyReplacing(stored, chosen);
    return chosen;
}

report::Document pictureDocument(const QImage &picture, const QString &title)
{
    // A square picture counts as portrait. The picture box fills the page inside its margins: 297
    // − 2 × 10 = 277 and 210 − 2 × 10 = 190.
    const bool landscape = picture.height() < picture.width();
    const QString text = landscape ? QStringLiteral("page A4 landscape margins=10\n"
                                                    "band title height=190\n"
                                                    "    picture 0 0 277 190 \"[IMG]\"\n")
                                   : QStringLiteral("page A4 portrait margins=10\n"
                                                    "band title height=277\n"
                                                    "    picture 0 0 190 277 \"[IMG]\"\n");
    report::Inputs inputs;
    inputs.title = title;
    // The template's "[IMG]" asks for the variable IMG, which is answered with the picture; any
    // other name gets a null QVariant.
    inputs.variables = [&picture](const QString &name) { return name == u"IMG" ? QVariant(picture) : QVariant(); };
    return report::prepare(report::parseTemplate(text), inputs);
}

QString missingFileMessage(const QString &head, const QString &path)
{
    return head
           + QStringLiteral("\nLe fichier \"%1\" a sans doute été supprimé manuellement et n'est plus accessible.")
                 .arg(QDir::toNativeSeparators(path));
}

} // namespace pictures
