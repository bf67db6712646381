/*
 * Fills a tree table and a query table from a tree file and one definition file per item, inside
 * one transaction. import does the work for both kinds, reading every file through
 * codepage::decode. A missing tree file adds nothing, and a missing definition file leaves its
 * item in the tree with no query row.
 */
#include "definitionimport.h"

#include "platform/codepage.h"
#include "platform/connection.h"

#include <QFile>

namespace definitionimport {
namespace {

std::optional<QString> readText(const QString &path)
{
    QFile f(path);
    // An unreadable file is reported as absent, not as empty text.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return codepage::decode(f.readAll());
}

QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// "{" + appended + "}" at the end of the second line, the line ends kept.
QString appendToSecondLine(const QString &text, const QString &appended)
{
    // Text with no line break has no second line and comes back unchanged; in "a\r\nb\r\nc" the
    // braces go between b and its \r.
    const qsizetype first = text.indexOf(u'\n');
    if (first < 0)
        return text;
    qsizetype end = text.indexOf(u'\n', first + 1);
    if (end < 0)
        end = text.size();
    if (end > first + 1 && text[end - 1] == u'\r')
        --end;
    return text.left(end) + u'{' + appended + u'}' + text.mid(end);
}

// The name of a tree line: its last two characters dropped, leading blanks removed.
QString nameOf(const QString &line)
{
    // qMin keeps chopped from going below zero, so a line shorter than two characters gives an
    // empty name.
    QString name = line.chopped(qMin<qsizetype>(2, line.size()));
    qsizetype blanks = 0;
    while (blanks < name.size() && name[blanks] == u' ')
        ++blanks;
    return name.mid(blanks);
}

int import(Connection &c, const QString &folder, const QString &treeFile, const QString &extension, const QString &treeTable,
           const QString &queryTable, const std::optional<QString> &appended)
{
    const auto tree = readText(folder + treeFile);
    if (!tree)
        return 0;
    const QStringList lines = linesOf(*tree);
    Transaction t(c);
    int added = 0;
    // number counts every line, blank ones included, so NodePos keeps the file's line numbers with
    // gaps where blank lines were.
    for (int number = 0; number < lines.size(); ++number) {
        const QString &line = lines[number];
        if (line.trimmed().isEmpty())
            continue;
        const bool item = line.startsWith(u'\t');
        const QString name = nameOf(item ? line.mid(1) : line);
        c.exec(QStringLiteral("INSERT INTO %1 (Id_File, NodeTitle, NodeLevel, NodePos, NodeType) VALUES (-1, ?, ?, ?, ?)")
                   .arg(treeTable),
               {name, item ? 1 : 0, number, item ? 2 : 1});
        ++added;
        if (!item)
            continue;
        // Taken straight after the tree INSERT so the query row points at the node just added.
        const qint64 id = c.lastInsertId();
        const auto definition = readText(folder + name + extension);
        if (!definition)
            continue;
        c.exec(QStringLiteral("INSERT INTO %1 (Id_Tree, Query) VALUES (?, ?)").arg(queryTable),
               {id, appended ? appendToSecondLine(*definition, *appended) : *definition});
    }
    t.commit();
    return added;
}

} // namespace

int importQueries(Connection &c, const QString &queryFolder)
{
    return import(c, queryFolder, QStringLiteral("QueryTree.def"), QStringLiteral(".req"), QStringLiteral("SQL_TREE"),
                  QStringLiteral("SQL_QUERY"), std::nullopt);
}

int importStatistics(Connection &c, const QString &statFolder, const QString &text)
{
    return import(c, statFolder, QStringLiteral("StatTree.def"), QStringLiteral(".stq"), QStringLiteral("STAT_TREE"),
                  QStringLiteral("STAT_QUERY"), text);
}

} // namespace definitionimport
