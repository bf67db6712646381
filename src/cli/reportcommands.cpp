/*
 * Turns the report and html commands into a parsed request, opens the chosen dossier and writes
 * either one PDF report or a set of web pages into a folder. runReportCommand builds the setup
 * from the reports folder, data folder and currency symbol, then runReport or runHtml picks the
 * wine or period and writes the output. Database, report and JPEG errors all end with status 1;
 * argument problems return 2.
 */
#include "reportcommands.h"
#include "dossierchoice.h"
#include "tsv.h"

#include "cellar/money.h"
#include "cellar/movements.h"
#include "exchange/htmlpages.h"
#include "exchange/reports.h"
#include "platform/dates.h"
#include "platform/jpeg.h"
#include "platform/progress.h"
#include "platform/report.h"
#include "storage/bootstrap.h"
#include "storage/datamodule.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <cstdio>
#include <optional>

namespace cli {
namespace {

void fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

// Optional fields stay empty when their option is absent; from and to stay empty strings.
struct Request {
    QString command;
    QString name; // the report or the page set
    QString out;  // the PDF file or the folder of the pages
    std::optional<qint64> dossier;
    std::optional<qint64> wine;
    std::optional<QString> where;
    QString from, to; // the period of a history page
};

// Whole-number parse: "12" gives 12, while "12a" or "" give nullopt.
std::optional<qint64> number(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Options come in name-value pairs; every other word is positional. report wants one positional
// (the name) and its output from --pdf; html wants two (page set, output folder). For example
// "html winelist --dossier 3 out" gives name winelist, out "out", dossier 3. An option of the
// other command, such as --pdf for html, is refused.
std::optional<Request> parseArgs(const QStringList &args)
{
    Request r;
    r.command = args[0];
    const bool report = r.command == u"report";
    QStringList loose;
    QHash<QString, QString> options;
    const QStringList known = report ? QStringList{QStringLiteral("--dossier"), QStringLiteral("--wine"),
                                                   QStringLiteral("--where"), QStringLiteral("--pdf")}
                                     : QStringList{QStringLiteral("--dossier"), QStringLiteral("--wine"),
                                                   QStringLiteral("--from"), QStringLiteral("--to")};
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (!args[i].startsWith(QStringLiteral("--"))) {
            loose << args[i];
            continue;
        }
        // An unknown option, an option in last place with no value, or the same option twice all
        // mean the arguments do not fit.
        if (!known.contains(args[i]) || i + 1 >= args.size() || options.contains(args[i]))
            return std::nullopt;
        options.insert(args[i], args[i + 1]);
        ++i;
    }
    if (loose.size() != (report ? 1 : 2))
        return std::nullopt;
    r.name = loose[0];
    r.out = report ? options.value(QStringLiteral("--pdf")) : loose[1];
    if (r.out.isEmpty())
        return std::nullopt;
    // --dossier and --wine share one parse: present but not a whole number is a usage error,
    // absent leaves the field empty.
    for (const auto &[option, field] :
         {std::pair{QStringLiteral("--dossier"), &r.dossier}, std::pair{QStringLiteral("--wine"), &r.wine}}) {
        if (!options.contains(option))
            continue;
        *field = number(options.value(option));
        if (!*field)
            return std::nullopt;
    }
    r.from = options.value(QStringLiteral("--from"));
    r.to = options.value(QStringLiteral("--to"));
    if (options.contains(QStringLiteral("--where")))
        r.where = options.value(QStringLiteral("--where"));
    return r;
}

// The wine asked for, else the dossier's first by title.
std::optional<qint64> chooseWine(Connection &c, qint64 dossier, std::optional<qint64> asked)
{
    // An asked wine is only checked to exist, in any dossier; without one, TOP 1 ordered by title
    // then Id picks the first, the Id breaking ties between equal titles.
    const QVariant id = asked
                            ? c.scalar(QStringLiteral("SELECT Id FROM WINE WHERE Id=?"), {*asked})
                            : c.scalar(QStringLiteral("SELECT TOP 1 Id FROM WINE WHERE Id_File=? ORDER BY Title, Id"), {dossier});
    // No row (an invalid variant) and a null value are both treated as no wine.
    if (!id.isValid() || id.isNull()) {
        fail(asked ? QStringLiteral("L'alcool %1 n'existe pas.").arg(*asked) : QStringLiteral("Le dossier n'a aucun alcool."));
        return std::nullopt;
    }
    return id.toLongLong();
}

int runReport(Connection &c, const reports::Setup &setup, const Request &r, qint64 dossier)
{
    std::optional<report::Document> document;
    // The wine sheet is built from one wine; any other name must be one dossierRequest knows, else
    // the error lists the valid names.
    if (r.name == reports::kWineSheet) {
        const auto wine = chooseWine(c, dossier, r.wine);
        if (!wine)
            return 1;
        document = reports::prepareWineSheet(c, setup, *wine);
    } else {
        const auto request = reports::dossierRequest(r.name, dossier, r.where);
        if (!request) {
            fail(QStringLiteral("Rapport inconnu : %1 (rapports : %2)")
                     .arg(r.name, reports::reportNames().join(QStringLiteral(", "))));
            return 1;
        }
        document = reports::prepareReport(c, setup, *request);
    }
    // A missing document is reported with the no-rows message and no file is written.
    if (!document) {
        fail(reports::noRowsMessage());
        return 1;
    }
    const QString path = QDir(r.out).absolutePath();
    report::writePdf(*document, path);
    tsv::printLine(
        QStringLiteral("Rapport écrit : %1 (%2 page(s))").arg(QDir::toNativeSeparators(path)).arg(document->pageCount()));
    return 0;
}

QStringList pageSets()
{
    return {QStringLiteral("sheet"), QStringLiteral("winelist"),  QStringLiteral("bottlelist"), QStringLiteral("enter"),
            QStringLiteral("exit"),  QStringLiteral("producers"), QStringLiteral("suppliers")};
}

int runHtml(Connection &c, const html::Setup &setup, const Request &r)
{
    // The page set name is checked before anything is created; then the folder is made if needed
    // and cleared of page files.
    if (!pageSets().contains(r.name)) {
        fail(QStringLiteral("Pages inconnues : %1 (pages : %2)").arg(r.name, pageSets().join(QStringLiteral(", "))));
        return 1;
    }
    const QString folder = QDir(r.out).absolutePath() + u'/';
    if (!QDir().mkpath(folder)) {
        fail(QStringLiteral("Le dossier « %1 » ne peut pas être créé.").arg(QDir::toNativeSeparators(folder)));
        return 1;
    }
    html::clearPageFiles(folder);
    NoProgress progress;
    // Only the wine and bottle lists report whether they wrote anything; the other page sets leave
    // this true.
    bool written = true;
    if (r.name == u"sheet") {
        const auto wine = chooseWine(c, setup.dossier, r.wine);
        if (!wine)
            return 1;
        html::writeWineSheet(c, setup, *wine, folder);
    } else if (r.name == u"winelist") {
        written = html::writeWineList(c, setup, html::wineListComplete(setup.dossier), folder, progress);
    } else if (r.name == u"bottlelist") {
        written = html::writeBottleList(c, setup, html::bottleListComplete(setup.dossier), folder, progress);
    } else if (r.name == u"enter" || r.name == u"exit") {
        // Kind 1 is enter and 2 is exit, used for both the preset period and the pages.
        const int kind = r.name == u"enter" ? 1 : 2;
        // The period preset as the window presets it, unless given.
        const auto preset = movements::period(c, setup.dossier, movements::Kind(kind));
        // Each end falls back separately to the preset, so giving only --from keeps the preset's
        // last date; with neither preset nor option the text is empty, fails to parse and gives
        // the error.
        const QString fromText = !r.from.isEmpty() ? r.from : preset ? dates::text(preset->first) : QString();
        const QString toText = !r.to.isEmpty() ? r.to : preset ? dates::text(preset->last) : QString();
        const auto from = dates::parse(fromText);
        const auto to = dates::parse(toText);
        if (!from || !to) {
            fail(QStringLiteral("La période n'est pas faite de deux dates (JJ/MM/AAAA)."));
            return 1;
        }
        html::writeHistory(c, setup, kind, *from, *to, fromText, toText, folder, progress);
    } else {
        // The remaining names are producers (1) and suppliers (2), since pageSets was checked
        // above.
        html::writeCompanies(c, setup, r.name == u"producers" ? 1 : 2, folder, progress);
    }
    if (!written) {
        fail(reports::noRowsMessage());
        return 1;
    }
    tsv::printLine(QStringLiteral("Pages écrites : %1").arg(QDir::toNativeSeparators(folder + QStringLiteral("index.htm"))));
    return 0;
}

} // namespace

int runReportCommand(const QString &dataFolder, const QStringList &args)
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
        // The symbol comes from the default locale, which main sets to French.
        const QString currency = figures::currencySymbol(QLocale().currencySymbol());
        // html carries the dossier inside its setup, while runReport receives it separately.
        if (request->command == u"html")
            return runHtml(c, {folders.reports(), data.dataFolder(), currency, *dossier}, *request);
        return runReport(c, {folders.reports(), data.dataFolder(), currency}, *request, *dossier);
    } catch (const DbError &e) {
        fail(e.message());
        return 1;
    } catch (const report::Error &e) {
        fail(e.message());
        return 1;
    } catch (const jpeg::Error &e) {
        fail(e.message());
        return 1;
    }
}

} // namespace cli
