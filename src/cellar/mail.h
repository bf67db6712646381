#pragma once
#include "platform/smtp.h"

#include <QString>
#include <QStringList>

struct AppSettings;

// Sending documents by e-mail with the program's SMTP settings (sender
// name and address, server and port; no authentication).
namespace mail {

// Whether the settings allow sending at all: a sender name, a sender
// address and a server.
bool SmtpSettingsComplete(const AppSettings &settings);

// One attachment as the documents hand it over: "Id%&a%path%&b%type%&c%size%&d%".
struct Attachment {
    QString path;
    QString type;
    QString size; // "12 Ko"
};
Attachment parseAttachment(const QString &entry);

// The bytes the transfer is expected to take: each size written as a plain
// number before " Ko" counts a thousand bytes a unit, and a third more for
// the encoding.
qint64 expectedBytes(const QStringList &entries);

struct Letter {
    QString to;   // as typed: several addresses separated by , ; or blanks
    QString copy; // sent as blind copies
    QString subject;
    QString body;
    bool highPriority = false;
    bool readReceipt = false;
    QStringList files;
};
// The message from the settings' sender: an at sign in the name becomes "_".
smtp::Message compose(const AppSettings &settings, const Letter &letter);
smtp::Server server(const AppSettings &settings);

} // namespace mail
