/*
 * Reads and writes JPEG files through libjpeg. ReadJpeg loads the whole file into memory, runs
 * decode inside a Decompressor holder, then turns the result upright by the EXIF orientation found
 * in the APP1 markers. WriteJpeg flattens the picture to 24 bits and streams it through encode
 * into a QSaveFile using the FileDestination callbacks. Both drivers arm a setjmp in their
 * ErrorManager before the first libjpeg call, and onError or onMessage longjmp back there with the
 * formatted message. The holders outlive the drivers, so the libjpeg objects are destroyed after
 * the jump has returned.
 */
#include "jpeg.h"

#include "pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
// libjpeg's headers expect size_t and FILE to be known already.
#include <jerror.h>
#include <jpeglib.h>

// libjpeg's own error handler ends the process. Ours jumps back to the one
// function that drives libjpeg; those functions create no object that
// needs destroying after their setjmp, so the jump skips no destructor,
// and everything that must be released lives in the caller's RAII holders.

namespace jpeg {
namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// pub must stay the first member: libjpeg keeps only a pointer to pub, and manager casts that
// pointer back to the whole struct, which holds only because pub sits at offset zero. message
// receives libjpeg's text before the jump; truncated tells decode which French message to give.
struct ErrorManager {
    jpeg_error_mgr pub; // first: libjpeg sees only this part
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool truncated = false;
};

ErrorManager &manager(j_common_ptr info)
{
    return *reinterpret_cast<ErrorManager *>(info->err);
}

// Replaces libjpeg's error_exit. The text is formatted while the libjpeg state is still intact,
// then control returns to the setjmp in decode or encode, which report false.
void onError(j_common_ptr info)
{
    ErrorManager &e = manager(info);
    info->err->format_message(info, e.message);
    std::longjmp(e.jump, 1);
}

// Warnings are harmless, except running out of data: the rest of such a
// file would come out grey, so it is refused as damaged.
void onMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings, and JWRN_JPEG_EOF is the one raised when the data ends before
    // the scans are complete. Trace messages (level 0 and up) and every other warning are dropped.
    if (level >= 0 || info->err->msg_code != JWRN_JPEG_EOF)
        return;
    ErrorManager &e = manager(info);
    e.truncated = true;
    info->err->format_message(info, e.message);
    std::longjmp(e.jump, 1);
}

// jpeg_std_error fills pub with libjpeg's defaults, including format_message and its message
// tables, before the two handlers replace error_exit and emit_message.
void install(ErrorManager &e)
{
    jpeg_std_error(&e.pub);
    e.pub.error_exit = onError;
    e.pub.emit_message = onMessage;
}

// Keeps the decompress object at a fixed address across the longjmp. The destructor destroys only
// an object that jpeg_create_decompress has actually set up.
struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager err;
    bool created = false;

    Decompressor()
    {
        install(err);
        info.err = &err.pub;
    }
    ~Decompressor()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;
};

// What the header said, for the checks and messages made outside the jump.
struct Decoded {
    QSize fileSize;
    int components = 0;
    int orientation = 1;
};

// The reduced scale n/8 whose result still fills the box once the picture is
// fitted into it: n/8 must reach the fitting ratio min(bw / w, bh / h).
unsigned scaleFor(QSize picture, QSize box)
{
    // A picture already inside the box, or no box at all, is decoded at full scale 8/8.
    if (box.isEmpty() || (picture.width() <= box.width() && picture.height() <= box.height()))
        return 8;
    // Example: a 1000 × 800 picture in a 400 × 300 box. n = 1 and n = 2 reach neither 3200 nor
    // 2400. n = 3 gives 3 × 800 = 2400 ≥ 8 × 300, so 3/8 decodes 375 × 300, exactly the fitted
    // size. qint64 keeps n × width from overflowing int.
    for (unsigned n = 1; n < 8; ++n) {
        if (qint64(n) * picture.width() >= 8 * qint64(box.width()) || qint64(n) * picture.height() >= 8 * qint64(box.height()))
            return n;
    }
    return 8;
}

QString tooLarge(const QString &path, qint64 width, qint64 height, qint64 limit)
{
    return QStringLiteral("L'image %1 est trop grande (%2 × %3 pixels) : au-delà de %4 millions de pixels, elle n'est pas lue.")
        .arg(shown(path))
        .arg(width)
        .arg(height)
        .arg(limit / 1'000'000);
}

// Everything libjpeg may jump out of, for reading. False with error set.
bool decode(Decompressor &d, const QString &path, const QByteArray &data, QSize box, QImage &out, Decoded &header, QString &error)
{
    // setjmp returns nonzero only when onError or onMessage jumps back, and by then d.err.message
    // holds the text.
    if (setjmp(d.err.jump)) {
        error = d.err.truncated ? QStringLiteral("Le fichier %1 est incomplet : l'image JPEG y est tronquée.").arg(shown(path))
                                : QStringLiteral("Le fichier %1 n'est pas une image JPEG lisible (%2).")
                                      .arg(shown(path), QString::fromLocal8Bit(d.err.message));
        return false;
    }
    jpeg_create_decompress(&d.info);
    // Set right after creation, so the holder's destructor tears the object down on any later jump
    // or early return.
    d.created = true;
    // A cap on libjpeg's own buffers (progressive files keep every
    // coefficient): beyond it the file is refused, not the machine swamped.
    d.info.mem->max_memory_to_use = 1'500'000'000L;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long>(data.size()));
    // Keeps APP1 segments in full, up to the 0xFFFF bytes a marker can hold, so the orientation
    // loop can read them after jpeg_read_header.
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&d.info, TRUE);

    header.fileSize = QSize(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height));
    header.components = d.info.num_components;
    // The first APP1 that yields an orientation other than 1 wins. An APP1 without an EXIF block
    // gives 1 and is passed over.
    for (jpeg_saved_marker_ptr m = d.info.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1)
            continue;
        const int o = exifOrientation(QByteArray::fromRawData(reinterpret_cast<const char *>(m->data), m->data_length));
        if (o != 1) {
            header.orientation = o;
            break;
        }
    }
    const qint64 w = d.info.image_width, h = d.info.image_height;
    // Checked on the header alone, before any buffer exists. The 64-bit product keeps width ×
    // height from overflowing.
    if (w * h > MaxFilePixels) {
        error = tooLarge(path, w, h, MaxFilePixels);
        return false;
    }
    // Only one or three components are accepted. Asking for JCS_RGB makes libjpeg convert YCbCr to
    // RGB.
    if (d.info.num_components == 1) {
        d.info.out_color_space = JCS_GRAYSCALE;
    } else if (d.info.num_components == 3) {
        d.info.out_color_space = JCS_RGB;
    } else {
        error = QStringLiteral("L'image %1 a %2 composantes de couleur (CMJN ?) : seules les images en couleurs (RVB) "
                               "ou en niveaux de gris sont lues.")
                    .arg(shown(path))
                    .arg(d.info.num_components);
        return false;
    }
    // Orientations 5 to 8 swap width and height, so the box is matched against the picture as it
    // will be shown, not as it is stored.
    const bool turned = header.orientation >= 5;
    const QSize upright = turned ? header.fileSize.transposed() : header.fileSize;
    d.info.scale_num = scaleFor(upright, box);
    d.info.scale_denom = 8;
    jpeg_calc_output_dimensions(&d.info);
    const qint64 ow = d.info.output_width, oh = d.info.output_height;
    // The decoded size is limited separately. A 200-million-pixel picture passes MaxFilePixels but
    // is refused at full size, while at 1/8 (about 3.1 million pixels) it goes through.
    if (ow * oh > MaxDecodedPixels) {
        error = tooLarge(path, w, h, MaxDecodedPixels);
        return false;
    }
    // Grayscale8 and RGB888 rows hold one byte per sample, as libjpeg writes them, so scan lines
    // are filled in place.
    out = QImage(static_cast<int>(ow), static_cast<int>(oh),
                 d.info.num_components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    // A null QImage here means the allocation failed.
    if (out.isNull()) {
        error = QStringLiteral("Mémoire insuffisante pour lire l'image %1 (%2 × %3 pixels).").arg(shown(path)).arg(ow).arg(oh);
        return false;
    }
    jpeg_start_decompress(&d.info);
    // Rows are read one at a time straight into the image's own scan line. A truncated stream
    // jumps out from here through onMessage.
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = out.scanLine(static_cast<int>(d.info.output_scanline));
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

// Maps EXIF orientations to mirrors and quarter turns that bring the stored pixels upright. 6
// needs a clockwise quarter turn and 8 an anticlockwise one; 5 and 7 mirror left to right first,
// then turn. 1 and any other value return the image as it is.
QImage upright(const QImage &image, int orientation)
{
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.mirrored(true, true);
    case 4:
        return image.mirrored(false, true);
    case 5: // transposed
        return RotatePicture(image.mirrored(true, false), Turn::Anticlockwise);
    case 6:
        return RotatePicture(image, Turn::Clockwise);
    case 7: // transversed
        return RotatePicture(image.mirrored(true, false), Turn::Clockwise);
    case 8:
        return RotatePicture(image, Turn::Anticlockwise);
    default:
        return image;
    }
}

// Writes straight into the file being replaced, a block at a time.
struct FileDestination {
    jpeg_destination_mgr pub; // first: libjpeg sees only this part
    QSaveFile *file = nullptr;
    // 64 KiB per write call; libjpeg fills it through next_output_byte and free_in_buffer.
    std::array<JOCTET, 64 * 1024> buffer{};
};

FileDestination &destination(j_compress_ptr info)
{
    return *reinterpret_cast<FileDestination *>(info->dest);
}

// Routes a short write through error_exit, which here is onError, so encode's setjmp catches it
// like any libjpeg error.
void failWrite(j_compress_ptr info)
{
    info->err->msg_code = JERR_FILE_WRITE;
    info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
}

void startBlock(j_compress_ptr info)
{
    FileDestination &d = destination(info);
    d.pub.next_output_byte = d.buffer.data();
    d.pub.free_in_buffer = d.buffer.size();
}

// Called by libjpeg when the buffer is full. The whole block is written, then the buffer is
// offered again; returning TRUE tells libjpeg the space is ready.
boolean flushBlock(j_compress_ptr info)
{
    FileDestination &d = destination(info);
    const auto size = static_cast<qint64>(d.buffer.size());
    if (d.file->write(reinterpret_cast<const char *>(d.buffer.data()), size) != size)
        failWrite(info);
    startBlock(info);
    return TRUE;
}

// Called from jpeg_finish_compress. Only the part libjpeg filled is written, which is the buffer
// size minus free_in_buffer: 65536 − 65000 leaves 536 bytes.
void flushLast(j_compress_ptr info)
{
    FileDestination &d = destination(info);
    const auto size = static_cast<qint64>(d.buffer.size() - d.pub.free_in_buffer);
    if (d.file->write(reinterpret_cast<const char *>(d.buffer.data()), size) != size)
        failWrite(info);
}

// Holds the error manager, destination and compress object together, so the addresses libjpeg
// keeps stay valid; copying is deleted for the same reason.
struct Compressor {
    jpeg_compress_struct info{};
    ErrorManager err;
    FileDestination dest;
    bool created = false;

    explicit Compressor(QSaveFile &file)
    {
        install(err);
        info.err = &err.pub;
        dest.file = &file;
        dest.pub.init_destination = startBlock;
        dest.pub.empty_output_buffer = flushBlock;
        dest.pub.term_destination = flushLast;
    }
    ~Compressor()
    {
        if (created)
            jpeg_destroy_compress(&info);
    }
    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;
};

// Everything libjpeg may jump out of, for writing. False with error set.
bool encode(Compressor &c, const QImage &rgb, int quality, QString &error)
{
    if (setjmp(c.err.jump)) {
        error = QString::fromLocal8Bit(c.err.message);
        return false;
    }
    jpeg_create_compress(&c.info);
    c.created = true;
    // Set after creation and before jpeg_start_compress, which calls startBlock through it.
    c.info.dest = &c.dest.pub;
    c.info.image_width = static_cast<JDIMENSION>(rgb.width());
    c.info.image_height = static_cast<JDIMENSION>(rgb.height());
    // rgb comes from To24Bits as Format_RGB888, three bytes per pixel, as JCS_RGB expects.
    c.info.input_components = 3;
    c.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c.info);
    // TRUE limits the quantisation tables to baseline values, so any baseline decoder can read the
    // file.
    jpeg_set_quality(&c.info, quality, TRUE);
    jpeg_start_compress(&c.info, TRUE);
    while (c.info.next_scanline < c.info.image_height) {
        // libjpeg's row type is not const, but it only reads input rows.
        JSAMPROW row = const_cast<JSAMPLE *>(rgb.constScanLine(static_cast<int>(c.info.next_scanline)));
        jpeg_write_scanlines(&c.info, &row, 1);
    }
    jpeg_finish_compress(&c.info);
    return true;
}

// Bounds-checked reading of the EXIF block in either byte order.
class TiffReader
{
public:
    explicit TiffReader(const QByteArray &data)
        : m_data(data)
    {
    }
    // The TIFF header starts with II (little-endian) or MM (big-endian); anything else is not read
    // as EXIF.
    bool setOrder()
    {
        if (m_data.startsWith("II"))
            m_little = true;
        else if (m_data.startsWith("MM"))
            m_little = false;
        else
            return false;
        return true;
    }
    bool fits(qint64 at, qint64 length) const { return at >= 0 && at + length <= m_data.size(); }
    // A read past the end gives 0. exifOrientation then sees a count of 0, or a tag that matches
    // nothing.
    quint32 u16(qint64 at) const { return fits(at, 2) ? read(at, 2) : 0; }
    quint32 u32(qint64 at) const { return fits(at, 4) ? read(at, 4) : 0; }

private:
    // Assembles the value most significant byte first, walking little-endian data from its last
    // byte. Bytes 34 12 read as u16 give 0x1234 in II order and 0x3412 in MM order.
    quint32 read(qint64 at, int length) const
    {
        quint32 v = 0;
        for (int i = 0; i < length; ++i) {
            const auto byte = static_cast<quint8>(m_data[at + (m_little ? length - 1 - i : i)]);
            v = (v << 8) | byte;
        }
        return v;
    }

    QByteArray m_data;
    bool m_little = false;
};

} // namespace

int exifOrientation(const QByteArray &app1)
{
    // The offsets below count from the TIFF header, which follows these six bytes.
    static const QByteArray exif("Exif\0\0", 6);
    if (!app1.startsWith(exif))
        return 1;
    TiffReader tiff(app1.mid(exif.size()));
    // 42 follows the byte-order mark in a TIFF header. Offset 4 holds where the first IFD begins.
    if (!tiff.setOrder() || tiff.u16(2) != 42)
        return 1;
    const qint64 ifd = tiff.u32(4);
    const quint32 count = tiff.u16(ifd);
    // Each IFD entry is 12 bytes after a 2-byte count: tag, type, count, then a 4-byte value
    // field. A SHORT (type 3) value sits in the first two bytes of that field in either byte
    // order, hence u16 at entry + 8. Any other type, or a value outside 1 to 8, gives 1.
    for (quint32 i = 0; i < count; ++i) {
        const qint64 entry = ifd + 2 + 12 * qint64(i);
        // A count that promises entries beyond the data stops at the last whole entry.
        if (!tiff.fits(entry, 12))
            break;
        if (tiff.u16(entry) != 0x0112)
            continue;
        const quint32 type = tiff.u16(entry + 2), value = tiff.u16(entry + 8);
        return type == 3 && value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

} // namespace jpeg

// The file is read whole because jpeg_mem_src decodes from memory. The inner block ends the
// Decompressor before the turn, so libjpeg's buffers are freed first. bitmap is assigned only on
// success.
bool ReadJpeg(const QString &path, QImage &bitmap, QString *error, QSize box)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("Le fichier %1 est introuvable.").arg(jpeg::shown(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Impossible de lire le fichier %1 : %2").arg(jpeg::shown(path), file.errorString()));
    const QByteArray data = file.readAll();
    if (data.isEmpty())
        return fail(QStringLiteral("Le fichier %1 est vide.").arg(jpeg::shown(path)));

    QImage decoded;
    jpeg::Decoded header;
    QString message;
    {
        jpeg::Decompressor d;
        if (!jpeg::decode(d, path, data, box, decoded, header, message))
            return fail(message);
    }
    bitmap = jpeg::upright(decoded, header.orientation);
    return true;
}

// The checks run before the QSaveFile opens, so an invalid picture creates nothing. QSaveFile
// writes to a temporary file and only commit replaces path, so a throw leaves any existing file as
// it was.
void WriteJpeg(const QImage &bitmap, const QString &path, int quality)
{
    const QString target = jpeg::shown(path);
    if (bitmap.isNull())
        throw jpeg::Error(QStringLiteral("Aucune image à enregistrer dans %1.").arg(target));
    if (bitmap.width() > JPEG_MAX_DIMENSION || bitmap.height() > JPEG_MAX_DIMENSION)
        throw jpeg::Error(QStringLiteral("L'image (%1 × %2 pixels) est trop grande pour le format JPEG : %3 n'est pas écrit.")
                              .arg(bitmap.width())
                              .arg(bitmap.height())
                              .arg(target));
    const QImage rgb = To24Bits(bitmap);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw jpeg::Error(QStringLiteral("Impossible de créer le fichier %1 : %2").arg(target, file.errorString()));
    QString message;
    {
        // The scope ends the Compressor, and with it the libjpeg object, before commit.
        // jpeg_finish_compress has already flushed the last block by then.
        jpeg::Compressor c(file);
        if (!jpeg::encode(c, rgb, std::clamp(quality, 1, 100), message)) {
            // A write failure reaches libjpeg only as JERR_FILE_WRITE. The file's own error, such
            // as a full disk, says more, so it is used when set.
            const QString detail = file.error() != QFileDevice::NoError ? file.errorString() : message;
            throw jpeg::Error(QStringLiteral("Impossible d'écrire l'image JPEG %1 : %2").arg(target, detail));
        }
    }
    if (!file.commit())
        throw jpeg::Error(QStringLiteral("Impossible d'écrire l'image JPEG %1 : %2").arg(target, file.errorString()));
}
