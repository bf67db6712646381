/*
 * Prints either the selection WHERE clause of a dossier or the rows it selects. parseArgs reads a
 * criteria file name or up to fifteen --fast criteria. whereOf builds the clause from the loaded
 * file's selection, or from the fast criteria after parseCriterion and search::isValid have
 * checked each one against the dossier's field catalogue. runSearchCommand prints the clause for
 * "where". For "search" it runs the clause through TDataModuleQuery and prints the rows with two
 * computed year columns.
 */
#include "searchcommands.h"
#include "dossierchoice.h"
#include "tsv.h"

#include "search/reqfile.h"
#include "search/searchquery.h"
#include "search/selection.h"
#include "storage/bootstrap.h"
#include "storage/datamodule.h"

#include <QRegularExpression>
#include <cstdio>
#include <optional>

namespace cli {
namespace {

void fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

struct Request {
    bool rows = false; // search: the rows; where: the clause only
    QString file;      // a criteria file, or
    QStringList fast;  // fast-search criteria
    std::optional<qint64> dossier;
};

std::optional<Request> parseArgs(const QStringList &args)
{
    Request r;
    // Any first word other than "search" prints the clause only.
    r.rows = args[0] == u"search";
    QStringList rest = args.mid(1);
    // indexOf finds --dossier wherever it stands, even among fast criteria, and the pair is
    // removed before the rest is read.
    const qsizetype at = rest.indexOf(QStringLiteral("--dossier"));
    if (at >= 0) {
        bool ok = false;
        const qint64 id = at + 1 < rest.size() ? rest[at + 1].toLongLong(&ok) : 0;
        if (!ok)
            return std::nullopt;
        r.dossier = id;
        rest.remove(at, 2);
    }
    // --fast must be the first remaining argument, and everything after it is a criterion: one to
    // fifteen are accepted, so none or sixteen return status 2.
    if (!rest.isEmpty() && rest[0] == u"--fast") {
        r.fast = rest.mid(1);
        return r.fast.isEmpty() || r.fast.size() > 15 ? std::nullopt : std::optional(r);
    }
    if (rest.size() != 1)
        return std::nullopt;
    r.file = rest[0];
    return r;
}

// "Millésime>=1990": the field up to the first operator sign, the longest
// operator there, the rest as typed.
std::optional<search::Criterion> parseCriterion(const QString &text)
{
    const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("[<>=]")));
    // -1 means no operator sign and 0 means the text begins with one, so an empty field is refused
    // too.
    if (at <= 0)
        return std::nullopt;
    search::Criterion c;
    c.field = text.left(at).trimmed();
    const QString two = text.mid(at, 2);
    // Only ">=" and "<=" count as two-character operators. "Millésime>=1990" gives field
    // "Millésime", op ">=", data "1990", while "A<>5" gives op "<" and data ">5".
    c.op = two == u">=" || two == u"<=" ? two : text.mid(at, 1);
    // The data is kept untrimmed, so "Titre= Ch%" searches for " Ch%", while the field is trimmed.
    c.data = text.mid(at + c.op.size());
    return c;
}

// The WHERE clause the request asks for; nothing after a message.
std::optional<QString> whereOf(const Request &r, const search::FieldCatalogue &catalogue, qint64 dossier)
{
    // No fast criteria means the request names a criteria file.
    if (r.fast.isEmpty()) {
        search::SelectionCriteria selection;
        QString error;
        if (!search::reqfile::load(r.file, selection, &error)) {
            fail(error);
            return std::nullopt;
        }
        return selection.whereClause(catalogue, dossier);
    }
    QList<search::Criterion> rows;
    for (const QString &text : r.fast) {
        const auto c = parseCriterion(text);
        // Every criterion must parse and pass isValid; the first refused one stops the command
        // with its own text in the message.
        if (!c || !search::isValid(catalogue, *c)) {
            fail(QStringLiteral("Critère refusé : « %1 » (un champ de la liste, un opérateur parmi = > < >= <=, "
                                "puis une donnée lisible pour ce champ).")
                     .arg(text));
            return std::nullopt;
        }
        rows << *c;
    }
    return search::fastSearchWhere(catalogue, rows, dossier);
}

void printSearch(const Dataset &query)
{
    const ResultSet &rs = query.rows();
    // Two computed columns follow the query's own columns, filled per row by bestYear and
    // drinkYear.
    tsv::printLine(rs.names.join(u'\t') + QStringLiteral("\tBestYear\tDrinkYear"));
    QStringList cells;
    for (int r = 0; r < rs.rowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < rs.columnCount(); ++c)
            cells << tsv::cellText(rs.at(r, c));
        cells << search::bestYear(query, r) << search::drinkYear(query, r);
        tsv::printLine(cells.join(u'\t'));
    }
}

} // namespace

int runSearchCommand(const QString &dataFolder, const QStringList &args)
{
    const auto request = parseArgs(args);
    if (!request)
        return 2;
    const app::Folders folders = foldersOf(dataFolder);
    TDataModule1 data;
    try {
        const auto dossier = openDossier(data, folders, request->dossier);
        if (!dossier)
            return 1;
        Connection &c = data.ADOConnection1;
        const search::FieldCatalogue catalogue = search::FieldCatalogue::read(c, *dossier);
        const auto where = whereOf(*request, catalogue, *dossier);
        if (!where)
            return 1;
        // "where" prints the clause without running it.
        if (!request->rows) {
            tsv::printLine(*where);
            return 0;
        }
        // The search runs on the same connection and its rows are read back from SearchQuery.
        TDataModuleQuery queries(c);
        queries.runSearch(*where);
        printSearch(queries.SearchQuery);
        return 0;
    } catch (const DbError &e) {
        fail(e.message());
        return 1;
    }
}

} // namespace cli
