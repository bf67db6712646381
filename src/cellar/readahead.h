#pragma once
#include "mainlists.h"

#include <atomic>
#include <future>
#include <optional>

// The wine list the main window opens on, read on another core while the
// window is built: the first dossier without a password, through its saved
// filter and the sort file, on a read-only connection of its own. The
// window takes the rows only when they are what it would read itself.
class WineListReadAhead
{
public:
    struct Request {
        QString database;  // the SQLite file
        QString userData;  // where the filter and sort files are
        int firstRows = 0; // see mainlists::openingRows
    };
    struct Read {
        qint64 dossier = -1;
        QStringList lines; // WineMainList's
        mainlists::OpeningRows rows;
        mainlists::Colours colours;
    };

    // Its connection opens at once, beside the program's.
    explicit WineListReadAhead(Request request);
    // Stops the read if it still runs.
    ~WineListReadAhead();
    WineListReadAhead(const WineListReadAhead &) = delete;
    WineListReadAhead &operator=(const WineListReadAhead &) = delete;

    // The program's connection is open on the file: the read begins, from
    // the database as it stands now.
    void start(const Connection &program);
    // Until the read begun has ended, whether it succeeded or not.
    void wait() const;
    // What was read, once, when it is the dossier's list of those lines and
    // the database stands where it stood at start() (now, on the program's
    // connection); none otherwise, or when the read failed.
    std::optional<Read> take(qint64 dossier, const QStringList &lines, const std::optional<Connection::ChangeStamp> &now);

private:
    const QString m_database;
    std::optional<Connection::ChangeStamp> m_stamp;
    bool m_started = false, m_taken = false;
    std::promise<std::optional<Connection::ChangeStamp>> m_begin;
    std::atomic<bool> m_stop = false;
    std::future<std::optional<Read>> m_read;
};
