#pragma once
#include "platform/connection.h"
#include "platform/dberror.h"

#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace maintenance {

// A database file opened straight through the engine, for the maintenance
// work that needs none of the program's SQL: compaction, checks, salvage.
class SqliteFile
{
public:
    enum class Mode { ReadOnly, ReadWrite, Create };
    SqliteFile(const QString &path, Mode mode)
        : m_path(path)
    {
        const int flags = mode == Mode::ReadOnly    ? SQLITE_OPEN_READONLY
                          : mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE
                                                    : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        Connection::configureEngine();
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const DbError error = dberror::fromOpen(m_db, rc, path);
            sqlite3_close(m_db);
            throw error;
        }
        sqlite3_busy_timeout(m_db, 3000);
        sqlite3_extended_result_codes(m_db, 1);
        // Its triggers and views run no function with side effects.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    }
    ~SqliteFile() { sqlite3_close_v2(m_db); }
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    sqlite3 *handle() const { return m_db; }
    QString path() const { return m_path; }
    DbError error() const { return dberror::fromEngine(m_db, m_path); }

    // Runs statements that return nothing; throws DbError.
    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw error();
    }
    void exec(const QString &sql) { exec(sql.toUtf8().constData()); }

    // The first column of every row of a statement; throws DbError.
    QStringList column(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw error();
        QStringList out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw error();
        return out;
    }

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
};

// Removes a database file with the journals the engine may have left beside it.
inline void removeDatabaseFile(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace maintenance
