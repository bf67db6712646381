#pragma once
#include <QByteArray>
#include <QString>

// A lock on a file of ours, taken without waiting. The kernel holds it for
// the open file (flock), and drops it when the process ends however it
// ends: a file left behind is never stale, nobody waits for or takes over
// anything, and nothing is flushed to the disk. The holder writes who it is
// into the file for the one it turns away.
class FileLock
{
public:
    enum class Result {
        Acquired,
        HeldByOther,
        Unavailable // no such file can be made or opened there
    };
    // What the holder wrote about itself; empty or zero when unknown.
    struct Owner {
        qint64 pid = 0;
        QString application;
        QString host;
    };

    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    Result tryAcquire();
    bool isHeld() const { return m_fd >= 0; }
    void release();
    QString path() const { return m_path; }

    static Owner ownerOf(const QString &path);

private:
    QString m_path;
    QByteArray m_name; // the path as the system takes it
    int m_fd = -1;
};
