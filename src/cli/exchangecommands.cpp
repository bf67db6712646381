/*
 * Runs the command-line export and import of text files. runExchangeCommand parses the arguments
 * into a Request, connects to the database and passes the connection to runExport or runImport,
 * turning any DbError into a message and status 1. Both runners choose the dossier, read that
 * dossier's field catalogue and run the exchange with no progress display. They print report lines
 * to standard output and problems to standard error. Status 2 means the arguments were refused, 1
 * that the command failed or stopped, and 0 that it succeeded.
 */
#include "exchangecommands.h"
#include "dossierchoice.h"
#include "tsv.h"

#include "exchange/importlinks.h"
#include "exchange/importsource.h"
#include "exchange/separators.h"
#include "exchange/textexport.h"
#include "exchange/textimport.h"
#include "platform/progress.h"
#include "search/reqfile.h"
#include "search/selection.h"
#include "storage/bootstrap.h"
#include "storage/datamodule.h"

#include <QDir>
#include <QHash>
#include <cstdio>
#include <optional>

namespace cli {
namespace {

void fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The parsed command line. separator stays a null string when no --separator was given, and the
// runners test it with isNull.
struct Request {
    QString command;
    QString file; // OUT of an export, FILE of an import
    QHash<QString, QString> options;
    // Set only from --dossier; when unset, chooseDossier picks the fullest dossier.
    std::optional<qint64> dossier;
    QString separator;
};

std::optional<Request> parseArgs(const QStringList &args)
{
    // Any command other than 'export' is parsed as an import and accepts the import's options.
    // args must hold at least the command.
    const QStringList known = args[0] == u"export" ? QStringList{QStringLiteral("--dossier"), QStringLiteral("--script"),
                                                                 QStringLiteral("--separator"), QStringLiteral("--selection")}
                                                   : QStringList{QStringLiteral("--dossier"), QStringLiteral("--new-dossier"),
                                                                 QStringLiteral("--separator")};
    Request r;
    r.command = args[0];
    for (qsizetype i = 1; i < args.size(); ++i) {
        // A word not starting with '--' is the file; a second such word refuses the whole line.
        if (!args[i].startsWith(QStringLiteral("--"))) {
            if (!r.file.isEmpty())
                return std::nullopt;
            r.file = args[i];
            continue;
        }
        // An option must be known to the command, be followed by a value and appear only once. Its
        // value is taken even when it starts with '--'.
        if (!known.contains(args[i]) || i + 1 >= args.size() || r.options.contains(args[i]))
            return std::nullopt;
        r.options.insert(args[i], args[i + 1]);
        ++i;
    }
    // Example: 'import a.txt --dossier 3 --new-dossier X' is refused, as is any line without a
    // file.
    if (r.file.isEmpty()
        || (r.options.contains(QStringLiteral("--dossier")) && r.options.contains(QStringLiteral("--new-dossier"))))
        return std::nullopt;
    if (r.options.contains(QStringLiteral("--dossier"))) {
        bool ok = false;
        // A --dossier value that is not a whole number refuses the line.
        r.dossier = r.options.value(QStringLiteral("--dossier")).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (r.options.contains(QStringLiteral("--separator"))) {
        // The separator argument is turned into the separator itself; an unknown one refuses the
        // line.
        const auto separator = exchange::separatorFromArgument(r.options.value(QStringLiteral("--separator")));
        if (!separator)
            return std::nullopt;
        r.separator = *separator;
    }
    return r;
}

int runExport(Connection &c, const Request &r)
{
    QString error;
    const auto dossier = chooseDossier(c, r.dossier, &error);
    if (!dossier) {
        fail(error);
        return 1;
    }
    // By default every label of the catalogue is exported; a script replaces them with its own
    // labels.
    const exchange::FieldCatalogue catalogue = exchange::FieldCatalogue::read(c, *dossier);
    exchange::ExportRequest request;
    request.labels = catalogue.labels();
    if (r.options.contains(QStringLiteral("--script"))) {
        const auto script = exchange::loadScript(r.options.value(QStringLiteral("--script")), catalogue, &error);
        if (!script) {
            fail(error);
            return 1;
        }
        // Script lines that name no field are reported but do not stop the export.
        for (const QString &line : script->unknown)
            fail(QStringLiteral("Ligne du script ignorée, elle ne nomme aucun champ : %1").arg(line));
        request.labels = script->labels;
    }
    request.where = exchange::exportWhere(*dossier);
    // A selection file replaces the dossier filter with the selection's WHERE clause, built from
    // the search catalogue of the same dossier.
    if (r.options.contains(QStringLiteral("--selection"))) {
        search::SelectionCriteria selection;
        if (!search::reqfile::load(r.options.value(QStringLiteral("--selection")), selection, &error)) {
            fail(error);
            return 1;
        }
        request.where = selection.whereClause(search::FieldCatalogue::read(c, *dossier), *dossier);
    }
    if (!r.separator.isNull())
        request.separator = r.separator;
    // A relative path is made absolute against the current folder, and the report shows that full
    // path.
    request.fileName = QDir(r.file).absolutePath();
    NoProgress progress;
    const exchange::ExportResult result = exchange::exportRows(c, catalogue, request, progress);
    if (!result.ok()) {
        fail(result.error);
        return 1;
    }
    // Zero rows counts as success, and no file is written.
    if (result.rows == 0) {
        tsv::printLine(QStringLiteral("Aucune ligne à exporter : aucun fichier n'a été écrit."));
        return 0;
    }
    tsv::printLine(QStringLiteral("%1 lignes exportées dans « %2 ».").arg(result.rows).arg(shown(request.fileName)));
    // Characters the Windows-1252 output could not hold are reported as a warning after success;
    // the status stays 0.
    if (result.unwritableCharacters > 0)
        fail(QStringLiteral("%1 caractères absents du jeu de caractères Windows-1252 ont été écrits « ? ».")
                 .arg(result.unwritableCharacters));
    return 0;
}

int runImport(Connection &c, const Request &r)
{
    QString error;
    const QString path = QDir(r.file).absolutePath();
    const auto text = exchange::readImportText(path, &error);
    if (!text) {
        fail(error);
        return 1;
    }
    // Without --separator, the separator is guessed from the file's text.
    const QString separator = r.separator.isNull() ? exchange::guessSeparator(text->text) : r.separator;
    const exchange::ImportTable table = exchange::readTable(text->text, separator);

    std::optional<qint64> dossier;
    // With --new-dossier no existing dossier is looked up; one is created only after the links
    // pass their check.
    if (!r.options.contains(QStringLiteral("--new-dossier"))) {
        dossier = chooseDossier(c, r.dossier, &error);
        if (!dossier) {
            fail(error);
            return 1;
        }
    }
    // A new dossier has the captions' defaults.
    const exchange::FieldCatalogue catalogue = dossier ? exchange::FieldCatalogue::read(c, *dossier) : exchange::FieldCatalogue();
    exchange::ImportRequest request;
    // Columns are linked automatically from the header. A failed link check stops the import
    // before any dossier is created or any line is imported.
    request.links = exchange::automaticLinks(table.header, catalogue);
    error = exchange::checkLinks(request.links, table, catalogue);
    if (!error.isEmpty()) {
        fail(error);
        return 1;
    }
    if (!dossier)
        dossier = exchange::createDossier(c, r.options.value(QStringLiteral("--new-dossier")));
    request.dossier = *dossier;
    request.source = path;
    // The log file's path is derived from the source path.
    request.logFile = exchange::logFileFor(path);

    tsv::printLine(QStringLiteral("Fichier « %1 » : %2, séparateur %3, %4 lignes de données.")
                       .arg(shown(path), text->encoding, exchange::separatorText(separator))
                       .arg(table.records.size()));
    QStringList links;
    for (const exchange::Link &link : request.links)
        links << exchange::linkText(link);
    tsv::printLine(QStringLiteral("Colonnes liées : ") + links.join(QStringLiteral(" ; ")));
    const QStringList left = exchange::unlinkedColumns(table.header, request.links);
    if (!left.isEmpty())
        tsv::printLine(QStringLiteral("Colonnes ignorées : ") + left.join(QStringLiteral(" ; ")));

    NoProgress progress;
    const exchange::ImportResult result = exchange::importLines(c, table, request, progress);
    // An import that never started reports its error. One that started prints its summary, even
    // when it stopped.
    if (!result.started()) {
        fail(result.error);
        return 1;
    }
    for (const QString &line : exchange::summary(result))
        tsv::printLine(line);
    // Status 1 when the import stopped at some line, that is when stoppedAt is non-zero; 0 when it
    // ran through.
    return result.started() && result.stoppedAt == 0 ? 0 : 1;
}

} // namespace

int runExchangeCommand(const QString &dataFolder, const QStringList &args)
{
    // Refused arguments return 2 before the database is touched.
    const auto request = parseArgs(args);
    if (!request)
        return 2;
    const app::Folders folders = foldersOf(dataFolder);
    TDataModule1 data;
    // A DbError raised while connecting, exporting or importing is caught here and becomes status
    // 1 with its message.
    try {
        data.connectTo(DbSettings::load(folders));
        if (!data.isConnected()) {
            fail(QStringLiteral("Base de données introuvable : ") + data.settings().databasePath());
            return 1;
        }
        return request->command == u"export" ? runExport(data.ADOConnection1, *request)
                                             : runImport(data.ADOConnection1, *request);
    } catch (const DbError &e) {
        fail(e.message());
        return 1;
    }
}

} // namespace cli
