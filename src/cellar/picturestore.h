#pragma once
#include "platform/platformerror.h"

#include <QImage>
#include <QSize>
#include <QString>

class Dataset;
namespace report {
class Document;
}

// A record's pictures: the picture file kept under the data folder and the
// thumbnails its row holds (24-bit bitmaps of the box's size, white where the
// picture does not cover it). Every picture is read in full before anything
// is written, so a file that cannot be read (truncated, empty, not a picture,
// too large) stops the store with a French message and changes nothing.
namespace pictures {

class Error : public PlatformError
{
public:
    using PlatformError::PlatformError;
};

// How pictures that are not JPEG files are stored (settings "Scan").
struct StoreSettings {
    int maxWidth = 5000;   // largest side of a stored picture
    int jpegQuality = 100; // of the JPEG files written
};

// The text with / \ : * ? " < > | each replaced by "_", as a file name.
QString fileNameSafe(const QString &text);

// Whether the file is taken as a JPEG: its extension is .jpg or .jpeg.
bool isJpegName(const QString &path);

// The picture a file holds (JPEG or any picture format Qt reads), upright.
// With a box, a large JPEG is decoded at a reduced scale that still leaves
// at least twice the box, which is all a thumbnail needs. Throws Error.
QImage readPicture(const QString &path, QSize box = {});

// The box-sized thumbnail of a picture file, and the bytes stored for it
// (a 24-bit Windows bitmap).
QImage thumbnailOf(const QString &path, QSize box);
QByteArray bitmapBytes(const QImage &thumbnail);

// Writes the picture file: a JPEG source is copied as it is, any other
// picture written as a JPEG, made smaller when a side exceeds maxWidth.
// The target is replaced only once the new file is complete.
void writePictureFile(const QString &source, const QString &target, const StoreSettings &settings);
// The same from a picture in memory (a scanned or turned document).
void writePictureFile(const QImage &picture, const QString &target, const StoreSettings &settings);

// A copy of the file, replacing target once complete.
void copyReplacing(const QString &source, const QString &target);

// The row's picture from the source file: the file written to target and
// the thumbnail into column, the row posted and kept current. Returns the
// thumbnail, for the control that shows it.
QImage StorePicture(Dataset &row, QSize box, const QString &column, const QString &target, const QString &source,
                    const StoreSettings &settings);
void StorePictureInField(Dataset &row, const QString &column, QSize box, const QString &target, const QString &source,
                         const StoreSettings &settings);
// Another thumbnail of the same source into column; the row posted.
void StoreThumbnail(Dataset &row, const QString &column, const QString &source, QSize box);
// Both columns cleared and posted, then the file deleted.
void DeletePicture(Dataset &row, const QString &column1, const QString &column2, const QString &path);
void DeletePictureFile(const QString &path);

// The save dialog for a stored picture, proposing the file-name-safe form of
// proposed; the copy replaces the chosen file. The path written, or empty
// when the picture is missing (said) or the dialog cancelled.
QString SavePictureAs(const QString &stored, const QString &proposed);

// The picture on an A4 page (landscape when wider than tall) as the one
// picture object "Img" of a report: what printing a picture prints.
report::Document pictureDocument(const QImage &picture, const QString &title);

// "IMPOSSIBLE ... !", a line break, and the path of a stored file that is gone.
QString missingFileMessage(const QString &head, const QString &path);
inline const QString kCannotFind = QStringLiteral("IMPOSSIBLE DE TROUVER L'IMAGE !");
inline const QString kCannotView = QStringLiteral("IMPOSSIBLE DE VISUALISER L'IMAGE !");
inline const QString kCannotPrint = QStringLiteral("IMPOSSIBLE D'IMPRIMER L'IMAGE !");

} // namespace pictures
