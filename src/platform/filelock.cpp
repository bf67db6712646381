#include "filelock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// flock rather than fcntl locks: it locks a file opened for reading only,
// which is all one gets of a file another user left in a shared folder such
// as the temp folder, and it is held by the open file, so two opens in one
// process turn each other away as two processes do.

namespace {

// The size of the file open on fd if the path still names it, else -1.
qint64 sizeIfNamed(const QByteArray &name, int fd)
{
    struct stat opened;
    struct stat named;
    if (::fstat(fd, &opened) != 0 || ::stat(name.constData(), &named) != 0 || opened.st_dev != named.st_dev
        || opened.st_ino != named.st_ino)
        return -1;
    return opened.st_size;
}

// Who holds it is only told to the one turned away: no flush. Written over
// what a former holder left, and cut only when that was longer: cutting a
// file costs the file system more than all the rest.
bool writeOwner(int fd, qint64 oldSize)
{
    const QByteArray owner = QByteArray::number(qint64(::getpid())) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
                             + QSysInfo::machineHostName().toUtf8() + '\n';
    return ::pwrite(fd, owner.constData(), size_t(owner.size()), 0) == owner.size()
           && (oldSize <= owner.size() || ::ftruncate(fd, owner.size()) == 0);
}

} // namespace

FileLock::FileLock(const QString &path)
    : m_path(path)
    , m_name(QFile::encodeName(path))
{
}

FileLock::~FileLock()
{
    release();
}

FileLock::Result FileLock::tryAcquire()
{
    if (isHeld())
        return Result::Acquired;
    // The file goes when its holder lets it go, so the one opened here may
    // have left the path by the time it is locked: then the path's new file
    // is tried. The alternative, a file never removed, would leave one in
    // every folder the program ever locked.
    for (int attempt = 0; attempt < 8; ++attempt) {
        bool writable = true;
        int fd = ::open(m_name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EACCES) {
            fd = ::open(m_name.constData(), O_RDONLY | O_CLOEXEC);
            writable = false;
        }
        if (fd < 0)
            return Result::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            ::close(fd);
            return why == EWOULDBLOCK ? Result::HeldByOther : Result::Unavailable;
        }
        const qint64 size = sizeIfNamed(m_name, fd);
        if (size >= 0) {
            m_fd = fd;
            if (writable)
                writeOwner(fd, size);
            return Result::Acquired;
        }
        ::close(fd);
    }
    return Result::HeldByOther; // others keep taking and letting it go
}

void FileLock::release()
{
    if (!isHeld())
        return;
    // Removed while still locked: whoever opened it meanwhile finds, once
    // it has the lock, that the path no longer names it.
    ::unlink(m_name.constData());
    ::close(m_fd);
    m_fd = -1;
}

FileLock::Owner FileLock::ownerOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.read(4096).split('\n');
    Owner owner;
    owner.pid = lines.value(0).trimmed().toLongLong();
    owner.application = QString::fromUtf8(lines.value(1).trimmed());
    owner.host = QString::fromUtf8(lines.value(2).trimmed());
    return owner;
}
