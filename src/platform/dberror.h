#pragma once
#include <QString>
#include <stdexcept>

struct sqlite3;

// A database error. The program's own checks carry a French text; an error
// of the engine carries its result code and its own (English) text, and
// message() says in French what happened and what to do, with the engine's
// text kept as a detail line.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message);
    // code: SQLite's extended result code (-1 for an ODBC error); where: the
    // file concerned, when known.
    DbError(int code, const QString &engineText, const QString &where = {});

    QString message() const { return m_message; }
    int code() const { return m_code; }
    int primaryCode() const { return m_code < 0 ? m_code : m_code & 0xff; }
    QString engineText() const { return m_engine; }

private:
    QString m_message;
    int m_code = 0;
    QString m_engine;
};

namespace dberror {

// What the user reads for an engine error: what happened and what to do.
QString frenchText(int code, const QString &engineText);
// A table or column the statement names is not in the database: the
// program and the database are of different versions.
bool isMissingSchema(const DbError &error);
// The error the connection db has just reported, as a DbError.
DbError fromEngine(sqlite3 *db, const QString &where = {});
// The error of a failed sqlite3_open_v2 (db may be null).
DbError fromOpen(sqlite3 *db, int rc, const QString &where);

} // namespace dberror
