#pragma once
#include "mainlists.h"

#include <QThreadPool>

#include <atomic>
#include <future>
#include <optional>

// The wine list the main window opens on, read on another core while the
// window is built: the first dossier without a password, through its saved
// filter and the sort file, on a read-only connection of its own. Its first
// rows come first, when the wines alone tell which they are, then the whole
// list. The window takes them only when they are what it would read itself.
class WineListReadAhead
{
public:
    struct Request {
        QString database;  // the SQLite file
        QString userData;  // where the filter and sort files are
        int firstRows = 0; // how many rows come first
        int firstCards = 0; // the cards of as many first rows come with them
    };
    using Rows = std::vector<mainlists::WineRow>;
    // The first wine's bottle lines, as the bottle pane reads them, with
    // their sums.
    struct Bottles {
        qint64 wine = -1;
        QStringList lines; // BottleMainList's
        ResultSet rows;
        std::optional<mainlists::Totals> totals;
    };
    struct Read {
        qint64 dossier = -1;
        QStringList lines; // WineMainList's
        // Partial when the rest of the list follows.
        mainlists::OpeningRows rows;
        mainlists::Colours colours;
        std::vector<mainlists::WineCard> cards; // of the first rows, with their pictures
        std::optional<Bottles> bottles;
    };

    // It reads on a thread of pool, beside the program's connection, once
    // what the pool was given before it has run.
    explicit WineListReadAhead(Request request, QThreadPool &pool = *QThreadPool::globalInstance());
    // Stops the read if it still runs.
    ~WineListReadAhead();
    WineListReadAhead(const WineListReadAhead &) = delete;
    WineListReadAhead &operator=(const WineListReadAhead &) = delete;

    // The program's connection is open on the file: the read begins, from
    // the database as it stands now.
    void start(const Connection &program);
    // Until the read begun has ended, whether it succeeded or not.
    void wait() const;
    // What was read first, once, when it is the dossier's list of those
    // lines and the database stands where it stood at start() (now, on the
    // program's connection); none otherwise, or when the read failed.
    std::optional<Read> take(qint64 dossier, const QStringList &lines, const std::optional<Connection::ChangeStamp> &now);
    // The whole list whose first rows take() gave, once it is read, on the
    // same conditions.
    std::optional<Rows> takeRest(const QStringList &lines, const std::optional<Connection::ChangeStamp> &now);

private:
    // Whether the database still stands where it stood at start(); the read
    // stops when it does not.
    bool unchanged(const std::optional<Connection::ChangeStamp> &now);

    const QString m_database;
    std::optional<Connection::ChangeStamp> m_stamp;
    bool m_started = false;
    QStringList m_lines; // of the first rows taken, none before
    std::promise<std::optional<Connection::ChangeStamp>> m_begin;
    std::atomic<bool> m_stop = false;
    std::future<std::optional<Read>> m_first;
    std::future<std::optional<Rows>> m_rest;
};
