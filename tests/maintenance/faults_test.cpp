// Backup, restore and compaction under faults, through tonnel-cli as a user
// runs it: a full disk (a file-size limit on the process), kill -9 at random
// moments, a read-only data folder, hostile archives, a damaged database.
// After each: the database passes the engine's integrity check, it holds the
// wines and pictures of before or of the archive (never a mix), no work file
// is left, and what the user reads is French.
//
// TONNEL_FAULT_ROUNDS raises the number of kills per operation (a soak);
// TONNEL_CLI runs another build of the command line.
#include "platform/cabinet.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>
#include <csignal>
#include <grp.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Limits {
    qint64 fileSize = -1;  // largest file the process may write
    bool asNobody = false; // runs as an unprivileged user
};

struct CliRun {
    int code = -1;
    bool killed = false; // ended by a signal: our kill, or a crash
    QString out, err;
};

QString cli()
{
    return qEnvironmentVariableIsSet("TONNEL_CLI") ? qEnvironmentVariable("TONNEL_CLI") : binary(QStringLiteral("tonnel-cli"));
}

int rounds()
{
    return std::max(25, qEnvironmentVariableIntValue("TONNEL_FAULT_ROUNDS"));
}

CliRun runCli(const QString &data, const QStringList &args, const Limits &limits = {}, int killAfterMs = -1)
{
    QProcess p;
    if (limits.fileSize >= 0 || limits.asNobody) {
        p.setChildProcessModifier([limits] {
            if (limits.fileSize >= 0) {
                // Writes past the limit fail with EFBIG, as on a full disk,
                // instead of the signal ending the process.
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit r{rlim_t(limits.fileSize), rlim_t(limits.fileSize)};
                ::setrlimit(RLIMIT_FSIZE, &r);
            }
            if (limits.asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(99);
        });
    }
    p.start(cli(), QStringList{QStringLiteral("--data"), data} + args);
    p.waitForStarted();
    if (killAfterMs >= 0 && !p.waitForFinished(killAfterMs))
        p.kill();
    p.waitForFinished(120000);
    CliRun r;
    r.killed = p.exitStatus() == QProcess::CrashExit;
    r.code = r.killed ? -1 : p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The first line says in French what happened; the engine's or the
// library's own text may follow on a detail line.
bool isFrench(const QString &message)
{
    const QString first = message.trimmed().section(u'\n', 0, 0);
    if (first.isEmpty())
        return false;
    for (const char *english : {"database", "disk", "attempt to", "file is not", "no such", "unable to", "error", "failed"})
        if (first.contains(QLatin1String(english), Qt::CaseInsensitive))
            return false;
    for (const char *french : {" de ", " la ", " le ", " pas ", " est ", " a ", "é", "è", "à"})
        if (first.contains(QString::fromUtf8(french)))
            return true;
    return false;
}

struct State {
    QMap<qint64, QString> wines;
    QMap<QString, QByteArray> pictures;
    bool operator==(const State &) const = default;
};

QString databaseOf(const QString &data)
{
    return data + QStringLiteral("/Data/Access/TONNEL.MDB");
}

// Runs statements on a database file straight through the engine.
bool sql(const QString &file, const QString &statements)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                  == SQLITE_OK
              && sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QStringList column(const QString &file, const QString &statement)
{
    sqlite3 *db = nullptr;
    QStringList out;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            if (rc != SQLITE_DONE)
                out << QStringLiteral("<error %1>").arg(rc);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// What a data folder holds; empty, with why, when its database fails the
// engine's integrity check.
std::optional<State> stateOf(const QString &data, QString &why)
{
    const QString file = databaseOf(data);
    const QStringList integrity = column(file, QStringLiteral("PRAGMA integrity_check"));
    if (integrity != QStringList{QStringLiteral("ok")}) {
        why = QStringLiteral("integrity_check: ") + integrity.join(u' ') + QStringLiteral(" (")
              + QString::number(QFileInfo(file).size()) + QStringLiteral(" bytes)");
        return std::nullopt;
    }
    State s;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT Id, Title FROM WINE", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        s.wines.insert(sqlite3_column_int64(st, 0),
                       QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
    sqlite3_finalize(st);
    sqlite3_close(db);
    const QString images = data + QStringLiteral("/Data/Images/");
    for (const QString &n : QDir(images).entryList(QDir::Files | QDir::Hidden))
        s.pictures.insert(n, readFile(images + n));
    return s;
}

// Work files of ours anywhere under root. The live database's own journal
// is the engine's: a hot one is rolled back at the next open (the state
// read afterwards shows it), another is ignored and reused.
QStringList leftovers(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (name.startsWith(QStringLiteral(".tonnel-")) || name == u"tonnel.pending" || name == u"tonnel.lock"
            || (name.endsWith(QStringLiteral("-journal")) && name != u"TONNEL.MDB-journal") || name == u"temp.cab")
            found << path + QStringLiteral(" (%1 bytes)").arg(it.fileInfo().size());
    }
    return found;
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

QByteArray randomBytes(int size, const QByteArray &mark)
{
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator::global()->generate(reinterpret_cast<quint32 *>(b.data()), reinterpret_cast<quint32 *>(b.data()) + size / 4);
    return QByteArray("\xff\xd8", 2) + b + mark;
}

} // namespace

class FaultTest : public ::testing::Test
{
protected:
    // One cellar laid out once: a few megabytes of wines and pictures
    // ("before"), and an archive of a different state of it ("archive").
    static void SetUpTestSuite()
    {
        s_root = new QTemporaryDir;
        QFile(s_root->path()).setPermissions(QFileDevice::Permissions(0x7755)); // the archive is read by another user too
        const QString base = s_root->filePath(QStringLiteral("base"));
        ASSERT_EQ(runCli(base, {QStringLiteral("init")}).code, 0);
        ASSERT_TRUE(
            sql(databaseOf(base), QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<6000) "
                                                 "INSERT INTO WINE (Id_File, Title, Remark1) SELECT 1, 'Vin ' || i, "
                                                 "hex(randomblob(300)) FROM n; VACUUM;")));
        const QStringList ids = column(databaseOf(base), QStringLiteral("SELECT Id FROM WINE ORDER BY Id LIMIT 40"));
        for (const QString &id : ids)
            writeFile(base + QStringLiteral("/Data/Images/Wine") + id + QStringLiteral(".jpg"),
                      randomBytes(40000, "avant " + id.toUtf8()));

        const QString other = s_root->filePath(QStringLiteral("other"));
        copyFolder(base, other);
        ASSERT_TRUE(sql(databaseOf(other), QStringLiteral("DELETE FROM WINE WHERE Id % 3 = 0; "
                                                          "UPDATE WINE SET Title = Title || ' (archive)' WHERE Id % 3 = 1")));
        const QString images = other + QStringLiteral("/Data/Images/");
        for (int i = 0; i < ids.size(); ++i) {
            const QString name = QStringLiteral("Wine") + ids[i] + QStringLiteral(".jpg");
            if (i % 2)
                QFile::remove(images + name);
            else
                writeFile(images + name, randomBytes(30000, "archive " + ids[i].toUtf8()));
        }
        for (int i = 0; i < 5; ++i)
            writeFile(images + QStringLiteral("Wine90000%1.jpg").arg(i), randomBytes(20000, "nouvelle"));
        s_archive = s_root->filePath(QStringLiteral("archive.bkp"));
        ASSERT_EQ(runCli(other, {QStringLiteral("backup"), s_archive}).code, 0);

        QString why;
        const auto before = stateOf(base, why);
        const auto archived = stateOf(other, why);
        ASSERT_TRUE(before && archived) << why.toStdString();
        s_before = *before;
        s_archived = *archived;
        ASSERT_NE(s_before.wines, s_archived.wines);
        s_base = base;
    }

    static void TearDownTestSuite()
    {
        delete s_root;
        s_root = nullptr;
    }

    void SetUp() override { ASSERT_NE(s_root, nullptr); }

    // A fresh copy of the cellar "before".
    QString freshCellar()
    {
        const QString data = m_dir.filePath(QStringLiteral("cave%1").arg(++m_count));
        copyFolder(s_base, data);
        return data;
    }

    // What the next command finds after a fault: the folder is settled and
    // holds one of the allowed states, whole, with nothing left over.
    ::testing::AssertionResult settled(const QString &data, const QList<State> &allowed, const QString &others = {})
    {
        const CliRun next = runCli(data, {QStringLiteral("sql"), QStringLiteral("SELECT Count(*) FROM WINE")});
        if (next.code != 0)
            return ::testing::AssertionFailure() << "next command: " << next.err.toStdString();
        if (!next.err.isEmpty() && !isFrench(next.err))
            return ::testing::AssertionFailure() << "not French: " << next.err.toStdString();
        QString why;
        const auto state = stateOf(data, why);
        if (!state)
            return ::testing::AssertionFailure() << why.toStdString();
        // The history lists only archives that exist.
        for (const QString &path :
             column(databaseOf(data), QStringLiteral("SELECT Path FROM BACKUP WHERE Description LIKE 'Sauv%'")))
            if (!QFileInfo::exists(path))
                return ::testing::AssertionFailure() << "the history lists a missing archive: " << path.toStdString();
        if (!allowed.contains(*state)) {
            const bool winesKnown = state->wines == s_before.wines || state->wines == s_archived.wines;
            return ::testing::AssertionFailure()
                   << (winesKnown ? "pictures of one state with the wines of another" : "wines of neither state") << " ("
                   << state->wines.size() << " wines, " << state->pictures.size() << " pictures)";
        }
        QStringList left = leftovers(data);
        if (!others.isEmpty())
            left += leftovers(others);
        if (!left.isEmpty())
            return ::testing::AssertionFailure() << "left over: " << left.join(u' ').toStdString();
        return ::testing::AssertionSuccess();
    }

    // How long an operation takes on this machine (the quickest of three
    // runs, a first run being slowed by cold caches), to kill it anywhere within.
    int durationOf(const QStringList &args)
    {
        qint64 quickest = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            const QString data = freshCellar();
            QElapsedTimer t;
            t.start();
            const CliRun r = runCli(data, args);
            quickest = std::min(quickest, t.elapsed());
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            QDir(data).removeRecursively();
        }
        return std::max(20, int(quickest));
    }

    // Kills the operation at random moments, each on a fresh copy, until
    // rounds() kills have landed before it ended; every time the next
    // command finds an allowed state. A run that ended before its kill
    // narrows the span the moments are drawn from. Prints the tally.
    void killLoop(const char *name, const std::function<QStringList(int)> &args, const QList<State> &allowed,
                  const QString &others = {})
    {
        int span = durationOf(args(0)) * 11 / 10;
        int runs = 0, interrupted = 0, failures = 0;
        while (interrupted < rounds() && runs < 4 * rounds()) {
            const QString data = freshCellar();
            const int delay = int(QRandomGenerator::global()->bounded(span));
            const CliRun r = runCli(data, args(++runs), {}, delay);
            interrupted += r.killed;
            if (!r.killed)
                span = std::max(10, delay);
            const auto ok = settled(data, allowed, others);
            failures += !ok;
            EXPECT_TRUE(ok) << name << ", kill after " << delay << " ms";
            QDir(data).removeRecursively();
        }
        std::printf("[ faults ] %s: %d runs, %d killed before the end, %d failures\n", name, runs, interrupted, failures);
        EXPECT_GE(interrupted, rounds());
    }

    // Runs the operation under each file-size limit: it fails in French and
    // leaves the cellar as it was.
    void diskFullLoop(const char *name, const QStringList &args, const QList<qint64> &limits, const QString &others = {})
    {
        int failures = 0;
        for (const qint64 limit : limits) {
            const QString data = freshCellar();
            const CliRun r = runCli(data, args, {limit});
            const bool refused = r.code != 0 && !r.killed && isFrench(r.err);
            const auto ok = settled(data, {s_before}, others);
            failures += !refused || !ok;
            EXPECT_TRUE(refused) << name << " limit " << limit << ": " << r.code << " " << r.err.toStdString();
            EXPECT_TRUE(ok) << name << " limit " << limit;
            QDir(data).removeRecursively();
        }
        std::printf("[ faults ] %s on a full disk: %d runs, %d failures\n", name, int(limits.size()), failures);
    }

    qint64 databaseSize() const { return QFileInfo(databaseOf(s_base)).size(); }

    static QTemporaryDir *s_root;
    static QString s_base, s_archive;
    static State s_before, s_archived;
    QTemporaryDir m_dir;
    int m_count = 0;
};

QTemporaryDir *FaultTest::s_root = nullptr;
QString FaultTest::s_base;
QString FaultTest::s_archive;
State FaultTest::s_before;
State FaultTest::s_archived;

TEST_F(FaultTest, KilledCompactionLeavesTheDatabaseWhole)
{
    killLoop("compact", [](int) { return QStringList{QStringLiteral("compact")}; }, {s_before});
}

TEST_F(FaultTest, KilledBackupLeavesTheCellarAndNoHalfArchive)
{
    const QString out = m_dir.filePath(QStringLiteral("sorties"));
    killLoop(
        "backup",
        [&](int i) {
            return QStringList{QStringLiteral("backup"), out + QStringLiteral("/s%1.bkp").arg(i)};
        },
        {s_before}, out);
    // An archive under its name is complete (the database, every picture and
    // the sealed list of them); nothing else stands beside it.
    for (const QString &name : QDir(out).entryList(QDir::Files | QDir::Hidden)) {
        SCOPED_TRACE(name.toStdString());
        const QStringList items = cabinet::list(out + u'/' + name);
        EXPECT_TRUE(items.contains(QStringLiteral("TONNEL.MDB")));
        EXPECT_TRUE(items.contains(QStringLiteral("TONNEL.SUM")));
        EXPECT_EQ(items.size(), s_before.pictures.size() + 2);
    }
}

TEST_F(FaultTest, KilledRestoreLeavesOneStateNeverAMix)
{
    killLoop("restore", [](int) { return QStringList{QStringLiteral("restore"), s_archive}; }, {s_before, s_archived});
}

// Limits spread over [0, size): each stops the operation at another point.
QList<qint64> limitsBelow(qint64 size, int count = 10)
{
    QList<qint64> out;
    for (int i = 0; i < count; ++i)
        out << size * i / count;
    return out;
}

TEST_F(FaultTest, FullDiskDuringCompactionKeepsTheDatabase)
{
    diskFullLoop("compact", {QStringLiteral("compact")}, limitsBelow(databaseSize()));
}

TEST_F(FaultTest, FullDiskDuringBackupWritesNoArchive)
{
    const QString out = m_dir.filePath(QStringLiteral("pleine"));
    // The compacted copy is as large as the database, the archive smaller.
    diskFullLoop("backup", {QStringLiteral("backup"), out + QStringLiteral("/s.bkp")}, limitsBelow(databaseSize()), out);
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FaultTest, FullDiskDuringRestoreReplacesNothing)
{
    // The largest file extracted is the archive's database.
    diskFullLoop("restore", {QStringLiteral("restore"), s_archive}, limitsBelow(databaseSize() * 2 / 3));
}

// The program's own files cannot be a backup's target: the live database
// would be destroyed, and a file in the data folder taken for one of ours.
TEST_F(FaultTest, BackupIntoTheDataFolderIsRefused)
{
    const QString data = freshCellar();
    const QByteArray database = readFile(databaseOf(data));
    const QStringList targets = {databaseOf(data), data + QStringLiteral("/Data/Images/s.bkp"),
                                 data + QStringLiteral("/Data/s.bkp"), data + QStringLiteral("/Data/Access/../s.bkp")};
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        const CliRun r = runCli(data, {QStringLiteral("backup"), target});
        EXPECT_NE(r.code, 0);
        EXPECT_TRUE(isFrench(r.err)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("dossier des données"))) << r.err.toStdString();
        EXPECT_EQ(readFile(databaseOf(data)), database);
        EXPECT_TRUE(settled(data, {s_before}));
    }
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Data/s.bkp")));
}

// Each archive is refused before anything is replaced, and says why.
TEST_F(FaultTest, HostileArchivesReplaceNothing)
{
    const QString work = m_dir.filePath(QStringLiteral("hostile"));
    QDir().mkpath(work);
    const QString template_ = programFolder() + QStringLiteral("Ressources/DB/Data/Access/TONNEL.MDB");
    // An archive holding a database made from the cellar's, changed by statements.
    const auto withDatabase = [&](const QString &name, const QString &statements) -> QString {
        const QString db = work + u'/' + name + QStringLiteral(".mdb");
        QFile::copy(template_, db);
        EXPECT_TRUE(statements.isEmpty() || sql(db, statements)) << name.toStdString();
        const QString archive = work + u'/' + name + QStringLiteral(".bkp");
        cabinet::write(archive, {{db, QStringLiteral("TONNEL.MDB")}});
        return archive;
    };
    const auto minimal = [&]() -> QString {
        const QString db = work + QStringLiteral("/minimal.mdb");
        sql(db, QStringLiteral("CREATE TABLE WINE (Id INTEGER PRIMARY KEY, Id_File INTEGER, Title TEXT); "
                               "CREATE TABLE PROFILES (ID INTEGER PRIMARY KEY, LoginName TEXT)"));
        cabinet::write(work + QStringLiteral("/minimal.bkp"), {{db, QStringLiteral("TONNEL.MDB")}});
        return work + QStringLiteral("/minimal.bkp");
    };
    const auto corrupt = [&]() -> QString {
        const QString archive = withDatabase(QStringLiteral("corrupt"), {});
        const QString db = work + QStringLiteral("/corrupt.mdb");
        QFile f(db);
        f.open(QIODevice::ReadWrite);
        f.seek(f.size() / 2 / 4096 * 4096);
        f.write(QByteArray(8192, '\x5a'));
        f.close();
        cabinet::write(archive, {{db, QStringLiteral("TONNEL.MDB")}});
        return archive;
    };
    const auto huge = [&]() -> QString {
        // The listing says 3.75 GB once extracted; the archive holds a few kilobytes.
        writeFile(work + QStringLiteral("/small.jpg"), "jpeg");
        const QString archive = work + QStringLiteral("/huge.bkp");
        cabinet::write(archive, {{work + QStringLiteral("/small.jpg"), QStringLiteral("Wine1.jpg")},
                                 {template_, QStringLiteral("TONNEL.MDB")}});
        QFile f(archive);
        f.open(QIODevice::ReadWrite);
        QByteArray header = f.read(36);
        const quint32 files = qFromLittleEndian<quint32>(header.constData() + 16);
        f.seek(files);
        const quint32 declared = 0xF0000000u;
        f.write(reinterpret_cast<const char *>(&declared), 4);
        f.close();
        return archive;
    };
    const auto text = [&]() -> QString {
        writeFile(work + QStringLiteral("/text.mdb"), QByteArray(8192, 't'));
        cabinet::write(work + QStringLiteral("/text.bkp"), {{work + QStringLiteral("/text.mdb"), QStringLiteral("TONNEL.MDB")}});
        return work + QStringLiteral("/text.bkp");
    };
    struct Case {
        const char *name;
        std::function<QString()> make;
        const char *why;
    };
    const std::vector<Case> cases = {
        {"minimal schema", minimal, "la table BOTTLE manque"},
        {"missing column",
         [&] { return withDatabase(QStringLiteral("column"), QStringLiteral("ALTER TABLE BOTTLE DROP COLUMN Quantity")); },
         "n'a pas les colonnes Quantity"},
        {"corrupt database", corrupt, "endommagée"},
        {"trigger",
         [&] {
             return withDatabase(QStringLiteral("trigger"),
                                 QStringLiteral("CREATE TRIGGER purge AFTER INSERT ON BACKUP BEGIN DELETE FROM WINE; END"));
         },
         "déclencheur (purge)"},
        {"view", [&] { return withDatabase(QStringLiteral("view"), QStringLiteral("CREATE VIEW v AS SELECT * FROM WINE")); },
         "vue (v)"},
        {"index of its own",
         [&]() -> QString {
             return withDatabase(QStringLiteral("index"), QStringLiteral("CREATE INDEX upper_title ON WINE (upper(Title))"));
         },
         "upper_title"},
        {"plain index of its own",
         [&]() -> QString { return withDatabase(QStringLiteral("plain"), QStringLiteral("CREATE INDEX extra ON WINE (Title)")); },
         "index inconnu (extra)"},
        {"newer version",
         [&] {
             return withDatabase(QStringLiteral("newer"),
                                 QStringLiteral("UPDATE OBJECT_VAL_STR SET VALUE='9.99' WHERE ID_CLASS=-99 AND USERID=-99"));
         },
         "version plus récente"},
        {"huge declared sizes", huge, "Mo une fois décompressée"},
        {"not a database", text, "n'est pas une base de données utilisable"},
        {"not an archive", [&]() -> QString { return template_; }, "ce n'est pas une archive de sauvegarde"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = c.make();
        const QString data = freshCellar();
        const CliRun r = runCli(data, {QStringLiteral("restore"), archive});
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(isFrench(r.err)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.why))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Rien n'a été remplacé"))) << r.err.toStdString();
        EXPECT_TRUE(settled(data, {s_before}));
        EXPECT_EQ(column(databaseOf(data), QStringLiteral("SELECT Count(*) FROM BACKUP WHERE Description LIKE 'Restauration%'")),
                  QStringList{QStringLiteral("0")});
        QDir(data).removeRecursively();
    }
}

// Nothing can be written there, not even the history: the backup is made
// all the same, and the user told that the history is not updated; what
// would write refuses, in French, and changes nothing.
TEST_F(FaultTest, ReadOnlyDataFolder)
{
    const QString data = freshCellar();
    const QString out = m_dir.filePath(QStringLiteral("ouvert"));
    QDir().mkpath(out);
    QFile(out).setPermissions(QFileDevice::Permissions(0x7777));
    const bool root = ::geteuid() == 0;
    // As root, permissions do not hold: the commands run as another user,
    // to whom the folder is read-only.
    for (QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (it.fileInfo().isDir())
            QFile(path).setPermissions(path == out ? QFileDevice::Permissions(0x7777)
                                       : root      ? QFileDevice::Permissions(0x7755)
                                                   : QFileDevice::Permissions(0x5555));
        else if (path.startsWith(data))
            QFile(path).setPermissions(root ? QFileDevice::Permissions(0x6644) : QFileDevice::Permissions(0x4444));
    }
    QFile(m_dir.path()).setPermissions(QFileDevice::Permissions(0x7755));
    const Limits limits{-1, root};
    const QByteArray database = readFile(databaseOf(data));

    const QString archive = out + QStringLiteral("/lecture.bkp");
    CliRun r = runCli(data, {QStringLiteral("backup"), archive}, limits);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(archive).isFile());
    EXPECT_TRUE(r.err.contains(QStringLiteral("l'historique des sauvegardes n'a pas pu être mis à jour"))) << r.err.toStdString();
    EXPECT_TRUE(isFrench(r.err)) << r.err.toStdString();
    EXPECT_TRUE(cabinet::list(archive).contains(QStringLiteral("TONNEL.MDB")));

    for (const QStringList &args : {QStringList{QStringLiteral("compact")}, QStringList{QStringLiteral("restore"), s_archive},
                                    QStringList{QStringLiteral("sql"), QStringLiteral("DELETE FROM WINE")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        r = runCli(data, args, limits);
        EXPECT_NE(r.code, 0);
        EXPECT_TRUE(isFrench(r.err)) << r.err.toStdString();
    }
    EXPECT_EQ(readFile(databaseOf(data)), database);
    QString why;
    EXPECT_EQ(stateOf(data, why), s_before) << why.toStdString();
    EXPECT_TRUE(leftovers(data).isEmpty() && leftovers(out).isEmpty());
    for (QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
        QFile(it.next()).setPermissions(QFileDevice::Permissions(0x7700));
}

// Pages of wines overwritten: compaction repairs what can be read, says
// what was lost, and keeps the damaged file.
TEST_F(FaultTest, DamagedDatabaseIsRepairedByCompaction)
{
    const QString data = freshCellar();
    const QString file = databaseOf(data);
    const QStringList pages = column(file, QStringLiteral("SELECT pageno FROM dbstat WHERE name='WINE' AND pagetype='leaf' "
                                                          "ORDER BY pageno LIMIT 2 OFFSET 40"));
    ASSERT_EQ(pages.size(), 2) << "the engine's page table (dbstat) is needed to find the pages";
    const QStringList pageSize = column(file, QStringLiteral("PRAGMA page_size"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    for (const QString &page : pages) {
        f.seek((page.toLongLong() - 1) * pageSize.value(0).toLongLong());
        f.write(QByteArray(pageSize.value(0).toInt(), '\xa5'));
    }
    f.close();
    ASSERT_NE(column(file, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    // Reading it says so in French, with what to do.
    CliRun r = runCli(data, {QStringLiteral("sql"), QStringLiteral("SELECT Count(*) FROM WINE WHERE Remark1 LIKE '%x%'")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(isFrench(r.err) && r.err.contains(QStringLiteral("Compacter/Réparer"))) << r.err.toStdString();

    const QStringList otherTables = {QStringLiteral("BOTTLE"), QStringLiteral("HISTORIC"), QStringLiteral("WINE_APPELLATION")};
    QStringList countsBefore;
    for (const QString &t : otherTables)
        countsBefore << column(file, QStringLiteral("SELECT Count(*) FROM ") + t);

    r = runCli(data, {QStringLiteral("compact")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QString report = r.out + r.err;
    EXPECT_TRUE(report.contains(QStringLiteral("était endommagée"))) << report.toStdString();
    const QRegularExpression line(QStringLiteral("WINE : (\\d+) ligne\\(s\\) récupérée\\(s\\), (\\d+) perdue\\(s\\)"));
    const auto m = line.match(report);
    ASSERT_TRUE(m.hasMatch()) << report.toStdString();
    const qint64 recovered = m.captured(1).toLongLong(), lost = m.captured(2).toLongLong();
    EXPECT_EQ(recovered + lost, s_before.wines.size());
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, 200);

    EXPECT_EQ(column(file, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(column(file, QStringLiteral("SELECT Count(*) FROM WINE")), QStringList(QString::number(recovered)));
    for (int i = 0; i < otherTables.size(); ++i)
        EXPECT_EQ(column(file, QStringLiteral("SELECT Count(*) FROM ") + otherTables[i]).value(0), countsBefore[i])
            << otherTables[i].toStdString();
    // New wines do not take the ids of lost ones: pictures are named after them.
    EXPECT_EQ(column(file, QStringLiteral("SELECT seq >= (SELECT max(Id) FROM WINE) FROM sqlite_sequence WHERE name='WINE'")),
              QStringList{QStringLiteral("1")});
    const QStringList kept = QDir(data + QStringLiteral("/Data/Access")).entryList({QStringLiteral("TONNEL_ENDOMMAGEE_*.MDB")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(report.contains(kept.first()));
    EXPECT_TRUE(leftovers(data).isEmpty());
}

// The comparison function registered on every connection works without
// recursion: a long text against a long pattern neither crashes the
// process nor takes long.
TEST_F(FaultTest, LongLikePatternDoesNotCrash)
{
    const QString data = freshCellar();
    ASSERT_TRUE(sql(databaseOf(data), QStringLiteral("INSERT INTO WINE (Id, Id_File, Title, Remark1) "
                                                     "VALUES (999999, 1, printf('%.300000c', 'a'), "
                                                     "replace(printf('%.150000c', 'x'), 'x', '%a'))")));
    const CliRun r = runCli(data, {QStringLiteral("sql"), QStringLiteral("SELECT Count(*) FROM WINE w, WINE p WHERE w.Id=999999 "
                                                                         "AND p.Id=999999 AND w.Title LIKE p.Remark1")});
    EXPECT_FALSE(r.killed) << "the process crashed";
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Count(*)\n1\n"));
}

// A database emptied to 0 bytes says so, and what to do; not that an update is needed.
TEST_F(FaultTest, EmptiedDatabaseSaysWhatToDo)
{
    const QString data = freshCellar();
    QFile(databaseOf(data)).resize(0);
    const CliRun r = runCli(data, {QStringLiteral("sql"), QStringLiteral("SELECT Count(*) FROM WINE")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(isFrench(r.err)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("est vide (0 octets)"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("restore"))) << r.err.toStdString();
}
