/*
 * Reads and writes cabinet archives through libgcab, loaded at run time, and adds a one-pass
 * extractor of its own for single-folder archives laid out as this program writes them.
 * extractStreamed reads the header and file table, inflates stored or MSZIP blocks through zlib
 * or, when it is installed, ISA-L, and splits the output among the items in table order. Each
 * piece goes to a writer thread that writes the files and hands the bytes to a callback. Layouts
 * the extractor does not take make it return false and are left to the library. Failures reach
 * callers as Error with a French message.
 */
#include "cabinet.h"
#include "lazylibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zlib.h>

#ifdef TONNEL_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

// Qt's keyword macro clashes with a GIO struct member.
#undef signals
#include <libgcab.h>

namespace cabinet {
namespace {

// The library is opened on the first archive, not at start-up.
#define TONNEL_CAB_FUNCTIONS(X)                                                                                                  \
    X(g_object_unref)                                                                                                            \
    X(g_error_free)                                                                                                              \
    X(g_slist_free)                                                                                                              \
    X(g_file_new_for_path)                                                                                                       \
    X(g_file_read)                                                                                                               \
    X(g_file_replace)                                                                                                            \
    X(g_output_stream_close)                                                                                                     \
    X(gcab_cabinet_new)                                                                                                          \
    X(gcab_cabinet_load)                                                                                                         \
    X(gcab_cabinet_extract_simple)                                                                                               \
    X(gcab_cabinet_add_folder)                                                                                                   \
    X(gcab_cabinet_write_simple)                                                                                                 \
    X(gcab_cabinet_get_folders)                                                                                                  \
    X(gcab_folder_new)                                                                                                           \
    X(gcab_folder_add_file)                                                                                                      \
    X(gcab_folder_get_files)                                                                                                     \
    X(gcab_file_new_with_file)                                                                                                   \
    X(gcab_file_get_name)                                                                                                        \
    X(gcab_file_get_size)                                                                                                        \
    X(gcab_file_set_extract_name)

// One function pointer per name in the list, each resolved from the library when the struct is
// built; a missing one ends in LazyLibrary::Missing, which gcab() catches.
struct Gcab {
    TONNEL_CAB_FUNCTIONS(TONNEL_LAZY_MEMBER)
    explicit Gcab(LazyLibrary &library) { TONNEL_CAB_FUNCTIONS(TONNEL_LAZY_RESOLVE) }
};

const Gcab &gcab()
{
    // The library object lives for the whole process; the functions are resolved once, on the
    // first call, by the static below.
    static LazyLibrary library("libgcab-1.0.so.0", QStringLiteral("archives de sauvegarde"));
    try {
        // If resolving throws, the static stays unbuilt and the next call tries again, as the
        // language requires for a static whose initialisation throws.
        static const Gcab functions(library);
        return functions;
    } catch (const LazyLibrary::Missing &e) {
        // Missing becomes this module's Error, so callers catch a single type.
        throw Error(e.message());
    }
}

template <typename T>
struct Unref {
    // Releases a GLib object through the resolved pointer; any object that exists was made through
    // gcab(), so the lookup has already succeeded.
    void operator()(T *p) const { gcab().g_object_unref(p); }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref<T>>;

struct ErrorHolder {
    // Filled by library calls through &error, and freed once when the holder goes away.
    GError *error = nullptr;
    ~ErrorHolder()
    {
        if (error)
            gcab().g_error_free(error);
    }
    QString text() const { return error ? QString::fromUtf8(error->message) : QString(); }
};

[[noreturn]] void fail(const QString &what, const ErrorHolder &e)
{
    // Without detail, "Impossible de lire l'archive X" becomes "Impossible de lire l'archive X.";
    // with detail, the library's text follows on a "Détail :" line.
    const QString detail = e.text();
    // The library's own (English) text goes on a detail line of its own.
    throw Error(detail.isEmpty() ? QString(what + u'.') : QString(what + QStringLiteral(".\nDétail : ") + detail));
}

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

// The name an item is written under: no folder part, nothing climbing out.
QString bareName(const char *name)
{
    QString n = QString::fromUtf8(name);
    // Keeps what follows the last slash or backslash, so "a\\b/c.db" becomes "c.db". When the name
    // has neither, lastIndexOf gives -1 and the whole name stays.
    n = n.mid(qMax(n.lastIndexOf(u'\\'), n.lastIndexOf(u'/')) + 1);
    // An empty result tells callers to skip the item.
    return n == u"." || n == u".." ? QString() : n;
}

// The stream is handed back through the parameter, so the caller keeps it alongside the cabinet
// that was loaded from it.
Ref<GCabCabinet> load(const QString &archive, Ref<GInputStream> &stream)
{
    const Ref<GFile> file(gcab().g_file_new_for_path(local(archive).constData()));
    ErrorHolder e;
    stream.reset(reinterpret_cast<GInputStream *>(gcab().g_file_read(file.get(), nullptr, &e.error)));
    if (!stream)
        fail(QStringLiteral("Impossible de lire l'archive %1").arg(QDir::toNativeSeparators(archive)), e);
    Ref<GCabCabinet> cab(gcab().gcab_cabinet_new());
    if (!gcab().gcab_cabinet_load(cab.get(), stream.get(), nullptr, &e.error))
        fail(QStringLiteral("Le fichier %1 n'est pas une archive de sauvegarde lisible").arg(QDir::toNativeSeparators(archive)),
             e);
    return cab;
}

// index counts every file the library offers, in order. only, when 0 or more, extracts that one
// file under onlyName.
struct ExtractState {
    int index = 0;
    const ItemCallback *onItem = nullptr;
    int only = -1; // extract only this index
    QByteArray onlyName;
};

gboolean extractOne(GCabFile *file, gpointer user)
{
    auto *s = static_cast<ExtractState *>(user);
    // Counted before any skip, so index follows archive order for every file, extracted or not.
    const int index = s->index++;
    if (s->only >= 0) {
        if (index != s->only)
            return FALSE;
        // In single-file mode the file is written under the caller's name, which does not go
        // through bareName.
        gcab().gcab_file_set_extract_name(file, s->onlyName.constData());
        return TRUE;
    }
    const QString name = bareName(gcab().gcab_file_get_name(file));
    // Items named empty, "." or ".." are skipped by returning FALSE, and onItem never sees them.
    if (name.isEmpty())
        return FALSE;
    if (s->onItem && *s->onItem)
        (*s->onItem)(index, name);
    gcab().gcab_file_set_extract_name(file, name.toUtf8().constData());
    return TRUE;
}

void extract(const QString &archive, const QString &folder, ExtractState &state)
{
    Ref<GInputStream> stream;
    const Ref<GCabCabinet> cab = load(archive, stream);
    const Ref<GFile> dir(gcab().g_file_new_for_path(local(folder).constData()));
    ErrorHolder e;
    // The library calls extractOne once per file and skips each file for which it returns FALSE.
    if (!gcab().gcab_cabinet_extract_simple(cab.get(), dir.get(), extractOne, &state, nullptr, &e.error))
        fail(QStringLiteral("L'extraction de l'archive %1 a échoué").arg(QDir::toNativeSeparators(archive)), e);
}

struct WriteState {
    int index = 0;
    const ItemCallback *onItem = nullptr;
};

gboolean writeOne(GCabFile *file, gpointer user)
{
    auto *s = static_cast<WriteState *>(user);
    if (s->onItem && *s->onItem)
        (*s->onItem)(s->index, QString::fromUtf8(gcab().gcab_file_get_name(file)));
    ++s->index;
    return TRUE;
}

// The archive read straight from its file, for the one-pass extraction.
class ArchiveFile
{
public:
    // The shown path is kept for messages. O_CLOEXEC keeps the descriptor out of child processes.
    explicit ArchiveFile(const QString &archive)
        : m_shown(QDir::toNativeSeparators(archive))
        , m_fd(::open(QFile::encodeName(archive).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (m_fd < 0)
            throw Error(QStringLiteral("Impossible de lire l'archive %1.\nDétail : %2")
                            .arg(m_shown, QString::fromLocal8Bit(std::strerror(errno))));
    }
    ~ArchiveFile() { ::close(m_fd); }
    ArchiveFile(const ArchiveFile &) = delete;
    ArchiveFile &operator=(const ArchiveFile &) = delete;

    void seek(qint64 offset)
    {
        // Empties the buffer so that the next read starts from the new offset.
        if (::lseek(m_fd, offset, SEEK_SET) != offset)
            damaged();
        m_begin = m_end = 0;
    }
    // Exactly size bytes, or the archive is damaged.
    void read(char *to, size_t size)
    {
        while (size > 0) {
            if (m_begin == m_end) {
                // Refills up to 64 KB. EINTR retries; end of file or an error means the archive is
                // shorter than its fields say.
                const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    damaged();
                m_begin = 0;
                m_end = size_t(got);
            }
            // Copies what is buffered and refills for the rest: with 10 bytes asked and 4
            // buffered, it takes the 4, then refills for the other 6.
            const size_t n = std::min(size, m_end - m_begin);
            std::memcpy(to, m_buffer.data() + m_begin, n);
            m_begin += n;
            to += n;
            size -= n;
        }
    }
    quint32 u32()
    {
        char b[4];
        read(b, 4);
        // Cabinet integers are little-endian.
        return qFromLittleEndian<quint32>(b);
    }
    quint16 u16()
    {
        char b[2];
        read(b, 2);
        return qFromLittleEndian<quint16>(b);
    }
    QByteArray zeroEnded(int most)
    {
        QByteArray out;
        char c = 0;
        // Reads up to the terminating zero, which is not kept. With most at 256, a 257th non-zero
        // byte means damage.
        for (read(&c, 1); c != 0; read(&c, 1)) {
            if (out.size() >= most)
                damaged();
            out += c;
        }
        return out;
    }
    [[noreturn]] void damaged() const
    {
        throw Error(QStringLiteral("L'archive %1 est endommagée ou incomplète.").arg(m_shown));
    }
    QString shown() const { return m_shown; }

private:
    QString m_shown;
    int m_fd;
    std::vector<char> m_buffer = std::vector<char>(1 << 16);
    size_t m_begin = 0, m_end = 0;
};

// One extracted file, written as its bytes come; its writeback is started
// every few megabytes so that the flush that follows finds little to do.
class OutFile
{
public:
    // O_NOFOLLOW refuses a symbolic link as the last path component, O_TRUNC empties an existing
    // file, and 0644 applies before the umask.
    OutFile(const QString &path, const QString &shownArchive)
        : m_shownArchive(shownArchive)
        , m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644))
    {
        if (m_fd < 0)
            failed();
    }
    ~OutFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OutFile(const OutFile &) = delete;
    OutFile &operator=(const OutFile &) = delete;

    void write(const char *data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                failed();
            data += n;
            size -= size_t(n);
            m_written += n;
        }
        // Checked after each write: once 8 MB have built up since the last start, writeback is
        // started for them.
        if (m_written - m_started >= kWritebackStep)
            startWriteback();
    }
    void close()
    {
        startWriteback();
        // m_fd becomes -1 before closing, so the destructor never closes the descriptor a second
        // time, even when close fails.
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0)
            failed();
    }

private:
    static constexpr qint64 kWritebackStep = 8 << 20;

    void startWriteback()
    {
        // SYNC_FILE_RANGE_WRITE only starts writeback and does not wait; its result is not
        // checked.
        if (m_written > m_started)
            ::sync_file_range(m_fd, m_started, m_written - m_started, SYNC_FILE_RANGE_WRITE);
        m_started = m_written;
    }
    [[noreturn]] void failed() const
    {
        throw Error(QStringLiteral("L'extraction de l'archive %1 a échoué.\nDétail : %2")
                        .arg(m_shownArchive, QString::fromLocal8Bit(std::strerror(errno))));
    }

    QString m_shownArchive;
    int m_fd;
    qint64 m_written = 0;
    qint64 m_started = 0;
};

// Writes the extracted items on a thread of its own and hands their bytes
// to onBytes there, so that decompressing never waits on the file system.
// Pieces are gathered to about a megabyte, and a few at most wait.
class ItemWriter
{
public:
    // m_thread is declared last, so the thread starts only after every member it uses has been
    // built.
    ItemWriter(const QString &folder, const QString &shownArchive, const BytesCallback &onBytes)
        : m_folder(folder)
        , m_shownArchive(shownArchive)
        , m_onBytes(onBytes)
        , m_thread([this] { work(); })
    {
    }
    // Joining in the destructor keeps the thread from outliving the members, also when an
    // exception leaves extraction early.
    ~ItemWriter() { stop(); }
    ItemWriter(const ItemWriter &) = delete;
    ItemWriter &operator=(const ItemWriter &) = delete;

    // The bytes that follow are item index's: written to the file name
    // (none when empty), handed to onBytes when handed is set.
    void beginItem(int index, const QString &name, bool handed)
    {
        // The previous item's last bytes are sent first. The new piece has opens set, so it is
        // queued even with no bytes and an empty item still closes the previous file and opens its
        // own.
        push();
        m_filling = {index, name, handed, true, {}};
    }
    void add(const char *data, qsizetype size)
    {
        m_filling.bytes.append(data, size);
        // A piece is sent once it holds 1 MB or more.
        if (m_filling.bytes.size() >= kPiece)
            push();
    }
    // Whether the thread met an error, so that reading can stop early.
    bool failed() const { return m_failed; }
    // Waits for the last piece; throws the error the thread met.
    void finish()
    {
        // The piece being filled is sent, then stop() lets the thread empty the queue before it
        // joins.
        push();
        stop();
        if (m_failed)
            throw Error(m_failure);
    }

private:
    static constexpr qsizetype kPiece = 1 << 20;
    static constexpr size_t kWaiting = 8;

    struct Piece {
        int index = -1;
        QString name;
        bool handed = false;
        bool opens = false; // the first piece of its item
        QByteArray bytes;
    };

    void push()
    {
        // A follow-on piece with no bytes has nothing to send.
        if (!m_filling.opens && m_filling.bytes.isEmpty())
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        // Blocks the reading side while eight pieces wait, which bounds memory to about 8 MB plus
        // the piece being filled.
        m_changed.wait(lock, [this] { return m_queue.size() < kWaiting; });
        m_queue.push_back(std::move(m_filling));
        lock.unlock();
        m_changed.notify_all();
        // The next piece continues the same item without opens, so the file stays open.
        m_filling = {m_filling.index, m_filling.name, m_filling.handed, false, {}};
    }
    void stop()
    {
        // Already joined, as when finish() ran before the destructor.
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    void work()
    {
        std::unique_ptr<OutFile> out;
        for (;;) {
            Piece piece;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // Wakes on a new piece or on the end. The loop leaves only when the queue is
                // empty, so every piece queued before stop is handled.
                m_changed.wait(lock, [this] { return m_ended || !m_queue.empty(); });
                if (m_queue.empty())
                    break;
                piece = std::move(m_queue.front());
                m_queue.pop_front();
            }
            // Frees a place that push() may be waiting for.
            m_changed.notify_all();
            // After an error, pieces are still taken off the queue so the reader never blocks, but
            // nothing more is written or handed.
            if (m_failed)
                continue;
            try {
                if (piece.opens) {
                    // A new item closes the previous file. With an empty name no file opens, and
                    // the item's bytes are only handed.
                    if (out)
                        out->close();
                    out.reset();
                    if (!piece.name.isEmpty())
                        out = std::make_unique<OutFile>(QDir(m_folder).filePath(piece.name), m_shownArchive);
                }
                if (out)
                    out->write(piece.bytes.constData(), size_t(piece.bytes.size()));
                // onBytes runs on this thread, not on the caller's.
                if (piece.handed && m_onBytes && !piece.bytes.isEmpty())
                    m_onBytes(piece.index, piece.bytes.constData(), piece.bytes.size());
            } catch (const Error &e) {
                m_failure = e.message();
                m_failed = true;
            }
        }
        try {
            // The last file is closed once the queue has ended, unless an error came first.
            if (out && !m_failed)
                out->close();
        } catch (const Error &e) {
            m_failure = e.message();
            m_failed = true;
        }
    }

    QString m_folder;
    QString m_shownArchive;
    BytesCallback m_onBytes;
    Piece m_filling;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Piece> m_queue;
    bool m_ended = false;
    std::atomic<bool> m_failed{false};
    QString m_failure; // set before m_failed, read after the thread ends
    std::thread m_thread;
};

// Raw deflate streams inflated whole, after a preset window of history.
class Inflater
{
public:
    virtual ~Inflater() = default;
    virtual QString name() const = 0;
    // The size of what in inflates to in out (at most room bytes), or -1
    // when the stream is damaged, cut or longer than that.
    virtual qsizetype inflate(QByteArrayView in, char *out, size_t room, QByteArrayView history) = 0;
};

class ZlibInflater final : public Inflater
{
public:
    ZlibInflater()
    {
        // A negative window size makes zlib read raw deflate, with no zlib header or checksum.
        if (inflateInit2(&m_z, -MAX_WBITS) != Z_OK)
            throw Error(QStringLiteral("Mémoire insuffisante pour lire l'archive."));
    }
    ~ZlibInflater() override { inflateEnd(&m_z); }
    ZlibInflater(const ZlibInflater &) = delete;
    ZlibInflater &operator=(const ZlibInflater &) = delete;

    QString name() const override { return QStringLiteral("zlib"); }
    qsizetype inflate(QByteArrayView in, char *out, size_t room, QByteArrayView history) override
    {
        // Reset on every call, because each block is a stream of its own.
        inflateReset(&m_z);
        if (!history.isEmpty()
            && inflateSetDictionary(&m_z, reinterpret_cast<const Bytef *>(history.data()), uInt(history.size())) != Z_OK)
            return -1;
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
        m_z.avail_in = uInt(in.size());
        m_z.next_out = reinterpret_cast<Bytef *>(out);
        m_z.avail_out = uInt(room);
        // Z_FINISH with room as the whole output: anything short of the stream's end, whether cut,
        // damaged or longer than room, gives -1.
        if (::inflate(&m_z, Z_FINISH) != Z_STREAM_END)
            return -1;
        // For example, with room at 32768 and avail_out at 0, the block inflated to 32768 bytes.
        return qsizetype(room - m_z.avail_out);
    }

private:
    z_stream m_z{};
};

#ifdef TONNEL_HAVE_ISAL
// ISA-L's inflater, about twice as fast as zlib's on the program's
// archives, from libisal.so.2 opened on the first extraction when it is
// installed.
#define TONNEL_ISAL_FUNCTIONS(X)                                                                                                 \
    X(isal_inflate_init)                                                                                                         \
    X(isal_inflate_reset)                                                                                                        \
    X(isal_inflate_set_dict)                                                                                                     \
    X(isal_inflate)

struct Isal {
    TONNEL_ISAL_FUNCTIONS(TONNEL_LAZY_MEMBER)
    explicit Isal(LazyLibrary &library) { TONNEL_ISAL_FUNCTIONS(TONNEL_LAZY_RESOLVE) }
};

// Null when the library or one of its functions is missing.
const Isal *isal()
{
    // Resolved once; a missing library or function gives nullopt for the rest of the process.
    static const std::optional<Isal> functions = []() -> std::optional<Isal> {
        static LazyLibrary library("libisal.so.2", QStringLiteral("lecture rapide des archives"));
        try {
            return Isal(library);
        } catch (const LazyLibrary::Missing &) {
            return std::nullopt;
        }
    }();
    return functions ? &*functions : nullptr;
}

class IsalInflater final : public Inflater
{
public:
    explicit IsalInflater(const Isal &functions)
        : m_f(functions)
    {
        // The state is allocated once per inflater and reset on every block below.
        m_f.isal_inflate_init(m_state.get());
    }

    QString name() const override { return QStringLiteral("ISA-L"); }
    qsizetype inflate(QByteArrayView in, char *out, size_t room, QByteArrayView history) override
    {
        inflate_state *s = m_state.get();
        m_f.isal_inflate_reset(s);
        // ISAL_DEFLATE reads raw deflate, with no header or trailer.
        s->crc_flag = ISAL_DEFLATE;
        if (!history.isEmpty()
            && m_f.isal_inflate_set_dict(s, reinterpret_cast<uint8_t *>(const_cast<char *>(history.data())),
                                         uint32_t(history.size()))
                   != COMP_OK)
            return -1;
        s->next_in = reinterpret_cast<uint8_t *>(const_cast<char *>(in.data()));
        s->avail_in = uint32_t(in.size());
        s->next_out = reinterpret_cast<uint8_t *>(out);
        s->avail_out = uint32_t(room);
        // The stream must reach its final block; stopping earlier means it is cut or longer than
        // room.
        if (m_f.isal_inflate(s) != ISAL_DECOMP_OK || s->block_state != ISAL_BLOCK_FINISH)
            return -1;
        return qsizetype(room - s->avail_out);
    }

private:
    const Isal &m_f;
    std::unique_ptr<inflate_state> m_state = std::make_unique<inflate_state>();
};
#endif

// Read by every makeInflater call and set through forceZlibInflater, so the choice applies to
// later extractions.
std::atomic<bool> zlibForced{false};

std::unique_ptr<Inflater> makeInflater()
{
#ifdef TONNEL_HAVE_ISAL
    // ISA-L is used when it was built in, is installed and zlib is not forced; otherwise zlib.
    if (!zlibForced)
        if (const Isal *f = isal())
            return std::make_unique<IsalInflater>(*f);
#endif
    return std::make_unique<ZlibInflater>();
}

// MSZIP blocks: each a deflate stream of its own, after "CK", that may
// refer back to the 32 KB of output before it.
class MsZip
{
public:
    // The block's output, or empty when it is damaged.
    QByteArrayView inflateBlock(const char *in, size_t size, size_t expected)
    {
        // Each block starts with "CK". An expected size over 32 KB would not fit the output
        // buffer.
        if (size < 2 || in[0] != 'C' || in[1] != 'K' || expected > kBlock)
            return {};
        char *out = m_out[m_current].data();
        const qsizetype n = m_inflater->inflate(QByteArrayView(in + 2, qsizetype(size - 2)), out, kBlock, m_history);
        // An output size that differs from the block header's counts as damage.
        if (n < 0 || size_t(n) != expected)
            return {};
        keepHistory(QByteArrayView(out, n));
        // The buffers alternate, so the returned view and the history stay valid while the next
        // block fills the other buffer.
        m_current ^= 1;
        return QByteArrayView(out, n);
    }

private:
    static constexpr size_t kBlock = 32768;

    // The last 32 KB of output, which the next block may refer to.
    void keepHistory(QByteArrayView output)
    {
        // A full block is the whole window: it stays in its buffer while the
        // next block goes to the other one.
        if (size_t(output.size()) == kBlock) {
            m_history = output;
            return;
        }
        // With 32 KB of history and a 10 KB block, the last 22 KB of history are kept and the 10
        // KB are appended, which makes a full 32 KB window again.
        const qsizetype kept = std::min(m_history.size(), qsizetype(kBlock) - output.size());
        if (kept > 0) // may overlap: the history can be the window itself
            std::memmove(m_window.data(), m_history.data() + m_history.size() - kept, size_t(kept));
        std::memcpy(m_window.data() + kept, output.data(), size_t(output.size()));
        m_history = QByteArrayView(m_window.data(), kept + output.size());
    }

    std::unique_ptr<Inflater> m_inflater = makeInflater();
    // The two output buffers the blocks alternate between.
    std::vector<char> m_out[2] = {std::vector<char>(kBlock), std::vector<char>(kBlock)};
    std::vector<char> m_window = std::vector<char>(kBlock);
    int m_current = 0;
    QByteArrayView m_history;
};

struct StreamedItem {
    QString name; // bare; empty when the item is not written
    qint64 size = 0;
};

} // namespace

// Builds one MSZIP folder holding each item, read from its file and stored under its name, adds it
// to a new cabinet, then writes the cabinet over the archive path. A failed write or close removes
// the partial archive.
void write(const QString &archive, const QList<Item> &items, const ItemCallback &onItem)
{
    const QString shown = QDir::toNativeSeparators(archive);
    Ref<GCabCabinet> cab(gcab().gcab_cabinet_new());
    GCabFolder *folder = gcab().gcab_folder_new(GCAB_COMPRESSION_MSZIP); // floating-free: the cabinet takes a ref
    ErrorHolder e;
    for (const Item &item : items) {
        const Ref<GFile> source(gcab().g_file_new_for_path(local(item.file).constData()));
        const Ref<GCabFile> entry(gcab().gcab_file_new_with_file(item.name.toUtf8().constData(), source.get()));
        if (!gcab().gcab_folder_add_file(folder, entry.get(), FALSE, nullptr, &e.error)) {
            // The folder is a raw pointer, so it is released here before fail() leaves by
            // exception.
            gcab().g_object_unref(folder);
            fail(QStringLiteral("Impossible d'ajouter %1 à l'archive %2").arg(item.name, shown), e);
        }
    }
    const bool added = gcab().gcab_cabinet_add_folder(cab.get(), folder, &e.error);
    // Our reference is dropped whether or not the add succeeded.
    gcab().g_object_unref(folder);
    if (!added)
        fail(QStringLiteral("Impossible de préparer l'archive %1").arg(shown), e);

    const Ref<GFile> target(gcab().g_file_new_for_path(local(archive).constData()));
    const Ref<GOutputStream> out(reinterpret_cast<GOutputStream *>(
        gcab().g_file_replace(target.get(), nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, &e.error)));
    if (!out)
        fail(QStringLiteral("Impossible de créer l'archive %1").arg(shown), e);
    WriteState state{0, &onItem};
    const bool written = gcab().gcab_cabinet_write_simple(cab.get(), out.get(), writeOne, &state, nullptr, &e.error);
    if (!written) {
        // Closed before removal; the close's own error is ignored, and the write error is the one
        // reported.
        gcab().g_output_stream_close(out.get(), nullptr, nullptr);
        QFile::remove(archive);
        fail(QStringLiteral("L'écriture de l'archive %1 a échoué").arg(shown), e);
    }
    // A failed close also counts as a failed write and removes the file.
    if (!gcab().g_output_stream_close(out.get(), nullptr, &e.error)) {
        QFile::remove(archive);
        fail(QStringLiteral("L'écriture de l'archive %1 a échoué").arg(shown), e);
    }
}

// Names come as stored, without going through bareName, with the sizes the library reports.
QList<Entry> entries(const QString &archive)
{
    Ref<GInputStream> stream;
    const Ref<GCabCabinet> cab = load(archive, stream);
    QList<Entry> out;
    GPtrArray *folders = gcab().gcab_cabinet_get_folders(cab.get());
    for (guint i = 0; i < folders->len; ++i) {
        GSList *files = gcab().gcab_folder_get_files(static_cast<GCabFolder *>(g_ptr_array_index(folders, i)));
        for (GSList *f = files; f; f = f->next) {
            GCabFile *file = static_cast<GCabFile *>(f->data);
            out.append({QString::fromUtf8(gcab().gcab_file_get_name(file)), qint64(gcab().gcab_file_get_size(file))});
        }
        // Only the list cells are freed here.
        gcab().g_slist_free(files);
    }
    return out;
}

QStringList list(const QString &archive)
{
    QStringList names;
    for (const Entry &e : entries(archive))
        names << e.name;
    return names;
}

void extractAll(const QString &archive, const QString &folder, const ItemCallback &onItem)
{
    ExtractState state;
    state.onItem = &onItem;
    extract(archive, folder, state);
}

bool extractStreamed(const QString &archive, const QString &folder, const ItemCallback &onItem, const BytesCallback &onBytes,
                     const KeepCallback &keep)
{
    ArchiveFile in(archive);
    char header[36];
    in.read(header, sizeof header);
    // Reads the 36-byte fixed header; only its signature is checked here, and the fields used are
    // read at their offsets.
    if (std::memcmp(header, "MSCF", 4) != 0)
        in.damaged();
    const quint32 filesAt = qFromLittleEndian<quint32>(header + 16);
    const quint16 folders = qFromLittleEndian<quint16>(header + 26);
    const quint16 fileCount = qFromLittleEndian<quint16>(header + 28);
    const quint16 flags = qFromLittleEndian<quint16>(header + 30);
    // Reserved fields and archives in several pieces are left to the library.
    if (flags != 0 || folders != 1)
        return false;
    // After the header comes the folder entry: where its data starts, its number of blocks and its
    // compression. Here 0 is read as stored and 1 as MSZIP; anything else is left to the library.
    const quint32 dataAt = in.u32();
    const quint16 blocks = in.u16();
    const quint16 compression = in.u16() & 0x0f;
    if (compression > 1)
        return false;

    in.seek(filesAt);
    QList<StreamedItem> items;
    qint64 total = 0;
    for (int i = 0; i < fileCount; ++i) {
        const quint32 size = in.u32();
        const quint32 offset = in.u32();
        const quint16 inFolder = in.u16();
        char skipped[6];
        in.read(skipped, sizeof skipped);
        // A name longer than 256 bytes counts as damage.
        const QByteArray name = in.zeroEnded(256);
        // One after the other from the folder's start, as the program writes them.
        if (inFolder != 0 || offset != total)
            return false;
        items.append({bareName(name.constData()), size});
        total += size;
    }
    // Each block gives at most 32 KB, so items adding up to more cannot fit; 3 blocks hold at most
    // 98304 bytes.
    if (total > qint64(blocks) * 32768)
        in.damaged();

    in.seek(dataAt);
    MsZip mszip;
    // Holds one packed block; a packed size larger than this buffer counts as damage.
    std::vector<char> block(32768 + 6144);
    const QString shown = in.shown();
    int current = -1;
    qint64 left = 0; // bytes of the current item still to come
    ItemWriter writer(folder, shown, onBytes);
    // Moves to the next item: reports it, asks keep whether to write it, and opens it in the
    // writer. Past the last item it opens a nameless piece, which closes the last file.
    const auto nextItem = [&] {
        ++current;
        if (current >= items.size()) {
            writer.beginItem(current, {}, false);
            return;
        }
        left = items[current].size;
        const QString &name = items[current].name;
        if (!name.isEmpty() && onItem)
            onItem(current, name);
        // Items without a usable name are neither written nor handed. keep can only turn writing
        // off; the item's bytes are still handed.
        const bool written = !name.isEmpty() && (!keep || keep(current, name));
        writer.beginItem(current, written ? name : QString(), !name.isEmpty());
    };
    nextItem();
    // Items of size zero are opened and passed over at once, so current points at the first item
    // that has bytes.
    while (current < items.size() && left == 0)
        nextItem();
    // Stops once every item is filled or the writer has failed; finish() then throws the writer's
    // error.
    for (int b = 0; b < blocks && current < items.size() && !writer.failed(); ++b) {
        in.u32(); // checksum: the program's archives carry a digest of their own
        const quint16 packed = in.u16();
        const quint16 unpacked = in.u16();
        if (size_t(packed) > block.size())
            in.damaged();
        in.read(block.data(), packed);
        QByteArrayView bytes;
        if (compression == 0)
            bytes = packed == unpacked ? QByteArrayView(block.data(), packed) : QByteArrayView();
        else
            bytes = mszip.inflateBlock(block.data(), packed, unpacked);
        // An empty result counts as damage, including a block that inflates to nothing.
        if (bytes.isEmpty())
            in.damaged();
        while (!bytes.isEmpty()) {
            // Bytes beyond the last item mean the file table and the data disagree.
            if (current >= items.size())
                in.damaged();
            // With 100 bytes left of the item and a 32768-byte block, 100 go to this item and the
            // rest to the items after it.
            const qsizetype n = qsizetype(std::min<qint64>(left, bytes.size()));
            writer.add(bytes.data(), n);
            bytes = bytes.sliced(n);
            left -= n;
            while (current < items.size() && left == 0)
                nextItem();
        }
    }
    writer.finish();
    // The blocks ran out before every item was filled.
    if (current < items.size())
        in.damaged();
    return true;
}

void forceZlibInflater(bool forced)
{
    zlibForced = forced;
}

QString inflaterName()
{
    // Builds an inflater only to report which one an extraction would use now.
    return makeInflater()->name();
}

void compressFile(const QString &file, const QString &archive)
{
    // Checked first, so a missing source gets this message rather than the library's.
    if (!QFileInfo(file).isFile())
        throw Error(QStringLiteral("Le fichier %1 est introuvable").arg(QDir::toNativeSeparators(file)));
    // One item, stored under the file's bare name.
    write(archive, {{file, QFileInfo(file).fileName()}});
}

void extractFirst(const QString &archive, const QString &target)
{
    // list reads the archive one extra time just to refuse an empty one before extracting.
    if (list(archive).isEmpty())
        throw Error(QStringLiteral("L'archive %1 est vide").arg(QDir::toNativeSeparators(archive)));
    const QFileInfo info(target);
    ExtractState state;
    // Extracts only the first item, under the target's file name, into the target's folder.
    state.only = 0;
    state.onlyName = info.fileName().toUtf8();
    extract(archive, info.absolutePath(), state);
}

} // namespace cabinet
