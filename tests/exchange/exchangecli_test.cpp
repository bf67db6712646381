// tonnel-cli export and import, on a copy of the template database.
#include "exchange/textexport.h"
#include "platform/codepage.h"
#include "search/reqfile.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QFile>
#include <QProcess>

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

struct CliRun {
    int code;
    QString out, err;
};

class ExchangeCli : public CellarTest
{
protected:
    // Runs tonnel-cli on the test's own database and returns its exit code and both outputs
    // decoded as UTF-8; afterwards a new TDataModule1 is connected to m_prepared.db, so later db()
    // queries see what the program wrote.
    CliRun cli(QStringList args)
    {
        // The program's own connection goes first: the command line opens the file after it.
        m_data.reset();
        args.prepend(userData());
        args.prepend(QStringLiteral("--data"));
        QProcess p;
        p.start(binary(QStringLiteral("tonnel-cli")), args);
        // A run that exceeds the 60-second wait is not reported as a failure here; only the exit
        // code and outputs read afterwards show it.
        p.waitForFinished(60000);
        const CliRun run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
        m_data = std::make_unique<TDataModule1>();
        m_data->connectTo(m_prepared.db);
        return run;
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // Reads a file written in Windows-1252 with CRLF endings; the last split element is the empty
    // text after the final CRLF, so it is dropped, and an empty file gives an empty list.
    QStringList fileLines(const char *name) const
    {
        QStringList lines = codepage::fromWindows1252(readFile(path(name))).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
};

} // namespace

TEST_F(ExchangeCli, ExportsEveryFieldOfTheLargestDossier)
{
    // A second dossier with a single wine, so the export must pick the larger template dossier and
    // not simply the last one.
    db().exec(QStringLiteral("INSERT INTO PROFILES (ID, LoginName) VALUES (2, 'Petite')"));
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (2, 'Seul')"));
    const CliRun r = cli({QStringLiteral("export"), path("tout.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u8("16 lignes exportées dans « %1 ».\n").arg(path("tout.txt")));
    const QStringList lines = fileLines("tout.txt");
    // The header plus the 16 lines that the message reports.
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[0], exchange::FieldCatalogue().labels().join(u'\t'));
    // 41 tabs mean 42 columns, one for each label of the catalogue header checked above.
    EXPECT_EQ(lines[1].count(u'\t'), 41);
}

TEST_F(ExchangeCli, ExportsWhatAScriptAndASelectionAsk)
{
    QString error;
    ASSERT_TRUE(exchange::saveScript(path("liste.xpt"), {u8("Millésime"), u8("Nom")}, &error));
    search::SelectionCriteria selection;
    selection.add({u8("Pays"), u8("="), u8("Espagne"), search::Link::And});
    ASSERT_TRUE(search::reqfile::save(path("espagne.req"), selection, &error));
    // "Point virgule" is the separator's name; the expected lines below show it is written as ';'.
    const CliRun r = cli({QStringLiteral("export"), QStringLiteral("--dossier"), QStringLiteral("1"), QStringLiteral("--script"),
                          path("liste.xpt"), QStringLiteral("--separator"), QStringLiteral("Point virgule"),
                          QStringLiteral("--selection"), path("espagne.req"), path("espagne.csv")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(fileLines("espagne.csv"), (QStringList{u8("Millésime;Nom"), u8("2018;Rioja Reserva")}));

    // Nothing to write: said, and no file.
    const CliRun none =
        cli({QStringLiteral("export"), QStringLiteral("--selection"), path("espagne.req"), QStringLiteral("--dossier"),
             QStringLiteral("1"), QStringLiteral("--script"), path("absent.xpt"), path("rien.txt")});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains(u8("absent.xpt"))) << none.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("rien.txt")));
}

TEST_F(ExchangeCli, ImportsIntoANewDossierAndSaysWhatItDid)
{
    // The file starts with a UTF-8 byte order mark. Its first record quotes a title with doubled
    // quotes, which gives Clos "Neuf", and quotes "12,50" because the comma is the separator.
    writeFile(path("cave.csv"), "\xEF\xBB\xBFWine,Vintage,Qty,Price,Notes\r\n"
                                "\"Clos \"\"Neuf\"\"\",2019,6,\"12,50\",x\r\n"
                                "Clos Neuf,2020,3,13.5,y\r\n"
                                "Autre,NV,1,9,z\r\n"
                                "Clos Neuf,2021,2,treize,w\r\n");
    const CliRun r = cli({QStringLiteral("import"), path("cave.csv"), QStringLiteral("--new-dossier"), u8("Importée")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u8("Fichier « %1 » : UTF-8, séparateur « , », 4 lignes de données.\n"
                        "Colonnes liées : Nom = Wine ; Millésime = Vintage ; Stock = Qty ; Prix d'achat = Price\n"
                        "Colonnes ignorées : Notes\n"
                        "2 lignes importées, 2 lignes refusées.\n"
                        "2 vins créés, 0 vin complété, 2 lignes de bouteilles créées.\n"
                        "Ligne 4 refusée : « Millésime » : « NV » n'est pas une année.\n"
                        "Ligne 5 refusée : « Prix d'achat » : « treize » n'est pas un nombre.\n"
                        "Compte rendu : %1.log\n")
                         .arg(path("cave.csv")))
        << r.out.toStdString();
    const qint64 dossier =
        db().scalar(QStringLiteral("SELECT ID FROM PROFILES WHERE LoginName=?"), {u8("Importée")}).toLongLong();
    // The new dossier gets an ID above 1, beside the template's dossier.
    ASSERT_GT(dossier, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PurchasePrice FROM BOTTLE, WINE WHERE BOTTLE.Id_Wine=WINE.Id AND WINE.Title=?"),
                          {u8("Clos \"Neuf\"")})
                  .toDouble(),
              12.5);
    EXPECT_TRUE(QFile::exists(path("cave.csv.log")));
}

TEST_F(ExchangeCli, RefusesFilesItCannotImport)
{
    const qint64 dossiers = count(QStringLiteral("PROFILES"));
    writeFile(path("vide.csv"), "");
    // The explicit length 16 keeps the embedded NUL bytes that a C string would cut off.
    writeFile(path("binaire.csv"), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    writeFile(path("sansnom.csv"), "Pays;Stock\r\nFrance;2\r\n");
    const std::pair<const char *, const char *> cases[] = {
        {"vide.csv", "Le fichier est vide."},
        {"binaire.csv", "n'est pas un fichier texte"},
        {"sansnom.csv", "« Nom »"},
        {"absent.csv", "Impossible de lire"},
    };
    for (const auto &[name, message] : cases) {
        const CliRun r = cli({QStringLiteral("import"), path(name), QStringLiteral("--new-dossier"), QStringLiteral("X")});
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_TRUE(r.err.contains(u8(message))) << name << ": " << r.err.toStdString();
    }
    // No dossier was made for imports that could not start.
    EXPECT_EQ(count(QStringLiteral("PROFILES")), dossiers);
}

TEST_F(ExchangeCli, ImportsIntoTheLargestDossierByDefault)
{
    writeFile(path("ajout.txt"), "Nom\tStock\r\nVolnay Vieilles Vignes\t2\r\n");
    const CliRun r = cli({QStringLiteral("import"), path("ajout.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u8("0 vin créé, 1 vin complété, 1 ligne de bouteilles créée.")));
    // The message says no wine was created, and the count of 2 for Id_Wine=3 shows that the new
    // bottle line joined an existing wine.
    EXPECT_EQ(count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=3")), 2);
}

TEST_F(ExchangeCli, ArgumentsThatDoNotFitShowTheUsage)
{
    // Each case breaks one rule of the arguments: a missing or extra file, an import option on
    // export, a separator name of 11 characters, two dossier options at once, a dossier that is
    // not a number, and a dossier option without its value.
    const QList<QStringList> cases{
        {QStringLiteral("export")},
        {QStringLiteral("export"), QStringLiteral("a.txt"), QStringLiteral("b.txt")},
        {QStringLiteral("export"), QStringLiteral("--new-dossier"), QStringLiteral("X"), QStringLiteral("a.txt")},
        {QStringLiteral("export"), QStringLiteral("--separator"), QStringLiteral("12345678901"), QStringLiteral("a.txt")},
        {QStringLiteral("import"), QStringLiteral("a.txt"), QStringLiteral("--dossier"), QStringLiteral("1"),
         QStringLiteral("--new-dossier"), QStringLiteral("X")},
        {QStringLiteral("import"), QStringLiteral("a.txt"), QStringLiteral("--dossier"), QStringLiteral("un")},
        {QStringLiteral("import"), QStringLiteral("a.txt"), QStringLiteral("--dossier")},
    };
    for (const QStringList &args : cases) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 2) << args.join(u' ').toStdString();
        // The usage text shows the --data option that cli() adds in front of every command.
        EXPECT_TRUE(r.err.contains(u8("tonnel-cli --data DOSSIER import"))) << args.join(u' ').toStdString();
    }
}
