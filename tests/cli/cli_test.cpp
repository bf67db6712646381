/*
 * Runs the tonnel-cli binary as a child process on temporary data folders and judges each command
 * by its exit code, stdout and stderr, and by the files it leaves. The status codes checked are 0
 * for success, 1 for a failed command, 2 for bad usage and 3 for a write refused while the program
 * holds the data folder. Each test starts from "init" on a fresh folder and then drives sql, view,
 * where, search, backup, upgrade or about against it.
 */
#include "platform/connection.h"
#include "storage/datalock.h"
#include "storage/dbversion.h"
#include "storage/programinfo.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Exit code and both outputs decoded as UTF-8.
struct CliRun {
    int code;
    QString out, err;
};

// Waits up to 30 seconds for the process to finish.
CliRun cli(const QStringList &args)
{
    QProcess p;
    p.start(binary(QStringLiteral("tonnel-cli")), args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(Cli, InitLaysOutTheFolderOnceThenRunsStatements)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    CliRun r = cli({QStringLiteral("--data"), d, QStringLiteral("init")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The layout init creates, relative to the --data folder.
    for (const char *path :
         {"db.ini", "SortList.def", "Export", "Html", "Backup", "Data/Access/TONNEL.MDB", "Data/Images", "Data/Files"})
        EXPECT_TRUE(QFileInfo::exists(d + u'/' + QLatin1String(path))) << path;

    // A statement that returns no rows prints nothing.
    r = cli({QStringLiteral("--data"), d, QStringLiteral("sql"), QStringLiteral("UPDATE WINE SET Title='Témoin' WHERE Id=1")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.isEmpty());
    // A second init keeps the database.
    ASSERT_EQ(cli({QStringLiteral("--data"), d, QStringLiteral("init")}).code, 0);
    // Runs after a second init and must still see the title written before it. It uses bracketed
    // aliases and the #3/5/2005# date literal, which is printed day first as 05/03/2005.
    r = cli({QStringLiteral("--data"), d, QStringLiteral("sql"),
             QStringLiteral("SELECT [Title] as [Nom], Null as [Vide], #3/5/2005# as [Jour], PurchasePrice, 2.5 * 2 as [Calcul] "
                            "FROM WINE LEFT JOIN BOTTLE ON BOTTLE.Id_Wine = WINE.Id WHERE WINE.Id=1 ORDER BY BOTTLE.Id")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // The first line is the header, with aliases separated by tabs; a null prints as an empty cell
    // and 2.5 * 2 prints as "5".
    EXPECT_EQ(lines[0], QStringLiteral("Nom\tVide\tJour\tPurchasePrice\tCalcul"));
    const QStringList cells = lines[1].split(u'\t');
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells[0], QStringLiteral("Témoin"));
    EXPECT_EQ(cells[1], QString());
    EXPECT_EQ(cells[2], QStringLiteral("05/03/2005"));
    EXPECT_EQ(cells[4], QStringLiteral("5"));

    r = cli({QStringLiteral("--data"), d, QStringLiteral("sql"),
             QStringLiteral("SELECT PurchaseDate, ActionDate FROM HISTORIC WHERE Id=1")});
    // Stored dates print as dd/mm/yyyy, separated by tabs, one row per line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\n\\d\\d/\\d\\d/\\d{4}\t\\d\\d/\\d\\d/\\d{4}\n")).match(r.out).hasMatch())
        << r.out.toStdString();
    cli({QStringLiteral("--data"), d, QStringLiteral("sql"),
         QStringLiteral("UPDATE HISTORIC SET ActionDate='2024-02-29 18:05:09', PurchasePrice=12.125 WHERE Id=1")});
    r = cli({QStringLiteral("--data"), d, QStringLiteral("sql"),
             QStringLiteral("SELECT ActionDate, PurchasePrice FROM HISTORIC WHERE Id=1")});
    // A date with a time keeps its seconds, and 12.125 prints with all its digits.
    EXPECT_EQ(r.out, QStringLiteral("ActionDate\tPurchasePrice\n29/02/2024 18:05:09\t12.125\n"));
}

TEST(Cli, ErrorsGoToStderrWithStatusOne)
{
    QTemporaryDir dir;
    ASSERT_EQ(cli({QStringLiteral("--data"), dir.path(), QStringLiteral("init")}).code, 0);
    // An unknown column fails with status 1, nothing on stdout and the column named on stderr.
    const CliRun r = cli({QStringLiteral("--data"), dir.path(), QStringLiteral("sql"), QStringLiteral("SELECT Nope FROM WINE")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("Nope"))) << r.err.toStdString();
    // "sql" with no statement and no --data gives status 2.
    EXPECT_EQ(cli({QStringLiteral("sql")}).code, 2);
}

// While the program works on a data folder, every command that writes is
// refused, in French, and changes nothing; reading is still allowed.
TEST(Cli, CommandsThatWriteWaitForTheProgram)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_EQ(cli({QStringLiteral("--data"), d, QStringLiteral("init")}).code, 0);
    // The database bytes are kept so it can be shown at the end that nothing was written.
    const QString database = d + QStringLiteral("/Data/Access/TONNEL.MDB");
    QFile f(database);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    {
        // Holding this lock on the Data folder is what the CLI sees as the program working there.
        DataFolderLock program(d + QStringLiteral("/Data/"));
        ASSERT_EQ(program.tryAcquire(), DataFolderLock::Result::Acquired);
        // Every command that may write must give status 3 and the French message.
        const QList<QStringList> writing = {
            {QStringLiteral("sql"), QStringLiteral("DELETE FROM WINE")},
            {QStringLiteral("backup"), d + QStringLiteral("/s.bkp")},
            {QStringLiteral("restore"), d + QStringLiteral("/s.bkp")},
            {QStringLiteral("compact")},
            {QStringLiteral("init")},
            {QStringLiteral("upgrade")},
        };
        for (const QStringList &args : writing) {
            SCOPED_TRACE(args.join(u' ').toStdString());
            const CliRun r = cli(QStringList{QStringLiteral("--data"), d} + args);
            EXPECT_EQ(r.code, 3);
            EXPECT_TRUE(r.err.contains(QStringLiteral("est ouvert sur le dossier de données"))) << r.err.toStdString();
        }
        // Reading goes on while the lock is held; the fixture has 11 wines.
        const CliRun read =
            cli({QStringLiteral("--data"), d, QStringLiteral("sql"), QStringLiteral("SELECT Count(*) FROM WINE")});
        EXPECT_EQ(read.code, 0) << read.err.toStdString();
        EXPECT_EQ(read.out, QStringLiteral("Count(*)\n11\n"));
        // Searches only read: they run beside the program too.
        const CliRun search =
            cli({QStringLiteral("--data"), d, QStringLiteral("where"), QStringLiteral("--fast"), QStringLiteral("Titre=Ch%")});
        // "where --fast" only reads, so it succeeds under the lock.
        EXPECT_EQ(search.code, 0) << search.err.toStdString();
        EXPECT_FALSE(search.out.isEmpty());
    }
    // With the folder free, a search settles what a killed compaction left.
    const QString leftover = d + QStringLiteral("/Data/Access/.tonnel-compact-x1");
    QFile half(leftover);
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write("half a copy");
    half.close();
    const CliRun search =
        cli({QStringLiteral("--data"), d, QStringLiteral("search"), QStringLiteral("--fast"), QStringLiteral("Titre=Ch%")});
    EXPECT_EQ(search.code, 0) << search.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // None of the refused commands, nor the search, changed the database file.
    EXPECT_EQ(f.readAll(), before);
    // The refused backup left no file; once the lock is released, the same backup succeeds.
    EXPECT_FALSE(QFileInfo::exists(d + QStringLiteral("/s.bkp")));
    EXPECT_EQ(cli({QStringLiteral("--data"), d, QStringLiteral("backup"), d + QStringLiteral("/s.bkp")}).code, 0);
}

// A relative data folder in db.ini lies in the user data folder, whatever
// the current directory: the cellar is found, no template laid elsewhere.
TEST(Cli, RelativeDataFolderIsTakenFromTheUserDataFolder)
{
    QTemporaryDir dir, elsewhere;
    const QString d = dir.path();
    // A db.ini with CRLF line ends and a relative Windows path "mydata\", which resolves under the
    // --data folder.
    writeFile(d + QStringLiteral("/db.ini"), "[DataBase]\r\nProvider=OLEDB\r\nPath=mydata\\\r\n");
    const auto run = [&](const QStringList &args) {
        QProcess p;
        // The working directory is elsewhere, which must stay empty after every command.
        p.setWorkingDirectory(elsewhere.path());
        p.start(binary(QStringLiteral("tonnel-cli")), QStringList{QStringLiteral("--data"), d} + args);
        p.waitForFinished(30000);
        return CliRun{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    };
    ASSERT_EQ(run({QStringLiteral("init")}).code, 0);
    EXPECT_TRUE(QFileInfo::exists(d + QStringLiteral("/mydata/Access/TONNEL.MDB")));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    ASSERT_EQ(run({QStringLiteral("sql"), QStringLiteral("UPDATE WINE SET Title='Témoin' WHERE Id=1")}).code, 0);
    const CliRun r = run({QStringLiteral("sql"), QStringLiteral("SELECT Title FROM WINE WHERE Id=1")});
    EXPECT_EQ(r.out, QStringLiteral("Title\nTémoin\n")) << r.err.toStdString();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

// The wine list as the main window narrows and sorts it: the saved filters
// of the dossier, a field replaced on the command line, the sort file.
TEST(Cli, ViewFollowsTheSavedFiltersAndTheSortFile)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_EQ(cli({QStringLiteral("--data"), d, QStringLiteral("init")}).code, 0);
    cli({QStringLiteral("--data"), d, QStringLiteral("sql"),
         QStringLiteral("UPDATE WINE SET Category='Vin d''honneur' WHERE Id=3")});
    // Section [1] of filter.def holds dossier 1's saved fields; the region Bourgogne becomes
    // Id_Region=4, and the appellation adds no condition.
    writeFile(d + QStringLiteral("/filter.def"), "[1]\nEd_Region=Bourgogne\nEd_Appellation=Nulle part\n");
    // Of the sort file's lines, the one marked with "*" supplies the ORDER BY.
    writeFile(d + QStringLiteral("/SortWineList.Def"), " Nom=WINE.Title\n*Code=WINE.Id DESC\n");
    CliRun r = cli({QStringLiteral("--data"), d, QStringLiteral("view"), QStringLiteral("--dossier"), QStringLiteral("1")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4);
    // The output is the WHERE line, the ORDER BY line, the header starting with Id, then one line
    // per wine.
    EXPECT_EQ(lines[0], QStringLiteral("WHERE WINE.Id_File=1 AND WINE.Id_Region=4"));
    EXPECT_EQ(lines[1], QStringLiteral("ORDER BY WINE.Id DESC"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Id\t")));

    // Without --dossier the filter is for dossier 1; each --filter replaces a saved field, and the
    // category's quote is doubled in the SQL.
    r = cli({QStringLiteral("--data"), d, QStringLiteral("view"), QStringLiteral("--filter"),
             QStringLiteral("Ed_Category=Vin d'honneur"), QStringLiteral("--filter"), QStringLiteral("Ed_Region=Région")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Exactly four lines: WHERE, ORDER BY, header and wine 3 alone.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("WHERE WINE.Id_File=1 AND WINE.Category='Vin d''honneur'"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("3\t")));
    // An unknown field name is a usage error with status 2.
    EXPECT_EQ(
        cli({QStringLiteral("--data"), d, QStringLiteral("view"), QStringLiteral("--filter"), QStringLiteral("Ed_Nope=1")}).code,
        2);
}

// upgrade runs the pending scripts as the program's start does and prints
// what they added to the log; init on an existing folder does the same.
TEST(Cli, UpgradeRunsThePendingScriptsAndPrintsTheirLog)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_EQ(cli({QStringLiteral("--data"), d, QStringLiteral("init")}).code, 0);
    // Drops the Food column and the ID_CLASS -99 rows so that the upgrade scripts have work
    // pending again.
    const auto makeOlder = [&] {
        Connection c;
        c.openFile(d + QStringLiteral("/Data/Access/TONNEL.MDB"));
        c.exec(QStringLiteral("ALTER TABLE WINE DROP COLUMN Food"));
        c.exec(QStringLiteral("DELETE FROM OBJECT_VAL_STR WHERE ID_CLASS=-99"));
    };
    makeOlder();
    CliRun r = cli({QStringLiteral("--data"), d, QStringLiteral("upgrade")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n');
    // Each log line printed contains " : "; the re-added column appears once and one backup is
    // reported.
    EXPECT_TRUE(lines.filter(QStringLiteral(" : SQL:ALTER TABLE WINE ADD COLUMN Food LONGTEXT (Ok)")).size() == 1)
        << r.out.toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral(" : SAUVEGARDE:")).size() == 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("MISE A JOUR TERMINE"))) << r.out.toStdString();
    // The first SQL line printed is also written to Maj.Log in the data folder.
    EXPECT_TRUE(
        QString::fromUtf8(readFile(d + QStringLiteral("/Maj.Log"))).contains(lines.filter(QStringLiteral("SQL:")).value(0)));
    // The upgrade leaves exactly one backup file in Backup/Maj.
    EXPECT_EQ(QDir(d + QStringLiteral("/Backup/Maj")).entryList(QDir::Files).size(), 1);
    {
        Connection c;
        c.openFile(d + QStringLiteral("/Data/Access/TONNEL.MDB"));
        // After the upgrade the database records the program's version.
        EXPECT_EQ(dbversion::read(c), QStringLiteral(TONNEL_VERSION));
    }
    // Nothing pending: nothing printed.
    r = cli({QStringLiteral("--data"), d, QStringLiteral("upgrade")});
    // With nothing pending, the upgrade prints nothing.
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();

    makeOlder();
    // init on an existing folder runs the same pending scripts and prints their log.
    r = cli({QStringLiteral("--data"), d, QStringLiteral("init")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("SQL:ALTER TABLE WINE ADD COLUMN Food LONGTEXT (Ok)"))) << r.out.toStdString();

    // A script that stops is kept and named, with status 1.
    writeFile(d + QStringLiteral("/Local.maj"), "TableEmpty(NOWHERE)\nEND\n");
    // A Local.maj script whose TableEmpty names a missing table stops the upgrade with status 1;
    // the script is named on stderr and kept on disk.
    r = cli({QStringLiteral("--data"), d, QStringLiteral("upgrade")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Local.maj"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("ARRET DE LA MISE A JOUR"))) << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/Local.maj")));
}

// "about" says what the About window says: the database in use, its size
// in French units, the libraries and the licence; a folder without a
// database says so with status 1.
TEST(Cli, AboutNamesTheDatabaseAndItsSize)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_EQ(cli({QStringLiteral("--data"), d, QStringLiteral("init")}).code, 0);
    CliRun r = cli({QStringLiteral("--data"), d, QStringLiteral("about")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QHash<QString, QString> said;
    // Maps each line's first tab-separated field to the rest of that line.
    for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts))
        said.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
    const QString database = QDir::cleanPath(d + QStringLiteral("/Data/Access/TONNEL.MDB"));
    EXPECT_EQ(said.value(QStringLiteral("Base de données")), database);
    // The size text is compared with programinfo::sizeText for the same file size.
    EXPECT_EQ(said.value(QStringLiteral("Taille")), programinfo::sizeText(QFileInfo(database).size()));
    // The SQLite entry must be a version of three dotted numbers.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(said.value(QStringLiteral("SQLite"))).hasMatch());
    EXPECT_EQ(said.value(QStringLiteral("Licence")), QStringLiteral("GPL-3.0-or-later"));

    // Without the database file, "about" fails with status 1 and says it cannot be found.
    QFile::remove(database);
    r = cli({QStringLiteral("--data"), d, QStringLiteral("about")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("introuvable"))) << r.err.toStdString();
}
