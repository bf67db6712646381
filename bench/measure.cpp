#include "measure.h"
#include "resident.h"

#include "exchange/importsource.h"
#include "exchange/textexport.h"
#include "exchange/textimport.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "mainwindow/mainform.h"
#include "platform/progress.h"
#include "platform/sqlfunctions.h"
#include "search/searchquery.h"
#include "search/selection.h"
#include "shell/cardmodels.h"
#include "shell/strlist.h"
#include "storage/bootstrap.h"
#include "storage/datamodule.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace bench {
namespace {

// Median of several timed runs, in milliseconds.
double median(int runs, const std::function<void()> &setup, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One JSON line; extra holds more fields (",\"name\":value...") or nothing.
// rss_mb is this process's resident memory unless rss gives another's.
void report(const char *name, qint64 n, double ms, double baseline, const QByteArray &extra = {}, double rss = 0)
{
    if (rss <= 0)
        rss = residentMb();
    if (baseline > 0)
        std::printf("{\"name\":\"%s\",\"n\":%lld,\"ms\":%.3f,\"baseline_ms\":%.3f,\"ratio\":%.3f,\"rss_mb\":%.1f%s}\n", name, n,
                    ms, baseline, ms / baseline, rss, extra.constData());
    else
        std::printf("{\"name\":\"%s\",\"n\":%lld,\"ms\":%.3f,\"baseline_ms\":null,\"ratio\":null,\"rss_mb\":%.1f%s}\n", name, n,
                    ms, rss, extra.constData());
    std::fflush(stdout);
}

double medianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// WineMainList as the main window's description gives it: its sixteen
// columns, grouped by each of them, in title order. open_dossier is weighed
// against this statement whatever the program runs to open a dossier.
QString describedWineMainList(qint64 dossier)
{
    return QStringLiteral(
               "SELECT WINE.Id as [Id], WINE.Code as [WineCode], WINE.Title as [Title], WINE.Cepage as [Cepage], "
               "WINE.Color as [Color], WINE.Rate as [Rate], WINE.Classification as [Classification], "
               "WINE.Category as [Category], WINE.CellarTemperature as [CellarTemperature], "
               "WINE.ServeTemperature as [ServeTemperature], WINE_COUNTRY.Title as [Country], WINE_REGION.Title as [Region], "
               "WINE_APPELLATION.Title as [Appellation], WINE.Remark1 as [Remark1], PRODUCER.Title as [Producer], "
               "Sum(BOTTLE.Quantity) as [Quantity]\n"
               "FROM (((((WINE LEFT JOIN WINE_COUNTRY ON WINE.Id_Country = WINE_COUNTRY.Id) LEFT JOIN WINE_REGION ON "
               "WINE.Id_Region = WINE_REGION.Id) LEFT JOIN WINE_APPELLATION ON WINE.Id_Appellation = WINE_APPELLATION.Id) "
               "LEFT JOIN BOTTLE ON WINE.Id = BOTTLE.Id_Wine) LEFT JOIN COMPAGNY AS PURCHASECOMPAGNY ON "
               "BOTTLE.Id_PurchaseCompagny = PURCHASECOMPAGNY.Id) LEFT JOIN COMPAGNY AS PRODUCER ON WINE.Id_Producer = "
               "PRODUCER.Id\n"
               "WHERE WINE.Id_File=%1\n"
               "GROUP BY WINE.Id, WINE.Code, WINE.Reference, WINE.Title, WINE.Cepage, WINE.Color, WINE.Rate, "
               "WINE.Classification, WINE.Category, WINE.CellarTemperature, WINE.ServeTemperature, WINE_COUNTRY.Title, "
               "WINE_REGION.Title, WINE_APPELLATION.Title, WINE.Remark1, PRODUCER.Title\n"
               "ORDER BY WINE.Title")
        .arg(dossier);
}

// The statement stepped through the SQLite C API on a connection of its own,
// every value read, with the same functions and collation.
double rawStep(const QString &file, const QString &sql, int runs)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlfunctions::registerAll(db);
    const QByteArray text = sql.toUtf8();
    const double ms = median(runs, {}, [&] {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < n; ++c)
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    sqlite3_column_text(st, c);
        sqlite3_finalize(st);
    });
    sqlite3_close(db);
    return ms;
}

// Runs a program to its end; false when it could not or failed.
bool runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A copy of a folder and everything under it; false when a file could not
// be copied.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// A child program run to its end: the time from its start to its line
// "painted" (to its exit when it prints none) and the resident memory it
// printed ("rss_mb N"), 0 when none; a negative time when it failed.
std::pair<double, double> timedChild(const QString &program, const QStringList &args)
{
    QProcess p;
    QElapsedTimer t;
    double painted = -1;
    QByteArray out;
    QObject::connect(&p, &QProcess::readyReadStandardOutput, [&] {
        out += p.readAllStandardOutput();
        if (painted < 0 && out.contains("painted\n"))
            painted = double(t.nsecsElapsed()) / 1e6;
    });
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {-1, 0};
    const double ended = double(t.nsecsElapsed()) / 1e6;
    out += p.readAllStandardOutput();
    if (painted < 0 && out.contains("painted\n"))
        painted = ended; // seen only at the end
    double rss = 0;
    for (const QByteArray &line : out.split('\n'))
        if (line.startsWith("rss_mb "))
            rss = line.mid(7).toDouble();
    return {painted < 0 ? ended : painted, rss};
}

// The program started as main() starts it, up to the first paint of the
// dossier's cards, against a bare Qt window started the same way; the two
// take turns. The program opens the first dossier it finds: it runs on a
// copy of the data folder where the measured dossier is the only one.
// rss_mb is the program's own resident memory once its list is whole.
bool measureColdStart(const QString &dataFolder, const QString &databasePath, qint64 dossier, qint64 wines)
{
    const QString folder = QCoreApplication::applicationDirPath();
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("data"));
    const QString locks = work.filePath(QStringLiteral("locks"));
    if (!copyTree(dataFolder, copy) || !QDir().mkpath(locks)) {
        std::fprintf(stderr, "cold_start: copie du dossier de données impossible\n");
        return false;
    }
    {
        const QString file = copy + QDir(dataFolder).relativeFilePath(databasePath).prepend(u'/');
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        const QByteArray sql = QStringLiteral("DELETE FROM PROFILES WHERE ID<>%1").arg(dossier).toUtf8();
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (rc != SQLITE_OK) {
            std::fprintf(stderr, "cold_start: base de la copie illisible\n");
            return false;
        }
    }
    std::vector<double> ours, bare, rss;
    for (int run = 0; run < 5; ++run) {
        const auto [ms, mb] = timedChild(folder + QStringLiteral("/tonnel-bench-start"), {copy, locks, QString::number(wines)});
        const auto [baseline, unused] = timedChild(folder + QStringLiteral("/tonnel-bench-bare"), {});
        if (ms < 0 || baseline < 0) {
            std::fprintf(stderr, "cold_start: un programme n'a pas abouti\n");
            return false;
        }
        ours.push_back(ms);
        bare.push_back(baseline);
        rss.push_back(mb);
    }
    report("cold_start", wines, medianOf(ours), medianOf(bare), {}, medianOf(rss));
    return true;
}

// Backup and restore of the whole data folder against the gcab tool on the
// same files: compressing the database and every picture, and extracting.
int measureMaintenance(TDataModule1 &data, bool backup, bool restore)
{
    const QString gcab = QStandardPaths::findExecutable(QStringLiteral("gcab"));
    if (gcab.isEmpty()) {
        std::fprintf(stderr, "gcab est introuvable\n");
        return 1;
    }
    QTemporaryDir work;
    const QString archive = work.filePath(QStringLiteral("bench.bkp"));
    QStringList files{data.settings().databasePath()};
    const QString images = data.dataFolder() + QStringLiteral("Images/");
    for (const QString &n : QDir(images).entryList(QDir::Files))
        files << images + n;
    const qint64 n = files.size();
    NoProgress progress;
    bool ok = true;
    const auto ourBackup = [&] { ok = maintenance::backupTo(data, archive, QStringLiteral("Mesure"), progress) && ok; };
    if (backup || restore)
        ourBackup();
    if (backup) {
        const QString cab = work.filePath(QStringLiteral("gcab.cab"));
        const double baseline = median(3, {}, [&] {
            ok = runTool(gcab, QStringList{QStringLiteral("-c"), QStringLiteral("-z"), QStringLiteral("-n"), cab} + files) && ok;
        });
        const double ms = median(3, {}, ourBackup);
        report("backup", n, ms, baseline);
    }
    if (restore) {
        const QString out = work.filePath(QStringLiteral("gcab-out"));
        const double baseline = median(
            3,
            [&] {
                QDir(out).removeRecursively();
                QDir().mkpath(out);
            },
            [&] {
                ok = runTool(gcab, {QStringLiteral("-x"), QStringLiteral("-C"), out, archive}) && ok;
            });
        const double ms = median(3, {}, [&] { ok = maintenance::restoreFrom(data, archive, progress) && ok; });
        report("restore", n, ms, baseline);
    }
    data.ADOConnection1.exec(QStringLiteral("DELETE FROM BACKUP WHERE Description='Mesure' OR Path=?"), {archive});
    if (!ok)
        std::fprintf(stderr, "backup/restore: une opération a échoué\n");
    return ok ? 0 : 1;
}

// A search as its window runs it: the catalogue of the dossier, the WHERE
// clause of the criteria, then every result line read into the search
// query; against the same statement stepped through SQLite. The two take
// turns, so that a busy machine weighs on both alike.
void measureSearch(const char *name, Connection &c, const QString &file, qint64 dossier,
                   const std::function<QString(const search::FieldCatalogue &)> &where)
{
    TDataModuleQuery queries(c);
    queries.SearchQuery.replaceClauseLine(QStringLiteral("WHERE"), where(search::FieldCatalogue::read(c, dossier)));
    const QString statement = c.translate(queries.SearchQuery.sqlText());
    int rows = 0;
    std::vector<double> ours, baseline;
    for (int run = 0; run < 9; ++run) {
        // The result window closes the query when it goes: freeing the rows
        // is no part of the next search.
        queries.SearchQuery.close();
        ours.push_back(median(1, {}, [&] {
            queries.runSearch(where(search::FieldCatalogue::read(c, dossier)));
            rows = queries.SearchQuery.recordCount();
        }));
        baseline.push_back(rawStep(file, statement, 1));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(baseline.begin(), baseline.end());
    report(name, rows, ours[ours.size() / 2], baseline[baseline.size() / 2]);
}

// The export of every field of the dossier, against its statement stepped
// through SQLite; then the import of that file into a new dossier, each
// run's dossier deleted before the next.
int measureExchange(Connection &c, const QString &file, qint64 dossier, bool exporting, bool importing)
{
    QTemporaryDir work;
    const exchange::FieldCatalogue catalogue = exchange::FieldCatalogue::read(c, dossier);
    exchange::ExportRequest request;
    request.labels = catalogue.labels();
    request.where = exchange::exportWhere(dossier);
    request.fileName = work.filePath(QStringLiteral("export.txt"));
    NoProgress progress;
    qint64 rows = 0;
    const auto exportAll = [&] { rows = exchange::exportRows(c, catalogue, request, progress).rows; };
    exportAll();
    if (rows == 0) {
        std::fprintf(stderr, "export_all: rien n'a été exporté\n");
        return 1;
    }
    if (exporting) {
        const QString statement = c.translate(exchange::exportStatement(catalogue, request.labels, request.where).join(u'\n'));
        const double baseline = rawStep(file, statement, 5);
        report("export_all", rows, median(5, {}, exportAll), baseline);
    }
    if (!importing)
        return 0;
    qint64 target = -1;
    int imported = 0;
    const auto importAll = [&] {
        const auto text = exchange::readImportText(request.fileName, nullptr);
        const exchange::ImportTable table = exchange::readTable(text->text, QStringLiteral("\t"));
        exchange::ImportRequest into;
        into.dossier = target = exchange::createDossier(c, QStringLiteral("Mesure import"));
        into.links = exchange::automaticLinks(table.header, exchange::FieldCatalogue());
        imported = exchange::importLines(c, table, into, progress).lines;
    };
    const auto dropTarget = [&] {
        if (target < 0)
            return;
        for (const char *table : {"BOTTLE", "WINE", "CUSTOMLAB"})
            c.exec(QStringLiteral("DELETE FROM %1 WHERE Id_File=?").arg(QLatin1String(table)), {target});
        c.exec(QStringLiteral("DELETE FROM PROFILES WHERE ID=?"), {target});
        target = -1;
    };
    const double ms = median(3, dropTarget, importAll);
    dropTarget();
    report("import_all", imported, ms, 0);
    return imported == rows ? 0 : 1;
}

} // namespace

int run(const QString &dataFolder, const QStringList &names)
{
    NoProgress progress;
    const auto prepared = app::prepare(app::findProgramFolder(), dataFolder, progress);
    if (!prepared)
        return 1;
    TDataModule1 data;
    data.connectTo(prepared->db);
    Connection &c = data.ADOConnection1;
    const ResultSet biggest = c.select(QStringLiteral(
        "SELECT PROFILES.ID, PROFILES.LoginName, Count(WINE.Id) AS n FROM PROFILES LEFT JOIN WINE ON WINE.Id_File = PROFILES.ID "
        "GROUP BY PROFILES.ID, PROFILES.LoginName ORDER BY 3 DESC"));
    if (biggest.rowCount() == 0) {
        std::fprintf(stderr, "Aucun dossier dans %s\n", qPrintable(dataFolder));
        return 1;
    }
    const qint64 dossier = biggest.at(0, 0).toLongLong();
    const QString name = biggest.at(0, 1).toString();
    const qint64 wines = biggest.at(0, 2).toLongLong();
    const auto wanted = [&](const char *n) { return names.isEmpty() || names.contains(QLatin1String(n)); };

    if (wanted("cold_start") && !measureColdStart(dataFolder, prepared->db.databasePath(), dossier, wines))
        return 1;

    AppSettings settings;
    TMainForm form(data, settings, prepared->folders);
    form.resize(1200, 800);
    form.show();
    QApplication::processEvents();
    QListView *cards = form.findChild<QListView *>(QStringLiteral("Grid_WineList"));
    const auto paint = [&] {
        cards->viewport()->repaint();
        QApplication::processEvents();
    };

    // Opens the dossier until its whole list is read and painted with its
    // heading: the first cards show before the rest of the list is read.
    const auto openWhole = [&] {
        form.OpenDossier(dossier, name);
        paint();
        if (form.wineCards().cardCount() == wines)
            return;
        QElapsedTimer patience;
        patience.start();
        while (form.wineCards().cardCount() < wines && patience.elapsed() < 60000)
            QApplication::processEvents();
        paint();
    };

    double openMs = 0;
    if (wanted("open_dossier")) {
        // The two take turns, so that a busy machine weighs on both alike.
        const QString described = c.translate(describedWineMainList(dossier));
        std::vector<double> ours, baseline;
        for (int run = 0; run < 5; ++run) {
            if (form.currentDossier() >= 0)
                form.CloseDossier();
            ours.push_back(median(1, {}, openWhole));
            baseline.push_back(rawStep(prepared->db.databasePath(), described, 1));
        }
        openMs = medianOf(ours);
        report("open_dossier", wines, openMs, medianOf(baseline));
    }
    if (wanted("refresh_card")) {
        if (form.currentDossier() != dossier)
            openWhole();
        const qint64 wine = form.currentWine();
        const qint64 bottle = form.currentBottle();
        int delta = 1;
        const double ms = median(
            21,
            [&] {
                c.exec(QStringLiteral("UPDATE BOTTLE SET Quantity = Quantity + %1 WHERE Id = %2").arg(delta).arg(bottle));
                delta = -delta;
            },
            [&] {
                form.RefreshWineList(wine, false, false, false);
                QApplication::processEvents(); // paints what changed
            });
        // An odd number of changes leaves the line one bottle up: the
        // measured cellar stays as it was.
        if (delta < 0)
            c.exec(QStringLiteral("UPDATE BOTTLE SET Quantity = Quantity + %1 WHERE Id = %2").arg(delta).arg(bottle));
        report("refresh_card", wines, ms, 0);
    }
    if (wanted("scroll")) {
        if (form.currentDossier() != dossier)
            openWhole();
        // Fifty screens down, from five places of the list in turn: the
        // cards coming into sight are read as they come, a page at a time;
        // the worst step is the stall the user would feel.
        const WineCardModel &model = form.wineCards();
        QListView *view = cards;
        double worst = 0;
        qint64 read = 0;
        int start = 0;
        const double ms = median(
            5, [&] { view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 5 * start++); },
            [&] {
                const qint64 before = model.cardsRead();
                for (int step = 0; step < 50; ++step) {
                    QElapsedTimer t;
                    t.start();
                    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->viewport()->height());
                    view->viewport()->repaint();
                    worst = std::max(worst, double(t.nsecsElapsed()) / 1e6);
                }
                read = model.cardsRead() - before;
            });
        report("scroll", 50, ms, 0,
               QStringLiteral(",\"worst_step_ms\":%1,\"cards_read\":%2").arg(worst, 0, 'f', 3).arg(read).toUtf8());
    }
    if (wanted("filter_category")) {
        // The most common category of the dossier, chosen in the filter bar
        // as a user does, until the narrowed list is read and painted;
        // against opening the whole dossier.
        if (openMs <= 0) {
            std::vector<double> opens;
            for (int run = 0; run < 3; ++run) {
                if (form.currentDossier() >= 0)
                    form.CloseDossier();
                opens.push_back(median(1, {}, openWhole));
            }
            openMs = medianOf(opens);
        }
        if (form.currentDossier() != dossier)
            openWhole();
        const ResultSet top = c.select(QStringLiteral("SELECT Category, Count(*) FROM WINE WHERE Id_File=? AND Category<>'' "
                                                      "GROUP BY Category ORDER BY 2 DESC"),
                                       {dossier});
        const QString category = top.rowCount() > 0 ? top.at(0, 0).toString() : QString();
        const qint64 narrowed = top.rowCount() > 0 ? top.at(0, 1).toLongLong() : wines;
        auto *button = form.findChild<QToolButton *>(QStringLiteral("Btn_Category"));
        const auto choose = [&](const QString &entry) {
            button->click();
            TStrList *list = TStrList::current();
            if (!list)
                return;
            const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
            list->setCurrentItem(found.isEmpty() ? list->item(0) : found.first());
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(list, &enter);
        };
        const auto painted = [&](qint64 n) {
            paint();
            QElapsedTimer patience;
            patience.start();
            while (form.wineCards().cardCount() < n && patience.elapsed() < 60000)
                QApplication::processEvents();
            paint();
        };
        const double ms = median(
            5,
            [&] {
                choose(QString());
                painted(wines);
            },
            [&] {
                choose(category);
                painted(narrowed);
            });
        choose(QString());
        report("filter_category", narrowed, ms, openMs);
    }
    form.close();
    const QString file = prepared->db.databasePath();
    if (wanted("fast_search"))
        measureSearch("fast_search", c, file, dossier, [dossier](const search::FieldCatalogue &catalogue) {
            QList<search::Criterion> rows = search::defaultFastRows(catalogue);
            rows[2].data = QStringLiteral("Ch%");
            return search::fastSearchWhere(catalogue, rows, dossier);
        });
    if (wanted("multi_search"))
        measureSearch("multi_search", c, file, dossier, [dossier](const search::FieldCatalogue &catalogue) {
            search::SelectionCriteria s;
            s.add({QStringLiteral("Pays"), QStringLiteral("="), QStringLiteral("France"), search::Link::And});
            s.add({QStringLiteral("Millésime"), QStringLiteral(">="), QStringLiteral("2010"), search::Link::And});
            s.add({QStringLiteral("Prix d'achat unitaire"), QStringLiteral("<"), QStringLiteral("30"), search::Link::And});
            return s.whereClause(catalogue, dossier);
        });
    if (wanted("export_all") || wanted("import_all"))
        if (const int status = measureExchange(c, file, dossier, wanted("export_all"), wanted("import_all")))
            return status;
    if (wanted("backup") || wanted("restore"))
        return measureMaintenance(data, wanted("backup"), wanted("restore"));
    return 0;
}

} // namespace bench
