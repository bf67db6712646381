#pragma once
#include "connection.h"

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

// One statement translated and prepared once, then run as often as needed
// with new values: what an import or an export runs for every line. The
// rows of a SELECT are read one at a time, never all held in memory.
//
// On an ODBC connection SQLite cannot be reached directly: each run goes
// through the connection, and a SELECT's rows are held as Connection::select
// gives them.
class PreparedStatement
{
public:
    PreparedStatement(Connection &c, const QString &jet); // throws DbError
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    // Runs a statement that returns no row; the number of rows it changed.
    qint64 exec(const QVariantList &binds = {});
    // The Id of the row the last exec inserted.
    qint64 lastInsertId() const { return m_lastInsertId; }

    // Runs a SELECT; next() then moves to each row in turn.
    void query(const QVariantList &binds = {});
    bool next();

    int columnCount() const { return int(m_names.size()); }
    const QStringList &columnNames() const { return m_names; }
    FieldType columnType(int column) const { return m_types[size_t(column)]; }
    // A value of the current row as Connection::select gives it: NULL as an
    // invalid QVariant, dates as QDate or QDateTime.
    QVariant value(int column) const;
    bool isNull(int column) const;

    // The same value read as stored, for those who read many: its kind,
    // then the number or the UTF-8 text (valid until the next move).
    enum class Storage { Null, Integer, Real, Text, Blob };
    Storage storage(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QByteArrayView utf8(int column) const;

private:
    void bind(const QVariantList &binds);
    void describe();
    [[noreturn]] void fail();

    Connection &m_c;
    QString m_jet;
    sqlite3_stmt *m_stmt = nullptr;
    QStringList m_names;
    std::vector<FieldType> m_types;
    qint64 m_lastInsertId = -1;
    // ODBC: the rows of the last query and the current one.
    ResultSet m_rows;
    int m_row = -1;
    mutable QByteArray m_text;
};
