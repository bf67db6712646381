/*
 * Builds and checks the sealed list that vouches for an archive's files. folderKey reads, or makes
 * once, a 32-byte random key kept in the data folder; entryOf streams a file through Digest for
 * its size and SHA-256; sealedList writes a header line, a key-id line, one "hash size name" line
 * per entry and a final seal line holding the HMAC-SHA-256 of every byte before it. compare runs
 * the same steps backwards on an extracted archive, testing header, key id, seal, then each file
 * in both directions. All cryptographic calls go through the function table from
 * cryptolib::functions().
 */
#include "archivedigest.h"

#include "platform/cryptolib.h"
#include "platform/durable.h"
#include "workfiles.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace maintenance::archivedigest {

namespace {

const QString kKeyName = QStringLiteral("tonnel.key");
constexpr int kKeySize = 32;
const QByteArray kFirstLine = QByteArrayLiteral("TONNEL.SUM 1");

// Lowercase hex of HMAC-SHA-256 of text under key, 64 characters; empty when the library call
// reports failure.
QByteArray hmac(const QByteArray &key, const QByteArray &text)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const cryptolib::Functions &crypto = cryptolib::functions();
    if (!crypto.HMAC(crypto.EVP_sha256(), key.constData(), int(key.size()),
                     reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size()), out, &size))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), int(size)).toHex();
}

// Names the key without showing it: tells our lists from another folder's.
QByteArray keyId(const QByteArray &key)
{
    // The first 16 hex characters (8 bytes) of the HMAC of a fixed text: the same key always gives
    // the same id, so a list sealed under another folder's key fails compare's first test.
    return hmac(key, QByteArrayLiteral("key id")).left(16);
}

QByteArray readKey(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Reads one byte more than a key so that a longer file shows: only a file of exactly 32 bytes
    // gives a key, and a missing, shorter or longer one gives an empty result.
    const QByteArray key = f.read(kKeySize + 1);
    return key.size() == kKeySize ? key : QByteArray();
}

} // namespace

QByteArray folderKey(const QString &dataFolder, bool create)
{
    const QString path = QDir(dataFolder).filePath(kKeyName);
    QByteArray key = readKey(path);
    if (!key.isEmpty() || !create)
        return key;
    key.resize(kKeySize);
    // RAND_bytes returns 1 on success; any other result leaves no key rather than a partly random
    // one.
    if (cryptolib::functions().RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeySize) != 1)
        return {};
    // Written whole beside, then given its name only if no other run made one meanwhile.
    const QString work = newWorkPath(dataFolder, QStringLiteral("key"));
    QFile f(work);
    // Owner-only permissions are set before the key is written; the bytes are flushed and synced
    // before the work file can take the key's name.
    const bool written = f.open(QIODevice::WriteOnly) && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && f.write(key) == kKeySize && f.flush() && durable::syncFile(work);
    f.close();
    if (written && durable::link(work, path))
        durable::syncFolder(dataFolder);
    QFile::remove(work);
    // Whatever the outcome, the key is read back from its own name, so each run returns the key
    // that holds that name, or empty when none landed.
    return readKey(path);
}

// One digest context with the function table that frees it; kept behind a pointer so Digest can be
// moved.
struct Digest::State {
    const cryptolib::Functions &crypto = cryptolib::functions();
    EVP_MD_CTX *context = crypto.EVP_MD_CTX_new();
    ~State() { crypto.EVP_MD_CTX_free(context); }
};

Digest::Digest()
    : m_state(std::make_unique<State>())
{
    // SHA-256 is set up once here: the order of use is construction, any number of add calls, then
    // one hex, which finishes the context.
    m_state->crypto.EVP_DigestInit_ex(m_state->context, m_state->crypto.EVP_sha256(), nullptr);
}

Digest::~Digest() = default;
Digest::Digest(Digest &&) noexcept = default;
Digest &Digest::operator=(Digest &&) noexcept = default;

void Digest::add(const char *data, qsizetype size)
{
    m_state->crypto.EVP_DigestUpdate(m_state->context, data, size_t(size));
}

QByteArray Digest::hex()
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // For SHA-256 the final step gives 32 bytes, hence 64 hex characters.
    m_state->crypto.EVP_DigestFinal_ex(m_state->context, out, &size);
    return QByteArray(reinterpret_cast<const char *>(out), int(size)).toHex();
}

Entry entryOf(const QString &path, const QString &name)
{
    // Size -1 with an empty hash marks an unreadable file; sealedList refuses such an entry.
    Entry e{name, -1, {}};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return e;
    Digest digest;
    qint64 size = 0;
    // Reads in 1 MiB pieces; read gives 0 at the end and -1 on error, and the error check after
    // the loop tells the two apart.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qint64 n; (n = f.read(buffer.data(), buffer.size())) > 0; size += n)
        digest.add(buffer.constData(), n);
    if (f.error() != QFileDevice::NoError)
        return e;
    e.size = size;
    e.sha256 = digest.hex();
    return e;
}

QByteArray sealedList(const QByteArray &key, const QList<Entry> &entries)
{
    QByteArray text = kFirstLine + "\nkey " + keyId(key) + '\n';
    for (const Entry &e : entries) {
        // A negative size or a newline in a name would break the one-line-per-file format, so the
        // whole list is refused. Spaces in names are allowed.
        if (e.size < 0 || e.name.contains(u'\n'))
            return {};
        text += e.sha256 + ' ' + QByteArray::number(e.size) + ' ' + e.name.toUtf8() + '\n';
    }
    // The seal covers the header, the key line and every entry line, each with its newline.
    return QByteArray(text + "seal " + hmac(key, text) + '\n');
}

Finding compare(const QByteArray &list, const QByteArray &key, const QHash<QString, Entry> &extracted)
{
    const Finding unvouched;
    // A list that does not start with this folder's header and key id is no evidence either way:
    // Unvouched, and the full check decides.
    if (key.isEmpty() || !list.startsWith(QByteArray(kFirstLine + "\nkey " + keyId(key) + '\n')))
        return unvouched;
    const Finding altered{Verdict::Altered, kListName};
    // The index of "seal" just after its newline; a missing seal gives -1 + 1 = 0. The seal must
    // be the very last line and match the HMAC of everything before it.
    const qsizetype sealAt = list.lastIndexOf("\nseal ") + 1;
    if (sealAt <= 0 || list.mid(sealAt) != QByteArray("seal " + hmac(key, list.left(sealAt)) + '\n'))
        return altered;
    QSet<QString> listed;
    const QList<QByteArray> lines = list.left(sealAt).split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() < 3)
            return altered;
        // The name is all that follows the hash, the size and their two spaces, so "abc 12 my
        // file.jpg" gives "my file.jpg".
        const QString name = QString::fromUtf8(lines[i].mid(fields[0].size() + fields[1].size() + 2));
        listed.insert(name);
        const auto found = extracted.constFind(name);
        // A listed file that was not extracted, or differs in size or hash, makes the archive
        // Altered, naming that file.
        if (found == extracted.constEnd() || found->size != fields[1].toLongLong() || found->sha256 != fields[0])
            return {Verdict::Altered, name};
    }
    // An extracted file the list does not name was added after packing, and is Altered too.
    for (auto it = extracted.cbegin(); it != extracted.cend(); ++it)
        if (!listed.contains(it.key()))
            return {Verdict::Altered, it.key()};
    return {Verdict::Sound, {}};
}

} // namespace maintenance::archivedigest
