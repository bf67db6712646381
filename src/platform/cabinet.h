#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

// Microsoft Cabinet archives (MSZIP, one folder), as backups and attached
// files are kept. Every failure throws cabinet::Error with a French message.
namespace cabinet {

class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct Item {
    QString file; // on disk
    QString name; // in the archive, without folders
};

// Called before each item with its index and name.
using ItemCallback = std::function<void(int index, const QString &name)>;

// Writes the archive (replacing it) with the items in order.
void write(const QString &archive, const QList<Item> &items, const ItemCallback &onItem = {});
// The names of the items, in order.
QStringList list(const QString &archive);
// The items as the archive declares them: name and size once extracted.
struct Entry {
    QString name;
    qint64 size = 0;
};
QList<Entry> entries(const QString &archive);
// Extracts every item into folder under its bare name.
void extractAll(const QString &archive, const QString &folder, const ItemCallback &onItem = {});

// Given each extracted item's bytes, in order, as they are written.
using BytesCallback = std::function<void(int index, const char *data, qsizetype size)>;
// Says whether an item is written to the folder.
using KeepCallback = std::function<bool(int index, const QString &name)>;
// Extracts every item as extractAll does, in one pass over the archive:
// the bytes go to onBytes as they are written, and their writeback to the
// disk starts meanwhile. Both happen on a thread of their own while the
// next blocks are decompressed (onItem and keep are called on the caller's);
// it has ended when the call returns. Items that keep turns down are read,
// announced and handed to onBytes, but not written. Reads archives of one folder, stored
// or MSZIP, in one piece; false, with nothing written, for any other shape.
bool extractStreamed(const QString &archive, const QString &folder, const ItemCallback &onItem, const BytesCallback &onBytes,
                     const KeepCallback &keep = {});

// The one-pass extraction inflates MSZIP blocks with ISA-L when libisal.so.2
// can be opened (on the first extraction), with zlib otherwise: the same
// bytes, ISA-L's about twice as fast. The inflater the next extraction uses,
// "ISA-L" or "zlib"; and zlib's forced, so that tests can compare the two.
QString inflaterName();
void forceZlibInflater(bool forced);

// An archive holding only that file, under its own name.
void compressFile(const QString &file, const QString &archive);
// Writes the first item of the archive to target.
void extractFirst(const QString &archive, const QString &target);

} // namespace cabinet
