// The one-pass extraction of archives, the sealed list of what a backup
// packed, and what a restore does with it.
#include "maintenance/archivedigest.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "platform/cabinet.h"
#include "platform/progress.h"
#include "platform/prompt.h"
#include "storage/schema.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <functional>
#include <sqlite3.h>
#include <zlib.h>

namespace {

namespace digest = maintenance::archivedigest;

// Tests the one-pass CAB extraction, the keyed list of digests that a backup packs, and restores
// that read both. Helpers make random or highly repetitive content, run raw SQL on an extracted
// database, list a folder's files, and build by hand one-folder MSZIP archives whose blocks refer
// back across their bounds, with checksums laid out by blockChecksum. The streamed tests compare
// cabinet::extractStreamed with cabinet::extractAll and with the content written, under each
// available inflater, and check damaged input. SealedRestoreTest backs up the fixture's data,
// alters the archive's files through repacked, and restores, counting the database's full
// integrity checks that each restore runs.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &c : out)
        c = char(random.generate() & 0xff);
    return out;
}

// Text that compresses well, so that blocks refer back across their bounds.
QByteArray repetitive(qsizetype size)
{
    QByteArray out;
    // The repeated phrases give deflate long matches; the output is cut at size, so repetitive(5)
    // is the first five bytes of the first phrase.
    for (int i = 0; out.size() < size; ++i)
        out += "Château numéro " + QByteArray::number(i % 977) + ", millésime " + QByteArray::number(1950 + i % 70) + ";";
    return out.left(size);
}

bool sql(const QString &file, const char *statements)
{
    sqlite3 *db = nullptr;
    // Opens the file and runs the statements, and closes whatever was opened even after a failed
    // open; the result is true only when both steps succeed.
    const bool ok = sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK
                    && sqlite3_exec(db, statements, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QStringList filesIn(const QString &folder)
{
    // Sorted by name and including hidden files, so two folders can be compared as lists.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A block's checksum: its bytes taken four at a time, little-endian, and
// xored; the last one to three bytes first-is-highest; then its two sizes.
quint32 blockChecksum(const QByteArray &data, const char sizes[4])
{
    // Worked: for 6 bytes, bytes 0 to 3 are xored in as one little-endian word, then bytes 4 and 5
    // form last as (b4 << 8) | b5 before the final xor.
    const auto fold = [](const char *p, qsizetype n, quint32 sum) {
        for (; n >= 4; p += 4, n -= 4)
            sum ^= qFromLittleEndian<quint32>(p);
        quint32 last = 0;
        for (qsizetype i = 0; i < n; ++i)
            last = (last << 8) | quint8(p[i]);
        return sum ^ last;
    };
    // The sum over the data seeds the fold of the four size bytes, the 16-bit compressed size and
    // then the 16-bit uncompressed size.
    return fold(sizes, 4, fold(data.constData(), data.size(), 0));
}

// A one-folder MSZIP archive as other writers make it: each block may refer
// back to the 32 KB of output before it, and blocks take the sizes given in
// turn, so that the history of a short block reaches into the ones before.
QByteArray crossBlockArchive(const QList<QPair<QByteArray, QByteArray>> &files, const QList<int> &blockSizes)
{
    // All files are joined into one stream; block bounds do not follow file bounds.
    QByteArray all;
    for (const auto &f : files)
        all += f.second;
    QByteArray blocks;
    int count = 0;
    z_stream z{};
    // Raw deflate, with negative window bits, at level 9, since MSZIP blocks carry no zlib header.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    for (qsizetype at = 0; at < all.size(); ++count) {
        // Block sizes are taken from the list in turn and repeat, and the last block takes what is
        // left: {32768} over 75000 bytes gives 32768, 32768 and 9464.
        const qsizetype size = std::min<qsizetype>(blockSizes[count % blockSizes.size()], all.size() - at);
        deflateReset(&z);
        // Each block restarts the compressor and is primed with up to 32768 bytes of the output
        // before it: at 1000 the history is bytes 0 to 999, at 40000 it is the 32768 bytes from
        // 7232.
        const qsizetype from = std::max<qsizetype>(0, at - 32768);
        // The first block has no history, so no dictionary is set.
        if (at > from)
            deflateSetDictionary(&z, reinterpret_cast<const Bytef *>(all.constData() + from), uInt(at - from));
        QByteArray packed(qsizetype(deflateBound(&z, uLong(size))), Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef *>(all.data() + at);
        z.avail_in = uInt(size);
        z.next_out = reinterpret_cast<Bytef *>(packed.data());
        z.avail_out = uInt(packed.size());
        // Z_FINISH must end the stream in one call; deflateBound sized the buffer for that.
        EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
        packed.truncate(packed.size() - qsizetype(z.avail_out));
        // The MSZIP signature CK starts each block's data and counts in its compressed size.
        packed.prepend("CK");
        // CFDATA header: checksum at 0, compressed size at 4, uncompressed size at 6; the checksum
        // covers the data and then the two size fields, so it is filled in last.
        char head[8] = {};
        qToLittleEndian<quint16>(quint16(packed.size()), head + 4);
        qToLittleEndian<quint16>(quint16(size), head + 6);
        qToLittleEndian<quint32>(blockChecksum(packed, head + 4), head);
        blocks += QByteArray(head, 8) + packed;
        at += size;
    }
    deflateEnd(&z);

    QByteArray entries;
    quint32 offset = 0;
    for (const auto &f : files) {
        // CFFILE entries of 16 bytes: uncompressed size, then the file's offset in the folder's
        // uncompressed stream, with folder index, date, time and attributes left zero, followed by
        // the name and its terminating zero.
        char entry[16] = {};
        qToLittleEndian<quint32>(quint32(f.second.size()), entry);
        qToLittleEndian<quint32>(offset, entry + 4);
        entries += QByteArray(entry, 16) + f.first + '\0';
        // Offsets run on, so each file starts where the one before ended in the joined stream.
        offset += quint32(f.second.size());
    }
    // The 36-byte CFHEADER followed by a single 8-byte CFFOLDER.
    char header[36 + 8] = {};
    std::memcpy(header, "MSCF", 4);
    // Block data begins after the header, the folder and all the file entries.
    const quint32 dataAt = quint32(sizeof header + entries.size());
    // Offset 8 holds the whole cabinet's size and offset 16 where the file entries begin.
    qToLittleEndian<quint32>(quint32(dataAt + blocks.size()), header + 8);
    qToLittleEndian<quint32>(quint32(sizeof header), header + 16);
    // Format version 1.3, then one folder, then the file count.
    header[24] = 3;
    header[25] = 1;
    qToLittleEndian<quint16>(1, header + 26);
    qToLittleEndian<quint16>(quint16(files.size()), header + 28);
    // The folder's fields: where its first block starts, how many blocks it has, and compression
    // type 1, MSZIP.
    qToLittleEndian<quint32>(dataAt, header + 36);
    qToLittleEndian<quint16>(quint16(count), header + 40);
    qToLittleEndian<quint16>(1, header + 42);
    return QByteArray(header, sizeof header) + entries + blocks;
}

} // namespace

// Whatever the content and the block bounds, the one-pass extraction writes
// what the library's extraction writes and hands over the same bytes.
TEST(StreamedExtraction, WritesAndHandsOverWhatTheArchiveHolds)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QList<QByteArray> contents;
    };
    // The cases cover an empty file, files larger than one 32768-byte block and bounds that fall
    // in the middle of a file; the last case fills exactly one block.
    const std::vector<Case> cases = {
        {"one small file", {"bonjour"}},
        {"an empty file between two", {"avant", "", "après"}},
        {"incompressible, over several blocks", {randomBytes(200000, 1)}},
        {"compressible, over several blocks", {repetitive(300000)}},
        {"files across block bounds", {repetitive(40000), randomBytes(70000, 2), repetitive(5), repetitive(100000)}},
        {"exactly one block", {randomBytes(32768, 3)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works in its own folder named after it, so files left by one case cannot
        // satisfy the next.
        const QString work = dir.filePath(QLatin1String(c.name));
        QList<cabinet::Item> items;
        for (int i = 0; i < c.contents.size(); ++i) {
            const QString file = work + QStringLiteral("/in/f%1.dat").arg(i);
            writeFile(file, c.contents[i]);
            items.append({file, QStringLiteral("f%1.dat").arg(i)});
        }
        const QString archive = work + QStringLiteral("/a.cab");
        cabinet::write(archive, items);
        QDir().mkpath(work + QStringLiteral("/lib"));
        QDir().mkpath(work + QStringLiteral("/ours"));
        // The library's extraction is the reference; both outputs are also checked against the
        // content written.
        cabinet::extractAll(archive, work + QStringLiteral("/lib"));
        QStringList announced;
        QList<QByteArray> handed(c.contents.size());
        // The first callback is told of each file by index and name; the second receives the
        // file's bytes in pieces, appended here per index.
        ASSERT_TRUE(cabinet::extractStreamed(
            archive, work + QStringLiteral("/ours"), [&](int, const QString &name) { announced << name; },
            [&](int index, const char *data, qsizetype size) { handed[index].append(data, size); }));
        // The count of announcements equals the count of files, so the empty file is announced
        // too.
        EXPECT_EQ(announced.size(), c.contents.size());
        EXPECT_EQ(filesIn(work + QStringLiteral("/ours")), filesIn(work + QStringLiteral("/lib")));
        for (int i = 0; i < c.contents.size(); ++i) {
            const QString name = QStringLiteral("f%1.dat").arg(i);
            EXPECT_EQ(readFile(work + QStringLiteral("/ours/") + name), c.contents[i]) << i;
            EXPECT_EQ(readFile(work + QStringLiteral("/lib/") + name), c.contents[i]) << i;
            EXPECT_EQ(handed[i], c.contents[i]) << i;
        }
    }
}

// Items turned down are read through, announced and handed over, but not
// written: what follows them comes out whole.
TEST(StreamedExtraction, ItemsTurnedDownAreHandedOverButNotWritten)
{
    QTemporaryDir dir;
    // Index 2 is empty and sits between a declined file and an accepted one.
    const QList<QByteArray> contents{repetitive(50000), randomBytes(70000, 4), "", repetitive(90000), randomBytes(10, 5)};
    QList<cabinet::Item> items;
    for (int i = 0; i < contents.size(); ++i) {
        const QString file = dir.filePath(QStringLiteral("in/f%1.dat").arg(i));
        writeFile(file, contents[i]);
        items.append({file, QStringLiteral("f%1.dat").arg(i)});
    }
    const QString archive = dir.filePath(QStringLiteral("a.cab"));
    cabinet::write(archive, items);
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    QStringList announced;
    QList<QByteArray> handed(contents.size());
    ASSERT_TRUE(cabinet::extractStreamed(
        archive, out, [&](int, const QString &name) { announced << name; },
        [&](int index, const char *data, qsizetype size) { handed[index].append(data, size); },
        [](int index, const QString &) { return index % 2 == 1; }));
    EXPECT_EQ(announced.size(), contents.size());
    EXPECT_EQ(filesIn(out), (QStringList{QStringLiteral("f1.dat"), QStringLiteral("f3.dat")}));
    EXPECT_EQ(readFile(out + QStringLiteral("/f1.dat")), contents[1]);
    EXPECT_EQ(readFile(out + QStringLiteral("/f3.dat")), contents[3]);
    // Declined files are still decompressed in full, since the single stream must pass through
    // them to reach later files, and their bytes reach the handing callback too.
    EXPECT_EQ(handed, contents);
}

// A damaged or cut archive is an error said in French; one of a shape the
// one-pass reader does not take is left to the library, nothing written.
TEST(StreamedExtraction, DamagedArchivesFailAndOtherShapesAreLeftAlone)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("in.dat")), repetitive(200000));
    const QString archive = dir.filePath(QStringLiteral("a.cab"));
    cabinet::write(archive, {{dir.filePath(QStringLiteral("in.dat")), QStringLiteral("in.dat")}});
    const QByteArray whole = readFile(archive);
    // Offset 36 is the folder's start of block data, in an archive with one folder and no reserved
    // areas.
    const quint32 dataAt = qFromLittleEndian<quint32>(whole.constData() + 36);
    struct Case {
        const char *name;
        std::function<QByteArray()> bytes;
        bool otherShape;
    };
    const std::vector<Case> cases = {
        {"cut in the middle", [&] { return whole.left(whole.size() / 2); }, false},
        {"a block's bytes overwritten",
         [&] {
             QByteArray b = whole;
             // Overwrites 380 bytes from 20 bytes past the start of block data, inside the first
             // block and past its 8-byte header and its CK signature.
             for (qsizetype i = qsizetype(dataAt) + 20; i < qsizetype(dataAt) + 400; ++i)
                 b[i] = char(0x5a);
             return b;
         },
         false},
        {"not an archive", [&] { return QByteArray(4096, 'x'); }, false},
        {"reserved fields",
         [&] {
             QByteArray b = whole;
             // Offset 30 is the header's flags field; 4 marks reserved areas as present.
             b[30] = 4;
             return b;
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("bad.cab"));
        writeFile(file, c.bytes());
        const QString out = dir.filePath(QLatin1String(c.name));
        QDir().mkpath(out);
        if (c.otherShape) {
            EXPECT_FALSE(cabinet::extractStreamed(file, out, {}, {}));
            EXPECT_TRUE(filesIn(out).isEmpty());
            continue;
        }
        // The expected outcome is a thrown cabinet::Error; a normal return counts as a test
        // failure.
        try {
            cabinet::extractStreamed(file, out, {}, {});
            ADD_FAILURE() << "no error";
        } catch (const cabinet::Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("endommagée"))) << e.message().toStdString();
        }
    }
}

// ISA-L's inflater and zlib's give the same bytes on blocks that refer back
// to the ones before: the library's on full blocks (it takes only the block
// before as history), those written on blocks of uneven sizes (whose history
// spans several); and they refuse a damaged block with the same message.
TEST(StreamedExtraction, BothInflatersGiveTheSameBytesAndRefuseTheSameDamage)
{
    QTemporaryDir dir;
    // Random bytes repeated: only back references across blocks make them small.
    const QByteArray pattern = randomBytes(20000, 6);
    const QList<QPair<QByteArray, QByteArray>> files{
        {"a.dat", pattern.repeated(3) + repetitive(50000)},
        {"b.dat", pattern.repeated(4)},
        {"c.dat", repetitive(7)},
        {"d.dat", repetitive(90000) + pattern.repeated(2)},
    };
    // total is the uncompressed size; the archive must come out under a quarter of it to show that
    // blocks used the history before them.
    qsizetype total = 0;
    for (const auto &f : files)
        total += f.second.size();
    struct Inflater {
        QString name;
        bool zlibForced;
    };
#ifdef TONNEL_HAVE_ISAL
    // With ISA-L built in it is the default and zlib is reached by forcing; without it zlib is
    // both the default and the forced choice, so the loop still runs twice.
    const std::vector<Inflater> inflaters{{QStringLiteral("ISA-L"), false}, {QStringLiteral("zlib"), true}};
#else
    const std::vector<Inflater> inflaters{{QStringLiteral("zlib"), false}, {QStringLiteral("zlib"), true}};
#endif
    struct Shape {
        const char *name;
        QList<int> blockSizes;
        bool libraryReads;
    };
    // Full blocks are 32768 bytes each; the uneven list mixes tiny blocks, 5 and 300 bytes, whose
    // history spans several earlier blocks, and only the one-pass reader is asked to handle them.
    const std::vector<Shape> shapes{
        {"full blocks", {32768}, true},
        {"uneven blocks", {32768, 1000, 32768, 20000, 5, 32768, 32768, 300}, false},
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QByteArray whole = crossBlockArchive(files, shape.blockSizes);
        ASSERT_LT(whole.size(), total / 4) << "the blocks do not refer back";
        const QString work = dir.filePath(QLatin1String(shape.name));
        const QString archive = work + QStringLiteral("/history.cab");
        writeFile(archive, whole);
        const QString lib = work + QStringLiteral("/lib");
        if (shape.libraryReads) {
            QDir().mkpath(lib);
            cabinet::extractAll(archive, lib);
        }
        // A block past the first with its bytes overwritten.
        const quint32 dataAt = qFromLittleEndian<quint32>(whole.constData() + 36);
        // The second block starts after the first one's 8-byte header plus its compressed size,
        // read at offset 4 of that header; the damage runs from 10 bytes in, past the header and
        // CK, to 60, so it covers 50 bytes of deflate data.
        const qsizetype second = qsizetype(dataAt) + 8 + qFromLittleEndian<quint16>(whole.constData() + dataAt + 4);
        QByteArray damaged = whole;
        for (qsizetype i = second + 8 + 2; i < second + 8 + 60; ++i)
            damaged[i] = char(0xa5);
        const QString damagedArchive = work + QStringLiteral("/damaged.cab");
        writeFile(damagedArchive, damaged);

        QStringList refusals;
        for (const Inflater &inflater : inflaters) {
            SCOPED_TRACE(inflater.name.toStdString() + (inflater.zlibForced ? " forced" : ""));
            // Selects the inflater for the calls that follow; inflaterName must report the choice.
            cabinet::forceZlibInflater(inflater.zlibForced);
            EXPECT_EQ(cabinet::inflaterName(), inflater.name);
            // Each inflater extracts into its own folder, such as ISA-L0 or zlib1, so outputs
            // cannot mix.
            const QString ours = work + u'/' + inflater.name + QString::number(inflater.zlibForced);
            QDir().mkpath(ours);
            QList<QByteArray> handed(files.size());
            ASSERT_TRUE(cabinet::extractStreamed(
                archive, ours, {}, [&](int index, const char *data, qsizetype size) { handed[index].append(data, size); }));
            EXPECT_EQ(filesIn(ours).size(), files.size());
            for (int i = 0; i < files.size(); ++i) {
                const QString name = QString::fromLatin1(files[i].first);
                if (shape.libraryReads) {
                    EXPECT_EQ(readFile(lib + u'/' + name), files[i].second) << i;
                }
                EXPECT_EQ(readFile(ours + u'/' + name), files[i].second) << i;
                EXPECT_EQ(handed[i], files[i].second) << i;
            }
            try {
                cabinet::extractStreamed(damagedArchive, ours, {}, {});
                ADD_FAILURE() << "no error";
            } catch (const cabinet::Error &e) {
                refusals << e.message();
            }
        }
        // Puts back the default so later tests do not inherit forced zlib.
        cabinet::forceZlibInflater(false);
        ASSERT_EQ(refusals.size(), 2);
        EXPECT_TRUE(refusals[0].contains(QStringLiteral("endommagée"))) << refusals[0].toStdString();
        // Both inflaters must fail with the same message, so the damage is reported alike
        // whichever one is in use.
        EXPECT_EQ(refusals[0], refusals[1]);
    }
}

TEST(SealedList, TellsSoundFromAlteredFromUnvouched)
{
    QTemporaryDir dir;
    // With true the key is made if absent; it is 32 bytes, and a call with false reads the same
    // key back.
    const QByteArray key = digest::folderKey(dir.path(), true);
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(digest::folderKey(dir.path(), false), key) << "made once, then read";
    // The key file must not be readable by group or others.
    EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("tonnel.key"))).permissions().testAnyFlags(QFile::ReadOther | QFile::ReadGroup));
    QTemporaryDir other;
    // A second folder gets a different key, used below to seal a list that this folder does not
    // vouch for.
    const QByteArray otherKey = digest::folderKey(other.path(), true);
    ASSERT_NE(otherKey, key);

    writeFile(dir.filePath(QStringLiteral("TONNEL.MDB")), repetitive(100000));
    writeFile(dir.filePath(QStringLiteral("Wine1.jpg")), randomBytes(5000, 4));
    const QList<digest::Entry> packed = {digest::entryOf(dir.filePath(QStringLiteral("Wine1.jpg")), QStringLiteral("Wine1.jpg")),
                                         digest::entryOf(dir.filePath(QStringLiteral("TONNEL.MDB")), QStringLiteral("TONNEL.MDB"))};
    const QByteArray list = digest::sealedList(key, packed);
    // asPacked keys the packed entries by name and stands for what an extraction found.
    QHash<QString, digest::Entry> asPacked;
    for (const digest::Entry &e : packed)
        asPacked.insert(e.name, e);

    struct Case {
        const char *name;
        std::function<void(QByteArray &list, QHash<QString, digest::Entry> &extracted)> change;
        digest::Verdict verdict;
        const char *file;
    };
    // Writes the bytes to a scratch file x and returns its entry under the given name, so changed
    // contents get real digests and sizes.
    const auto entry = [&](const QByteArray &bytes, const QString &name) {
        writeFile(dir.filePath(QStringLiteral("x")), bytes);
        return digest::entryOf(dir.filePath(QStringLiteral("x")), name);
    };
    // Each case alters the list, the extracted entries or both; Sound and Unvouched name no file,
    // while Altered names the file that differs.
    const std::vector<Case> cases = {
        {"as packed", [](QByteArray &, auto &) {}, digest::Verdict::Sound, ""},
        {"one byte of the database changed",
         [&](QByteArray &, auto &e) {
             QByteArray bytes = repetitive(100000);
             bytes[5000] = '!';
             e[QStringLiteral("TONNEL.MDB")] = entry(bytes, QStringLiteral("TONNEL.MDB"));
         },
         digest::Verdict::Altered, "TONNEL.MDB"},
        {"the database cut short",
         [&](QByteArray &, auto &e) { e[QStringLiteral("TONNEL.MDB")] = entry(repetitive(99999), QStringLiteral("TONNEL.MDB")); },
         digest::Verdict::Altered, "TONNEL.MDB"},
        {"a picture missing", [](QByteArray &, auto &e) { e.remove(QStringLiteral("Wine1.jpg")); }, digest::Verdict::Altered,
         "Wine1.jpg"},
        {"a picture added",
         [&](QByteArray &, auto &e) { e.insert(QStringLiteral("Wine2.jpg"), entry("jpeg", QStringLiteral("Wine2.jpg"))); },
         digest::Verdict::Altered, "Wine2.jpg"},
        {"the list's digest rewritten to the changed database",
         [&](QByteArray &l, auto &e) {
             // Rewrites the list so its digest and size match a changed database; the seal over
             // the list no longer matches, so the finding names TONNEL.SUM, not the database.
             const digest::Entry changed = entry(repetitive(1000), QStringLiteral("TONNEL.MDB"));
             l.replace(asPacked[QStringLiteral("TONNEL.MDB")].sha256, changed.sha256);
             l.replace(" 100000 ", " 1000 ");
             e[QStringLiteral("TONNEL.MDB")] = changed;
         },
         digest::Verdict::Altered, "TONNEL.SUM"},
        {"sealed under another folder's key",
         [&](QByteArray &l, auto &) { l = digest::sealedList(otherKey, packed); }, digest::Verdict::Unvouched, ""},
        {"no list", [](QByteArray &l, auto &) { l.clear(); }, digest::Verdict::Unvouched, ""},
        {"not a list", [](QByteArray &l, auto &) { l = "TONNEL.SUM 1\nrien\n"; }, digest::Verdict::Unvouched, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray l = list;
        QHash<QString, digest::Entry> extracted = asPacked;
        c.change(l, extracted);
        const digest::Finding found = digest::compare(l, key, extracted);
        EXPECT_EQ(found.verdict, c.verdict);
        EXPECT_EQ(found.file, QString::fromUtf8(c.file));
    }
}

class SealedRestoreTest : public CellarTest
{
protected:
    // Pictures live in the Images subfolder of the data folder.
    QString images() { return data().dataFolder() + QStringLiteral("Images/"); }
    QString backup(const QString &name)
    {
        // Backs up the fixture's data into the Backup folder of the user data, described as Essai;
        // on failure the last prompt text is shown.
        NoProgress progress;
        const QString file = userData() + QStringLiteral("Backup/") + name;
        EXPECT_TRUE(maintenance::backupTo(data(), file, QStringLiteral("Essai"), progress)) << prompt::lastText().toStdString();
        return file;
    }
    // The archive's files, changed by change, packed again as they were listed.
    QString repacked(const QString &archive, const QString &name, const std::function<void(const QString &folder)> &change)
    {
        // Extracts into repack-<name>, lets change edit or delete files, then writes a new archive
        // of the remaining files in the original listing order.
        const QString folder = userData() + QStringLiteral("repack-") + name;
        QDir().mkpath(folder);
        const QStringList names = cabinet::list(archive);
        cabinet::extractAll(archive, folder);
        change(folder + u'/');
        QList<cabinet::Item> items;
        for (const QString &n : names)
            if (QFileInfo::exists(folder + u'/' + n))
                items.append({folder + u'/' + n, n});
        const QString out = userData() + QStringLiteral("Backup/") + name;
        cabinet::write(out, items);
        return out;
    }
    int restoreCountingChecks(const QString &archive, bool expected)
    {
        // Clears earlier prompt text so that a failure message belongs to this restore; the result
        // is the rise in the global count of full integrity checks.
        prompt::clear();
        NoProgress progress;
        const int before = schema::integrityChecksRun();
        EXPECT_EQ(maintenance::restoreFrom(data(), archive, progress, userData()), expected) << prompt::lastText().toStdString();
        return schema::integrityChecksRun() - before;
    }
};

// The program's own archive is vouched for by its list: restored without
// the engine's full check, which the backup ran on what it packed.
TEST_F(SealedRestoreTest, AnArchiveOfTheProgramIsRestoredWithoutTheFullCheck)
{
    // The picture's content at backup time, which the restore must bring back over the later
    // change.
    writeFile(images() + QStringLiteral("Wine1.jpg"), "jpeg d'avant");
    const QString archive = backup(QStringLiteral("propre.bkp"));
    EXPECT_TRUE(cabinet::list(archive).contains(digest::kListName));
    const qint64 wines = count(QStringLiteral("WINE"));
    db().exec(QStringLiteral("DELETE FROM WINE"));
    writeFile(images() + QStringLiteral("Wine1.jpg"), "changée");

    // Zero full checks: the sealed list alone vouches for the archive, and the deleted wines and
    // the changed picture are restored.
    EXPECT_EQ(restoreCountingChecks(archive, true), 0);
    EXPECT_EQ(count(QStringLiteral("WINE")), wines);
    EXPECT_EQ(readFile(images() + QStringLiteral("Wine1.jpg")), "jpeg d'avant");
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM BACKUP WHERE Description='Essai'")).toInt(), 1);
}

// Archives that do not prove themselves are checked in full, once; one whose
// list is good but whose bytes changed since is refused, naming the file.
TEST_F(SealedRestoreTest, OtherArchivesAreCheckedInFullAndAlteredOnesRefused)
{
    writeFile(images() + QStringLiteral("Wine1.jpg"), "jpeg d'avant");
    const QString archive = backup(QStringLiteral("source.bkp"));
    // A key made in a temporary folder that is removed at once; only the key bytes are kept.
    const QByteArray otherKey = [] {
        QTemporaryDir other;
        return digest::folderKey(other.path(), true);
    }();
    struct Case {
        const char *name;
        std::function<void(const QString &folder)> change;
        bool restored;
        int fullChecks;
        const char *why;
    };
    // Unvouched archives are restored after exactly one full check; altered ones are refused with
    // no check run and a message naming the file.
    const std::vector<Case> cases = {
        {"without list, as older programs wrote them",
         [](const QString &f) { QFile::remove(f + digest::kListName); }, true, 1, ""},
        {"listed under another data folder's key",
         [&](const QString &f) {
             QList<digest::Entry> entries;
             for (const QString &n : {QStringLiteral("Wine1.jpg"), QStringLiteral("TONNEL.MDB")})
                 entries << digest::entryOf(f + n, n);
             writeFile(f + digest::kListName, digest::sealedList(otherKey, entries));
         },
         true, 1, ""},
        {"database changed after packing, still a sound database",
         [](const QString &f) { ASSERT_TRUE(sql(f + QStringLiteral("TONNEL.MDB"), "UPDATE WINE SET Title='Falsifié'")); }, false,
         0, "le fichier TONNEL.MDB de l'archive n'est plus celui qui a été sauvegardé"},
        {"picture changed after packing", [](const QString &f) { writeFile(f + QStringLiteral("Wine1.jpg"), "autre"); }, false, 0,
         "le fichier Wine1.jpg de l'archive"},
    };
    // A marker row and picture made after the backup: a restore removes them, a refusal leaves
    // them.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (1, 'Témoin')"));
    writeFile(images() + QStringLiteral("Wine1.jpg"), "jpeg du témoin");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case repacks into its own archive, cas1.bkp and onward.
        const QString file = repacked(archive, QStringLiteral("cas%1.bkp").arg(++n), c.change);
        EXPECT_EQ(restoreCountingChecks(file, c.restored), c.fullChecks);
        if (c.restored) {
            EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Title='Témoin'")), 0);
            EXPECT_EQ(readFile(images() + QStringLiteral("Wine1.jpg")), "jpeg d'avant");
            // Back to the state each case starts from.
            db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (1, 'Témoin')"));
            writeFile(images() + QStringLiteral("Wine1.jpg"), "jpeg du témoin");
            continue;
        }
        EXPECT_TRUE(prompt::lastText().contains(QString::fromUtf8(c.why))) << prompt::lastText().toStdString();
        // The refusal names the archive by its native path and says that nothing was replaced.
        EXPECT_TRUE(prompt::lastText().contains(QDir::toNativeSeparators(file))) << prompt::lastText().toStdString();
        EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("Rien n'a été remplacé")));
        EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Title='Témoin'")), 1);
        EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Title='Falsifié'")), 0);
        EXPECT_EQ(readFile(images() + QStringLiteral("Wine1.jpg")), "jpeg du témoin");
    }
}

// A switch that fails halfway through the pictures puts every picture back
// as it was and leaves the database alone; the work folder goes.
TEST_F(SealedRestoreTest, ASwitchThatFailsHalfwayLeavesTheOldState)
{
    for (const char *n : {"Wine1.jpg", "Wine2.jpg", "Wine3.jpg"})
        writeFile(images() + QLatin1String(n), QByteArray("nouvelle ") + n);
    const QString archive = backup(QStringLiteral("milieu.bkp"));
    // Before the restore only Wine1, with older content, and Wine7 exist; the archive holds Wine1
    // to Wine3 and no Wine7.
    QFile::remove(images() + QStringLiteral("Wine2.jpg"));
    QFile::remove(images() + QStringLiteral("Wine3.jpg"));
    writeFile(images() + QStringLiteral("Wine1.jpg"), "ancienne 1");
    writeFile(images() + QStringLiteral("Wine7.jpg"), "ancienne 7");
    // A folder under a picture's name: the second new picture cannot take its place.
    ASSERT_TRUE(QDir().mkpath(images() + QStringLiteral("Wine2.jpg")));
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (1, 'Témoin')"));

    prompt::clear();
    NoProgress progress;
    // The restore fails on placing Wine2; the pictures are put back as they were, Wine7 included,
    // and the marker row shows the database was not replaced.
    EXPECT_FALSE(maintenance::restoreFrom(data(), archive, progress, userData()));
    EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("Impossible de mettre en place l'image %1")
                                                .arg(QDir::toNativeSeparators(images() + QStringLiteral("Wine2.jpg")))))
        << prompt::lastText().toStdString();
    ASSERT_TRUE(data().isConnected());
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Title='Témoin'")), 1);
    EXPECT_EQ(filesIn(images()), (QStringList{QStringLiteral("Wine1.jpg"), QStringLiteral("Wine7.jpg")}));
    EXPECT_EQ(readFile(images() + QStringLiteral("Wine1.jpg")), "ancienne 1");
    EXPECT_EQ(readFile(images() + QStringLiteral("Wine7.jpg")), "ancienne 7");
    // No .tonnel-* work entry is left in the data folder after the failure.
    EXPECT_TRUE(QDir(data().dataFolder()).entryList({QStringLiteral(".tonnel-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());

    // Once the folder is gone the same archive goes in whole.
    ASSERT_TRUE(QDir(images() + QStringLiteral("Wine2.jpg")).removeRecursively());
    EXPECT_TRUE(maintenance::restoreFrom(data(), archive, progress, userData())) << prompt::lastText().toStdString();
    // The successful restore replaces the database, which removes the marker, and leaves only the
    // archive's pictures, so Wine7 goes.
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Title='Témoin'")), 0);
    EXPECT_EQ(filesIn(images()), (QStringList{QStringLiteral("Wine1.jpg"), QStringLiteral("Wine2.jpg"), QStringLiteral("Wine3.jpg")}));
    EXPECT_EQ(readFile(images() + QStringLiteral("Wine2.jpg")), "nouvelle Wine2.jpg");
}
