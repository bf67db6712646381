#pragma once
#include "platformerror.h"

#include <QImage>
#include <QSize>
#include <QString>

// JPEG files through libjpeg. Every failure comes with a French message and
// leaves what it was given as it was.
namespace jpeg {

class Error : public PlatformError
{
public:
    using PlatformError::PlatformError;
};

// Limits checked on the file's header, before any pixel buffer exists: a
// picture of more than MaxFilePixels is refused outright, and one that
// would decode to more than MaxDecodedPixels is refused unless read
// reduced (a thumbnail of it still works).
inline constexpr qint64 MaxFilePixels = 250'000'000;
inline constexpr qint64 MaxDecodedPixels = 100'000'000;

// The camera's orientation mark (EXIF tag 0x0112) of a JPEG file's APP1
// segment: 1 (upright) to 8; 1 when absent or unreadable.
int exifOrientation(const QByteArray &app1);

} // namespace jpeg

// Decodes the file into bitmap: 8 bits per pixel (Format_Grayscale8) for a
// grey picture, 24 (Format_RGB888) for a colour one, turned upright as the
// camera's orientation mark says. With a box, the picture is decoded at the
// smallest reduced scale (1/8, 2/8 ... 8/8) that still fills the box once
// fitted into it, which makes thumbnails of large pictures cheap. False,
// with the reason in error and bitmap untouched, when the file is missing
// or cannot be decoded.
bool ReadJpeg(const QString &path, QImage &bitmap, QString *error = nullptr, QSize box = {});

// Writes the bitmap as a three-channel (YCbCr) JPEG file at quality 1 ... 100
// (values beyond are brought into that range). A picture with transparency is
// laid on white. The file is replaced only once written in full; throws
// jpeg::Error otherwise.
void WriteJpeg(const QImage &bitmap, const QString &path, int quality);
