/*
 * Tests the database upgrade: upgradescript::parse turns each script line into a rule with its
 * arguments, and dbversion turns version strings into comparable numbers. upgrade::runScript walks
 * a script line by line, running statements, conversions, compaction and picture work. Test rules
 * open a block that is skipped up to its END, and every step is logged with a time stamp. The
 * UpgradeTest fixture writes scripts into the user data folder, runs them on its database with
 * importers that record their calls, and reads the log back without stamps. The last tests drive
 * upgradeDatabase, pending and upgradeTemplate, which pick scripts from the program and user
 * folders and keep the old version when a script stops.
 */
#include "support/files.h"
#include "support/fixtures.h"

#include "maintenance/compact.h"
#include "platform/prompt.h"
#include "storage/dbversion.h"
#include "storage/schema.h"
#include "storage/upgrade.h"
#include "storage/upgradescript.h"
#include "storage/upgradesteps.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <functional>

using upgradescript::Rule;

TEST(UpgradeScript, EachLineTakesTheFirstRuleOfTheLanguageWithItsArguments)
{
    // A line, the rule it must give, its exact arguments, and whether the variant flag is set,
    // which the "Copy" suffix or a trailing ResizeBitmapDataBaseInWhiteRect word turns on.
    struct Case {
        const char *line;
        Rule rule;
        QList<const char *> args;
        bool variant = false;
    };
    // 300 characters, more than the 255 that parse keeps of one argument.
    const QString longName(300, u'x');
    const Case cases[] = {
        {"// Accords mets et vins", Rule::Comment, {" Accords mets et vins"}},
        {"NotFieldType(WINE.Rate,ftSmallint)", Rule::NotFieldType, {"WINE", "Rate", "ftSmallint"}},
        {"NotFieldExists(WINE.Food)", Rule::NotFieldExists, {"WINE", "Food"}},
        {"FieldExists(WINE.Food)", Rule::FieldExists, {"WINE", "Food"}},
        {"NotTableExists(BACKUP)", Rule::NotTableExists, {"BACKUP"}},
        {"TableExists(BACKUP)", Rule::TableExists, {"BACKUP"}},
        {"TableEmpty(SQL_TREE)", Rule::TableEmpty, {"SQL_TREE"}},
        {"ConvertStatScript{Croissant}", Rule::ConvertStatScript, {"Croissant"}},
        {"ConvertQueryScript", Rule::ConvertQueryScript, {}},
        // A comma or a parenthesis inside a quoted argument stays in it.
        {"ReplaceStringInQueryScript('WINE.Food, x','Nz(WINE.Food)')",
         Rule::ReplaceStringInQueryScript,
         {"WINE.Food, x", "Nz(WINE.Food)"}},
        {"ReplaceStringInStatScript('A','B')", Rule::ReplaceStringInStatScript, {"A", "B"}},
        {"ExtractImageToJpeg('WINE','Img1','W')", Rule::ExtractImageToJpeg, {"WINE", "Img1", "W"}},
        {"ExtractImageToJpegCopy('WINE','Img1','W')", Rule::ExtractImageToJpeg, {"WINE", "Img1", "W"}, true},
        {"ExtractJpegImage('PROFILES','Image','P')", Rule::ExtractJpegImage, {"PROFILES", "Image", "P"}},
        {"ResizeBitmapInDataBase('WINE','Img1','100','80')", Rule::ResizeBitmapInDataBase, {"WINE", "Img1", "100", "80"}},
        {"ResizeBitmapInDataBase('WINE','Img1','100','80') ResizeBitmapDataBaseInWhiteRect",
         Rule::ResizeBitmapInDataBase,
         {"WINE", "Img1", "100", "80"},
         true},
        {"ConvertBitmapToJpegInDataBase('WINE','Img1')", Rule::ConvertBitmapToJpegInDataBase, {"WINE", "Img1"}},
        {"CompactDataBase(TONNEL.MDB)", Rule::CompactDataBase, {"TONNEL.MDB"}},
        // Braces inside the statement's texts stay in it.
        {"SqlExe{UPDATE STAT_QUERY SET Remark='{Croissant}'}", Rule::SqlExe, {"UPDATE STAT_QUERY SET Remark='{Croissant}'"}},
        // Key words are matched anywhere, case-sensitively, in the language's order.
        {"  SqlExe{DELETE FROM BACKUP} // TableExists", Rule::TableExists, {""}},
        {"sqlexe{DELETE FROM BACKUP}", Rule::None, {}},
        {"END", Rule::None, {}},
        {"", Rule::None, {}},
        {"NotFieldExists WINE Food", Rule::NotFieldExists, {"", ""}},
    };
    // The argument list must match exactly, so a rule found without its brackets gives empty
    // strings, as "NotFieldExists WINE Food" gives two.
    for (const Case &c : cases) {
        const upgradescript::Command got = upgradescript::parse(QString::fromUtf8(c.line));
        EXPECT_EQ(got.rule, c.rule) << c.line;
        QStringList expected;
        for (const char *a : c.args)
            expected << QString::fromUtf8(a);
        EXPECT_EQ(got.args, expected) << c.line;
        EXPECT_EQ(got.variant, c.variant) << c.line;
    }
    // The 300-character argument comes back cut to 255, whether it is in braces or in parentheses.
    EXPECT_EQ(upgradescript::parse(QStringLiteral("SqlExe{%1}").arg(longName)).args.value(0).size(), 255);
    EXPECT_EQ(upgradescript::parse(QStringLiteral("TableExists(%1)").arg(longName)).args.value(0).size(), 255);

    // END counts in any letter case and with anything after it, as long as it opens the line; a
    // leading space or comment, or a shorter word, does not count.
    for (const char *end : {"END", "end", "Endif", "END // bloc"})
        EXPECT_TRUE(upgradescript::endsBlock(QString::fromLatin1(end))) << end;
    for (const char *other : {" END", "EN", "// END"})
        EXPECT_FALSE(upgradescript::endsBlock(QString::fromLatin1(other))) << other;
}

TEST(UpgradeScript, VersionsCompareAsTheirDigits)
{
    // 1.93 against 1.9 is 193 against 19: the database counts as older.
    EXPECT_LT(dbversion::number(QStringLiteral("1.9")), dbversion::number(QStringLiteral("1.93")));
    // The digits are joined with the dot dropped, so "1.93" is 193 and "1.9" is 19; a letter
    // anywhere gives 0.
    EXPECT_EQ(dbversion::number(QStringLiteral("1.93")), 193);
    EXPECT_EQ(dbversion::number(QStringLiteral("0")), 0);
    EXPECT_EQ(dbversion::number(QStringLiteral("1.9a")), 0);
    // The script name is "BD_" plus the joined digits plus ".maj".
    EXPECT_EQ(app::upgradeScriptName(QStringLiteral("1.93")), QStringLiteral("BD_193.maj"));
}

TEST(UpgradeScript, LogLinesCarryTheDateAndTime)
{
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 2));
    // The stamp is day/month/year-hour:minute:second, then " : ", then the message. An empty
    // message gives an empty line with no stamp.
    EXPECT_EQ(upgrade::logLine(when, QStringLiteral("SQL:x (Ok)")), QStringLiteral("07/03/2026-09:05:02 : SQL:x (Ok)"));
    EXPECT_EQ(upgrade::logLine(when, QString()), QString());
    // The copy goes under Backup/Maj of the user data folder. Its name is the database's base name
    // in upper case, "_ACCESS_BACKUP_MAJ_", a 14-digit day-month-year-time stamp, and ".bkp".
    EXPECT_EQ(upgrade::safetyCopyPath(QStringLiteral("/u/"), QStringLiteral("/d/Access/tonnel.mdb"), when),
              QStringLiteral("/u/Backup/Maj/TONNEL_ACCESS_BACKUP_MAJ_07032026090502.bkp"));
}

namespace {

// The last message of a run that reached the end of its script; tests look for it to tell a
// finished run from a stopped one.
const QString kBanner = QStringLiteral("********************* MISE A JOUR TERMINE *********************");

class UpgradeTest : public CellarTest
{
protected:
    // The log is opened after the base set-up because its path is built from userData().
    void SetUp() override
    {
        CellarTest::SetUp();
        m_log = upgrade::Log(upgrade::logPath(userData()));
    }

    // Writes the text as UTF-8 under the user data folder and returns its path; the name is
    // test.maj unless one is given.
    QString script(const QString &text, const QString &name = QStringLiteral("test.maj"))
    {
        const QString path = userData() + name;
        writeFile(path, text.toUtf8());
        return path;
    }

    upgrade::Target target()
    {
        // Holds the fixture's connection, the database path, the data folder, and a callback that
        // reconnects the data module with its settings. The safety-copy test relies on the script
        // running on that reopened connection.
        return {db(), data().settings().databasePath(), data().dataFolder(), [this] { data().connectTo(data().settings()); }};
    }

    // The services, with importers of the shipped definitions that note
    // what they were given.
    upgrade::Services services()
    {
        // Starts from the real services and swaps in only the two importers.
        upgrade::Services s = maintenance::upgradeServices();
        // Adds one SQL_TREE row so the tree is no longer empty, records the folder it was given,
        // and reports 2 imported.
        s.importQueries = [this](Connection &c, const QString &folder) {
            c.exec(QStringLiteral("INSERT INTO SQL_TREE (Id_File, NodeTitle) VALUES (-1, 'Vins')"));
            m_imported << QStringLiteral("requêtes ") + folder;
            return 2;
        };
        // The text "refus" makes it throw DbError, so a failed conversion can be checked in the
        // log. No row is added and nothing is recorded in that case.
        s.importStatistics = [this](Connection &c, const QString &folder, const QString &text) {
            if (text == u"refus")
                throw DbError(QStringLiteral("fichier illisible"));
            c.exec(QStringLiteral("INSERT INTO STAT_TREE (Id_File, NodeTitle) VALUES (-1, 'Vins')"));
            m_imported << QStringLiteral("statistiques ") + folder + u' ' + text;
            return 3;
        };
        return s;
    }

    upgrade::Outcome run(const QString &path, bool interactive = false)
    {
        upgrade::Options options;
        options.programFolder = programFolder();
        options.userData = userData();
        options.interactive = interactive;
        // Each status text the run shows is kept in m_status.
        options.status = [this](const QString &s) { m_status << s; };
        return upgrade::runScript(target(), path, options, services(), m_log);
    }

    // The messages of the log file, without their date and time.
    QStringList logged()
    {
        static const QRegularExpression stamp(QStringLiteral(R"(^\d\d/\d\d/\d{4}-\d\d:\d\d:\d\d : )"));
        QStringList out;
        // The last split piece, after the final newline, is left out. Empty lines are kept, which
        // is why the expected lists end with an empty string after the banner.
        const QStringList lines = QString::fromUtf8(readFile(upgrade::logPath(userData()))).split(u'\n');
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const QString &l = lines[i];
            // Every line kept must be empty or start with a stamp.
            EXPECT_TRUE(l.isEmpty() || stamp.match(l).hasMatch()) << l.toStdString();
            out << QString(l).remove(stamp);
        }
        return out;
    }

    bool hasColumn(const QString &table, const QString &column)
    {
        // Column names are compared without regard to letter case.
        for (const auto &[name, type] : db().columns(table))
            if (name.compare(column, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // The database as an older version left it: no WINE.Food, no saved
    // queries or statistics, no backup history, no version record.
    void makeOlder()
    {
        // Removes everything the shipped script adds, so it has work to do.
        db().exec(QStringLiteral("ALTER TABLE WINE DROP COLUMN Food"));
        for (const char *t : {"BACKUP", "SQL_TREE", "SQL_QUERY", "STAT_TREE", "STAT_QUERY"})
            db().exec(QStringLiteral("DROP TABLE ") + QLatin1String(t));
        // Without the rows of class -99 the database has no version record, and dbversion::read
        // then gives "0".
        db().exec(QStringLiteral("DELETE FROM OBJECT_VAL_STR WHERE ID_CLASS=-99"));
    }

    // Starts with no path and is reopened in SetUp.
    upgrade::Log m_log{QString()};
    QStringList m_status;
    QStringList m_imported;
};

// Encodes a solid-colour image of the given size as PNG bytes in memory.
QByteArray png(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_F(UpgradeTest, ACommentOnlyScriptLogsEachCommentThenTheBanner)
{
    // The blank line logs nothing, the \r of the CRLF ending is dropped, and each comment keeps
    // the text after "//" with its leading space. END outside a block logs nothing.
    const upgrade::Outcome done = run(script(QStringLiteral("// Première\n\n//Seconde\r\nEND\n")));
    EXPECT_TRUE(done.finished);
    EXPECT_EQ(logged(), (QStringList{QStringLiteral(" Première"), QStringLiteral("Seconde"), kBanner, QString()}));
    // The four entries are the two comments, the banner, and the empty line.
    EXPECT_EQ(m_log.added().size(), 4);
}

TEST_F(UpgradeTest, ABlockWhoseChangeIsPresentIsSkippedUpToItsEnd)
{
    // WINE.Food exists, so NotFieldExists is false and its statement is skipped through the
    // lower-case "end", with one "déjà effectuée" message. FieldExists matches "wine.food" in any
    // letter case, so the second block runs.
    run(script(QStringLiteral("NotFieldExists(WINE.Food)\n"
                              "SqlExe{INSERT INTO BACKUP (Description) VALUES ('dans le bloc')}\n"
                              "end\n"
                              "FieldExists(wine.food)\n"
                              "SqlExe{INSERT INTO BACKUP (Description) VALUES ('après')}\n"
                              "END\n")));
    EXPECT_EQ(logged(),
              (QStringList{QStringLiteral("*** Mise à jour déjà effectuée ***"),
                           QStringLiteral("SQL:INSERT INTO BACKUP (Description) VALUES ('après') (Ok)"), kBanner, QString()}));
    EXPECT_EQ(count(QStringLiteral("BACKUP")), 1);
    EXPECT_TRUE(m_status.contains(QStringLiteral("Test de la mise à jour ...")));
}

TEST_F(UpgradeTest, TestsOfTablesTypesAndRowsDecideWhetherTheirBlockRuns)
{
    struct Case {
        const char *test;
        bool runs;
    };
    const Case cases[] = {
        {"NotTableExists(backup)", false},
        {"TableExists(BACKUP)", true},
        {"TableExists(NOWHERE)", false},
        {"NotTableExists(NOWHERE)", true},
        {"TableEmpty(BACKUP)", true},
        {"TableEmpty(PROFILES)", false},
        {"NotFieldType(WINE.Id,ftAutoInc)", false},
        {"NotFieldType(WINE.Title,ftWideString)", false},
        {"NotFieldType(WINE.Title,ftString)", true},
        {"NotFieldType(SQL_TREE.NodeLevel,ftSmallint)", false},
        {"NotFieldType(WINE.Rate,ftInteger)", false},
        {"NotFieldType(WINE.Remark1,ftWideMemo)", false},
        {"NotFieldType(WINE.Alcohol,ftFloat)", false},
        {"NotFieldType(WINE.Img1,ftBlob)", false},
        {"NotFieldType(BACKUP.DateSav,ftDateTime)", false},
        {"NotFieldType(WINE.Title,ftNothing)", true},
    };
    for (const Case &c : cases) {
        // BACKUP is emptied and the log reopened for each case, so one row means the block ran.
        db().exec(QStringLiteral("DELETE FROM BACKUP"));
        m_log = upgrade::Log(upgrade::logPath(userData()));
        // The NotFieldType cases show which declared types count as each ft name: Title counts as
        // ftWideString but not ftString, and ftNothing matches none.
        const upgrade::Outcome done = run(script(
            QString::fromLatin1(c.test) + QStringLiteral("\nSqlExe{INSERT INTO BACKUP (Description) VALUES ('x')}\nEND\n")));
        EXPECT_TRUE(done.finished) << c.test << " " << done.failure.toStdString();
        EXPECT_EQ(count(QStringLiteral("BACKUP")), c.runs ? 1 : 0) << c.test;
    }
}

TEST_F(UpgradeTest, AnInvalidStatementIsLoggedWithItsErrorAndTheNextLineRuns)
{
    const upgrade::Outcome done = run(script(QStringLiteral("SqlExe{UPDATE NOWHERE SET X=1}\n"
                                                            "SqlExe{INSERT INTO BACKUP (Description) VALUES ('suite')}\n")));
    EXPECT_TRUE(done.finished);
    const QStringList lines = logged();
    // Two statement lines, the banner, and the empty line: the failed statement does not stop the
    // run.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("SQL:UPDATE NOWHERE SET X=1 (error : "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(u')'));
    EXPECT_EQ(lines[1], QStringLiteral("SQL:INSERT INTO BACKUP (Description) VALUES ('suite') (Ok)"));
    EXPECT_EQ(count(QStringLiteral("BACKUP")), 1);
}

TEST_F(UpgradeTest, ATestThatCannotRunStopsTheScriptAndKeepsIt)
{
    struct Case {
        const char *script;
    };
    // A test naming a missing table or column cannot be evaluated, and a skipped block with no END
    // runs off the script's end. Either one stops the run.
    const Case cases[] = {
        {"NotFieldExists(NOWHERE.Food)\nSqlExe{INSERT INTO BACKUP (Description) VALUES ('x')}\nEND\n"},
        {"NotFieldType(WINE.Nothing,ftString)\nSqlExe{INSERT INTO BACKUP (Description) VALUES ('x')}\nEND\n"},
        {"TableEmpty(NOWHERE)\nSqlExe{INSERT INTO BACKUP (Description) VALUES ('x')}\nEND\n"},
        // A block to skip without its END.
        {"NotFieldExists(WINE.Food)\nSqlExe{INSERT INTO BACKUP (Description) VALUES ('x')}\n"},
    };
    for (const Case &c : cases) {
        prompt::clear();
        // An interactive run asks about a safety copy first; No lets it go straight to the script.
        prompt::setNextAnswer(prompt::No);
        const QString path = script(QString::fromLatin1(c.script));
        const upgrade::Outcome done = run(path, true);
        EXPECT_FALSE(done.finished) << c.script;
        EXPECT_FALSE(done.failure.isEmpty()) << c.script;
        // A stopped script is kept for a later run, and the statement inside its block never ran.
        EXPECT_TRUE(QFile::exists(path)) << c.script;
        EXPECT_EQ(count(QStringLiteral("BACKUP")), 0) << c.script;
    }
    // The log was not reopened between cases, so it holds all four stops. The first one names the
    // line number and the line's text.
    const QStringList lines = logged();
    EXPECT_FALSE(lines.contains(kBanner));
    EXPECT_TRUE(
        lines.first().startsWith(QStringLiteral("ARRET DE LA MISE A JOUR : ligne 1 « NotFieldExists(NOWHERE.Food) » (error : ")))
        << lines.first().toStdString();
}

TEST_F(UpgradeTest, AnInteractiveRunOffersASafetyCopyAndDeletesItsScript)
{
    prompt::setNextAnswer(prompt::No);
    // After a finished interactive run the script file is deleted, and answering No leaves
    // Backup/Maj empty.
    const QString first = script(QStringLiteral("// sans copie\n"));
    EXPECT_TRUE(run(first, true).finished);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_EQ(prompt::lastText(),
              QStringLiteral("Souhaitez-vous effectuer une sauvegarde de la base de données avant la mise à jour ?"));
    EXPECT_TRUE(QDir(userData() + QStringLiteral("Backup/Maj")).isEmpty());

    prompt::setNextAnswer(prompt::Yes);
    // Answering Yes makes one copy with a 14-digit stamp in its name, and its path is returned in
    // the outcome.
    const upgrade::Outcome done =
        run(script(QStringLiteral("SqlExe{INSERT INTO BACKUP (Description) VALUES ('après la copie')}\n")), true);
    ASSERT_TRUE(done.finished) << done.failure.toStdString();
    const QStringList copies = QDir(userData() + QStringLiteral("Backup/Maj")).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^TONNEL_ACCESS_BACKUP_MAJ_\d{14}\.bkp$)")).match(copies[0]).hasMatch())
        << copies[0].toStdString();
    EXPECT_EQ(done.safetyCopy, userData() + QStringLiteral("Backup/Maj/") + copies[0]);
    // The copy is the database before the script; the script ran on the reopened connection.
    Connection copy;
    copy.openFile(done.safetyCopy);
    // The copy has no BACKUP rows while the live database has the one the script inserted, so the
    // copy was taken before the script ran.
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT Count(*) FROM BACKUP")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("BACKUP")), 1);
}

TEST_F(UpgradeTest, SavedDefinitionsHaveTheirTextsReplaced)
{
    // Only these two definitions, not the template's shipped ones.
    db().exec(QStringLiteral("DELETE FROM SQL_QUERY"));
    db().exec(QStringLiteral("DELETE FROM STAT_QUERY"));
    // Both cases of the name are stored so the replacement can be seen to match case-sensitively.
    db().exec(QStringLiteral("INSERT INTO SQL_QUERY (Id_Tree, Query) VALUES (1, 'SELECT WINE.Food, wine.food FROM WINE')"));
    db().exec(QStringLiteral("INSERT INTO STAT_QUERY (Id_Tree, Query) VALUES (1, 'WINE.Food')"));
    run(script(QStringLiteral("ReplaceStringInQueryScript('WINE.Food','Nz(WINE.Food)')\n")));
    // Only the exact "WINE.Food" is replaced, "wine.food" stays, and STAT_QUERY is left alone by
    // the query-script rule.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Query FROM SQL_QUERY")).toString(),
              QStringLiteral("SELECT Nz(WINE.Food), wine.food FROM WINE"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Query FROM STAT_QUERY")).toString(), QStringLiteral("WINE.Food"));
    EXPECT_EQ(logged().first(), QStringLiteral("MODIFICATION:Requêtes(WINE.Food) (Ok)"));
}

TEST_F(UpgradeTest, ConversionsImportTheShippedDefinitions)
{
    run(script(QStringLiteral("ConvertQueryScript\nConvertStatScript{Croissant}\nConvertStatScript{refus}\n")));
    // Queries are read from the program folder's Query/, and statistics from Stat/ with the brace
    // text passed on. The refused statistics call is not recorded.
    EXPECT_EQ(m_imported, (QStringList{QStringLiteral("requêtes ") + programFolder() + QStringLiteral("Query/"),
                                       QStringLiteral("statistiques ") + programFolder() + QStringLiteral("Stat/ Croissant")}));
    const QStringList lines = logged();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("CONVERSION:Requêtes (Ok)"));
    EXPECT_EQ(lines[1], QStringLiteral("CONVERSION:Statistiques (Ok)"));
    // The exception's message appears in the error line, and the run goes on.
    EXPECT_EQ(lines[2], QStringLiteral("CONVERSION:Statistiques (error : fichier illisible)"));
}

TEST_F(UpgradeTest, CompactionKeepsTheDatabaseOpenAndRefusesOtherFolders)
{
    // Only the current database's own name is accepted. "../TONNEL.MDB" is refused as an invalid
    // name, and another file name fails too.
    run(script(QStringLiteral("CompactDataBase(TONNEL.MDB)\nCompactDataBase(../TONNEL.MDB)\nCompactDataBase(AUTRE.MDB)\n"
                              "SqlExe{INSERT INTO BACKUP (Description) VALUES ('ensuite')}\n")));
    const QStringList lines = logged();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Compactage de la base de données (Ok)"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Compactage de la base de données (error : Nom de base de données invalide")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Compactage de la base de données (error : "))) << lines[2].toStdString();
    // The statement after the compactions still runs, so the connection is open again afterwards.
    // No temporary TONNEL~.MDB is left in Access/.
    EXPECT_EQ(count(QStringLiteral("BACKUP")), 1);
    EXPECT_FALSE(QFile::exists(data().dataFolder() + QStringLiteral("Access/TONNEL~.MDB")));
}

TEST_F(UpgradeTest, PicturesAreTakenOutOfTheDatabaseIntoFiles)
{
    const QByteArray jpegBytes = [] {
        QImage image(QSize(8, 6), QImage::Format_RGB888);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return bytes;
    }();
    // The profile gets JPEG bytes, the wine gets two PNGs and some bytes that are not a picture,
    // and DOCUMENTIMG is emptied so its extraction finds nothing.
    db().exec(QStringLiteral("UPDATE PROFILES SET Image = NULL"));
    db().exec(QStringLiteral("DELETE FROM DOCUMENTIMG"));
    const qint64 profile = scalar(QStringLiteral("SELECT Min(ID) FROM PROFILES")).toLongLong();
    db().exec(QStringLiteral("UPDATE PROFILES SET Image = ? WHERE ID = ?"), {jpegBytes, profile});
    const qint64 wine = scalar(QStringLiteral("SELECT Min(Id) FROM WINE")).toLongLong();
    db().exec(QStringLiteral("UPDATE WINE SET Img1 = ?, Img2 = ?, Img3 = ? WHERE Id = ?"),
              {png({40, 20}, Qt::blue), png({40, 20}, Qt::green), QByteArray("pas une image"), wine});

    run(script(QStringLiteral("ExtractJpegImage('PROFILES','Image','P')\n"
                              "ExtractImageToJpeg('WINE','Img1','W')\n"
                              "ExtractImageToJpegCopy('WINE','Img3','X')\n"
                              "ResizeBitmapInDataBase('WINE','Img2','10','10') ResizeBitmapDataBaseInWhiteRect\n"
                              "ExtractJpegImage('DOCUMENTIMG','Img','D')\n")));
    const QString images = data().dataFolder() + QStringLiteral("Images/");
    // JPEG columns are written out byte for byte as the prefix plus the row id plus ".jpg", and
    // the column is set to NULL.
    EXPECT_EQ(readFile(images + QStringLiteral("P%1.jpg").arg(profile)), jpegBytes);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Image FROM PROFILES WHERE ID = %1").arg(profile)).isNull());
    // ExtractImageToJpeg re-encodes the PNG as JPEG and keeps its 40x20 size.
    QImage extracted(images + QStringLiteral("W%1.jpg").arg(wine));
    EXPECT_EQ(extracted.size(), QSize(40, 20));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Img1 FROM WINE WHERE Id = %1").arg(wine)).isNull());
    // What cannot be read as a picture stays in its column.
    EXPECT_FALSE(QFile::exists(images + QStringLiteral("X%1.jpg").arg(wine)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Img3 FROM WINE WHERE Id = %1").arg(wine)).toByteArray(), QByteArray("pas une image"));
    // The 40x20 picture keeps its 2:1 shape inside the 10x10 square. The top row is white padding,
    // and the middle is the green picture.
    const QImage framed = QImage::fromData(scalar(QStringLiteral("SELECT Img2 FROM WINE WHERE Id = %1").arg(wine)).toByteArray());
    EXPECT_EQ(framed.size(), QSize(10, 10));
    EXPECT_EQ(framed.pixelColor(5, 0), QColor(Qt::white));
    EXPECT_EQ(framed.pixelColor(5, 5).green(), 255);

    const QStringList lines = logged();
    EXPECT_TRUE(lines.contains(QStringLiteral("OPTIMISATION:Extraction des images jpeg de la table PROFILES")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Extraction de l'image : ")
                               + QDir::toNativeSeparators(images + QStringLiteral("P%1.jpg").arg(profile))));
    EXPECT_TRUE(lines.contains(QStringLiteral("Redimensionnement de l'image : %1.jpg").arg(wine)));
    // The empty DOCUMENTIMG table is logged as having no pictures.
    EXPECT_TRUE(lines.contains(QStringLiteral("Pas d'images dans la base")));
}

TEST_F(UpgradeTest, TheShippedScriptBringsAnOlderDatabaseUpAndDoesNoHarmTwice)
{
    makeOlder();
    ASSERT_FALSE(hasColumn(QStringLiteral("WINE"), QStringLiteral("Food")));
    // makeOlder removed the version record, so the database counts as version 0 and the shipped
    // BD_193.maj is due.
    ASSERT_EQ(dbversion::read(db()), QStringLiteral("0"));
    prompt::setNextAnswer(prompt::No);

    // The database is upgraded; the user-data copy of the script is deleted, no step logs an
    // error, and the importers fill the new empty trees.
    const upgrade::Pending first = upgrade::upgradeDatabase(data(), folders(), services(), m_log);
    EXPECT_EQ(first.scripts, QStringList{QStringLiteral("BD_193.maj")});
    EXPECT_TRUE(first.failures.isEmpty()) << first.failures.join(u'\n').toStdString();
    EXPECT_TRUE(first.versionWritten);
    EXPECT_EQ(dbversion::read(db()), app::kVersion);
    EXPECT_TRUE(schema::problems(db(), app::kVersion).isEmpty())
        << schema::problems(db(), app::kVersion).join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(userData() + QStringLiteral("BD_193.maj")));
    EXPECT_FALSE(logged().join(u'\n').contains(QStringLiteral("(error")));
    // The new trees are empty: the shipped definitions go into them.
    EXPECT_EQ(m_imported.size(), 2);
    // The new Food column starts NULL on every row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM WINE WHERE Food IS NULL")).toLongLong(), count(QStringLiteral("WINE")));

    // Once more, on the database it made: every block is skipped.
    db().exec(QStringLiteral("UPDATE WINE SET Food = 'Agneau'"));
    m_log = upgrade::Log(upgrade::logPath(userData()));
    // The shipped script is run again, from the program folder and not interactively. All 8 blocks
    // are skipped: no SQL is logged, nothing is imported, and the Food values set just before
    // survive.
    const upgrade::Outcome again = upgrade::runScript(target(), programFolder() + QStringLiteral("Maj/BD_193.maj"),
                                                      {programFolder(), userData(), false, {}, nullptr}, services(), m_log);
    EXPECT_TRUE(again.finished);
    EXPECT_EQ(m_log.added().filter(QStringLiteral("*** Mise à jour déjà effectuée ***")).size(), 8);
    EXPECT_EQ(m_imported.size(), 2);
    EXPECT_TRUE(m_log.added().filter(QStringLiteral("SQL:")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Food = 'Agneau'")), count(QStringLiteral("WINE")));
}

TEST_F(UpgradeTest, ACurrentDatabaseRunsNothingAndAStoppedScriptKeepsTheOldVersion)
{
    // At the current version and with no user scripts nothing is listed, and no log file is even
    // created.
    upgrade::Pending none = upgrade::upgradeDatabase(data(), folders(), maintenance::upgradeServices(), m_log);
    EXPECT_TRUE(none.scripts.isEmpty());
    EXPECT_FALSE(QFile::exists(upgrade::logPath(userData())));

    dbversion::write(db(), QStringLiteral("1.9"));
    // A user script whose test cannot run; it is listed ahead of the shipped one.
    script(QStringLiteral("TableEmpty(NOWHERE)\nEND\n"), QStringLiteral("AA_local.maj"));
    // Two No answers are queued for the prompts this run asks.
    prompt::setNextAnswer(prompt::No);
    prompt::setNextAnswer(prompt::No);
    const upgrade::Pending stopped = upgrade::upgradeDatabase(data(), folders(), maintenance::upgradeServices(), m_log);
    EXPECT_EQ(stopped.scripts, (QStringList{QStringLiteral("AA_local.maj"), QStringLiteral("BD_193.maj")}));
    // Only the stopped script is reported. The version stays at 1.9 and the stopped script is kept
    // in user data, while no copy of BD_193.maj is left there.
    ASSERT_EQ(stopped.failures.size(), 1);
    EXPECT_TRUE(stopped.failures[0].startsWith(QStringLiteral("Le script de mise à jour AA_local.maj s'est arrêté")));
    EXPECT_FALSE(stopped.versionWritten);
    EXPECT_EQ(dbversion::read(db()), QStringLiteral("1.9"));
    EXPECT_TRUE(QFile::exists(userData() + QStringLiteral("AA_local.maj")));
    EXPECT_FALSE(QFile::exists(userData() + QStringLiteral("BD_193.maj")));
}

// The start runs the upgrade, with its questions and gauges, only when it
// is told there is something for it to do.
TEST_F(UpgradeTest, PendingSaysWhetherTheStartHasAnythingToUpgrade)
{
    // A program folder of our own, with the shipped script, and a copy of
    // the user's database as the installation's, of the version given.
    const auto installation = [this](QTemporaryDir &program, const char *version) {
        // Builds a temporary program folder holding the shipped script. When a version is given,
        // it also holds a copy of the user's database with that version written into it.
        app::Folders own = folders();
        own.program = program.path() + u'/';
        QDir().mkpath(own.program + QStringLiteral("Maj"));
        QDir().mkpath(own.program + QStringLiteral("Data/Access"));
        QFile::copy(programFolder() + QStringLiteral("Maj/BD_193.maj"), own.program + QStringLiteral("Maj/BD_193.maj"));
        if (version) {
            const QString file = own.program + QStringLiteral("Data/Access/TONNEL.MDB");
            QFile::copy(data().settings().databasePath(), file);
            Connection c;
            c.openFile(file);
            dbversion::write(c, QLatin1String(version));
        }
        return own;
    };
    const struct {
        const char *what;
        std::function<app::Folders(QTemporaryDir &program)> make;
        bool pending;
    } cases[] = {
        {"nothing to do", [this](QTemporaryDir &) { return folders(); }, false},
        {"an older database",
         [this](QTemporaryDir &) {
             dbversion::write(db(), QStringLiteral("1.9"));
             return folders();
         },
         true},
        {"a script of the user's",
         [this](QTemporaryDir &) {
             script(QStringLiteral("// rien\n"), QStringLiteral("Local.maj"));
             return folders();
         },
         true},
        {"a developer's copy",
         [&](QTemporaryDir &program) {
             app::Folders own = installation(program, nullptr);
             // With this file in the program folder the start has work to do even though the
             // database is current.
             writeFile(own.program + QStringLiteral("tonnel.dpr"), "program");
             return own;
         },
         true},
        {"an older installation database", [&](QTemporaryDir &program) { return installation(program, "1.5"); }, true},
        {"a current installation database", [&](QTemporaryDir &program) { return installation(program, "1.93"); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir program;
        const app::Folders own = c.make(program);
        // After each case the version is set back to current and Local.maj removed, so the next
        // case starts with nothing pending.
        EXPECT_EQ(upgrade::pending(db(), own, data().settings()), c.pending);
        dbversion::write(db(), app::kVersion);
        QFile::remove(userData() + QStringLiteral("Local.maj"));
    }
}

TEST_F(UpgradeTest, TheInstallationsOwnDatabaseIsUpgradedInItsVersionColumn)
{
    // A program folder of our own, with an older database under Data/ whose
    // version record is in VAL.
    QTemporaryDir program;
    app::Folders own = folders();
    own.program = program.path() + u'/';
    QDir().mkpath(own.program + QStringLiteral("Maj"));
    QDir().mkpath(own.program + QStringLiteral("Data/Access"));
    QFile::copy(programFolder() + QStringLiteral("Maj/BD_193.maj"), own.program + QStringLiteral("Maj/BD_193.maj"));
    const QString file = own.program + QStringLiteral("Data/Access/TONNEL.MDB");
    {
        // The database is made older, and its version record is rebuilt with the version in a VAL
        // column as "1.5".
        makeOlder();
        db().exec(QStringLiteral("DROP TABLE OBJECT_VAL_STR"));
        db().exec(QStringLiteral(
            "CREATE TABLE OBJECT_VAL_STR (ID_CLASS INTEGER, ID_ATTRIBUTE INTEGER, USERID INTEGER, VAL VARCHAR(255))"));
        db().exec(QStringLiteral("INSERT INTO OBJECT_VAL_STR VALUES (-99, -99, -99, '1.5')"));
        // The connection is closed before the file is copied into the temporary installation.
        data().ADOConnection1.close();
        ASSERT_TRUE(QFile::copy(data().settings().databasePath(), file));
    }
    // An empty string means the installation's own database was upgraded without a failure.
    EXPECT_EQ(upgrade::upgradeTemplate(own, data().settings(), maintenance::upgradeServices(), m_log), QString());
    Connection c;
    c.openFile(file);
    // The version is written back into the VAL column, and Food is added as WINE's last column.
    EXPECT_EQ(dbversion::read(c, QStringLiteral("OBJECT_VAL_STR"), QStringLiteral("VAL")), app::kVersion);
    EXPECT_EQ(c.columns(QStringLiteral("WINE")).back().first, QStringLiteral("Food"));
    // The shipped script stays in the program folder after the template upgrade.
    EXPECT_TRUE(QFile::exists(own.program + QStringLiteral("Maj/BD_193.maj")));
}
