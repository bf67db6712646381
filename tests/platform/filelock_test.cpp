#include "platform/filelock.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Result = FileLock::Result;

// Runs what in a child process, as an unprivileged user when asked and
// this one is root, and returns its exit status.
int inChild(const std::function<int()> &what, bool asNobody = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (asNobody && ::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        ::_exit(what());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int resultIn(const QString &path, bool asNobody = false)
{
    return inChild([path] { return int(FileLock(path).tryAcquire()); }, asNobody);
}

} // namespace

// Locks are held by the open file: a second FileLock in this process is
// turned away as another process would be.
TEST(FileLock, OneHolderAtATimeUntilReleased)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lock"));
    FileLock second(path);
    {
        FileLock first(path);
        ASSERT_EQ(first.tryAcquire(), Result::Acquired);
        EXPECT_EQ(first.tryAcquire(), Result::Acquired);
        EXPECT_EQ(second.tryAcquire(), Result::HeldByOther);
        EXPECT_FALSE(second.isHeld());
        EXPECT_EQ(resultIn(path), int(Result::HeldByOther));
        EXPECT_EQ(FileLock::ownerOf(path).pid, qint64(::getpid()));
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(second.tryAcquire(), Result::Acquired);
    second.release();
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(resultIn(path), int(Result::Acquired));
}

TEST(FileLock, FreedWhenItsHolderIsKilled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lock"));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        FileLock lock(path);
        const char taken = char(lock.tryAcquire());
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &taken, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char taken = -1;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(taken, char(Result::Acquired));

    FileLock lock(path);
    EXPECT_EQ(lock.tryAcquire(), Result::HeldByOther);
    EXPECT_EQ(FileLock::ownerOf(path).pid, qint64(holder));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(lock.tryAcquire(), Result::Acquired);
    EXPECT_EQ(FileLock::ownerOf(path).pid, qint64(::getpid()));
}

// Whatever a file no one holds says, it is taken and says who holds it now.
TEST(FileLock, AFileLeftBehindIsTaken)
{
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"empty", {}},
        {"short junk", QByteArray("\xff\xfe\0junk", 7)},
        {"long junk", QByteArray(300, '\n') + QByteArray(300, '\0')},
        {"an older version's", "4194301\ntonnel\nautre-machine\n0f1e2d3c4b5a69788796a5b4c3d2e1f0\n"},
        {"naming a live process", "1\ntonnel\n\n"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lock"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.content);
        FileLock lock(path);
        ASSERT_EQ(lock.tryAcquire(), Result::Acquired);
        const FileLock::Owner owner = FileLock::ownerOf(path);
        EXPECT_EQ(owner.pid, qint64(::getpid()));
        EXPECT_FALSE(owner.host.isEmpty());
        EXPECT_TRUE(readFile(path).endsWith(QByteArray(owner.host.toUtf8() + '\n'))) << readFile(path).toStdString();
    }
}

TEST(FileLock, UnavailableWhereNoFileCanBeMade)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("file")), "a file, not a folder");
    const QString readOnly = dir.filePath(QStringLiteral("lecture"));
    QDir().mkpath(readOnly);
    QFile(dir.path()).setPermissions(QFileDevice::Permissions(0x7755));
    QFile(readOnly).setPermissions(QFileDevice::Permissions(0x5555));
    const QStringList paths = {dir.filePath(QStringLiteral("absent/x.lock")), dir.filePath(QStringLiteral("file/x.lock")),
                               QStringLiteral("/proc/x.lock"), readOnly + QStringLiteral("/x.lock")};
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(resultIn(path, true), int(Result::Unavailable));
    }
}

// In a folder all users share, another user's file is locked though it
// cannot be written: the lock needs no more.
TEST(FileLock, AnotherUsersFileInASharedFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    QTemporaryDir dir;
    QFile(dir.path()).setPermissions(QFileDevice::Permissions(0x7777));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    const QString path = dir.filePath(QStringLiteral("x.lock"));
    {
        FileLock mine(path);
        ASSERT_EQ(mine.tryAcquire(), Result::Acquired);
        EXPECT_EQ(resultIn(path, true), int(Result::HeldByOther));
    }
    writeFile(path, "4194301\ntonnel\n\n"); // left by a killed process
    EXPECT_EQ(resultIn(path, true), int(Result::Acquired));
}

// Older versions took their locks with QLockFile. One still running while
// this one starts, or starting while this one runs, is kept out and keeps
// this one out: QLockFile also locks its file with flock, and reads ours.
TEST(FileLock, AnOlderVersionsLockFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lock"));
    {
        QLockFile older(path);
        ASSERT_TRUE(older.tryLock(0));
        EXPECT_EQ(FileLock(path).tryAcquire(), Result::HeldByOther);
    }
    FileLock newer(path);
    ASSERT_EQ(newer.tryAcquire(), Result::Acquired);
    QLockFile older(path);
    EXPECT_FALSE(older.tryLock(0));
    qint64 pid = 0;
    QString host, application;
    EXPECT_TRUE(older.getLockInfo(&pid, &host, &application));
    EXPECT_EQ(pid, qint64(::getpid()));
}
