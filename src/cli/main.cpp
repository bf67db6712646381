// tonnel-cli: the cellar database from the command line, on the same code
// as the program.
#include "aboutcommand.h"
#include "dossierchoice.h"
#include "exchangecommands.h"
#include "locationcommands.h"
#include "mailcommand.h"
#include "reportcommands.h"
#include "savedqueries.h"
#include "searchcommands.h"
#include "tsv.h"
#include "viewcommands.h"

#include "maintenance/backup.h"
#include "maintenance/compact.h"
#include "maintenance/restore.h"
#include "maintenance/workfiles.h"
#include "platform/progress.h"
#include "platform/prompt.h"
#include "storage/bootstrap.h"
#include "storage/datalock.h"
#include "storage/datamodule.h"
#include "storage/upgradesteps.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Prints the whole command summary to stderr and returns 2, the status every argument mismatch
// ends with. The %% in the fast-search line is needed because the text is a printf format.
int usage()
{
    std::fprintf(stderr, "Utilisation :\n"
                         "  tonnel-cli --data DOSSIER init          prépare le dossier de données et y copie la base modèle\n"
                         "  tonnel-cli --data DOSSIER sql \"REQUÊTE\"  exécute une requête (SQL Jet) sur la base du dossier\n"
                         "  tonnel-cli --data DOSSIER backup [FICHIER]  sauvegarde la base et ses images (archive .bkp)\n"
                         "  tonnel-cli --data DOSSIER restore FICHIER   restaure une sauvegarde\n"
                         "  tonnel-cli --data DOSSIER compact           compacte la base\n"
                         "  tonnel-cli --data DOSSIER upgrade           exécute les scripts de mise à jour en attente\n"
                         "                    (comme au démarrage) et écrit les lignes ajoutées au journal Maj.Log\n"
                         "  tonnel-cli --data DOSSIER where FICHIER.req [--dossier N]\n"
                         "                    la clause WHERE des critères de sélection d'un fichier de critères\n"
                         "  tonnel-cli --data DOSSIER search FICHIER.req [--dossier N]\n"
                         "                    les lignes que la recherche trouve avec ces critères\n"
                         "  tonnel-cli --data DOSSIER where|search --fast CRITÈRE... [--dossier N]\n"
                         "                    la même chose en recherche rapide, chaque critère écrit champ, opérateur,\n"
                         "                    donnée (\"Titre=Ch%%\" \"Millésime>=1990\")\n"
                         "  tonnel-cli --data DOSSIER view [--dossier N] [--filter Ed_Category=TEXTE]...\n"
                         "                    la liste des vins de la fenêtre principale sous les filtres enregistrés\n"
                         "                    du dossier (filter.def ; --filter remplace un champ) et son ordre de tri\n"
                         "  tonnel-cli --data DOSSIER export [--dossier N] [--script FICHIER.xpt] [--separator SÉP]\n"
                         "                    [--selection FICHIER.req] SORTIE\n"
                         "                    exporte les vins et leurs lignes au format texte (tous les champs\n"
                         "                    sans --script ; SÉP : Tabulation, \"Point virgule\", Virgule, Espace ou le texte)\n"
                         "  tonnel-cli --data DOSSIER import FICHIER [--dossier N | --new-dossier NOM] [--separator SÉP]\n"
                         "                    importe un fichier texte ; ses colonnes sont liées par leur nom\n"
                         "  tonnel-cli --data DOSSIER report NOM [--dossier N] [--wine N] [--where TEXTE] --pdf SORTIE.pdf\n"
                         "                    un rapport imprimé en PDF (NOM : WineFich, Winelist, Bottlelist,\n"
                         "                    WineStocklist, HistoricEnter, HistoricExit, ProducerCompagny, PurchaseCompagny)\n"
                         "  tonnel-cli --data DOSSIER html sheet|winelist|bottlelist|enter|exit|producers|suppliers\n"
                         "                    [--dossier N] [--wine N] [--from JJ/MM/AAAA] [--to JJ/MM/AAAA] DOSSIER_SORTIE\n"
                         "                    les pages web (index.htm et ses images)\n"
                         "  tonnel-cli --data DOSSIER locations [--dossier N]\n"
                         "                    l'arbre des localisations, avec les lignes et les bouteilles rangées à\n"
                         "                    chaque place\n"
                         "  tonnel-cli --data DOSSIER mail --to ADRESSE [--subject SUJET] [--body TEXTE] FICHIER...\n"
                         "                    envoie les fichiers par e-mail avec les paramètres SMTP du programme\n"
                         "  tonnel-cli --data DOSSIER query CHEMIN [--dossier N]\n"
                         "                    les lignes de la requête enregistrée à ce chemin de titres\n"
                         "                    (\"Cave/Inventaire de la cave\")\n"
                         "  tonnel-cli --data DOSSIER stat FICHIER|CHEMIN [--dossier N]\n"
                         "                    le tableau d'une statistique (fichier .stq ou chemin de titres) :\n"
                         "                    chaque valeur, son nombre ou sa somme, son pourcentage, puis le total\n"
                         "  tonnel-cli --data DOSSIER about             le programme, sa version, la base utilisée et sa\n"
                         "                    taille, les versions de Qt et de SQLite, la licence\n"
                         "Sans --dossier, les recherches, les localisations, les requêtes, les statistiques, les\n"
                         "rapports, les pages web, l'exportation et l'importation portent sur le dossier qui a le plus\n"
                         "de vins.\n"
                         "Le résultat d'un SELECT s'écrit en colonnes séparées par des tabulations ; tabulations et\n"
                         "retours à la ligne des valeurs s'écrivent \\t, \\n et \\r.\n"
                         "Une commande qui écrit est refusée (code 3) tant que le programme ou une autre commande\n"
                         "travaille sur le même dossier de données.\n");
    return 2;
}

// Status for a command refused because another process holds the data folder, kept apart from 1
// (failure) and 2 (usage).
constexpr int kFolderInUse = 3;

void err(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

bool isSelect(const QString &statement)
{
    const QString t = statement.trimmed();
    return t.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)
           || t.startsWith(QStringLiteral("WITH"), Qt::CaseInsensitive)
           || t.startsWith(QStringLiteral("PRAGMA"), Qt::CaseInsensitive);
}

// Takes the data folder for a command: one that writes is refused while the
// program or another command works there; whoever holds the folder first
// settles what a killed backup, restore or compaction left.
bool enter(DataFolderLock &lock, const DbSettings &settings, const QString &userData, bool writes)
{
    // HeldByOther refuses only writers, Acquired also recovers interrupted work, and any other
    // result returns true without recovery.
    const DataFolderLock::Result taken = lock.tryAcquire();
    if (taken == DataFolderLock::Result::HeldByOther) {
        // A reader goes on without the lock, even while another process holds the folder.
        if (!writes)
            return true;
        err(lock.refusal());
        return false;
    }
    if (taken == DataFolderLock::Result::Acquired) {
        // Recovery runs only when this process took the lock; a non-empty note is reported but the
        // command still proceeds.
        const QString note = maintenance::recoverInterrupted(settings, userData);
        if (!note.isEmpty())
            err(note);
    }
    return true;
}

// Runs one statement on the folder's database: reads are printed as tab-separated rows, writes are
// executed with nothing printed and status 0. A missing database or a DbError gives status 1.
int runSql(const QString &dataFolder, const QString &statement)
{
    const app::Folders folders = cli::foldersOf(dataFolder);
    const DbSettings settings = DbSettings::load(folders);
    // The lock object stays in scope until the function returns, covering the connection and the
    // statement.
    DataFolderLock lock(settings.dataFolder);
    // isSelect is evaluated again below on the same text, so the lock decision and the choice
    // between exec and printing agree.
    if (!enter(lock, settings, dataFolder, !isSelect(statement)))
        return kFolderInUse;
    TDataModule1 data;
    try {
        data.connectTo(settings);
        if (!data.isConnected()) {
            err(QStringLiteral("Base de données introuvable : %1").arg(QDir::toNativeSeparators(settings.databasePath())));
            return 1;
        }
        if (!isSelect(statement)) {
            data.ADOConnection1.exec(statement);
            return 0;
        }
        tsv::printRows(data.ADOConnection1.select(statement));
        return 0;
    } catch (const DbError &e) {
        err(e.message());
        return 1;
    }
}

// Shared body for backup, restore and compact, which all write and so always need the lock. main
// has already checked the argument counts, so restore always has its file in args[1].
int runMaintenance(const QString &dataFolder, const QStringList &args)
{
    const app::Folders folders = cli::foldersOf(dataFolder);
    const DbSettings settings = DbSettings::load(folders);
    DataFolderLock lock(settings.dataFolder);
    if (!enter(lock, settings, dataFolder, true))
        return kFolderInUse;
    TDataModule1 data;
    NoProgress progress;
    try {
        data.connectTo(settings);
        if (!data.isConnected()) {
            err(QStringLiteral("Base de données introuvable : %1").arg(QDir::toNativeSeparators(settings.databasePath())));
            return 1;
        }
        const QString &command = args[0];
        if (command == u"backup") {
            // Without a file name the archive gets a default name in the backup folder; a given
            // name is made absolute against the current directory, so "save.bkp" lands where the
            // command was run.
            const QString archive = args.size() > 1
                                        ? QDir(args[1]).absolutePath()
                                        : maintenance::defaultArchiveName(maintenance::backupFolder(data, dataFolder));
            if (!maintenance::backupTo(data, archive, QStringLiteral("Sauvegarde de la base de données"), progress))
                return 1;
            tsv::printLine(QStringLiteral("Sauvegarde effectuée : %1").arg(QDir::toNativeSeparators(archive)));
            return 0;
        }
        if (command == u"restore") {
            const QString archive = QDir(args[1]).absolutePath();
            if (!maintenance::restoreFrom(data, archive, progress, dataFolder))
                return 1;
            tsv::printLine(QStringLiteral("Sauvegarde restaurée : %1").arg(QDir::toNativeSeparators(archive)));
            return 0;
        }
        // Any command reaching here is compact, since main sends only backup, restore and compact
        // to this function.
        if (!maintenance::compactDatabase(data))
            return 1;
        tsv::printLine(QStringLiteral("Compactage effectué."));
        return 0;
    } catch (const DbError &e) {
        err(e.message());
        return 1;
    }
}

// The commands of a subsystem (search, exchange) run under the data-folder
// lock like the others: one that writes is refused while the folder is in use;
// one that only reads settles what a killed run left when nothing else holds it.
int runSubsystem(const QString &dataFolder, const QStringList &args, bool writes,
                 int (*command)(const QString &, const QStringList &))
{
    // The settings are loaded only to find the folder to lock; the command itself receives just
    // the folder and its arguments.
    const app::Folders folders = cli::foldersOf(dataFolder);
    const DbSettings settings = DbSettings::load(folders);
    DataFolderLock lock(settings.dataFolder);
    if (!enter(lock, settings, dataFolder, writes))
        return kFolderInUse;
    const int status = command(dataFolder, args);
    // A 2 from the command means its arguments did not fit, so the usage is printed here and 2 is
    // still the status.
    return status == 2 ? usage() : status;
}

// The pending upgrade scripts, as the program runs them at its start; the
// lines they add to the log are printed.
int upgradeFolder(const app::Prepared &prepared)
{
    TDataModule1 data;
    try {
        // A connection error is reported and ends with status 1 before any script runs.
        data.connectTo(prepared.db);
    } catch (const DbError &e) {
        err(e.message());
        return 1;
    }
    if (!data.isConnected()) {
        err(QStringLiteral("Base de données introuvable : %1").arg(QDir::toNativeSeparators(prepared.db.databasePath())));
        return 1;
    }
    upgrade::Log log(upgrade::logPath(prepared.folders.userData));
    const upgrade::Services services = maintenance::upgradeServices();
    // Database script failures and a template problem are gathered so that all are printed, and
    // any one of them makes the status 1.
    QStringList problems = upgrade::upgradeDatabase(data, prepared.folders, services, log).failures;
    // The template is upgraded even when database scripts failed.
    const QString templateProblem = upgrade::upgradeTemplate(prepared.folders, prepared.db, services, log);
    if (!templateProblem.isEmpty())
        problems << templateProblem;
    // Log lines go to stdout and problems to stderr, so redirection can separate them.
    for (const QString &line : log.added())
        tsv::printLine(line);
    for (const QString &problem : problems)
        err(problem);
    return problems.isEmpty() ? 0 : 1;
}

// init lays out the folder; on a folder that has its database it brings it
// up to date too.
int runInit(const QString &folder, bool upgradeOnly)
{
    NoProgress progress;
    const auto prepared = app::prepare(app::findProgramFolder(), folder, progress);
    // A failed preparation ends with status 1 before any lock is taken.
    if (!prepared)
        return 1;
    DataFolderLock lock(prepared->db.dataFolder);
    // Both init and upgrade count as writing, so either is refused with 3 while the folder is in
    // use.
    if (!enter(lock, prepared->db, prepared->folders.userData, true))
        return kFolderInUse;
    // Plain init stops with 0 when prepare's copy is anything but NotNeeded; otherwise, and always
    // for upgrade, the pending scripts run. For example init on a folder whose copy is NotNeeded
    // runs the upgrade.
    if (!upgradeOnly && prepared->copy != app::FirstStart::NotNeeded)
        return 0;
    return upgradeFolder(*prepared);
}

// Laying a report out measures text with the fonts, which only a
// QGuiApplication gives; on the offscreen platform it needs no display.
bool needsFonts(int argc, char *argv[])
{
    // Only report counts, and only with --data first, as main's own parsing requires; html and all
    // other commands get a plain QCoreApplication. The check reads raw argv because no application
    // object exists yet.
    return argc > 3 && std::strcmp(argv[1], "--data") == 0 && std::strcmp(argv[3], "report") == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool fonts = needsFonts(argc, argv);
    // The platform variable must be set before the QGuiApplication is built, because Qt picks the
    // platform at construction.
    if (fonts)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The unique_ptr owns whichever application type was made; the rest of main uses it only as a
    // QCoreApplication.
    const std::unique_ptr<QCoreApplication> owner =
        fonts ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    const QCoreApplication &application = *owner;
    // Later QLocale() calls use this French default, such as the currency symbol in the report
    // commands.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The program name is dropped; only a leading --data FOLDER pair is recognised, so "tonnel-cli
    // sql X --data D" has no data folder and shows the usage.
    QStringList args = application.arguments().mid(1);
    QString data;
    if (args.size() >= 2 && args[0] == u"--data") {
        data = args[1];
        args = args.mid(2);
    }
    if (data.isEmpty() || args.isEmpty())
        return usage();
    // Made absolute with a trailing slash, so the commands can append file names to it directly.
    const QString folder = QDir(data).absolutePath() + u'/';
    // Commands are matched by name and argument count; a known name with the wrong count falls
    // through to the usage at the end.
    if ((args[0] == u"init" || args[0] == u"upgrade") && args.size() == 1)
        return runInit(folder, args[0] == u"upgrade");
    if (args[0] == u"sql" && args.size() == 2)
        return runSql(folder, args[1]);
    // Search, location, view, saved-query, report and html commands only read, so they run even
    // while another process holds the folder.
    if ((args[0] == u"where" || args[0] == u"search") && args.size() >= 2)
        return runSubsystem(folder, args, false, cli::runSearchCommand);
    if (args[0] == u"locations")
        return runSubsystem(folder, args, false, cli::runLocationCommand);
    if (args[0] == u"view")
        return runSubsystem(folder, args, false, cli::runViewCommand);
    if ((args[0] == u"query" || args[0] == u"stat") && args.size() >= 2)
        return runSubsystem(folder, args, false, cli::runSavedQueryCommand);
    // Only import writes and is refused with 3 while the folder is in use; export runs regardless.
    if ((args[0] == u"export" || args[0] == u"import") && args.size() >= 2)
        return runSubsystem(folder, args, args[0] == u"import", cli::runExchangeCommand);
    if ((args[0] == u"report" || args[0] == u"html") && args.size() >= 2)
        return runSubsystem(folder, args, false, cli::runReportCommand);
    // mail takes no lock; it gets the folder only to find the settings file.
    if (args[0] == u"mail") {
        const int status = cli::runMailCommand(folder, args);
        return status == 2 ? usage() : status;
    }
    if (args[0] == u"about" && args.size() == 1)
        return cli::runAboutCommand(folder);
    // backup takes an optional file, restore exactly one, compact none.
    if ((args[0] == u"backup" && args.size() <= 2) || (args[0] == u"restore" && args.size() == 2)
        || (args[0] == u"compact" && args.size() == 1))
        return runMaintenance(folder, args);
    return usage();
}
