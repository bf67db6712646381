#include "platform/cabinet.h"
#include "platform/lazylibrary.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

// The archive library is not part of the start: it is opened by the first
// archive read or written.
TEST(LazyLibrary, TheArchiveLibraryIsOpenedByTheFirstArchive)
{
    EXPECT_FALSE(mapped("libgcab"));
    EXPECT_FALSE(mapped("libgio"));
    EXPECT_THROW(cabinet::list(QStringLiteral("/nonexistent/archive.bkp")), cabinet::Error);
    EXPECT_TRUE(mapped("libgcab"));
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
