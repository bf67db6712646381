/*
 * Wraps POSIX open/fsync, rename and link. replace renames and then fsyncs the target's folder,
 * and the source's folder when it differs, so that the changed name entries themselves reach the
 * disk.
 */
#include "durable.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace durable {
namespace {

// Opens the path only to fsync it, with O_DIRECTORY for folders; false when either the open or the
// fsync fails.
bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool syncFile(const QString &path)
{
    return syncPath(path, O_RDONLY);
}

bool syncFolder(const QString &folder)
{
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

bool rename(const QString &source, const QString &target, QString *why)
{
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    // errno is read straight after the failed rename, before any other call can change it.
    if (why)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool replace(const QString &source, const QString &target, QString *why)
{
    if (!rename(source, target, why))
        return false;
    const QString from = QFileInfo(source).absolutePath();
    const QString to = QFileInfo(target).absolutePath();
    // The results of the folder flushes are ignored: once the rename has succeeded, replace
    // reports success.
    syncFolder(to);
    if (from != to)
        syncFolder(from);
    return true;
}

bool link(const QString &source, const QString &target)
{
    return ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

} // namespace durable
