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
        QString database;      // the SQLite file
        QString userData;      // where the filter and sort files are
        int firstRows = 0;     // see mainlists::openingRows
        std::optional<Connection::ChangeStamp> stamp; // of the program's connection, now
    };
    struct Read {
        qint64 dossier = -1;
        QStringList lines; // WineMainList's
        mainlists::OpeningRows rows;
        mainlists::Colours colours;
    };

    // The read starts at once.
    explicit WineListReadAhead(Request request);
    // Stops the read if it still runs.
    ~WineListReadAhead();
    WineListReadAhead(const WineListReadAhead &) = delete;
    WineListReadAhead &operator=(const WineListReadAhead &) = delete;

    // Until the read has ended, whether it succeeded or not.
    void wait() const;
    // What was read, once, when it is the dossier's list of those lines and
    // the database stands where it stood (now, on the program's connection);
    // none otherwise, or when the read failed.
    std::optional<Read> take(qint64 dossier, const QStringList &lines, const std::optional<Connection::ChangeStamp> &now);

private:
    const std::optional<Connection::ChangeStamp> m_stamp;
    std::atomic<bool> m_stop = false;
    std::future<std::optional<Read>> m_read;
};
