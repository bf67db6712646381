/*
 * Reads the main window's opening wine list on a pool thread, over a read-only connection of its
 * own. The constructor queues readList, which blocks until start() passes the program connection's
 * change stamp, or the destructor passes none. It then gives readFirst's result and, when those
 * rows were partial, the whole list. take() and takeRest() hand each result over once, and only
 * while the dossier, lines and stamp still match. Any mismatch raises m_stop.
 */
#include "readahead.h"

#include "filters.h"

#include <QThreadPool>
#include <sqlite3.h>

namespace {

using Stamp = std::optional<Connection::ChangeStamp>;

// The dossier the main window opens by itself: the first of PROFILES, when
// it asks no password.
std::optional<qint64> firstOpenDossier(Connection &c)
{
    const ResultSet rs = c.select(QStringLiteral("SELECT ID, LoginPassword FROM PROFILES LIMIT 1"));
    // No profile, or a profile with a non-empty password, means no dossier opens by itself and
    // nothing is read.
    if (rs.rowCount() == 0 || !rs.at(0, 1).toString().isEmpty())
        return std::nullopt;
    return rs.at(0, 0).toLongLong();
}

// The list's lines and its first rows, or the whole list when the first
// rows cannot be told apart or are all there is; the first cards, and the
// first wine's bottle lines.
std::optional<WineListReadAhead::Read> readFirst(Connection &c, const WineListReadAhead::Request &request)
{
    const std::optional<qint64> dossier = firstOpenDossier(c);
    if (!dossier)
        return std::nullopt;
    filters::Filters criteria = filters::load(request.userData + filters::kFile, *dossier);
    filters::resolve(c, criteria);
    WineListReadAhead::Read read;
    read.dossier = *dossier;
    read.lines = mainlists::wineView(*dossier, &criteria, request.userData).lines();
    read.colours = mainlists::colours(c);
    if (auto first = mainlists::firstWineRows(c, read.lines, request.firstRows)) {
        // Partial only when exactly firstRows came: with firstRows at 50, 50 rows mean more may
        // follow, while 30 rows are the whole list.
        read.rows.partial = first->size() == size_t(request.firstRows);
        read.rows.rows = std::move(*first);
    } else {
        read.rows.rows = mainlists::wineRows(c, read.lines);
    }
    std::vector<qint64> ids;
    for (size_t i = 0; i < read.rows.rows.size() && i < size_t(request.firstCards); ++i)
        ids.push_back(read.rows.rows[i].id);
    read.cards = mainlists::wineCards(c, ids, read.colours, true);
    if (!read.rows.rows.empty()) {
        const qint64 wine = read.rows.rows.front().id;
        const mainlists::BottleView view = mainlists::bottleView(wine, &criteria, request.userData);
        WineListReadAhead::Bottles &bottles = read.bottles.emplace();
        bottles.wine = wine;
        bottles.lines = view.lines();
        bottles.rows = c.select(bottles.lines.join(u'\n'));
        bottles.totals = mainlists::bottleTotals(c, view.where);
    }
    return read;
}

struct Results {
    std::promise<std::optional<WineListReadAhead::Read>> first;
    std::promise<std::optional<WineListReadAhead::Rows>> rest;
};

// Whatever goes wrong, the window reads the list itself and says what.
void readList(const WineListReadAhead::Request &request, const std::shared_future<Stamp> &begin, std::atomic<bool> &stop,
              Results &results)
{
    // A promise set twice throws, so this records whether first was given before any exception.
    bool firstGiven = false;
    std::optional<WineListReadAhead::Rows> rest;
    try {
        // Every 1000 SQLite steps, the progress handler set below returns non-zero once stop is
        // raised, which makes SQLite interrupt the statement under way.
        Connection c;
        // Only read, as a file from elsewhere is. A locked file is the
        // window's to wait for.
        c.openFile(request.database, Connection::Origin::Outside, 0);
        // A read no longer wanted ends.
        sqlite3_progress_handler(
            c.handle(), 1000, [](void *flag) { return int(static_cast<std::atomic<bool> *>(flag)->load()); }, &stop);
        // Nothing is read before the program's connection tells where the
        // database stands.
        std::optional<WineListReadAhead::Read> first;
        // Blocks until start() or the destructor sets m_begin. With no stamp, nothing is read and
        // first stays empty.
        if (begin.get())
            first = readFirst(c, request);
        const bool partial = first && first->rows.partial;
        const QStringList lines = first ? first->lines : QStringList();
        firstGiven = true;
        results.first.set_value(std::move(first));
        if (partial)
            rest = mainlists::wineRows(c, lines);
    } catch (...) {
        // A failed rest read gives no rest rather than part of a list.
        rest.reset();
    }
    if (!firstGiven)
        results.first.set_value(std::nullopt);
    results.rest.set_value(std::move(rest));
}

} // namespace

WineListReadAhead::WineListReadAhead(Request request, QThreadPool &pool)
    : m_database(request.database)
{
    try {
        auto results = std::make_shared<Results>();
        m_first = results->first.get_future();
        m_rest = results->rest.get_future();
        // The task uses this for m_stop; the destructor's wait on m_rest keeps the object alive
        // until the task has set its last value.
        pool.start([this, results, begin = m_begin.get_future().share(), request = std::move(request)] {
            readList(request, begin, m_stop, *results);
        });
    } catch (const std::exception &) {
        m_first = {};
        m_rest = {};
    }
}

WineListReadAhead::~WineListReadAhead()
{
    m_stop = true;
    // Stop is raised first so that a running read ends. Without start(), the thread is still
    // blocked on begin, so an empty stamp releases it before the wait.
    if (!m_started)
        m_begin.set_value(std::nullopt);
    if (m_rest.valid())
        m_rest.wait();
}

void WineListReadAhead::start(const Connection &program)
{
    if (m_started)
        return;
    m_started = true;
    // The stamp is taken only when the program's connection is open on the same file; otherwise it
    // stays empty and the thread reads nothing.
    if (program.isOpen() && program.fileName() == m_database)
        m_stamp = program.changeStamp();
    m_begin.set_value(m_stamp);
}

void WineListReadAhead::wait() const
{
    // Before start() the thread is still blocked on begin, so waiting then would never return.
    if (m_started && m_rest.valid())
        m_rest.wait();
}

bool WineListReadAhead::unchanged(const std::optional<Connection::ChangeStamp> &now)
{
    // Both stamps must exist and be equal; any miss stops the thread's read for good.
    const bool same = m_started && m_stamp && m_stamp == now;
    if (!same)
        m_stop = true;
    return same;
}

std::optional<WineListReadAhead::Read> WineListReadAhead::take(qint64 dossier, const QStringList &lines, const Stamp &now)
{
    // Once, whatever it gives.
    std::future<std::optional<Read>> first = std::move(m_first);
    if (!first.valid() || !unchanged(now))
        return std::nullopt;
    std::optional<Read> read = first.get();
    if (!read || read->dossier != dossier || read->lines != lines) {
        m_stop = true;
        return std::nullopt;
    }
    // Remembered only for a partial read; takeRest() answers nothing without it.
    if (read->rows.partial)
        m_lines = lines;
    return read;
}

std::optional<WineListReadAhead::Rows> WineListReadAhead::takeRest(const QStringList &lines, const Stamp &now)
{
    if (m_lines.isEmpty() || m_lines != lines || !m_rest.valid() || !unchanged(now))
        return std::nullopt;
    // Cleared so that a second call gives nothing; get() blocks until the whole list is read.
    m_lines.clear();
    return m_rest.get();
}
