/*
 * Scans one image through SANE, whose library is opened on first use and whose functions are
 * resolved once. A Session brackets sane_init and sane_exit around either a device listing or a
 * scan. acquire lists the devices, picks one, opens it as a Device and sets its mode, resolution
 * and full scan area. It then reads frames until the driver marks the last one or three have come,
 * and assembles them into a QImage. A ScanGuard cancels the scan on every way out of acquire,
 * after waiting for driver threads started meanwhile; every failure is thrown as Error with a
 * French message.
 */
#include "scanner.h"
#include "lazylibrary.h"

#include <QByteArray>
#include <QDir>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <sane/sane.h>
#include <sane/saneopts.h>
#include <thread>

namespace scanner {
namespace {

// The library is opened by the first listing or scan, not at start-up.
#define TONNEL_SANE_FUNCTIONS(X) \
    X(sane_init) \
    X(sane_exit) \
    X(sane_get_devices) \
    X(sane_open) \
    X(sane_close) \
    X(sane_get_option_descriptor) \
    X(sane_control_option) \
    X(sane_get_parameters) \
    X(sane_start) \
    X(sane_read) \
    X(sane_cancel) \
    X(sane_strstatus)

// Holds one member per function in the list above, named as in SANE, each resolved from the
// library by the constructor.
struct Sane {
    TONNEL_SANE_FUNCTIONS(TONNEL_LAZY_MEMBER)
    explicit Sane(LazyLibrary &library) { TONNEL_SANE_FUNCTIONS(TONNEL_LAZY_RESOLVE) }
};

// Both statics are built on the first call only. If resolving throws, the function-local static
// stays uninitialised, so a later call tries again; the library's Missing is turned into this
// module's Error.
const Sane &sane()
{
    static LazyLibrary library("libsane.so.1", QStringLiteral("numérisation"));
    try {
        static const Sane functions(library);
        return functions;
    } catch (const LazyLibrary::Missing &e) {
        throw Error(e.message());
    }
}

// Gives French texts for the statuses a user can act on; any other status falls back to SANE's own
// text, which needs the library to be loaded.
QString statusText(SANE_Status status)
{
    switch (status) {
    case SANE_STATUS_UNSUPPORTED:
        return QStringLiteral("le scanner ne sait pas faire cette opération");
    case SANE_STATUS_CANCELLED:
        return QStringLiteral("la numérisation a été interrompue");
    case SANE_STATUS_DEVICE_BUSY:
        return QStringLiteral("le scanner est occupé ; réessayez dans un instant");
    case SANE_STATUS_INVAL:
        return QStringLiteral("le scanner a refusé les réglages demandés");
    case SANE_STATUS_JAMMED:
        return QStringLiteral("le papier est coincé dans le chargeur");
    case SANE_STATUS_NO_DOCS:
        return QStringLiteral("le chargeur de documents est vide");
    case SANE_STATUS_COVER_OPEN:
        return QStringLiteral("le capot du scanner est ouvert");
    case SANE_STATUS_IO_ERROR:
        return QStringLiteral("la communication avec le scanner a échoué ; vérifiez qu'il est branché et allumé");
    case SANE_STATUS_NO_MEM:
        return QStringLiteral("mémoire insuffisante");
    case SANE_STATUS_ACCESS_DENIED:
        return QStringLiteral("l'accès au scanner est refusé (droits de l'utilisateur sur le périphérique)");
    default:
        return QString::fromUtf8(sane().sane_strstatus(status));
    }
}

// Always throws, naming the scanner and the status; readFrame and acquire use it after any SANE
// call that does not return GOOD.
[[noreturn]] void fail(const QString &source, SANE_Status status)
{
    throw Error(QStringLiteral("La numérisation sur le scanner %1 a échoué : %2.").arg(source, statusText(status)));
}

// SANE itself, for the time of one listing or one scan.
class Session
{
public:
    // When sane_init fails the constructor throws, so the destructor never runs and sane_exit is
    // not called for a SANE that never started. The reported version is not checked.
    Session()
    {
        SANE_Int version = 0;
        const SANE_Status status = sane().sane_init(&version, nullptr);
        if (status != SANE_STATUS_GOOD)
            throw Error(QStringLiteral("Le service de numérisation (SANE) n'a pas pu démarrer : %1.").arg(statusText(status)));
    }
    ~Session() { sane().sane_exit(); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // SANE_FALSE asks for network scanners as well as local ones. The array belongs to SANE and
    // lasts only until the next listing or sane_exit, so every string is copied into the Source at
    // once.
    QList<Source> devices() const
    {
        const SANE_Device **list = nullptr;
        const SANE_Status status = sane().sane_get_devices(&list, SANE_FALSE);
        if (status != SANE_STATUS_GOOD)
            throw Error(QStringLiteral("La liste des scanners n'a pas pu être lue : %1.").arg(statusText(status)));
        QList<Source> out;
        // A null list or an empty one gives an empty result rather than a fault.
        for (; list && *list; ++list) {
            const SANE_Device *d = *list;
            out.append({QString::fromUtf8(d->name), QString::fromUtf8(d->vendor), QString::fromUtf8(d->model),
                        QString::fromUtf8(d->type)});
        }
        return out;
    }
};

class Device
{
public:
    // When sane_open fails the constructor throws, so sane_close is never called on the null
    // handle.
    explicit Device(const QString &name)
        : m_name(name)
    {
        const SANE_Status status = sane().sane_open(name.toUtf8().constData(), &m_handle);
        if (status != SANE_STATUS_GOOD)
            throw Error(QStringLiteral("Impossible d'ouvrir le scanner %1 : %2.").arg(name, statusText(status)));
    }
    ~Device() { sane().sane_close(m_handle); }
    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;

    SANE_Handle handle() const { return m_handle; }
    const QString &name() const { return m_name; }

private:
    QString m_name;
    SANE_Handle m_handle = nullptr;
};

// The process's threads, by id.
QSet<QString> threadIds()
{
    // Linux only: every entry under /proc/self/task is the id of one thread of this process.
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return {ids.begin(), ids.end()};
}

// Some drivers read the scanner on a thread of their own and stop it with an
// asynchronous cancel; cancelled while it frees its memory on the way out,
// that thread keeps the allocator's lock for ever and the program hangs. Once
// the scanner has sent its last byte, such a thread ends by itself: let it.
void letReadersEnd(const QSet<QString> &before)
{
    using namespace std::chrono;
    // Polls every 2 ms until no thread missing from before remains, giving up after 2 seconds; it
    // returns at once when no thread has been added.
    const auto deadline = steady_clock::now() + seconds(2);
    while (!(threadIds() - before).isEmpty() && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(2));
}

// Ends the scan however it ends: SANE wants a cancel after the last frame too.
// A reader still sending (the user stopped the scan) is cancelled after the
// pause: it waits in its write, where a cancel is harmless.
struct ScanGuard {
    SANE_Handle handle;
    // Taken when the guard is built, just before the first sane_start, so only threads created by
    // the scan count as readers. The guard is destroyed before the Device, so the cancel comes
    // before sane_close.
    QSet<QString> threadsBefore = threadIds();
    ~ScanGuard()
    {
        letReadersEnd(threadsBefore);
        sane().sane_cancel(handle);
    }
};

// The option of that name when the scanner has it and lets it be set now.
// Looked up afresh each time: setting one option may change the others.
SANE_Int findOption(SANE_Handle h, const char *name, const SANE_Option_Descriptor **found)
{
    // Option 0 holds the number of options, itself included, so the search runs from 1 to count -
    // 1. -1 means absent, inactive or read-only.
    SANE_Int count = 0;
    if (sane().sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return -1;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *d = sane().sane_get_option_descriptor(h, i);
        if (d && d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap)) {
            *found = d;
            return i;
        }
    }
    return -1;
}

// A refused setting leaves the scanner's own value: it still scans.
void setWord(SANE_Handle h, const char *name, const std::function<SANE_Word(const SANE_Option_Descriptor &)> &choose)
{
    const SANE_Option_Descriptor *d = nullptr;
    const SANE_Int index = findOption(h, name, &d);
    // Only single-word integer or fixed-point options are set; arrays and other types are left
    // alone. The status of the set is ignored on purpose, as said above.
    if (index < 0 || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size != sizeof(SANE_Word))
        return;
    SANE_Word value = choose(*d);
    sane().sane_control_option(h, index, SANE_ACTION_SET_VALUE, &value, nullptr);
}

void setMode(SANE_Handle h, Mode mode)
{
    const SANE_Option_Descriptor *d = nullptr;
    const SANE_Int index = findOption(h, SANE_NAME_SCAN_MODE, &d);
    // Only a mode chosen from a list of strings is handled; with no entry matching, the scanner
    // keeps its current mode.
    if (index < 0 || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return;
    const QStringList wanted =
        mode == Mode::Colour ? QStringList{QStringLiteral("Color"), QStringLiteral("Colour"), QStringLiteral("RGB")}
        : mode == Mode::Grey ? QStringList{QStringLiteral("Gray"), QStringLiteral("Grey"), QStringLiteral("Grayscale")}
                             : QStringList{QStringLiteral("Lineart"), QStringLiteral("Binary"), QStringLiteral("Black & White")};
    // The first entry in the scanner's own list that matches any wanted name wins, compared
    // without case.
    for (const SANE_String_Const *v = d->constraint.string_list; v && *v; ++v) {
        if (!wanted.contains(QString::fromUtf8(*v), Qt::CaseInsensitive))
            continue;
        // The buffer is zero-filled and at least as large as the option's declared size, so the
        // driver never reads past it, and it always keeps room for the terminating zero.
        QByteArray value(std::max<qsizetype>(d->size, qsizetype(std::strlen(*v)) + 1), '\0');
        std::memcpy(value.data(), *v, std::strlen(*v));
        sane().sane_control_option(h, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
        return;
    }
}

// The allowed value nearest to dpi, in the option's own unit.
SANE_Word nearestResolution(const SANE_Option_Descriptor &d, int dpi)
{
    // SANE_Fixed is a 16.16 fixed-point number, hence the factor 65536 in both conversions.
    const bool fixed = d.type == SANE_TYPE_FIXED;
    const auto toWord = [fixed](double v) { return static_cast<SANE_Word>(fixed ? std::lround(v * 65536.0) : std::lround(v)); };
    const auto fromWord = [fixed](SANE_Word w) { return fixed ? w / 65536.0 : double(w); };
    if (d.constraint_type == SANE_CONSTRAINT_RANGE && d.constraint.range) {
        const SANE_Range &r = *d.constraint.range;
        double v = std::clamp(double(dpi), fromWord(r.min), fromWord(r.max));
        if (r.quant > 0) {
            const double step = fromWord(r.quant);
            // Snaps to the nearest step counted from the minimum: range 75 to 1200 with step 25
            // and dpi 310 gives (310 - 75) / 25 = 9.4, rounded to 9, so 75 + 225 = 300.
            v = fromWord(r.min) + std::round((v - fromWord(r.min)) / step) * step;
        }
        // The final clamp, in the option's own units, keeps rounding from landing just outside the
        // range.
        return std::clamp(toWord(v), r.min, r.max);
    }
    // word_list[0] is the count and the values follow it. With {3, 150, 300, 600} and 400 dpi, 300
    // is 100 away and 600 is 200 away, so 300 is chosen; on a tie the earlier value stays.
    if (d.constraint_type == SANE_CONSTRAINT_WORD_LIST && d.constraint.word_list && d.constraint.word_list[0] > 0) {
        const SANE_Word *list = d.constraint.word_list;
        SANE_Word best = list[1];
        for (SANE_Int i = 1; i <= list[0]; ++i) {
            if (std::abs(fromWord(list[i]) - dpi) < std::abs(fromWord(best) - dpi))
                best = list[i];
        }
        return best;
    }
    // With no constraint the requested dpi is passed through unchanged.
    return toWord(dpi);
}

// The whole area the scanner offers.
SANE_Word rangeEnd(const SANE_Option_Descriptor &d, bool high)
{
    // Without a range, the low corner gets 0 and the high one the largest word, leaving the driver
    // to clamp or refuse it.
    if (d.constraint_type != SANE_CONSTRAINT_RANGE || !d.constraint.range)
        return high ? std::numeric_limits<SANE_Word>::max() : 0;
    return high ? d.constraint.range->max : d.constraint.range->min;
}

// Top-left corners go to the lowest allowed value and bottom-right corners to the highest, so the
// whole bed is scanned; each call looks its option up again after the previous one.
void configure(SANE_Handle h, const Options &options)
{
    setMode(h, options.mode);
    setWord(h, SANE_NAME_SCAN_RESOLUTION,
            [&](const SANE_Option_Descriptor &d) { return nearestResolution(d, options.resolution); });
    setWord(h, SANE_NAME_SCAN_TL_X, [](const SANE_Option_Descriptor &d) { return rangeEnd(d, false); });
    setWord(h, SANE_NAME_SCAN_TL_Y, [](const SANE_Option_Descriptor &d) { return rangeEnd(d, false); });
    setWord(h, SANE_NAME_SCAN_BR_X, [](const SANE_Option_Descriptor &d) { return rangeEnd(d, true); });
    setWord(h, SANE_NAME_SCAN_BR_Y, [](const SANE_Option_Descriptor &d) { return rangeEnd(d, true); });
}

// Far beyond any flatbed at any sensible resolution: such parameters are
// refused before anything is allocated.
constexpr qint64 MaxSide = 60000;
// 2^31 bytes bounds both the size announced for all passes and the data actually received in one
// frame.
constexpr qint64 MaxBytes = qint64(1) << 31;

// One pass as sent by the scanner: its parameters as reported before reading, and its raw rows.
struct Frame {
    SANE_Parameters parameters{};
    QByteArray data;
};

// Reads one frame to its end. False when cancelled.
bool readFrame(const Device &device, Frame &frame, qint64 &done, const Progress &progress)
{
    // Called after sane_start, since the parameters are only final once the frame has started.
    SANE_Handle h = device.handle();
    SANE_Status status = sane().sane_get_parameters(h, &frame.parameters);
    if (status != SANE_STATUS_GOOD)
        fail(device.name(), status);
    const SANE_Parameters &p = frame.parameters;
    // A negative line count means the height is unknown until the data ends.
    const bool knownHeight = p.lines >= 0;
    // Three-pass scanners send red, green and blue one after the other.
    const int frames = p.format >= SANE_FRAME_RED ? 3 : 1;
    // The product is computed in 64 bits so a huge announced size cannot overflow before it is
    // compared.
    if (p.pixels_per_line <= 0 || p.bytes_per_line <= 0 || p.pixels_per_line > MaxSide || p.lines > MaxSide
        || (knownHeight && qint64(p.bytes_per_line) * p.lines * frames > MaxBytes))
        throw Error(QStringLiteral("Le scanner %1 annonce une image de taille impossible (%2 × %3 pixels).")
                        .arg(device.name())
                        .arg(p.pixels_per_line)
                        .arg(p.lines));
    // Only depths 1, 8 and 16 and the formats from GRAY to BLUE are read; picture relies on these
    // checks.
    if ((p.depth != 1 && p.depth != 8 && p.depth != 16) || p.format > SANE_FRAME_BLUE)
        throw Error(QStringLiteral("Le scanner %1 envoie un format d'image que le programme ne lit pas (profondeur %2).")
                        .arg(device.name())
                        .arg(p.depth));
    // The progress total spans every pass because done keeps adding across frames; it is 0 when
    // the height is unknown.
    const qint64 total = knownHeight ? qint64(p.bytes_per_line) * p.lines * frames : 0;
    if (knownHeight)
        frame.data.reserve(static_cast<qsizetype>(qint64(p.bytes_per_line) * p.lines));
    // 64 KiB on the stack per read; sane_read may return fewer bytes, including none.
    SANE_Byte chunk[64 * 1024];
    for (;;) {
        SANE_Int length = 0;
        status = sane().sane_read(h, chunk, sizeof chunk, &length);
        if (status == SANE_STATUS_EOF)
            return true;
        if (status != SANE_STATUS_GOOD)
            fail(device.name(), status);
        // Checked again while reading, because an unknown height announces nothing and the
        // announced size may be wrong.
        if (frame.data.size() + length > MaxBytes)
            throw Error(QStringLiteral("L'image envoyée par le scanner %1 est trop grande.").arg(device.name()));
        frame.data.append(reinterpret_cast<const char *>(chunk), length);
        done += length;
        // A false from the callback ends the read at once; acquire then returns no image and the
        // guard cancels.
        if (progress && !progress(done, total))
            return false;
    }
}

// One sample of a row, brought to 8 bits. Bit samples: SANE's grey line art
// has 1 for black, colour bits are lit channels.
uchar sample(const uchar *row, int index, int depth, bool bitIsBlack)
{
    // For 16 bits only the high byte is kept: 0xABCD becomes 0xAB.
    if (depth == 8)
        return row[index];
    if (depth == 16) {
        quint16 v;
        std::memcpy(&v, row + 2 * index, 2); // the machine's own byte order
        return static_cast<uchar>(v >> 8);
    }
    // Bits are taken from the most significant one first. In grey line art a 1 bit gives 0
    // (black); in colour a 1 bit gives 255.
    const bool bit = (row[index / 8] >> (7 - index % 8)) & 1;
    return bit != bitIsBlack ? 255 : 0;
}

// Returns a null image when the frames disagree on their width or the image cannot be allocated;
// acquire turns that into an error.
QImage picture(const QList<Frame> &frames)
{
    const SANE_Parameters &p = frames.first().parameters;
    // The row count comes from the bytes the first frame actually received, so an unknown height
    // works and a trailing partial row is dropped.
    const qsizetype rows = frames.first().data.size() / p.bytes_per_line;
    for (const Frame &f : frames) {
        if (f.parameters.pixels_per_line != p.pixels_per_line || f.parameters.bytes_per_line != p.bytes_per_line)
            return {};
    }
    // Line art and grey give an 8-bit grey image; every other format gives 8-bit RGB.
    const bool grey = p.format == SANE_FRAME_GRAY;
    QImage image(p.pixels_per_line, static_cast<int>(rows), grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (image.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y) {
        uchar *out = image.scanLine(y);
        // Grey and single-pass RGB read only the first frame, three samples per pixel for RGB.
        if (grey || p.format == SANE_FRAME_RGB) {
            const auto *row = reinterpret_cast<const uchar *>(frames.first().data.constData()) + qsizetype(y) * p.bytes_per_line;
            const int samples = grey ? image.width() : 3 * image.width();
            for (int i = 0; i < samples; ++i)
                out[i] = sample(row, i, p.depth, grey);
            continue;
        }
        // Three passes, one channel each.
        for (const Frame &f : frames) {
            // Each pass fills the channel named by its format, red 0, green 1 and blue 2, and
            // skips the rows it does not hold.
            const int channel = f.parameters.format - SANE_FRAME_RED;
            if (channel < 0 || channel > 2 || f.data.size() < qsizetype(y + 1) * p.bytes_per_line)
                continue;
            const auto *row = reinterpret_cast<const uchar *>(f.data.constData()) + qsizetype(y) * p.bytes_per_line;
            for (int x = 0; x < image.width(); ++x)
                out[3 * x + channel] = sample(row, x, p.depth, false);
        }
    }
    return image;
}

} // namespace

QString Source::label() const
{
    // Trimming drops the joining space when the vendor or the model is empty.
    return QString(vendor + u' ' + model).trimmed();
}

QList<Source> sources()
{
    const Session session;
    return session.devices();
}

// Returns -1 only for an empty list. The trimmed setting is compared first with device names, then
// with labels, both without case; an empty setting or no match gives the first device.
qsizetype pickSource(const QList<Source> &list, const QString &configured)
{
    if (list.isEmpty())
        return -1;
    const QString wanted = configured.trimmed();
    for (qsizetype i = 0; i < list.size() && !wanted.isEmpty(); ++i) {
        if (list[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (qsizetype i = 0; i < list.size() && !wanted.isEmpty(); ++i) {
        if (list[i].label().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

// Returns std::nullopt only when progress asked to stop. The Device is declared after the Session,
// so it is closed before sane_exit runs.
std::optional<QImage> acquire(const QString &source, const Options &options, const Progress &progress)
{
    const Session session;
    const QList<Source> list = session.devices();
    const qsizetype chosen = pickSource(list, source);
    if (chosen < 0)
        throw Error(QStringLiteral("Aucun scanner n'a été trouvé : vérifiez qu'il est branché et allumé, et que son "
                                   "pilote SANE est installé."));
    const Device device(list[chosen].name);
    configure(device.handle(), options);

    QList<Frame> frames;
    qint64 done = 0;
    // Built before the first sane_start, so the cancel also follows a failed start or any throw
    // while reading.
    const ScanGuard guard{device.handle()};
    for (;;) {
        const SANE_Status status = sane().sane_start(device.handle());
        if (status != SANE_STATUS_GOOD)
            fail(device.name(), status);
        Frame &frame = frames.emplace_back();
        if (!readFrame(device, frame, done, progress))
            return std::nullopt;
        // Stops after three frames even when the driver never marks the last one.
        if (frame.parameters.last_frame || frames.size() >= 3)
            break;
        // Between passes, reader threads from the previous pass are given their time to end before
        // the next start.
        letReadersEnd(guard.threadsBefore);
    }
    const QImage image = picture(frames);
    if (image.isNull())
        throw Error(QStringLiteral("L'image envoyée par le scanner %1 est incomplète ou incohérente.").arg(device.name()));
    return image;
}

} // namespace scanner
