#include "readahead.h"

#include "filters.h"

#include <sqlite3.h>

namespace {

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
std::optional<WineListReadAhead::Read> readList(const WineListReadAhead::Request &request, std::atomic<bool> &stop)
{
    try {
        Connection c;
        // Only read, as a file from elsewhere is. A locked file is the
        // window's to wait for.
        c.openFile(request.database, Connection::Origin::Outside, 0);
        // A read no longer wanted ends.
        sqlite3_progress_handler(
            c.handle(), 1000, [](void *flag) { return int(static_cast<std::atomic<bool> *>(flag)->load()); }, &stop);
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
    : m_stamp(request.stamp)
{
    try {
        m_read = std::async(std::launch::async, [this, request = std::move(request)] { return readList(request, m_stop); });
    } catch (const std::system_error &) {
        // No thread to spare: the window reads as usual.
    }
}

WineListReadAhead::~WineListReadAhead()
{
    m_stop = true;
    wait();
}

void WineListReadAhead::wait() const
{
    if (m_read.valid())
        m_read.wait();
}

std::optional<WineListReadAhead::Read> WineListReadAhead::take(qint64 dossier, const QStringList &lines,
                                                               const std::optional<Connection::ChangeStamp> &now)
{
    if (!m_read.valid())
        return std::nullopt;
    std::future<std::optional<Read>> pending = std::move(m_read);
    if (!m_stamp || m_stamp != now) {
        m_stop = true;
        return std::nullopt;
    }
    std::optional<Read> read = pending.get();
    if (!read || read->dossier != dossier || read->lines != lines)
        return std::nullopt;
    return read;
}
