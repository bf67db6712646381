/*
 * Tests the JPEG reading and writing functions by writing pictures to a fresh temporary folder and
 * reading them back. The helpers build test pictures and compare them. They also forge files: one
 * splices a camera orientation segment into a written file, and another encodes a four-channel
 * file directly with libjpeg. The tests check size, pixel format and closeness to the source, the
 * choice of a reduced decode size for a box, and the eight orientations in both byte orders. On
 * every failure, reading must leave the caller's image untouched and give a French message that
 * names the file.
 */
#include "platform/jpeg.h"
#include "platform/pictures.h"
#include "support/files.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>

namespace {

// A file that cannot be opened yields an empty array, so comparisons against it fail instead of
// aborting the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper, so the calling test goes on after a
// failed open, though it is marked failed.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Smooth colours, like a photograph: what JPEG keeps well.
QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Integer division keeps each channel below 255: with width 320, x = 319 gives 255 *
            // 319 / 320 = 254. Blue spans 128 to about 227.
            row[3 * x] = static_cast<uchar>(255 * x / width);
            row[3 * x + 1] = static_cast<uchar>(255 * y / height);
            row[3 * x + 2] = static_cast<uchar>(128 + 100 * (x + y) / (width + height));
        }
    }
    return image;
}

// Four even quarters: red, green / blue, yellow.
QImage quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The halves split at width / 2 and height / 2, so in a 64 × 32 picture the right
            // quarters start at x = 32 and the low ones at y = 16.
            const bool right = x >= width / 2, low = y >= height / 2;
            image.setPixel(x, y,
                           !low ? (right ? qRgb(0, 200, 0) : qRgb(220, 0, 0)) : (right ? qRgb(230, 230, 0) : qRgb(0, 0, 210)));
        }
    return image;
}

// Mean absolute difference per byte, from 0 to 255. Both pictures go to RGB888 first, so a grey
// picture is compared on three equal channels.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
    // A size mismatch returns a huge value, so every EXPECT_LT on the result fails.
    if (x.size() != y.size())
        return 1e9;
    double total = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < 3 * x.width(); ++i)
            total += std::abs(x.constScanLine(row)[i] - y.constScanLine(row)[i]);
    return total / (3.0 * x.width() * x.height());
}

// Each channel separately must lie within the tolerance. The default of 40 absorbs the colour
// shift that JPEG brings at the middle of a flat quarter.
bool near(QRgb a, QRgb b, int tolerance = 40)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// An APP1 segment carrying only the orientation mark, as cameras write it,
// in either byte order.
QByteArray exifSegment(int orientation, bool little)
{
    QByteArray tiff;
    const auto u16 = [&](quint16 v) {
        char b[2];
        little ? qToLittleEndian(v, b) : qToBigEndian(v, b);
        tiff.append(b, 2);
    };
    const auto u32 = [&](quint32 v) {
        char b[4];
        little ? qToLittleEndian(v, b) : qToBigEndian(v, b);
        tiff.append(b, 4);
    };
    // The TIFF block is an 8-byte header with the IFD offset set to 8, so the IFD follows at once.
    // It holds a 2-byte count, one 12-byte entry and a 4-byte next-IFD link, 26 bytes in all. With
    // the 6-byte prefix, the count sits at 6 + 8 and the entry's type at 6 + 12.
    tiff.append(little ? "II" : "MM");
    u16(42);
    u32(8);
    u16(1);      // one entry
    u16(0x0112); // orientation
    u16(3);      // SHORT
    u32(1);      // one value
    u16(static_cast<quint16>(orientation));
    u16(0); // padding of the value field
    u32(0); // no next IFD
    // The explicit length keeps the two NUL bytes, which a plain C string would cut off.
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray withApp1(const QByteArray &jpegFile, const QByteArray &payload)
{
    QByteArray segment("\xFF\xE1", 2);
    char length[2];
    // The segment length counts its own two bytes and the payload but not the marker: a 32-byte
    // payload gives 34.
    qToBigEndian(static_cast<quint16>(payload.size() + 2), length);
    segment.append(length, 2);
    segment.append(payload);
    // The segment goes straight after the 2-byte start-of-image marker, ahead of everything the
    // encoder wrote.
    return jpegFile.left(2) + segment + jpegFile.mid(2);
}


// A four-channel (CMYK) file, written with libjpeg itself.
QByteArray cmykJpeg()
{
    // Uses libjpeg's standard error manager. It produces a 16 × 16 picture in which every sample
    // is 100.
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 4;
    // The colour space must be set before jpeg_set_defaults, which picks the file's components
    // from it.
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(16 * 4, 100);
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray out(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    // jpeg_mem_dest leaves the buffer for the caller to free, so it is freed only after its bytes
    // are copied out.
    std::free(buffer);
    return out;
}

// Each test gets its own temporary folder, removed at the end. file() builds a path inside it.
class JpegTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(JpegTest, WritesAndReadsBackAColourPicture)
{
    const QImage picture = gradient(320, 200);
    WriteJpeg(picture, file(QStringLiteral("a.jpg")), 95);
    QImage read;
    QString error;
    ASSERT_TRUE(ReadJpeg(file(QStringLiteral("a.jpg")), read, &error)) << error.toStdString();
    EXPECT_EQ(read.size(), picture.size());
    EXPECT_EQ(read.format(), QImage::Format_RGB888);
    // At quality 95 a smooth gradient should differ by under 2 of 255 on average.
    EXPECT_LT(meanDifference(read, picture), 2.0);
    // Another encoder's file reads the same way.
    EXPECT_TRUE(QImage(file(QStringLiteral("a.jpg"))).size() == picture.size());

    // A grey picture written elsewhere comes back at 8 bits per pixel.
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // This file comes from Qt's own encoder, so the grey case also covers a file that WriteJpeg
    // did not write.
    ASSERT_TRUE(grey.save(file(QStringLiteral("grey.jpg")), "JPG", 95));
    ASSERT_TRUE(ReadJpeg(file(QStringLiteral("grey.jpg")), read, &error)) << error.toStdString();
    EXPECT_EQ(read.format(), QImage::Format_Grayscale8);
    EXPECT_LT(meanDifference(read, grey), 2.0);
}

TEST_F(JpegTest, QualityIsHonouredAndBroughtIntoRange)
{
    const QImage picture = gradient(400, 300);
    const auto written = [&](int quality) {
        const QString path = file(QStringLiteral("q%1.jpg").arg(quality));
        WriteJpeg(picture, path, quality);
        return readAll(path);
    };
    // Quality out of range is clamped: 0 writes the same bytes as 1, and 5000 the same as 100.
    // Byte-identical output assumes the encoder is deterministic.
    EXPECT_LT(written(10).size(), written(95).size());
    EXPECT_EQ(written(0), written(1));
    EXPECT_EQ(written(5000), written(100));

    // Transparency is laid on white; a grey bitmap is written in colour.
    QImage clear(64, 64, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    WriteJpeg(clear, file(QStringLiteral("clear.jpg")), 90);
    QImage read;
    ASSERT_TRUE(ReadJpeg(file(QStringLiteral("clear.jpg")), read));
    // A fully transparent picture must come back white within 2 per channel, not black.
    EXPECT_TRUE(near(read.pixel(32, 32), qRgb(255, 255, 255), 2));
    WriteJpeg(picture.convertToFormat(QImage::Format_Grayscale8), file(QStringLiteral("g.jpg")), 90);
    ASSERT_TRUE(ReadJpeg(file(QStringLiteral("g.jpg")), read));
    // Unlike grey.jpg above, which read back as Grayscale8, a grey picture written by WriteJpeg
    // comes back as RGB888.
    EXPECT_EQ(read.format(), QImage::Format_RGB888);
}

TEST_F(JpegTest, ReducedDecodeFillsTheBoxAtAFractionOfTheSize)
{
    const QString path = file(QStringLiteral("photo.jpg"));
    WriteJpeg(gradient(4000, 3000), path, 90);
    struct Case {
        QSize box;
        QSize decoded;
    };
    // The expected decode is the smallest eighth-scale of 4000 × 3000 that still covers the
    // picture fitted to the box. For a 2400 × 3000 box the fit is 2400 wide: 4/8 gives 2000, too
    // narrow, so 5/8 gives 2500 × 1875. For a 4000 × 1000 box the fit is 1000 high: 2/8 gives 750,
    // so 3/8 gives 1125.
    const Case cases[] = {
        {{150, 150}, {500, 375}},     // 1/8: the thumbnail box
        {{65, 65}, {500, 375}},       // never below 1/8
        {{1000, 1000}, {1000, 750}},  // 2/8
        {{1200, 100}, {500, 375}},    // a flat box: the height decides
        {{2400, 3000}, {2500, 1875}}, // 5/8: the width decides
        {{4000, 1000}, {1500, 1125}}, // 3/8: the height decides
        {{3999, 3000}, {4000, 3000}}, // nearly the whole picture
        {{5000, 5000}, {4000, 3000}}, // fits already: full size
        {{}, {4000, 3000}},           // no box: full size
    };
    QImage full;
    ASSERT_TRUE(ReadJpeg(path, full));
    for (const Case &c : cases) {
        QImage read;
        QString error;
        ASSERT_TRUE(ReadJpeg(path, read, &error, c.box)) << error.toStdString();
        EXPECT_EQ(read.size(), c.decoded) << c.box.width() << "x" << c.box.height();
        // Whatever scale is chosen, the decode must never be smaller than FitPicture's size for
        // the box.
        const FittedPicture fit = FitPicture(c.box.width(), c.box.height(), 4000, 3000);
        EXPECT_GE(read.width(), fit.width);
        EXPECT_GE(read.height(), fit.height);
    }
    // The thumbnail made from the reduced decode matches the one made from
    // the whole picture.
    QImage reduced;
    ASSERT_TRUE(ReadJpeg(path, reduced, nullptr, {150, 150}));
    // Thumbnailing the 1/8 decode must stay within 3 of 255 of the thumbnail from the full decode.
    EXPECT_LT(meanDifference(MakeThumbnail(reduced, {150, 150}), MakeThumbnail(full, {150, 150})), 3.0);
}

TEST_F(JpegTest, CameraOrientationIsHonoured)
{
    // A wide picture makes the turned orientations 5 to 8 visible as a swap to 32 × 64.
    const QImage stored = quarters(64, 32);
    const QString plain = file(QStringLiteral("plain.jpg"));
    WriteJpeg(stored, plain, 95);
    const QByteArray bytes = readAll(plain);
    const int w = stored.width(), h = stored.height();
    // Where each shown pixel comes from in the stored picture.
    const std::function<QPoint(int, int)> source[9] = {
        {},
        [&](int x, int y) { return QPoint(x, y); },
        [&](int x, int y) { return QPoint(w - 1 - x, y); },
        [&](int x, int y) { return QPoint(w - 1 - x, h - 1 - y); },
        [&](int x, int y) { return QPoint(x, h - 1 - y); },
        [&](int x, int y) { return QPoint(y, x); },
        [&](int x, int y) { return QPoint(y, h - 1 - x); },
        [&](int x, int y) { return QPoint(w - 1 - y, h - 1 - x); },
        [&](int x, int y) { return QPoint(w - 1 - y, x); },
    };
    for (const bool little : {true, false}) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << (little ? " II" : " MM"));
            const QString path = file(QStringLiteral("o%1.jpg").arg(orientation));
            // The same encoded bytes are reused for each case, and only the spliced orientation
            // segment changes.
            writeAll(path, withApp1(bytes, exifSegment(orientation, little)));
            QImage read;
            ASSERT_TRUE(ReadJpeg(path, read));
            ASSERT_EQ(read.size(), orientation >= 5 ? stored.size().transposed() : stored.size());
            // The middle of each quarter of what is shown.
            for (const QPoint p :
                 {QPoint(read.width() / 4, read.height() / 4), QPoint(3 * read.width() / 4, read.height() / 4),
                  QPoint(read.width() / 4, 3 * read.height() / 4), QPoint(3 * read.width() / 4, 3 * read.height() / 4)}) {
                // Index 0 of source is an empty function and is never called, since orientations
                // run from 1 to 8.
                const QPoint from = source[orientation](p.x(), p.y());
                EXPECT_TRUE(near(read.pixel(p), stored.pixel(from))) << p.x() << "," << p.y();
            }
        }
    }
    // A turned picture is reduced by its upright size (32 × 64): a quarter
    // fills an 8 × 16 box, an eighth would not.
    writeAll(file(QStringLiteral("turned.jpg")), withApp1(bytes, exifSegment(6, true)));
    QImage small;
    // Upright, the picture is 32 × 64: 1/8 gives 4 × 8, too small for an 8 × 16 box, while 2/8
    // gives exactly 8 × 16.
    ASSERT_TRUE(ReadJpeg(file(QStringLiteral("turned.jpg")), small, nullptr, {8, 16}));
    EXPECT_EQ(small.size(), QSize(8, 16));
}

TEST(ExifOrientation, OdditiesLeaveThePictureUpright)
{
    // Big-endian, so the low byte of each field is its last byte.
    const QByteArray good = exifSegment(6, false);
    EXPECT_EQ(jpeg::exifOrientation(good), 6);
    QByteArray wrongType = good;
    // Byte 6 + 13 is the low byte of the entry's type, which turns type 3 into 4.
    wrongType[6 + 8 + 2 + 3] = 4; // LONG instead of SHORT
    QByteArray outOfRange = exifSegment(9, true);
    QByteArray farIfd = good;
    // Byte 6 + 7 is the low byte of the IFD offset, so the IFD is looked for at 100, past the
    // 26-byte TIFF block.
    farIfd[6 + 7] = 100; // IFD offset beyond the segment
    QByteArray manyEntries = good;
    // The count's high byte becomes 0xFF and its low byte 0, giving 0xFF00.
    manyEntries[6 + 8] = '\xFF'; // 65280 entries announced, one present
    manyEntries[6 + 9] = 0;
    // In order: empty, prefix only, an unknown byte order, an entry cut short, the wrong value
    // type, orientation 9, an IFD out of reach, and an XMP payload. Each must read as 1.
    const QByteArray oddities[] = {
        {},
        QByteArray("Exif\0\0", 6),
        QByteArray("Exif\0\0XX*\0", 10),
        good.left(20),
        wrongType,
        outOfRange,
        farIfd,
        QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41),
    };
    for (const QByteArray &o : oddities)
        EXPECT_EQ(jpeg::exifOrientation(o), 1) << o.toHex().toStdString();
    // Only the entries really there are read.
    EXPECT_EQ(jpeg::exifOrientation(manyEntries), 6);
}

TEST_F(JpegTest, FailuresAreNamedAndChangeNothing)
{
    const QString good = file(QStringLiteral("good.jpg"));
    WriteJpeg(gradient(256, 256), good, 90);
    const QByteArray bytes = readAll(good);

    QByteArray huge = bytes;  // the header claims 60000 × 60000
    QByteArray large = bytes; // 12000 × 10000: too much to decode whole
    const qsizetype at = sofHeightOffset(bytes);
    ASSERT_GT(at, 0);
    // The two big-endian fields at the offset are rewritten, height first and then width, leaving
    // the pixel data as it was.
    for (auto [data, width, height] : {std::tuple<QByteArray *, int, int>{&huge, 60000, 60000}, {&large, 12000, 10000}}) {
        qToBigEndian(static_cast<quint16>(height), data->data() + at);
        qToBigEndian(static_cast<quint16>(width), data->data() + at + 2);
    }
    struct Case {
        const char *name;
        QByteArray content; // no file at all when null
        const char *says;
    };
    // Each failure must give its own French phrase and must also name the file.
    const Case cases[] = {
        {"missing.jpg", QByteArray(), "introuvable"},
        {"empty.jpg", QByteArray(""), "vide"},
        {"text.jpg", QByteArray("pas une image"), "n'est pas une image JPEG lisible"},
        {"half.jpg", bytes.left(bytes.size() / 2), "tronquée"},
        {"cmyk.jpg", cmykJpeg(), "composantes"},
        {"huge.jpg", huge, "trop grande"},
        {"large.jpg", large, "trop grande"},
    };
    // The image passed in must still equal this sentinel after every failed read.
    const QImage sentinel = gradient(3, 3);
    for (const Case &c : cases) {
        const QString path = file(QString::fromLatin1(c.name));
        // A null array means no file is written, which differs from QByteArray(""), an empty file.
        if (!c.content.isNull())
            writeAll(path, c.content);
        QImage image = sentinel;
        QString error;
        EXPECT_FALSE(ReadJpeg(path, image, &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.name))) << error.toStdString();
        EXPECT_EQ(image, sentinel) << c.name;
    }

    // Writing: nothing to write, no such folder, beyond the format's size.
    const auto writeError = [](const QImage &image, const QString &path) {
        // Returns the message of the jpeg::Error thrown, or an empty string if writing succeeded.
        try {
            WriteJpeg(image, path, 90);
        } catch (const jpeg::Error &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_TRUE(writeError(QImage(), good).contains(QStringLiteral("Aucune image")));
    EXPECT_TRUE(writeError(gradient(8, 8), file(QStringLiteral("no/such/folder.jpg"))).contains(QStringLiteral("folder.jpg")));
    // A width of 70000 is beyond the 65535 that a JPEG header can hold.
    EXPECT_TRUE(writeError(QImage(70000, 1, QImage::Format_Grayscale8), good).contains(QStringLiteral("trop grande")));
    // Neither the empty picture nor the oversized one may have touched the existing file at this
    // path.
    EXPECT_EQ(readAll(good), bytes);
}
