/*
 * Runs one saved query or statistic of a dossier and prints its result as tab-separated lines.
 * parseArgs turns the arguments into a Request. runSavedQueryCommand opens the dossier.
 * definitionOf fetches the definition text, either from a file (statistics only) or from the saved
 * tree by its path of titles. That text is parsed with the kind's words and run against the
 * DataBase.def of the kind's definition folder, and printQuery or printStat writes the header and
 * the rows. Definition and database errors end with a message on standard error and status 1.
 */
#include "savedqueries.h"
#include "dossierchoice.h"
#include "tsv.h"

#include "platform/codepage.h"
#include "search/definitionfiles.h"
#include "search/results.h"
#include "search/savedtree.h"
#include "storage/bootstrap.h"
#include "storage/datamodule.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace cli {
namespace {

using namespace queries;

void fail(const QString &message)
{
    // Messages go to standard error as UTF-8, so standard output carries only the table.
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

// What the command line asks for: the kind chosen by the first word, its target and an optional
// dossier id.
struct Request {
    Kind kind = Kind::Query;
    QString target; // a path of titles, or a statistic's file
    std::optional<qint64> dossier;
};

std::optional<Request> parseArgs(const QStringList &args)
{
    Request r;
    // Any first word other than "stat" counts as a query.
    r.kind = args[0] == u"stat" ? Kind::Stat : Kind::Query;
    QStringList rest = args.mid(1);
    // The --dossier pair may stand anywhere after the command word; it is removed before the
    // remaining arguments are counted.
    const qsizetype at = rest.indexOf(QStringLiteral("--dossier"));
    if (at >= 0) {
        bool ok = false;
        // A missing value or one that is not a whole number leaves ok false and rejects the whole
        // line, for example "query Cave --dossier" or "--dossier abc".
        const qint64 id = at + 1 < rest.size() ? rest[at + 1].toLongLong(&ok) : 0;
        if (!ok)
            return std::nullopt;
        r.dossier = id;
        rest.remove(at, 2);
    }
    // Exactly one argument must remain, so "query A B" is refused and a path of titles with spaces
    // has to arrive as a single argument.
    if (rest.size() != 1)
        return std::nullopt;
    r.target = rest[0];
    return r;
}

// The definition named by the request; nothing after a message.
std::optional<QString> definitionOf(Connection &c, const Request &r)
{
    // A stat target naming an existing file is read as a definition file; any other stat target,
    // and every query target, is looked up as a path of titles.
    if (r.kind == Kind::Stat && QFileInfo(r.target).isFile()) {
        QFile f(r.target);
        if (!f.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("Impossible de lire le fichier : ") + r.target);
            return std::nullopt;
        }
        return codepage::decode(f.readAll());
    }
    const auto id = findItem(c, r.kind, r.target);
    if (!id) {
        fail((r.kind == Kind::Stat ? QStringLiteral("Statistique introuvable : « %1 »")
                                   : QStringLiteral("Requête introuvable : « %1 »"))
                 .arg(r.target));
        return std::nullopt;
    }
    return readDefinition(c, r.kind, *id);
}

void printQuery(const QueryResult &result)
{
    tsv::printLine(result.captions.join(u'\t'));
    const ResultSet &rs = result.rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int col = 0; col < rs.columnCount(); ++col) {
            const DataType type = result.types.value(col);
            // Only Bool columns go through the query's own cellText with their type; every other
            // column uses the generic tsv formatting.
            cells << (type == DataType::Bool ? cellText(rs.at(r, col), type) : tsv::cellText(rs.at(r, col)));
        }
        tsv::printLine(cells.join(u'\t'));
    }
}

void printStat(const QueryResult &result)
{
    const QList<StatRow> rows = statRows(result);
    double sum = 0;
    for (const StatRow &row : rows)
        sum += row.value;
    // Each value's share of the sum of all rows, to one decimal: values 3 and 1 give 75.0 and
    // 25.0. A zero sum prints 0.0 instead of dividing by zero.
    const auto percent = [sum](double value) { return QString::number(sum == 0 ? 0.0 : value * 100 / sum, 'f', 1); };
    tsv::printLine(result.captions.join(u'\t') + QStringLiteral("\tPourcentage"));
    for (const StatRow &row : rows)
        tsv::printLine(tsv::cellText(row.label) + u'\t' + tsv::cellText(row.value) + u'\t' + percent(row.value));
    // The total's count comes from statTotal, while its percentage is percent(sum), which prints
    // 100.0 unless the sum is zero.
    tsv::printLine(QStringLiteral("TOTAL\t") + QString::number(statTotal(rows)) + u'\t' + percent(sum));
}

} // namespace

int runSavedQueryCommand(const QString &dataFolder, const QStringList &args)
{
    const auto request = parseArgs(args);
    // Status 2 is returned before any dossier is opened.
    if (!request)
        return 2;
    const app::Folders folders = foldersOf(dataFolder);
    TDataModule1 data;
    try {
        const auto dossier = openDossier(data, folders, request->dossier);
        if (!dossier)
            return 1;
        Connection &c = data.ADOConnection1;
        const auto text = definitionOf(c, *request);
        if (!text)
            return 1;
        // The database definition comes from the definition folder of the request's kind under the
        // program folder.
        const DatabaseDef db = readDatabaseDef(definitionFolder(folders.program, request->kind) + QStringLiteral("DataBase.def"));
        if (request->kind == Kind::Stat)
            printStat(runStat(data.Query, StatDefinition::parse(*text, words(Kind::Stat)), db, *dossier));
        else
            printQuery(runQuery(data.Query, Definition::parse(*text, words(Kind::Query)), db, *dossier));
        return 0;
    } catch (const DefinitionError &e) {
        fail(e.message());
        return 1;
    } catch (const DbError &e) {
        fail(e.message());
        return 1;
    }
}

} // namespace cli
