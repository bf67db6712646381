/*
 * Checks a message and its server, builds the message's headers and MIME body, and hands both to
 * libcurl for one SMTP transfer. check turns the host and every address into the ASCII forms the
 * server takes and sums the attachment sizes; messageHeaders and messageBody then build the header
 * list and the parts, and send sets the options and runs the transfer. libcurl is loaded on demand
 * through curl(), so every call goes through its function table, the deleters' calls included. The
 * progress and debug callbacks share a Transfer with send, which rethrows what they caught and
 * turns libcurl's code and the server's last reply into a French message.
 */
#include "smtp.h"
#include "lazylibrary.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
// Calls go through the table below, not the checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <exception>
#include <memory>

namespace smtp {
namespace {

// The library is opened on first use, not at start-up.
#define TONNEL_CURL_FUNCTIONS(X) \
    X(curl_global_init) \
    X(curl_easy_init) \
    X(curl_easy_cleanup) \
    X(curl_easy_setopt) \
    X(curl_easy_perform) \
    X(curl_easy_strerror) \
    X(curl_mime_init) \
    X(curl_mime_free) \
    X(curl_mime_addpart) \
    X(curl_mime_data) \
    X(curl_mime_type) \
    X(curl_mime_encoder) \
    X(curl_mime_filedata) \
    X(curl_mime_filename) \
    X(curl_mime_headers) \
    X(curl_slist_append) \
    X(curl_slist_free_all)

// The macro list expands into one member per libcurl function, and the constructor into the lookup
// of each of them in the library.
struct Curl {
    TONNEL_CURL_FUNCTIONS(TONNEL_LAZY_MEMBER)
    explicit Curl(LazyLibrary &library) { TONNEL_CURL_FUNCTIONS(TONNEL_LAZY_RESOLVE) }
};

// Both statics are built on the first call; a static whose initialiser throws stays uninitialised,
// so after a Missing the table's construction is attempted again on the next call, and each
// failure reaches callers as smtp::Error.
const Curl &curl()
{
    static LazyLibrary library("libcurl.so.4", QStringLiteral("envoi des messages"));
    try {
        static const Curl functions(library);
        return functions;
    } catch (const LazyLibrary::Missing &e) {
        throw Error(e.message());
    }
}

// unique_ptr deleters; they too call through curl(), which is already built by then since the
// handle came from it.
struct EasyDeleter {
    void operator()(CURL *h) const { curl().curl_easy_cleanup(h); }
};
struct MimeDeleter {
    void operator()(curl_mime *m) const { curl().curl_mime_free(m); }
};
struct ListDeleter {
    void operator()(curl_slist *l) const { curl().curl_slist_free_all(l); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

[[noreturn]] void outOfMemory()
{
    throw Error(QStringLiteral("Mémoire insuffisante pour préparer le message."));
}

// curl_slist_append returns the list's head: a new node for the first line, the existing head
// afterwards, so only that first head is taken into ownership; on a null return the List keeps
// what it already had.
void append(List &list, const QByteArray &line)
{
    curl_slist *head = curl().curl_slist_append(list.get(), line.constData());
    if (!head)
        outOfMemory();
    if (!list)
        list.reset(head);
}

// Header texts never carry a line break of their own: it would start a new
// header (or a forged one).
QString flattened(const QString &text)
{
    QString out = text;
    // Every control character, tab, CR and LF included, becomes a space; simplified then trims and
    // folds the runs, so "a\r\nBcc: x" becomes "a Bcc: x".
    for (QChar &c : out) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    }
    return out.simplified();
}

// True only for printable ASCII, 32 to 126; an empty text counts as plain.
bool plainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    }
    return true;
}

// RFC 2047: UTF-8 in base64 words of at most 75 characters, one per folded
// line, never cutting a character in two.
QByteArray encodedWords(const QString &text)
{
    // 45 bytes encode to exactly 60 base64 characters; with the 12 of "=?UTF-8?B?" and "?=" each
    // word is 72 long.
    constexpr qsizetype maxBytes = 45; // 60 characters of base64
    QByteArray out, chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // Words after the first go on folded continuation lines, CRLF then a space.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken whole so toUtf8 sees one character; a lone high surrogate is
        // taken alone.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        // A character's bytes never straddle two words: with 44 bytes in the chunk, a two-byte "é"
        // opens the next word.
        if (chunk.size() + bytes.size() > maxBytes)
            flush();
        chunk += bytes;
        i += length;
    }
    // An empty text gives an empty result, since flush skips an empty chunk.
    flush();
    return out;
}

// An unstructured header text such as the subject.
QByteArray headerText(const QString &text)
{
    const QString t = flattened(text);
    // Left as it is only when printable ASCII, free of "=?" (the opening of an encoded word) and
    // at most 900 characters; anything else goes through encodedWords, which folds long texts over
    // several lines.
    if (plainAscii(t) && !t.contains(QStringLiteral("=?")) && t.size() <= 900)
        return t.toLatin1();
    return encodedWords(t);
}

// The name before an address: as it is, quoted, or encoded.
QByteArray displayName(const QString &name)
{
    const QString t = flattened(name);
    // An empty name makes mailbox write the bare <address>.
    if (t.isEmpty())
        return {};
    if (!plainAscii(t) || t.contains(QStringLiteral("=?")))
        return encodedWords(t);
    static const QRegularExpression specials(QStringLiteral("[()<>\\[\\]:;@\\\\,.\"]"));
    // A name without specials stays bare; one with them goes in a quoted string, backslash and
    // quote escaped: Smith, John becomes "Smith, John".
    if (!t.contains(specials))
        return t.toLatin1();
    QString quoted = t;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return '"' + quoted.toLatin1() + '"';
}

// The address as the server takes it, its domain in ASCII (IDNA); refused
// with a message when it is no address at all.
QByteArray checkedAddress(const QString &typed)
{
    const QString a = typed.trimmed();
    const qsizetype at = a.lastIndexOf(u'@');
    const QString local = a.left(at), domain = a.mid(at + 1);
    bool ok = at > 0 && at + 1 < a.size();
    static const QString forbidden = QStringLiteral("()<>[]:;@\\,\"");
    // The local part must be non-blank printable ASCII outside the forbidden set; the loop can
    // only clear ok.
    for (const QChar c : local)
        ok = ok && c.unicode() > 32 && c.unicode() < 127 && !forbidden.contains(c);
    // toAce puts an internationalised domain such as "exämple.fr" in its xn-- form and gives an
    // empty result when it cannot; the pattern then demands letters, digits, dots and hyphens,
    // starting and ending on a letter or digit.
    const QByteArray ace = ok ? QUrl::toAce(domain) : QByteArray();
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    if (!ok || ace.isEmpty() || !hostName.match(QString::fromLatin1(ace)).hasMatch())
        throw Error(QStringLiteral("« %1 » n'est pas une adresse électronique valable.").arg(flattened(typed)));
    return local.toLatin1() + '@' + ace;
}

QByteArray mailbox(const QString &name, const QByteArray &address)
{
    const QByteArray shown = displayName(name);
    return shown.isEmpty() ? QByteArray('<' + address + '>') : QByteArray(shown + " <" + address + '>');
}

// A file name as a MIME parameter: quoted when plain, otherwise in RFC 2231
// form (UTF-8, percent-encoded, cut into numbered pieces on folded lines).
QByteArray fileNameParameter(const QByteArray &attribute, const QString &name)
{
    const QString t = flattened(name);
    // A plain name of up to 60 characters goes quoted: name="report.pdf".
    if (plainAscii(t) && t.size() <= 60) {
        QString quoted = t;
        quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        return attribute + "=\"" + quoted.toLatin1() + '"';
    }
    // Otherwise the UTF-8 bytes are percent-encoded, only letters, digits and these symbols kept
    // as they are: "été.pdf" gives %C3%A9t%C3%A9.pdf.
    static const QByteArray kept("!#$&+-.^_`|~");
    QList<QByteArray> pieces(1);
    for (const char byte : t.toUtf8()) {
        const auto u = static_cast<uchar>(byte);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || kept.contains(byte);
        const QByteArray piece = plain ? QByteArray(1, byte) : '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        // Each escape is added whole, so no piece exceeds 60 characters and no %XX is cut.
        if (pieces.last().size() + piece.size() > 60)
            pieces.append(QByteArray());
        pieces.last() += piece;
    }
    // One piece gives name*=UTF-8''...; several give name*0*=, name*1*= and so on, the charset on
    // the first only, each on its own folded line.
    if (pieces.size() == 1)
        return attribute + "*=UTF-8''" + pieces.first();
    QByteArray out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out += ";\r\n ";
        out += attribute + '*' + QByteArray::number(i) + "*=" + (i == 0 ? "UTF-8''" : "") + pieces[i];
    }
    return out;
}

QByteArray crlfUtf8(const QString &text)
{
    QString t = text;
    // Everything goes to LF first, then LF to CRLF, so "a\r\nb\rc" gives "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return t.toUtf8().replace("\n", "\r\n");
}

QString where(const Server &server)
{
    return server.host + u':' + QString::number(server.port);
}

// What the callbacks share with the sending function.
struct Transfer {
    const Progress *progress = nullptr;
    // Used as the total whenever libcurl reports 0.
    qint64 estimate = 0; // when libcurl cannot tell the size
    // Set only when the user's callback returned false, which tells send a cancel from an abort
    // caused by a caught exception.
    bool cancelled = false;
    std::exception_ptr failure; // thrown by the callback, rethrown after
    QByteArray lastReply;
    // True while the last command sent was QUIT, so its reply is not kept.
    bool quitting = false;
};

// The unnamed parameters are the download figures; only the upload's total and amount sent matter
// here.
int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent)
{
    auto *t = static_cast<Transfer *>(user);
    if (!t->progress || !*t->progress)
        return 0;
    try {
        // When libcurl knows no total, the estimate stands in, raised to sent so the total never
        // falls below what is done.
        if (!(*t->progress)(sent, total > 0 ? total : qMax<qint64>(t->estimate, sent))) {
            t->cancelled = true;
            // A non-zero return makes curl_easy_perform stop with CURLE_ABORTED_BY_CALLBACK.
            return 1;
        }
    } catch (...) {
        // Nothing may unwind through libcurl.
        t->failure = std::current_exception();
        return 1;
    }
    return 0;
}

// Keeps the server's last answer, to tell the user what it refused; the
// goodbye after a refusal is not the answer that matters.
int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const QByteArray text = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    // HEADER_OUT carries the commands sent, HEADER_IN the server's replies; any command other than
    // QUIT clears quitting again.
    if (type == CURLINFO_HEADER_OUT)
        t->quitting = text.toUpper().startsWith("QUIT");
    else if (type == CURLINFO_HEADER_IN && !t->quitting)
        t->lastReply = text;
    return 0;
}

QString describe(CURLcode code, const Server &server, const Transfer &t, const char *detail)
{
    const QString reply = QString::fromUtf8(t.lastReply);
    // detail is libcurl's error buffer, empty unless libcurl wrote to it; the general text for the
    // code is the fallback.
    const QString why = *detail ? QString::fromUtf8(detail) : QString::fromUtf8(curl().curl_easy_strerror(code));
    // A reply starting with 4 or 5 is an SMTP refusal and is reported as the server wrote it,
    // whatever the code.
    if (reply.startsWith(u'4') || reply.startsWith(u'5'))
        return QStringLiteral("Le serveur SMTP %1 a refusé le message : %2").arg(where(server), reply);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Le serveur SMTP %1 est introuvable : vérifiez son nom.").arg(server.host);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Impossible de se connecter au serveur SMTP %1 : vérifiez son nom, son port et "
                              "l'accès au réseau.")
            .arg(where(server));
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Le serveur SMTP %1 ne répond pas (plus de %2 secondes d'attente).")
            .arg(where(server))
            .arg(server.timeoutSeconds);
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("La connexion chiffrée (STARTTLS) avec le serveur SMTP %1 a échoué : %2").arg(where(server), why);
    case CURLE_READ_ERROR:
        return QStringLiteral("Une pièce jointe n'a pas pu être lue pendant l'envoi : %1").arg(why);
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QStringLiteral("Le serveur SMTP %1 a interrompu la connexion : %2").arg(where(server), why);
    default:
        return QStringLiteral("L'envoi du message au serveur SMTP %1 a échoué : %2").arg(where(server), why);
    }
}

void initialiseOnce()
{
    // curl_global_init runs only on the first call that gets past curl(), and its result is kept,
    // so a failure is reported again on every later call without retrying.
    static const bool ready = curl().curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready)
        throw Error(QStringLiteral("La bibliothèque d'envoi des messages (libcurl) n'a pas pu démarrer."));
}

// Everything that can be checked before connecting.
struct Checked {
    // Bracketed for IPv6, ASCII (IDNA) for a name.
    QByteArray host; // as the URL wants it
    QByteArray from;
    // recipients holds To, Cc and Bcc once each, in that order, and feeds the envelope only.
    QList<QByteArray> to, cc, recipients;
    QByteArray replyTo;
    qint64 attachmentBytes = 0;
};

// The checks run in order (host, port, sender, reply address, recipients, attachments), and the
// first failure throws; none of them uses libcurl.
Checked check(const Server &server, const Message &message)
{
    const QString host = server.host.trimmed();
    if (host.isEmpty())
        throw Error(QStringLiteral("Aucun serveur SMTP n'est indiqué : renseignez-le dans les propriétés."));
    Checked c;
    // A name (in ASCII form) or an address; IPv6 goes between brackets.
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    // A host holding a colon and only hex digits, colons and dots counts as IPv6: "::1" becomes
    // "[::1]"; an empty or ill-formed ACE name fails the pattern and is refused.
    if (host.contains(u':') && ipv6.match(host).hasMatch())
        c.host = '[' + host.toLatin1() + ']';
    else if (const QByteArray ace = QUrl::toAce(host); name.match(QString::fromLatin1(ace)).hasMatch())
        c.host = ace;
    else
        throw Error(QStringLiteral("« %1 » n'est pas un nom de serveur SMTP valable.").arg(flattened(host)));
    if (server.port < 1 || server.port > 65535)
        throw Error(QStringLiteral("Le port SMTP %1 n'est pas valable (1 à 65535).").arg(server.port));
    if (message.fromAddress.trimmed().isEmpty())
        throw Error(QStringLiteral("L'adresse de l'expéditeur n'est pas indiquée : renseignez-la dans les propriétés."));
    c.from = checkedAddress(message.fromAddress);
    if (!message.replyTo.trimmed().isEmpty())
        c.replyTo = checkedAddress(message.replyTo);
    // Headers keep every address as typed, duplicates included; recipients takes each address
    // once, and Bcc addresses go there only.
    const auto add = [&c](const QStringList &addresses, QList<QByteArray> *header) {
        for (const QString &a : addresses) {
            const QByteArray address = checkedAddress(a);
            if (header)
                header->append(address);
            if (!c.recipients.contains(address))
                c.recipients.append(address);
        }
    };
    add(message.to, &c.to);
    add(message.cc, &c.cc);
    add(message.bcc, nullptr);
    if (c.recipients.isEmpty())
        throw Error(QStringLiteral("Le message n'a aucun destinataire : indiquez au moins une adresse."));
    // The files are only checked here; their sizes are summed for the progress estimate.
    for (const Attachment &a : message.attachments) {
        const QFileInfo info(a.path);
        if (!info.isFile() || !info.isReadable())
            throw Error(QStringLiteral("La pièce jointe %1 est introuvable ou illisible.").arg(QDir::toNativeSeparators(a.path)));
        c.attachmentBytes += info.size();
    }
    return c;
}

List messageHeaders(const Message &message, const Checked &c)
{
    List headers;
    // RFC2822Date writes the local time with its UTC offset.
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    append(headers, "From: " + mailbox(message.fromName, c.from));
    const auto joined = [](const QList<QByteArray> &addresses) {
        QByteArray out;
        for (const QByteArray &a : addresses)
            out += (out.isEmpty() ? "" : ",\r\n ") + a;
        return out;
    };
    // Only blind copies: the standard says so with an empty group.
    append(headers, "To: " + (c.to.isEmpty() ? QByteArray("undisclosed-recipients:;") : joined(c.to)));
    if (!c.cc.isEmpty())
        append(headers, "Cc: " + joined(c.cc));
    if (!c.replyTo.isEmpty())
        append(headers, "Reply-To: " + c.replyTo);
    append(headers, "Subject: " + headerText(message.subject));
    // A random UUID at the sender's domain; c.from always contains "@" after checkedAddress.
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
                        + c.from.mid(c.from.indexOf('@') + 1) + '>');
    if (message.highPriority) {
        append(headers, "X-Priority: 1 (Highest)");
        append(headers, "Importance: High");
    }
    if (message.readReceipt)
        append(headers, "Disposition-Notification-To: " + mailbox(message.fromName, c.from));
    return headers;
}

void require(CURLcode code)
{
    // Running out of memory gets its own message; any other failing code throws with libcurl's
    // text.
    if (code == CURLE_OUT_OF_MEMORY)
        outOfMemory();
    if (code != CURLE_OK)
        throw Error(QStringLiteral("Le message n'a pas pu être préparé : %1").arg(QString::fromUtf8(curl().curl_easy_strerror(code))));
}

Mime messageBody(CURL *easy, const Message &message)
{
    // The MIME tree is tied to this easy handle and must outlive the transfer that sends it.
    Mime mime(curl().curl_mime_init(easy));
    if (!mime)
        outOfMemory();
    curl_mimepart *text = curl().curl_mime_addpart(mime.get());
    if (!text)
        outOfMemory();
    const QByteArray body = crlfUtf8(message.body);
    // curl_mime_data copies the bytes, so the local body may go away afterwards.
    require(curl().curl_mime_data(text, body.constData(), static_cast<size_t>(body.size())));
    require(curl().curl_mime_type(text, "text/plain; charset=UTF-8"));
    require(curl().curl_mime_encoder(text, "base64"));

    const QMimeDatabase types;
    for (const Attachment &a : message.attachments) {
        // An empty display name falls back to the file's own name.
        const QString name = a.name.isEmpty() ? QFileInfo(a.path).fileName() : a.name;
        curl_mimepart *part = curl().curl_mime_addpart(mime.get());
        if (!part)
            outOfMemory();
        require(curl().curl_mime_filedata(part, QFile::encodeName(a.path).constData()));
        // The name goes in our own headers, encoded as mail wants it.
        require(curl().curl_mime_filename(part, nullptr));
        // The type comes from the extension of the displayed name only; with no match
        // QMimeDatabase gives its default type.
        const QByteArray type = types.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toLatin1();
        const QByteArray contentType = type + ";\r\n " + fileNameParameter("name", name);
        require(curl().curl_mime_type(part, contentType.constData()));
        require(curl().curl_mime_encoder(part, "base64"));
        List headers;
        append(headers, "Content-Disposition: attachment;\r\n " + fileNameParameter("filename", name));
        // With ownership passed, the part frees the list; if require throws first, the List still
        // frees it.
        require(curl().curl_mime_headers(part, headers.get(), 1));
        headers.release(); // the part owns them now
    }
    return mime;
}

} // namespace

QStringList splitAddresses(const QString &typed)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QStringList out;
    for (QString a : typed.split(separators, Qt::SkipEmptyParts)) {
        // Brackets are stripped only as a pair; "<>" ends empty and is dropped.
        if (a.startsWith(u'<') && a.endsWith(u'>'))
            a = a.mid(1, a.size() - 2);
        if (!a.isEmpty())
            out << a;
    }
    return out;
}

bool send(const Server &server, const Message &message, const Progress &progress)
{
    // Checking comes first, so a faulty message is refused even where libcurl cannot be loaded.
    const Checked c = check(server, message);
    initialiseOnce();
    const Easy easy(curl().curl_easy_init());
    if (!easy)
        outOfMemory();
    CURL *h = easy.get();

    // The options only point to these lists and the MIME tree, which stay alive until perform
    // returns, being locals declared before it.
    const List headers = messageHeaders(message, c);
    const Mime mime = messageBody(h, message);
    List recipients;
    for (const QByteArray &r : c.recipients)
        append(recipients, '<' + r + '>');
    const QByteArray url = "smtp://" + c.host + ':' + QByteArray::number(server.port);
    const QByteArray from = '<' + c.from + '>';

    Transfer transfer;
    transfer.progress = &progress;
    // Base64 grows the data by 4/3, plus 4096 for headers and framing: 300000 attachment bytes and
    // a 1000-character body give 401333 + 4096 = 405429.
    transfer.estimate = (c.attachmentBytes + message.body.size()) * 4 / 3 + 4096;
    // Zeroed so describe finds it empty when libcurl wrote nothing.
    char detail[CURL_ERROR_SIZE] = {};
    const long timeout = server.timeoutSeconds;
    require(curl().curl_easy_setopt(h, CURLOPT_URL, url.constData()));
    require(curl().curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData()));
    require(curl().curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get()));
    // With a MIME body, libcurl writes this list as the message's top-level headers, for SMTP as
    // for HTTP.
    require(curl().curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()));
    require(curl().curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get()));
    require(curl().curl_easy_setopt(h, CURLOPT_UPLOAD, 1L));
    require(curl().curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY)));
    // Keeps libcurl from using signals for its timeouts.
    require(curl().curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    // The one timeout bounds the connection, each server answer, and any stretch below 1 byte per
    // second.
    require(curl().curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeout));
    require(curl().curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout));
    require(curl().curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L));
    require(curl().curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, timeout));
    require(curl().curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail));
    // The xferinfo callback is only called with progress turned on.
    require(curl().curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L));
    require(curl().curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress));
    require(curl().curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer));
    require(curl().curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, onDebug));
    require(curl().curl_easy_setopt(h, CURLOPT_DEBUGDATA, &transfer));
    // The debug callback is only called in verbose mode.
    require(curl().curl_easy_setopt(h, CURLOPT_VERBOSE, 1L));

    const CURLcode code = curl().curl_easy_perform(h);
    // An exception caught in the callback is rethrown as it was, before the abort code is read.
    if (transfer.failure)
        std::rethrow_exception(transfer.failure);
    // A cancel returns false rather than throwing; an abort without cancelled falls through to
    // describe.
    if (code == CURLE_ABORTED_BY_CALLBACK && transfer.cancelled)
        return false;
    if (code != CURLE_OK)
        throw Error(describe(code, server, transfer, detail));
    return true;
}

} // namespace smtp
