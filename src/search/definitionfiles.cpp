/*
 * Reads the files that tell the query and statistic builders what they offer: a tree of fields to
 * pick from, and the database definition with its FROM clause, dossier column, count column and
 * summable columns. Files are decoded through codepage::decode. parseFieldsTree replaces #String
 * keys with language texts and #Dossier with the dossier number, runs any SELECT in a caption
 * through the connection, then looks for a field reference. readDatabaseDef throws DefinitionError
 * when no FROM clause results.
 */
#include "definitionfiles.h"

#include "platform/codepage.h"
#include "platform/connection.h"
#include "texts/language.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace queries {
namespace {

QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

std::optional<QString> readText(const QString &path)
{
    QFile f(path);
    // An unopenable file gives nothing; readFieldsTree turns that into an empty tree and
    // readDatabaseDef into its error.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return codepage::decode(f.readAll());
}

// "#String12" becomes the text of key "String12" of the section.
QString replaceKeys(QString line, Kind kind)
{
    // The key is everything after "#String" up to the next '[', so "#String12[WINE..." looks up
    // String12 in section Query or Stat; the search resumes after the inserted text, so that text
    // is never expanded again.
    static const QRegularExpression token(QStringLiteral(R"(#String([^\[]*))"));
    const QString section = kind == Kind::Stat ? QStringLiteral("Stat") : QStringLiteral("Query");
    for (auto m = token.match(line); m.hasMatch();) {
        const QString text = texts::lookup(section, QStringLiteral("String") + m.captured(1).trimmed(), QStringLiteral("Empty"));
        line.replace(m.capturedStart(), m.capturedLength(), text);
        m = token.match(line, m.capturedStart() + text.size());
    }
    return line;
}

// A caption's statement replaced by its first value; nothing when it fails.
std::optional<QString> runCaptionStatement(QString line, Connection *c)
{
    // Only the part before the first '[' is searched for "SELECT ", so a statement never runs into
    // a field reference; a line without one comes back unchanged.
    const qsizetype bracket = line.indexOf(u'[');
    const QString head = bracket < 0 ? line : line.left(bracket);
    const qsizetype at = head.indexOf(QStringLiteral("SELECT "), 0, Qt::CaseInsensitive);
    if (at < 0)
        return line;
    // A caption holding a statement is dropped when there is no connection.
    if (!c)
        return std::nullopt;
    const QString statement = head.mid(at);
    try {
        const QVariant value = c->scalar(statement);
        // The statement text is replaced by its first value, or by nothing when the value is
        // invalid; a DbError drops the line.
        line.replace(statement, value.isValid() ? value.toString() : QString(), Qt::CaseInsensitive);
        return line;
    } catch (const DbError &) {
        return std::nullopt;
    }
}

} // namespace

QString definitionFolder(const QString &programFolder, Kind kind)
{
    return programFolder + (kind == Kind::Stat ? QStringLiteral("Stat/") : QStringLiteral("Query/"));
}

QList<FieldNode> parseFieldsTree(const QString &text, Kind kind, Connection *c, qint64 dossier)
{
    QList<FieldNode> nodes;
    bool started = false;
    for (const QString &raw : linesOf(text)) {
        if (raw.trimmed().isEmpty())
            continue;
        int depth = 0;
        // The depth of a node is its count of leading tabs.
        while (depth < raw.size() && raw[depth] == u'\t')
            ++depth;
        // Lines before the first one at depth 0 are skipped, so the tree never starts with an
        // indented node.
        started = started || depth == 0;
        if (!started)
            continue;
        QString line = replaceKeys(raw.mid(depth), kind);
        // #Dossier is replaced before the statement runs, so a caption's SELECT can use the
        // dossier number.
        line.replace(QStringLiteral("#Dossier"), QString::number(dossier), Qt::CaseInsensitive);
        const auto run = runCaptionStatement(line, c);
        if (!run)
            continue;
        FieldNode node;
        node.depth = depth;
        // A line without '[' is a heading; one with '[' must hold a readable reference or it is
        // skipped.
        if (!run->contains(u'[')) {
            node.caption = run->trimmed();
        } else {
            const auto at = locate(*run);
            if (!at)
                continue;
            node.caption = at->label.trimmed();
            node.isField = true;
            node.ref = at->ref;
        }
        if (!node.caption.isEmpty())
            nodes << node;
    }
    return nodes;
}

QList<FieldNode> readFieldsTree(const QString &path, Kind kind, Connection *c, qint64 dossier)
{
    const auto text = readText(path);
    return text ? parseFieldsTree(*text, kind, c, dossier) : QList<FieldNode>();
}

bool isCountedColumn(const QString &column)
{
    // table.column, optionally followed by '*' and a second table.column: "WINE.Price*WINE.Count"
    // matches, "WINE.Price+1" does not.
    static const QRegularExpression shape(
        QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*\.[A-Za-z_][A-Za-z0-9_]*(\*[A-Za-z_][A-Za-z0-9_]*\.[A-Za-z_][A-Za-z0-9_]*)?$)"));
    return shape.match(column).hasMatch();
}

DatabaseDef parseDatabaseDef(const QString &text)
{
    const QStringList lines = linesOf(text);
    DatabaseDef d;
    // The FROM clause is the second line, with a leading FROM keyword removed; the dossier column
    // is the fourth line.
    if (lines.size() >= 2) {
        d.from = lines[1].trimmed();
        static const QRegularExpression from(QStringLiteral(R"(^FROM\s+)"), QRegularExpression::CaseInsensitiveOption);
        d.from.remove(from);
    }
    if (lines.size() >= 4)
        d.dossierColumn = lines[3].trimmed();
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString tag = lines[i].trimmed();
        const QString next = lines[i + 1].trimmed();
        // Tags may appear on any line; each value is the line right after its tag, and a later
        // [COUNT FIELD] overrides an earlier one.
        if (tag.compare(QStringLiteral("[COUNT FIELD]"), Qt::CaseInsensitive) == 0) {
            d.countColumn = next;
        } else if (tag.compare(QStringLiteral("[SUM FIELD]"), Qt::CaseInsensitive) == 0) {
            const qsizetype open = next.indexOf(u'[');
            // A sum line reads label[table.column]; open <= 0 rejects a line with no label, and a
            // column failing isCountedColumn is dropped.
            if (open <= 0 || !next.endsWith(u']'))
                continue;
            const SumField sum{next.left(open).trimmed(), next.mid(open + 1).chopped(1).trimmed()};
            if (isCountedColumn(sum.column))
                d.sums << sum;
        }
    }
    return d;
}

DatabaseDef readDatabaseDef(const QString &path)
{
    const auto text = readText(path);
    const DatabaseDef d = text ? parseDatabaseDef(*text) : DatabaseDef();
    // A missing file and an empty FROM line give the same error.
    if (d.from.isEmpty())
        throw DefinitionError(QStringLiteral("Le fichier de définition de la base est introuvable ou incomplet : %1")
                                  .arg(QDir::toNativeSeparators(path)));
    return d;
}

} // namespace queries
