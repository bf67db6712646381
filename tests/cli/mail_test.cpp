/*
 * Runs tonnel-cli mail against a local SmtpSink. It is refused while the sender settings are
 * empty, then sends once those settings are written to tonnel.ini. The sink's record holds the
 * recipient and the attachment encoded in base64. Usage errors give status 2, and a missing
 * attachment gives status 1 with the file named.
 */
#include "storage/appsettings.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/smtpsink.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

struct CliResult {
    int code;
    QString out, err;
};

// Waits up to 30 seconds and returns the exit code with both outputs decoded as UTF-8.
CliResult cli(const QStringList &args)
{
    QProcess p;
    p.start(binary(QStringLiteral("tonnel-cli")), args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(CliMail, SendsFilesWithTheProgramsSettings)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data/");
    ASSERT_EQ(cli({QStringLiteral("--data"), data, QStringLiteral("init")}).code, 0);
    const QString report = dir.path() + QStringLiteral("/Stock du 1er mars.csv");
    const QByteArray content = "Titre;Millésime\r\nChâteau Lafleur;2015\r\n";
    writeFile(report, content);
    const QStringList mail = {QStringLiteral("--data"),
                              data,
                              QStringLiteral("mail"),
                              QStringLiteral("--to"),
                              QStringLiteral("sommelier@vins.fr"),
                              QStringLiteral("--subject"),
                              QStringLiteral("Stock à jour"),
                              QStringLiteral("--body"),
                              QStringLiteral("Ci-joint le stock.\nBonne journée"),
                              report};

    // Without the sender and server, nothing is sent, and it says where to set them.
    CliResult r = cli(mail);
    // Status 1 and the "incomplets" message while the sender and server are unset.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("incomplets"))) << r.err.toStdString();

    SmtpSink sink;
    // The settings are read from and written back to tonnel.ini in the data folder.
    AppSettings s = AppSettings::read(data + QStringLiteral("tonnel.ini"), -1);
    s.smtpName = QStringLiteral("Ma cave");
    s.smtpEmail = QStringLiteral("cave@maison.fr");
    s.smtpHost = QStringLiteral("127.0.0.1");
    // The server is the local sink on its own port.
    s.smtpPort = sink.port();
    ASSERT_TRUE(s.write(data + QStringLiteral("tonnel.ini"), -1));
    r = cli(mail);
    // The sink finishes before its record is inspected.
    sink.finish();
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("sommelier@vins.fr"))) << r.out.toStdString();
    ASSERT_TRUE(sink.completed);
    EXPECT_EQ(sink.recipients, QList<QByteArray>{"<sommelier@vins.fr>"});
    QByteArray joined = sink.data;
    // Line breaks are removed because the base64 body is split over CRLF lines; the whole file's
    // base64 must then appear.
    joined.replace("\r\n", "");
    EXPECT_TRUE(joined.contains(content.toBase64()));

    // Arguments that do not fit: the usage.
    for (const QStringList &bad : {QStringList{QStringLiteral("--data"), data, QStringLiteral("mail"), report},
                                   QStringList{QStringLiteral("--data"), data, QStringLiteral("mail"), QStringLiteral("--to"),
                                               QStringLiteral("a@b.fr")}}) {
        // A file without --to, or --to without a file, gives status 2 and the usage.
        r = cli(bad);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("mail --to ADRESSE")));
    }
    // A file that is not there is said and nothing is sent.
    r = cli({QStringLiteral("--data"), data, QStringLiteral("mail"), QStringLiteral("--to"), QStringLiteral("a@b.fr"),
             dir.path() + QStringLiteral("/absent.pdf")});
    // A missing attachment gives status 1 with its name on stderr.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("absent.pdf"))) << r.err.toStdString();
}
