#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// What the program's own archives carry to show that their files are the
// ones it packed: a list of every file with its size and SHA-256, sealed by
// an HMAC-SHA-256 under a key of the data folder. A restore that finds the
// seal good and every file matching knows the database is the one that
// passed the engine's full check at backup time; an archive from elsewhere
// (no list, or a list sealed under another key) is checked in full; one
// whose seal is good but whose bytes differ is refused. The list is a file
// of its own inside the archive, which restores that predate it ignore.
namespace maintenance::archivedigest {

inline const QString kListName = QStringLiteral("TONNEL.SUM");

// The data folder's key, made the first time one is wanted when create is
// set; empty when there is none (or it cannot be made: a read-only folder).
QByteArray folderKey(const QString &dataFolder, bool create);

// SHA-256 of bytes given in pieces.
class Digest
{
public:
    Digest();
    ~Digest();
    Digest(Digest &&) noexcept;
    Digest &operator=(Digest &&) noexcept;
    void add(const char *data, qsizetype size);
    QByteArray hex(); // ends it
private:
    struct State;
    std::unique_ptr<State> m_state;
};

struct Entry {
    QString name;
    qint64 size = 0;
    QByteArray sha256; // hexadecimal
};

// The sealed list of those files; empty when a file cannot be read.
QByteArray sealedList(const QByteArray &key, const QList<Entry> &entries);
// The entry of a file on disk, read through; size -1 when it cannot be read.
Entry entryOf(const QString &path, const QString &name);

enum class Verdict {
    Unvouched, // no list, not ours, or not readable: the full check decides
    Sound,     // every file is the one packed
    Altered,   // the list is ours but a file differs, is missing or was added
};
struct Finding {
    Verdict verdict = Verdict::Unvouched;
    QString file; // the first file that differs, when Altered
};
// Compares the sealed list with what was extracted (names as in the list).
Finding compare(const QByteArray &list, const QByteArray &key, const QHash<QString, Entry> &extracted);

} // namespace maintenance::archivedigest
