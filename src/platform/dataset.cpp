/*
 * Keeps the rows of one Jet SQL SELECT in memory with a current-row cursor, and writes edits back
 * to the table through Connection. analyse reads the single table and the result-name-to-column
 * aliases from the text; when the dataset is editable, open puts rowid first as a hidden key
 * column that every UPDATE, DELETE and reload targets. The state goes from Inactive to Browse, and
 * from Browse to Edit or Insert; every cursor move posts pending edits first. post writes only the
 * modified cells, then reloadRow takes back what the database stored. Cursor moves emit
 * currentRowChanged.
 */
#include "dataset.h"

#include <QRegularExpression>

namespace {

// Result name of the rowid column that open puts first; openOn keeps column 0 out of the field
// map, so fieldNames and name lookups never see it.
const QString kKey = QStringLiteral("__rowid");

// Strips surrounding brackets and a dotted prefix: "[Color]" gives "Color" and "w.Color" gives
// "Color".
QString bare(QString name)
{
    name = name.trimmed();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0 && !name.endsWith(u']'))
        name = name.mid(dot + 1);
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    return name;
}

QString bracket(const QString &name)
{
    return u'[' + name + u']';
}

} // namespace

Dataset::Dataset(Connection &connection, const QString &name, const QStringList &sql, QObject *parent)
    : QObject(parent)
    , m_c(connection)
    , m_name(name)
    , m_sql(sql)
{
    setObjectName(name);
}

void Dataset::setSql(const QStringList &lines)
{
    m_sql = lines;
}

void Dataset::setSqlText(const QString &text)
{
    // One entry per line, so findClauseLine and replaceClauseLine work line by line.
    m_sql = text.split(u'\n');
}

// Matching is by substring in any case, anywhere in the line: "ORDER" also matches a line holding
// "Border". The first matching line wins, and -1 means no line matches.
int Dataset::findClauseLine(const QString &word) const
{
    const QString w = word.toUpper();
    for (int i = 0; i < m_sql.size(); ++i)
        if (m_sql[i].toUpper().contains(w))
            return i;
    return -1;
}

void Dataset::replaceClauseLine(const QString &word, const QString &line)
{
    const int i = findClauseLine(word);
    // With no matching line, the new line goes at the end of the text.
    if (i >= 0)
        m_sql[i] = line;
    else
        m_sql << line;
}

// A single-table SELECT is editable; its select list maps result names to
// table columns ("Comment as [Color]").
void Dataset::analyse()
{
    // Cleared first, so a text that does not have the shape keeps nothing from an earlier one.
    m_table.clear();
    m_alias.clear();
    // One table, bracketed or a single word, optionally followed by WHERE or ORDER BY. A join, a
    // second table, GROUP BY or an alias after the table fails the match. "SELECT Name, Comment as
    // [Color] FROM Wines WHERE Id > 3" gives the list "Name, Comment as [Color]" and the table
    // "Wines".
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*SELECT\s+(.*?)\s+FROM\s+(\[[^\]]+\]|\w+)\s*(?:WHERE\b.*|ORDER\s+BY\b.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Lines are joined with spaces so that clauses on separate lines form one text.
    const QString text = m_sql.join(u' ');
    const auto m = shape.match(text);
    if (!m.hasMatch())
        return;
    const QString list = m.captured(1);
    static const QRegularExpression distinct(QStringLiteral(R"(^\s*(DISTINCT|TOP)\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A parenthesis anywhere in the list, as in a function call or subquery, or a leading DISTINCT
    // or TOP, leaves no table set.
    if (list.contains(u'(') || distinct.match(list).hasMatch())
        return;
    static const QRegularExpression as(QStringLiteral(R"(^(.*?)\s+as\s+(.*)$)"), QRegularExpression::CaseInsensitiveOption);
    // "Comment as [Color]" maps "color" to "Comment"; a plain "Name" maps "name" to itself; "*"
    // adds nothing, so post then uses result names as column names.
    for (const QString &item : list.split(u',')) {
        const auto a = as.match(item.trimmed());
        const QString column = bare(a.hasMatch() ? a.captured(1) : item);
        if (column == u"*")
            continue;
        m_alias.insert(bare(a.hasMatch() ? a.captured(2) : item).toLower(), column);
    }
    // Set last, only once the whole list has been accepted.
    m_table = bare(m.captured(2));
}

void Dataset::open()
{
    if (isOpen())
        return;
    analyse();
    QString text = sqlText();
    if (isEditable()) {
        static const QRegularExpression select(QStringLiteral(R"(^\s*SELECT\s)"), QRegularExpression::CaseInsensitiveOption);
        // "SELECT Name FROM Wines" becomes "SELECT rowid AS [__rowid], Name FROM Wines", which
        // makes the key column 0.
        text.replace(select, QStringLiteral("SELECT rowid AS [%1], ").arg(kKey));
    }
    openOn(m_c.select(text));
}

void Dataset::open(ResultSet rows)
{
    if (isOpen())
        return;
    // Rows read elsewhere serve only a read-only dataset; an editable one reads again itself
    // because it needs the key column.
    analyse();
    if (isEditable())
        open();
    else
        openOn(std::move(rows));
}

void Dataset::openOn(ResultSet rows)
{
    m_rs = std::move(rows);
    m_fields.clear();
    m_key = -1;
    for (int c = 0; c < m_rs.columnCount(); ++c) {
        if (isEditable() && c == 0) {
            m_key = 0;
            continue;
        }
        // Looked up in lower case; with two columns of the same name, the later one wins.
        m_fields.insert(m_rs.names[c].toLower(), c);
    }
    m_state = State::Browse;
    // The cursor starts on the first row, or on none when the result is empty.
    setCurrent(m_rs.rowCount() > 0 ? 0 : -1);
}

void Dataset::close()
{
    if (!isOpen())
        return;
    // Pending Edit or Insert changes are dropped without being posted.
    m_rs = ResultSet();
    m_fields.clear();
    m_state = State::Inactive;
    m_row = -1;
    m_bof = m_eof = true;
    emit currentRowChanged();
}

void Dataset::execSql(const QString &statement)
{
    close();
    // The statement becomes the dataset's text and runs with no binds; the dataset stays closed.
    setSqlText(statement);
    m_c.exec(statement);
}

void Dataset::refreshKeepingPosition()
{
    // The current row's Id, when there is an Id field, so the cursor can return to it. If that row
    // is gone after reopening, the cursor stays on the first row.
    const qint64 id = isOpen() && m_row >= 0 && hasField(QStringLiteral("Id")) ? integer(QStringLiteral("Id"), -1) : -1;
    close();
    open();
    if (id >= 0)
        locate(QStringLiteral("Id"), id);
}

void Dataset::setCurrent(int row)
{
    m_row = row;
    // BOF holds on row 0 or on no row, EOF only on no row.
    m_bof = row <= 0;
    m_eof = row < 0;
    emit currentRowChanged();
}

void Dataset::first()
{
    postIfEditing();
    setCurrent(recordCount() > 0 ? 0 : -1);
}

void Dataset::last()
{
    postIfEditing();
    setCurrent(recordCount() - 1);
    // On a non-empty set EOF stays false on the last row; only a next() past it sets it.
    m_eof = recordCount() == 0;
}

void Dataset::next()
{
    postIfEditing();
    // Past the last row the cursor stays where it is and only EOF is set, with no signal: from row
    // 2 of 3, next() leaves row 2 with EOF true.
    if (m_row + 1 < recordCount()) {
        setCurrent(m_row + 1);
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    postIfEditing();
    // Before the first row the cursor stays on row 0 and only BOF is set.
    if (m_row > 0) {
        setCurrent(m_row - 1);
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool Dataset::moveTo(int row)
{
    // An out-of-range row returns false before any pending edit is posted.
    if (row < 0 || row >= recordCount())
        return false;
    postIfEditing();
    setCurrent(row);
    return true;
}

bool Dataset::locate(const QString &field, const QVariant &value)
{
    const int c = column(field);
    if (c < 0)
        return false;
    for (int r = 0; r < recordCount(); ++r) {
        const QVariant &v = m_rs.at(r, c);
        // Two nulls match; otherwise equality, or string forms equal ignoring case. So 12 matches
        // a stored qlonglong 12, and "bordeaux" matches "Bordeaux". The first matching row wins.
        const bool same = (v.isNull() && value.isNull())
                          || (!v.isNull() && !value.isNull()
                              && (v == value || v.toString().compare(value.toString(), Qt::CaseInsensitive) == 0));
        if (same)
            return moveTo(r);
    }
    return false;
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (int c = 0; c < m_rs.columnCount(); ++c)
        if (c != m_key)
            names << m_rs.names[c];
    return names;
}

int Dataset::column(const QString &field) const
{
    return m_fields.value(field.toLower(), -1);
}

int Dataset::fieldIndex(const QString &field) const
{
    const int c = column(field);
    // Position among the visible fields: with the key in column 0, the result column 2 is field 1.
    return c < 0 || m_key < 0 ? c : c - 1;
}

int Dataset::require(const QString &field) const
{
    const int c = column(field);
    if (c < 0)
        throw DbError(QStringLiteral("%1 : champ '%2' introuvable.").arg(m_name, field));
    return c;
}

FieldType Dataset::fieldType(const QString &field) const
{
    const int c = column(field);
    return c < 0 ? FieldType::Unknown : m_rs.types[c];
}

QVariant Dataset::value(const QString &field) const
{
    // An unknown field throws even when there is no current row; with no row the value is invalid.
    const int c = require(field);
    if (m_row < 0)
        return {};
    return m_rs.at(m_row, c);
}

QVariant Dataset::valueAt(int row, const QString &field) const
{
    const int c = require(field);
    if (row < 0 || row >= recordCount())
        return {};
    return m_rs.at(row, c);
}

qint64 Dataset::integer(const QString &field, qint64 whenNull) const
{
    const QVariant v = value(field);
    // whenNull also covers there being no current row, since value() then returns an invalid
    // QVariant.
    return v.isNull() ? whenNull : v.toLongLong();
}

QDate Dataset::date(const QString &field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    // Strings are cut to their first 10 characters: "2021-05-03 10:00:00" gives 3 May 2021;
    // unparsable text gives an invalid QDate.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

void Dataset::setValue(const QString &field, const QVariant &value)
{
    if (!isEditing())
        throw DbError(QStringLiteral("%1 n'est pas en mode édition.").arg(m_name));
    const int c = require(field);
    cell(m_row, c) = value;
    // Only columns marked here are sent by post.
    m_modified[c] = true;
}

void Dataset::edit()
{
    if (isEditing())
        return;
    if (!isOpen() || m_row < 0)
        throw DbError(QStringLiteral("%1 : aucune ligne à modifier.").arg(m_name));
    if (!isEditable())
        throw DbError(QStringLiteral("%1 est en lecture seule.").arg(m_name));
    const int n = m_rs.columnCount();
    // A copy of the current row, put back by cancel.
    m_saved = m_rs.values.mid(qsizetype(m_row) * n, n);
    m_modified = QList<bool>(n, false);
    m_state = State::Edit;
}

void Dataset::startNewRow(int at)
{
    if (!isOpen())
        open();
    postIfEditing();
    if (!isEditable())
        throw DbError(QStringLiteral("%1 est en lecture seule.").arg(m_name));
    const int n = m_rs.columnCount();
    // n empty cells at row position at, which shifts later rows down by one.
    for (int c = 0; c < n; ++c)
        m_rs.values.insert(qsizetype(at) * n + c, QVariant());
    // No saved copy: cancel removes an inserted row rather than restoring it.
    m_saved.clear();
    m_modified = QList<bool>(n, false);
    m_state = State::Insert;
    m_row = at;
    m_bof = m_eof = false;
    // The hook runs before any early post, so the values it sets go into the INSERT.
    if (onNewRecord)
        onNewRecord(*this);
    // Posts at once so the row exists in the table, with its rowid and defaults, then edits it. A
    // later cancel only restores values and the row stays in the table.
    if (m_postNewRows) {
        post();
        edit();
    }
    emit currentRowChanged();
}

void Dataset::insert()
{
    // Before the current row, or at the top when there is none.
    startNewRow(m_row < 0 ? 0 : m_row);
}

void Dataset::append()
{
    startNewRow(recordCount());
}

void Dataset::post()
{
    if (!isEditing())
        return;
    QStringList columns;
    QVariantList binds;
    for (int c = 0; c < m_rs.columnCount(); ++c) {
        // The key and any unmodified cells are left out, so the table's own values and defaults
        // stand.
        if (c == m_key || !m_modified[c])
            continue;
        // Result names go back to table columns through the aliases; unaliased names are used as
        // they are.
        columns << bracket(m_alias.value(m_rs.names[c].toLower(), m_rs.names[c]));
        binds << m_rs.at(m_row, c);
    }
    if (m_state == State::Insert) {
        // With no modified column it writes DEFAULT VALUES. With "Color", aliased from Comment,
        // set to "red", it writes INSERT INTO [Wines] ([Comment]) VALUES (?) with binds ["red"].
        const QString sql = columns.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracket(m_table))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(bracket(m_table), columns.join(QStringLiteral(", ")),
                                           QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        m_c.exec(sql, binds);
        // The new rowid becomes the key, so that reloadRow and later UPDATEs can find the row.
        cell(m_row, m_key) = m_c.lastInsertId();
    } else if (!columns.isEmpty()) {
        for (QString &col : columns)
            col += QStringLiteral(" = ?");
        // The key is bound last, matching the final placeholder in WHERE rowid = ?.
        binds << m_rs.at(m_row, m_key);
        m_c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(bracket(m_table), columns.join(QStringLiteral(", "))),
                 binds);
    }
    // Reached only after the statement succeeds: a refused INSERT or UPDATE leaves the row still
    // in Edit or Insert.
    m_state = State::Browse;
    reloadRow(m_row);
}

// Takes back what the database made of the row (its Id, column defaults).
void Dataset::reloadRow(int row)
{
    const ResultSet fresh =
        m_c.select(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(bracket(m_table)), {m_rs.at(row, m_key)});
    // A row no longer in the table leaves the cells as they are.
    if (fresh.rowCount() == 0)
        return;
    QHash<QString, int> byName;
    for (int c = 0; c < fresh.columnCount(); ++c)
        byName.insert(fresh.names[c].toLower(), c);
    for (int c = 0; c < m_rs.columnCount(); ++c) {
        if (c == m_key)
            continue;
        // "Color", aliased from Comment, is looked up as "comment"; a result column that is no
        // table column keeps its value.
        const QString source = m_alias.value(m_rs.names[c].toLower(), m_rs.names[c]).toLower();
        const int f = byName.value(source, -1);
        if (f >= 0)
            cell(row, c) = fresh.at(0, f);
    }
}

void Dataset::cancel()
{
    if (m_state == State::Insert) {
        const int n = m_rs.columnCount();
        m_rs.values.remove(qsizetype(m_row) * n, n);
        m_state = State::Browse;
        // The cursor stays at the same index or falls back to the new last row: removing row 5 of
        // 6 leaves row 4.
        setCurrent(std::min(m_row, recordCount() - 1));
        return;
    }
    if (m_state == State::Edit) {
        const int n = m_rs.columnCount();
        for (int c = 0; c < n; ++c)
            cell(m_row, c) = m_saved[c];
        m_state = State::Browse;
        emit currentRowChanged();
    }
}

void Dataset::remove()
{
    // A row not yet inserted is never in the table, so cancelling it is enough.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (!isOpen() || m_row < 0)
        throw DbError(QStringLiteral("%1 : aucune ligne à supprimer.").arg(m_name));
    if (!isEditable())
        throw DbError(QStringLiteral("%1 est en lecture seule.").arg(m_name));
    // The row and what its cascade removes go together or not at all; a
    // refused deletion leaves pending edits as they were.
    Transaction t(m_c);
    // Statements run by the hook share the transaction with the DELETE. If either throws,
    // Transaction's destructor rolls back and the row stays in memory.
    if (beforeDelete)
        beforeDelete(*this);
    m_c.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(bracket(m_table)), {m_rs.at(m_row, m_key)});
    t.commit();
    // Any pending edit on the deleted row goes with it.
    m_state = State::Browse;
    const int n = m_rs.columnCount();
    m_rs.values.remove(qsizetype(m_row) * n, n);
    setCurrent(std::min(m_row, recordCount() - 1));
}

void Dataset::ensureEditing()
{
    if (!isEditing())
        edit();
}

void Dataset::postIfEditing()
{
    if (isEditing())
        post();
}

bool Dataset::editRow(qint64 id, bool isNew)
{
    if (!isOpen())
        open();
    // A new row goes in before the current one. Otherwise the row with that Id becomes current and
    // editable; false when none has it.
    if (isNew) {
        insert();
        return true;
    }
    if (!locate(QStringLiteral("Id"), id))
        return false;
    edit();
    return true;
}

QVariantList Dataset::storedValues(const QStringList &columns) const
{
    // An empty list for a read-only dataset, for no current row, for an empty column list, or for
    // a row whose key is still null.
    if (!isEditable() || m_row < 0 || m_row >= recordCount() || m_key < 0 || columns.isEmpty() || m_rs.at(m_row, m_key).isNull())
        return {};
    QStringList quoted;
    for (const QString &c : columns)
        quoted << bracket(c);
    // Reads what the table holds now, skipping unposted edits; the names are table columns, not
    // aliases, and results come back in the order asked.
    const ResultSet rs =
        m_c.select(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(quoted.join(QStringLiteral(", ")), bracket(m_table)),
                   {m_rs.at(m_row, m_key)});
    QVariantList out;
    // A row deleted meanwhile gives an empty list.
    for (int c = 0; rs.rowCount() > 0 && c < rs.columnCount(); ++c)
        out << rs.at(0, c);
    return out;
}
