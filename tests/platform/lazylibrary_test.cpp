#include "maintenance/archivedigest.h"
#include "platform/cabinet.h"
#include "platform/lazylibrary.h"
#include "platform/smtp.h"
#include "support/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

// libcrypto, whose relocations alone cost the start about a millisecond, is
// opened by the first digest (of a backup) or password hash. First of these
// tests: the mail library maps it too.
TEST(LazyLibrary, TheCryptoLibraryIsOpenedByTheFirstDigest)
{
    EXPECT_FALSE(mapped("libcrypto"));
    maintenance::archivedigest::Digest digest;
    digest.add("abc", 3);
    EXPECT_EQ(digest.hex(), QByteArrayLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_TRUE(mapped("libcrypto"));
}

// The archive library is not part of the start: it is opened by the first
// archive read or written.
TEST(LazyLibrary, TheArchiveLibraryIsOpenedByTheFirstArchive)
{
    EXPECT_FALSE(mapped("libgcab"));
    EXPECT_FALSE(mapped("libgio"));
    EXPECT_THROW(cabinet::list(QStringLiteral("/nonexistent/archive.bkp")), cabinet::Error);
    EXPECT_TRUE(mapped("libgcab"));
}

// Nor is ISA-L's inflater: the first one-pass extraction opens it, when it
// is installed.
TEST(LazyLibrary, TheInflaterLibraryIsOpenedByTheFirstExtraction)
{
    EXPECT_FALSE(mapped("libisal"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vin.txt"));
    writeFile(file, QByteArray("Château d'essai\n").repeated(100));
    const QString archive = dir.filePath(QStringLiteral("a.cab"));
    cabinet::write(archive, {{file, QStringLiteral("vin.txt")}});
    EXPECT_FALSE(mapped("libisal"));
    ASSERT_TRUE(cabinet::extractStreamed(archive, dir.path(), {}, {}));
    EXPECT_EQ(mapped("libisal"), cabinet::inflaterName() == u"ISA-L");
}

// Nor are the e-mail library (and the twenty-odd libraries it needs) and
// the scanner's: the mail library is opened by the first message sent.
TEST(LazyLibrary, TheMailAndScannerLibrariesAreNotPartOfTheStart)
{
    EXPECT_FALSE(mapped("libcurl"));
    EXPECT_FALSE(mapped("libgnutls"));
    EXPECT_FALSE(mapped("libsane"));
    smtp::Message message;
    message.fromAddress = QStringLiteral("cave@exemple.example");
    message.to = {QStringLiteral("ami@exemple.example")};
    message.subject = QStringLiteral("Essai");
    // Nothing listens on port 1: the sending fails once the library is open.
    EXPECT_THROW(smtp::send({QStringLiteral("127.0.0.1"), 1, 5}, message), smtp::Error);
    EXPECT_TRUE(mapped("libcurl"));
}

TEST(LazyLibrary, AMissingLibraryOrFunctionIsSaidInFrench)
{
    LazyLibrary missing("libtonnel-absente.so.1", QStringLiteral("essais"));
    try {
        missing.get<void (*)()>("f");
        FAIL();
    } catch (const LazyLibrary::Missing &e) {
        EXPECT_EQ(e.message(), QStringLiteral("La bibliothèque libtonnel-absente.so.1 (essais) est introuvable."));
    }
    LazyLibrary c("libc.so.6", QStringLiteral("essais"));
    EXPECT_NE(c.get<int (*)(const char *)>("puts"), nullptr);
    EXPECT_THROW(c.get<void (*)()>("tonnel_absente"), LazyLibrary::Missing);
}
