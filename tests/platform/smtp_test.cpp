/*
 * Sends messages with smtp::send to a local SmtpSink and checks both sides: the commands, envelope
 * and completion the sink records, and the message as Python's email package decodes it. Each test
 * builds a sink, often from a Script that makes one step answer differently, sends, then calls
 * sink.finish() before reading the sink's fields. Other tests cover CR LF in header texts,
 * STARTTLS, French error texts naming the host, checks that refuse a message before any
 * connection, cancelling through the progress callback, and splitAddresses.
 */
#include "platform/smtp.h"
#include "support/smtpsink.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The received message as another mail reader understands it (Python's
// own e-mail package), so our encoding is checked by a decoder not ours.
const char *const decoder = R"(
import sys, json, base64, email
from email import policy
raw = open(sys.argv[1], 'rb').read()
m = email.message_from_bytes(raw, policy=policy.default)
def addresses(name):
    h = m[name]
    return [] if h is None else [a.addr_spec for a in h.addresses]
out = {n: (None if m[n] is None else str(m[n])) for n in
       ['From', 'To', 'Cc', 'Bcc', 'Reply-To', 'Subject', 'X-Priority', 'Disposition-Notification-To', 'X-Evil']}
out['fromName'] = m['From'].addresses[0].display_name
out['to'] = addresses('To')
out['cc'] = addresses('Cc')
out['dateOk'] = m['Date'] is not None and m['Date'].datetime is not None
out['messageId'] = m['Message-ID'] is not None
out['type'] = m.get_content_type()
out['body'] = base64.b64encode(m.get_body(('plain',)).get_payload(decode=True)).decode()
out['attachments'] = [{'name': p.get_filename(), 'type': p.get_content_type(),
                       'data': base64.b64encode(p.get_payload(decode=True)).decode()} for p in m.iter_attachments()]
out['defects'] = [repr(d) for p in m.walk() for d in p.defects]
out['longestLine'] = max(len(l) for l in raw.split(b'\r\n'))
out['bareLineFeed'] = b'\n' in raw.replace(b'\r\n', b'')
print(json.dumps(out))
)";

// Writes the message into the given folder and runs the decoder through python3; a file that
// cannot be written or a failed run gives an empty object, and a failed run also records a test
// failure with Python's error output.
QJsonObject decoded(const QByteArray &message, const QString &folder)
{
    const QString path = folder + QStringLiteral("/received.eml");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(message);
    // Closing flushes the file before python3 reads it.
    f.close();
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(decoder), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Empty when send returns without throwing, whether it returned true or false.
QString sendError(const smtp::Server &server, const smtp::Message &message)
{
    try {
        smtp::send(server, message);
    } catch (const smtp::Error &e) {
        return e.message();
    }
    return {};
}

class SmtpTest : public ::testing::Test
{
protected:
    // Writes the content into the fixture's temporary folder and gives back its path, for use as
    // an attachment; EXPECT rather than ASSERT because the helper returns a value.
    QString file(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // The sink's port on the loopback address, with 10 as the third value.
    static smtp::Server at(const SmtpSink &sink) { return {QStringLiteral("127.0.0.1"), sink.port(), 10}; }
    // The smallest message that sends: one sender, one recipient, a subject and one body line.
    static smtp::Message simple()
    {
        smtp::Message m;
        m.fromName = QStringLiteral("Cave");
        m.fromAddress = QStringLiteral("cave@exemple.fr");
        m.to = {QStringLiteral("jean@exemple.fr")};
        m.subject = QStringLiteral("Bonjour");
        m.body = QStringLiteral("Un mot.");
        return m;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SmtpTest, DeliversTheMessageAsWritten)
{
    // i * 7 % 256 cycles through all 256 byte values every 256 bytes, since 7 and 256 share no
    // factor, so every byte value must survive the encoding.
    QByteArray picture(300000, Qt::Uninitialized);
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i * 7 % 256);
    // An accented file name long enough to be split across header lines, and one with double
    // quotes that must be escaped.
    const QString longName = QStringLiteral("Étiquette du château — millésime 2005, vue de face et de dos.jpg");
    const QString quotedName = QStringLiteral("notes \"cave\".txt");

    smtp::Message m;
    m.fromName = QStringLiteral("Éloïse Dupré, caviste");
    m.fromAddress = QStringLiteral("eloise@cave.example");
    m.replyTo = m.fromAddress;
    m.to = {QStringLiteral("jean@exemple.fr"), QStringLiteral("marie@exemple.fr")};
    m.cc = {QStringLiteral("paul@exemple.fr")};
    m.bcc = {QStringLiteral("secret@exemple.fr")};
    // A long subject with accents and an emoji, which needs encoded words split over several
    // lines.
    m.subject = QStringLiteral("Château Léoville 1996 — l'étiquette et la facture d'achat du millésime 🍷, pour la cave");
    // The body mixes a line starting with '.', which must survive dot-stuffing, a 1200-character
    // line beyond the 998 limit, and both bare LF and CR LF breaks.
    m.body = QStringLiteral("Bonjour,\n\nVoici l'étiquette.\n.Une ligne qui commence par un point\n") + QString(1200, u'x')
             + QStringLiteral("\nÀ bientôt\r\nÉloïse");
    m.highPriority = true;
    m.readReceipt = true;
    // The third attachment has no display name, so the file's own name and a type from its
    // extension must be used.
    m.attachments = {{file(QStringLiteral("a.bin"), picture), longName},
                     {file(QStringLiteral("b.txt"), "a\r\n.b\n"), quotedName},
                     {file(QStringLiteral("facture.pdf"), "%PDF-1.4"), QString()}};

    SmtpSink sink;
    QList<QPair<qint64, qint64>> reports;
    const bool sent = smtp::send(at(sink), m, [&](qint64 done, qint64 total) {
        reports.append({done, total});
        return true;
    });
    // The sink's fields are read only after finish.
    sink.finish();
    ASSERT_TRUE(sent);
    ASSERT_TRUE(sink.completed);
    EXPECT_EQ(sink.mailFrom, "<eloise@cave.example>");
    // Bcc addresses go into the envelope after To and Cc, in that order.
    EXPECT_EQ(sink.recipients,
              (QList<QByteArray>{"<jean@exemple.fr>", "<marie@exemple.fr>", "<paul@exemple.fr>", "<secret@exemple.fr>"}));

    const QJsonObject got = decoded(sink.data, m_dir.path());
    EXPECT_EQ(got[u"fromName"].toString(), m.fromName);
    EXPECT_TRUE(got[u"From"].toString().contains(m.fromAddress));
    EXPECT_EQ(got[u"to"].toArray(), QJsonArray({QStringLiteral("jean@exemple.fr"), QStringLiteral("marie@exemple.fr")}));
    EXPECT_EQ(got[u"cc"].toArray(), QJsonArray({QStringLiteral("paul@exemple.fr")}));
    EXPECT_TRUE(got[u"Bcc"].isNull());
    // The Bcc address must appear nowhere in the sent data, headers included.
    EXPECT_FALSE(QString::fromLatin1(sink.data).contains(QStringLiteral("secret")));
    EXPECT_EQ(got[u"Reply-To"].toString(), m.fromAddress);
    EXPECT_EQ(got[u"Subject"].toString(), m.subject);
    EXPECT_TRUE(got[u"X-Priority"].toString().startsWith(u'1'));
    EXPECT_TRUE(got[u"Disposition-Notification-To"].toString().contains(m.fromAddress));
    EXPECT_TRUE(got[u"dateOk"].toBool());
    EXPECT_TRUE(got[u"messageId"].toBool());
    EXPECT_EQ(got[u"type"].toString(), QStringLiteral("multipart/mixed"));

    // Expected body: CR LF first folded to LF, then every LF made CR LF, so "À bientôt\r\nÉloïse"
    // keeps one CR LF and is not doubled.
    QString crlf = m.body;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(QByteArray::fromBase64(got[u"body"].toString().toLatin1()), crlf.toUtf8());

    const QJsonArray attachments = got[u"attachments"].toArray();
    ASSERT_EQ(attachments.size(), 3);
    EXPECT_EQ(attachments[0][u"name"].toString(), longName);
    EXPECT_EQ(attachments[0][u"type"].toString(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(QByteArray::fromBase64(attachments[0][u"data"].toString().toLatin1()), picture);
    EXPECT_EQ(attachments[1][u"name"].toString(), quotedName);
    EXPECT_EQ(QByteArray::fromBase64(attachments[1][u"data"].toString().toLatin1()), QByteArray("a\r\n.b\n"));
    EXPECT_EQ(attachments[2][u"name"].toString(), QStringLiteral("facture.pdf"));
    EXPECT_EQ(attachments[2][u"type"].toString(), QStringLiteral("application/pdf"));

    EXPECT_TRUE(got[u"defects"].toArray().isEmpty()) << QJsonDocument(got[u"defects"].toArray()).toJson().toStdString();
    // 998 characters is the standard line limit for mail; no bare LF may remain after CR LF pairs
    // are removed.
    EXPECT_LE(got[u"longestLine"].toInt(), 998);
    EXPECT_FALSE(got[u"bareLineFeed"].toBool());

    // The progress climbs to the whole.
    ASSERT_FALSE(reports.isEmpty());
    // Progress may repeat a value but never go back, and its last report must reach a total at
    // least as large as the picture.
    for (qsizetype i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i].first, reports[i - 1].first);
    EXPECT_GE(reports.last().second, qint64(picture.size()));
    EXPECT_EQ(reports.last().first, reports.last().second);
}

TEST_F(SmtpTest, LineBreaksInTheTextsForgeNoHeader)
{
    smtp::Message m = simple();
    // Both texts carry CR LF followed by a header line; neither may become a header, and the
    // subject's break must come out as a single space.
    m.fromName = QStringLiteral("Jean\r\nX-Evil: 1");
    m.subject = QStringLiteral("Bonjour\r\nBcc: pirate@exemple.fr");
    SmtpSink sink;
    ASSERT_TRUE(smtp::send(at(sink), m));
    sink.finish();
    const QJsonObject got = decoded(sink.data, m_dir.path());
    EXPECT_TRUE(got[u"Bcc"].isNull());
    EXPECT_TRUE(got[u"X-Evil"].isNull());
    EXPECT_EQ(got[u"Subject"].toString(), QStringLiteral("Bonjour Bcc: pirate@exemple.fr"));
    // A Bcc forged inside the subject must not add an envelope recipient.
    EXPECT_EQ(sink.recipients, QList<QByteArray>{"<jean@exemple.fr>"});
}

TEST_F(SmtpTest, AsksForEncryptionWhenTheServerOffersIt)
{
    // The server offers STARTTLS, then declines it: the message still goes.
    Script script;
    script.offerStartTls = true;
    SmtpSink sink(script);
    ASSERT_TRUE(smtp::send(at(sink), simple()));
    sink.finish();
    EXPECT_TRUE(sink.commands.contains("STARTTLS"));
    EXPECT_TRUE(sink.completed);
}

TEST_F(SmtpTest, ServerFailuresAreToldInFrench)
{
    struct Case {
        const char *name;
        Script script;
        const char *says;
    };
    // Each Script changes one answer: a refused recipient, a refused sender, a refused end of
    // data, and a server that never greets.
    Script rcpt, mail, end, silent;
    rcpt.rcptReply = "550 5.1.1 Utilisateur inconnu";
    mail.mailReply = "530 5.7.0 Authentication required";
    end.endReply = "554 5.7.1 Message refusé";
    silent.greet = false;
    const Case cases[] = {
        {"recipient refused", rcpt, "a refusé le message : 550 5.1.1 Utilisateur inconnu"},
        {"sender refused", mail, "a refusé le message : 530"},
        {"message refused", end, "a refusé le message : 554"},
        {"no answer", silent, "ne répond pas"},
    };
    for (const Case &c : cases) {
        SmtpSink sink(c.script);
        smtp::Server server = at(sink);
        // One second keeps the silent-server case short.
        server.timeoutSeconds = 1;
        const QString error = sendError(server, simple());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.name << ": " << error.toStdString();
        // Every message names the host that failed.
        EXPECT_TRUE(error.contains(QStringLiteral("127.0.0.1"))) << error.toStdString();
    }

    // A port where nobody listens.
    int closedPort = 0;
    {
        // The sink is destroyed at the end of this block, so its port is left with nobody
        // listening.
        SmtpSink gone;
        closedPort = gone.port();
    }
    const QString error = sendError({QStringLiteral("127.0.0.1"), closedPort, 5}, simple());
    EXPECT_TRUE(error.contains(QStringLiteral("Impossible de se connecter"))) << error.toStdString();
}

TEST_F(SmtpTest, WhatCannotBeSentIsRefusedBeforeConnecting)
{
    struct Case {
        const char *name;
        std::function<void(smtp::Server &, smtp::Message &)> change;
        QString says;
    };
    const auto recipient = [](const char *address) {
        return [address](smtp::Server &, smtp::Message &m) { m.to = {QString::fromUtf8(address)}; };
    };
    const Case cases[] = {
        {"no recipient", [](smtp::Server &, smtp::Message &m) { m.to.clear(); }, QStringLiteral("aucun destinataire")},
        {"forged recipient", recipient("jean@exemple.fr>\r\nRCPT TO:<pirate@exemple.fr"), QStringLiteral("pas une adresse")},
        {"no at sign", recipient("jean"), QStringLiteral("« jean » n'est pas une adresse électronique valable")},
        {"blank inside", recipient("jean dupont@exemple.fr"), QStringLiteral("pas une adresse")},
        {"no domain", recipient("jean@"), QStringLiteral("pas une adresse")},
        {"bad domain", recipient("jean@exem ple.fr"), QStringLiteral("pas une adresse")},
        {"no sender", [](smtp::Server &, smtp::Message &m) { m.fromAddress.clear(); }, QStringLiteral("expéditeur")},
        {"missing attachment",
         [](smtp::Server &, smtp::Message &m) {
             // A path that does not exist; the error must name it.
             m.attachments = {{QStringLiteral("/nulle/part/photo.jpg"), {}}};
         },
         QStringLiteral("/nulle/part/photo.jpg")},
        {"no server", [](smtp::Server &s, smtp::Message &) { s.host.clear(); }, QStringLiteral("Aucun serveur SMTP")},
        {"bad server", [](smtp::Server &s, smtp::Message &) { s.host = QStringLiteral("smtp/x"); },
         QStringLiteral("pas un nom de serveur")},
        {"bad port", [](smtp::Server &s, smtp::Message &) { s.port = 0; }, QStringLiteral("port SMTP 0")},
    };
    for (const Case &c : cases) {
        // A sink is started for every case so that connections can prove none was opened.
        SmtpSink sink;
        smtp::Server server = at(sink);
        smtp::Message message = simple();
        c.change(server, message);
        const QString error = sendError(server, message);
        sink.finish();
        EXPECT_TRUE(error.contains(c.says)) << c.name << ": " << error.toStdString();
        // Every case must fail in the checks before send connects.
        EXPECT_EQ(sink.connections, 0) << c.name;
    }
    // An accented domain is sent in its ASCII form.
    SmtpSink sink;
    smtp::Message message = simple();
    message.to = {QStringLiteral("jean@château.fr")};
    ASSERT_TRUE(smtp::send(at(sink), message));
    sink.finish();
    EXPECT_EQ(sink.recipients, QList<QByteArray>{"<jean@xn--chteau-xta.fr>"});
}

TEST_F(SmtpTest, TheProgressCanCancel)
{
    smtp::Message m = simple();
    // A 2,000,000-byte attachment so the upload gives several progress reports.
    m.attachments = {{file(QStringLiteral("big.bin"), QByteArray(2'000'000, 'z')), {}}};
    {
        SmtpSink sink;
        // True only while nothing has been sent, so the first report with progress cancels; send
        // must return false and the sink must not see the message completed.
        const bool sent = smtp::send(at(sink), m, [](qint64 done, qint64) { return done == 0; });
        sink.finish();
        EXPECT_FALSE(sent);
        EXPECT_FALSE(sink.completed);
    }
    // What the callback throws comes out of send, past libcurl.
    SmtpSink sink;
    // The exception thrown inside the callback must leave send unchanged in type.
    EXPECT_THROW(smtp::send(at(sink), m, [](qint64, qint64) -> bool { throw std::runtime_error("stop"); }), std::runtime_error);
}

TEST(SplitAddresses, TakesWhatUsersType)
{
    // Semicolons, commas, blanks and line breaks all separate addresses, and angle brackets are
    // removed.
    EXPECT_EQ(smtp::splitAddresses(QStringLiteral(" jean@a.fr; marie@b.fr,paul@c.fr  <luc@d.fr>\n")),
              (QStringList{QStringLiteral("jean@a.fr"), QStringLiteral("marie@b.fr"), QStringLiteral("paul@c.fr"),
                           QStringLiteral("luc@d.fr")}));
    // A text of separators only, or an empty one, gives no address.
    EXPECT_TRUE(smtp::splitAddresses(QStringLiteral(" ;, ")).isEmpty());
    EXPECT_TRUE(smtp::splitAddresses(QString()).isEmpty());
}
