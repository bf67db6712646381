#include "reportcommands.h"
#include "dossierchoice.h"
#include "tsv.h"

#include "cellar/money.h"
#include "exchange/reports.h"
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

struct Request {
    QString command;
    QString name; // the report or the page set
    QString out;  // the PDF file or the folder of the pages
    std::optional<qint64> dossier;
    std::optional<qint64> wine;
    std::optional<QString> where;
};

std::optional<qint64> number(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<Request> parseArgs(const QStringList &args)
{
    Request r;
    r.command = args[0];
    const bool report = r.command == u"report";
    QStringList loose;
    QHash<QString, QString> options;
    const QStringList known = report ? QStringList{QStringLiteral("--dossier"), QStringLiteral("--wine"),
                                                   QStringLiteral("--where"), QStringLiteral("--pdf")}
                                     : QStringList{QStringLiteral("--dossier"), QStringLiteral("--wine")};
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (!args[i].startsWith(QStringLiteral("--"))) {
            loose << args[i];
            continue;
        }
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
    for (const auto &[option, field] : {std::pair{QStringLiteral("--dossier"), &r.dossier}, std::pair{QStringLiteral("--wine"), &r.wine}}) {
        if (!options.contains(option))
            continue;
        *field = number(options.value(option));
        if (!*field)
            return std::nullopt;
    }
    if (options.contains(QStringLiteral("--where")))
        r.where = options.value(QStringLiteral("--where"));
    return r;
}

// The wine asked for, else the dossier's first by title.
std::optional<qint64> chooseWine(Connection &c, qint64 dossier, std::optional<qint64> asked)
{
    const QVariant id = asked ? c.scalar(QStringLiteral("SELECT Id FROM WINE WHERE Id=?"), {*asked})
                              : c.scalar(QStringLiteral("SELECT TOP 1 Id FROM WINE WHERE Id_File=? ORDER BY Title, Id"), {dossier});
    if (!id.isValid() || id.isNull()) {
        fail(asked ? QStringLiteral("L'alcool %1 n'existe pas.").arg(*asked) : QStringLiteral("Le dossier n'a aucun alcool."));
        return std::nullopt;
    }
    return id.toLongLong();
}

int runReport(Connection &c, const reports::Setup &setup, const Request &r, qint64 dossier)
{
    std::optional<report::Document> document;
    if (r.name == reports::kWineSheet) {
        const auto wine = chooseWine(c, dossier, r.wine);
        if (!wine)
            return 1;
        document = reports::prepareWineSheet(c, setup, *wine);
    } else {
        const auto request = reports::dossierRequest(r.name, dossier, r.where);
        if (!request) {
            fail(QStringLiteral("Rapport inconnu : %1 (rapports : %2)").arg(r.name, reports::reportNames().join(QStringLiteral(", "))));
            return 1;
        }
        document = reports::prepareReport(c, setup, *request);
    }
    if (!document) {
        fail(reports::noRowsMessage());
        return 1;
    }
    const QString path = QDir(r.out).absolutePath();
    report::writePdf(*document, path);
    tsv::printLine(QStringLiteral("Rapport écrit : %1 (%2 pages)").arg(QDir::toNativeSeparators(path)).arg(document->pageCount()));
    return 0;
}

} // namespace

int runReportCommand(const QString &dataFolder, const QStringList &args)
{
    const auto request = parseArgs(args);
    if (!request)
        return 2;
    app::Folders folders;
    folders.program = app::findProgramFolder();
    folders.userData = dataFolder;
    TDataModule1 data;
    try {
        data.connectTo(DbSettings::load(folders));
        if (!data.isConnected()) {
            fail(QStringLiteral("Base de données introuvable : ") + data.settings().databasePath());
            return 1;
        }
        Connection &c = data.ADOConnection1;
        QString error;
        const auto dossier = chooseDossier(c, request->dossier, &error);
        if (!dossier) {
            fail(error);
            return 1;
        }
        const reports::Setup setup{folders.reports(), data.dataFolder(), figures::currencySymbol(QLocale().currencySymbol())};
        return runReport(c, setup, *request, *dossier);
    } catch (const DbError &e) {
        fail(e.message());
        return 1;
    } catch (const report::Error &e) {
        fail(e.message());
        return 1;
    }
}

} // namespace cli
