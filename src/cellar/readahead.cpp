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
    if (rs.rowCount() == 0 || !rs.at(0, 1).toString().isEmpty())
        return std::nullopt;
    return rs.at(0, 0).toLongLong();
}

// Whatever goes wrong, the window reads the list itself and says what.
std::optional<WineListReadAhead::Read> readList(const WineListReadAhead::Request &request, const std::shared_future<Stamp> &begin,
                                                std::atomic<bool> &stop)
{
    try {
        Connection c;
        // Only read, as a file from elsewhere is. A locked file is the
        // window's to wait for.
        c.openFile(request.database, Connection::Origin::Outside, 0);
        // A read no longer wanted ends.
        sqlite3_progress_handler(
            c.handle(), 1000, [](void *flag) { return int(static_cast<std::atomic<bool> *>(flag)->load()); }, &stop);
        // Nothing is read before the program's connection tells where the
        // database stands.
        if (!begin.get())
            return std::nullopt;
        const std::optional<qint64> dossier = firstOpenDossier(c);
        if (!dossier)
            return std::nullopt;
        filters::Filters criteria = filters::load(request.userData + filters::kFile, *dossier);
        filters::resolve(c, criteria);
        WineListReadAhead::Read read;
        read.dossier = *dossier;
        read.lines = mainlists::wineView(*dossier, &criteria, request.userData).lines();
        read.colours = mainlists::colours(c);
        read.rows = mainlists::openingRows(c, read.lines, *dossier, request.firstRows);
        return read;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

WineListReadAhead::WineListReadAhead(Request request)
    : m_database(request.database)
{
    try {
        auto result = std::make_shared<std::promise<std::optional<Read>>>();
        m_read = result->get_future();
        // A thread of the pool is woken sooner than a new one starts; none
        // free, none is waited for.
        if (!QThreadPool::globalInstance()->tryStart(
                [this, result, begin = m_begin.get_future().share(), request = std::move(request)] {
                    result->set_value(readList(request, begin, m_stop));
                }))
            m_read = {};
    } catch (const std::exception &) {
        m_read = {};
    }
}

WineListReadAhead::~WineListReadAhead()
{
    m_stop = true;
    if (!m_started)
        m_begin.set_value(std::nullopt);
    if (m_read.valid())
        m_read.wait();
}

void WineListReadAhead::start(const Connection &program)
{
    if (m_started)
        return;
    m_started = true;
    if (program.isOpen() && program.fileName() == m_database)
        m_stamp = program.changeStamp();
    m_begin.set_value(m_stamp);
}

void WineListReadAhead::wait() const
{
    if (m_started && m_read.valid())
        m_read.wait();
}

std::optional<WineListReadAhead::Read> WineListReadAhead::take(qint64 dossier, const QStringList &lines, const Stamp &now)
{
    if (!m_started || m_taken || !m_read.valid())
        return std::nullopt;
    m_taken = true;
    if (!m_stamp || m_stamp != now) {
        m_stop = true;
        return std::nullopt;
    }
    std::optional<Read> read = m_read.get();
    if (!read || read->dossier != dossier || read->lines != lines)
        return std::nullopt;
    return read;
}
