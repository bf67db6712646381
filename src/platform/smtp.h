#pragma once
#include "platformerror.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Sending one message with its attachments to an SMTP server, through
// libcurl, without authentication; STARTTLS is used when the server offers
// it. Every failure throws smtp::Error with a French message.
namespace smtp {

class Error : public PlatformError
{
public:
    using PlatformError::PlatformError;
};

struct Server {
    QString host;
    int port = 25;
    int timeoutSeconds = 60; // to connect, and for each answer of the server
};

struct Attachment {
    QString path; // the file sent
    QString name; // what the recipient sees; the file's own name when empty
};

struct Message {
    QString fromName;
    QString fromAddress;
    QString replyTo; // none when empty
    QStringList to;
    QStringList cc;
    QStringList bcc; // they receive it; the message names them nowhere
    QString subject;
    QString body; // plain text; sent in UTF-8 with CRLF line ends
    bool highPriority = false;
    bool readReceipt = false; // asked to fromAddress
    QList<Attachment> attachments;
};

// Bytes handed to the server so far, and the whole expected; false cancels.
using Progress = std::function<bool(qint64 sent, qint64 total)>;

// Checks the message (addresses, attachments readable) before connecting,
// then sends it. True once the server has taken it, false when the progress
// callback cancelled.
bool send(const Server &server, const Message &message, const Progress &progress = {});

// The addresses typed into one box: separated by commas, semicolons or
// blanks, each possibly between angle brackets.
QStringList splitAddresses(const QString &typed);

} // namespace smtp
