/*
 * Turns the program's SMTP settings and a letter into the message and server the smtp layer sends
 * with. It also reads the attachment entries the documents hand over: between() cuts out each
 * field, and expectedBytes() sums their sizes.
 */
#include "mail.h"

#include "storage/appsettings.h"

#include <QFileInfo>

namespace mail {

namespace {

QString between(const QString &entry, const QString &open, const QString &close)
{
    // The close marker is searched only after the open one; if either is missing, the result is
    // empty.
    const qsizetype from = entry.indexOf(open);
    const qsizetype to = from < 0 ? -1 : entry.indexOf(close, from + open.size());
    return to < 0 ? QString() : entry.mid(from + open.size(), to - from - open.size());
}

} // namespace

bool SmtpSettingsComplete(const AppSettings &settings)
{
    return !settings.smtpName.isEmpty() && !settings.smtpEmail.isEmpty() && !settings.smtpHost.isEmpty();
}

Attachment parseAttachment(const QString &entry)
{
    // "7%&a%doc.pdf%&b%PDF%&c%12 Ko%&d%" gives path "doc.pdf", type "PDF" and size "12 Ko".
    return {between(entry, QStringLiteral("%&a%"), QStringLiteral("%&b%")),
            between(entry, QStringLiteral("%&b%"), QStringLiteral("%&c%")),
            between(entry, QStringLiteral("%&c%"), QStringLiteral("%&d%"))};
}

qint64 expectedBytes(const QStringList &entries)
{
    qint64 total = 0;
    for (const QString &entry : entries) {
        const QString size = parseAttachment(entry).size;
        const qsizetype unit = size.indexOf(QStringLiteral(" Ko"));
        bool number = false;
        const qint64 thousands = unit < 0 ? 0 : size.left(unit).toLongLong(&number);
        // A size without " Ko", a non-numeric one, or one not above 0 adds nothing.
        if (number && thousands > 0)
            total += thousands * 1000;
    }
    // "12 Ko" and "3 Ko" give 15000 + 5000 = 20000; integer division drops any remainder of the
    // third.
    return total + total / 3;
}

smtp::Message compose(const AppSettings &settings, const Letter &letter)
{
    smtp::Message m;
    m.fromName = QString(settings.smtpName).replace(u'@', u'_');
    m.fromAddress = settings.smtpEmail;
    m.replyTo = settings.smtpEmail;
    m.to = smtp::splitAddresses(letter.to);
    // The copy addresses go out as blind copies.
    m.bcc = smtp::splitAddresses(letter.copy);
    m.subject = letter.subject;
    m.body = letter.body;
    m.highPriority = letter.highPriority;
    m.readReceipt = letter.readReceipt;
    for (const QString &file : letter.files)
        m.attachments.append({file, QFileInfo(file).fileName()});
    return m;
}

smtp::Server server(const AppSettings &settings)
{
    return {settings.smtpHost, settings.smtpPort};
}

} // namespace mail
