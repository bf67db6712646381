/*
 * Checks the refusal a DataFolderLock gives when another lock already holds the same folder; its
 * wording depends on the holder's application name, and it names the holder's process number and
 * the folder.
 */
#include "storage/datalock.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

// The one turned away is told who holds the folder, by its process number,
// and what to do.
TEST(DataFolderLock, RefusalNamesTheHolder)
{
    const struct {
        const char *application;
        const char *begins;
    } cases[] = {
        {"tonnel", "Korvane Tonnel à vin est ouvert sur le dossier de données "},
        {"tonnel-cli", "Une commande de tonnel-cli (processus "},
    };
    const QString ours = QCoreApplication::applicationName();
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.application);
        // The name is set before the holder acquires, so the holder is recorded under it, then put
        // back for the second lock.
        QCoreApplication::setApplicationName(QString::fromUtf8(c.application));
        DataFolderLock holder(dir.path());
        ASSERT_EQ(holder.tryAcquire(), DataFolderLock::Result::Acquired);
        QCoreApplication::setApplicationName(ours);

        DataFolderLock other(dir.path());
        EXPECT_EQ(other.tryAcquire(), DataFolderLock::Result::HeldByOther);
        EXPECT_FALSE(other.isHeld());
        const QString refusal = other.refusal();
        EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.begins))) << refusal.toStdString();
        // Both locks live in this process, so the holder's number is getpid().
        EXPECT_TRUE(refusal.contains(QStringLiteral("processus %1").arg(::getpid()))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QDir::toNativeSeparators(dir.path()))) << refusal.toStdString();
    }
}
