/*
 * Runs a one-shot SMTP server on a background thread. The constructor binds a loopback port the
 * system picks and starts run, which accepts one client, answers each command as the Script says
 * and records what it heard. The public fields are written by that thread, so tests read them only
 * after finish or the destructor has joined it. m_stop, set by finish, ends every wait within
 * about 100 ms.
 */
#pragma once
#include <QByteArray>
#include <QList>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// What the test server answers.
struct Script {
    bool greet = true;
    bool offerStartTls = false;
    // Tests put failure codes here to see how the client reacts to a refused sender, recipient or
    // message.
    QByteArray mailReply = "250 2.1.0 OK";
    QByteArray rcptReply = "250 2.1.5 OK";
    QByteArray endReply = "250 2.0.0 Accepté";
};

// A small SMTP server on 127.0.0.1 that takes one conversation and keeps
// what it was told.
class SmtpSink
{
public:
    explicit SmtpSink(Script script = {})
        : m_script(std::move(script))
    {
        // sin_port is left zero so the system chooses a free port, which getsockname reads back
        // into address.
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_listen, 4) != 0
            || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            ADD_FAILURE() << "cannot listen on 127.0.0.1";
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~SmtpSink()
    {
        finish();
        ::close(m_listen);
    }
    SmtpSink(const SmtpSink &) = delete;
    SmtpSink &operator=(const SmtpSink &) = delete;

    int port() const { return m_port; }
    // Stops the server; what it kept may be read afterwards.
    void finish()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    // Stays 0 when no client connects within the wait.
    int connections = 0;
    QList<QByteArray> commands;
    QByteArray mailFrom;
    QList<QByteArray> recipients;
    QByteArray data; // the message, dots unstuffed
    bool completed = false;

private:
    // Waits for data on fd, giving up when told to stop or after 20 s.
    bool wait(int fd)
    {
        // 200 polls of 100 ms make the 20 s limit, with m_stop checked between polls.
        for (int i = 0; i < 200 && !m_stop; ++i) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0)
                return true;
        }
        return false;
    }
    bool readLine(int fd, QByteArray &line)
    {
        for (;;) {
            // m_buffer keeps the bytes after the last CRLF between calls, so several commands
            // arriving in one recv are each returned in turn.
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end >= 0) {
                line = m_buffer.left(end);
                m_buffer.remove(0, end + 2);
                return true;
            }
            if (!wait(fd))
                return false;
            char chunk[8192];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            // Zero means the client closed; a partial line left in m_buffer is then dropped.
            if (n <= 0)
                return false;
            m_buffer.append(chunk, n);
        }
    }
    static void say(int fd, const QByteArray &reply)
    {
        const QByteArray line = reply + "\r\n";
        (void)!::send(fd, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL);
    }
    void run()
    {
        if (!wait(m_listen))
            return;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            return;
        ++connections;
        if (m_script.greet)
            say(fd, "220 sink ESMTP");
        QByteArray line;
        while (readLine(fd, line)) {
            commands << line;
            // Commands are matched by their first four letters in any case, so STARTTLS is seen as
            // STAR.
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO")
                say(fd, m_script.offerStartTls ? "250-sink\r\n250-STARTTLS\r\n250 8BITMIME" : "250-sink\r\n250 8BITMIME");
            else if (verb == "HELO" || verb == "RSET" || verb == "NOOP")
                say(fd, "250 OK");
            else if (verb == "STAR")
                say(fd, "454 4.7.0 TLS not available");
            else if (verb == "MAIL") {
                // Keeps what follows the colon, angle brackets included; with no colon indexOf
                // gives -1 and the whole line is kept.
                mailFrom = line.mid(line.indexOf(':') + 1).trimmed();
                say(fd, m_script.mailReply);
            } else if (verb == "RCPT") {
                recipients << line.mid(line.indexOf(':') + 1).trimmed();
                say(fd, m_script.rcptReply);
            } else if (verb == "DATA") {
                say(fd, "354 End data with <CR><LF>.<CR><LF>");
                // Each data line loses one leading dot and gets its CRLF back, so data ends with
                // CRLF after the last line.
                while (readLine(fd, line) && line != ".")
                    data += (line.startsWith('.') ? line.mid(1) : line) + "\r\n";
                // If the client goes away before the lone dot, completed stays false and no end
                // reply is sent.
                completed = line == ".";
                if (completed)
                    say(fd, m_script.endReply);
            } else if (verb == "QUIT") {
                // Only QUIT ends the conversation from the server side; otherwise it ends when
                // readLine fails.
                say(fd, "221 Bye");
                break;
            } else
                say(fd, "502 5.5.2 Unknown command");
        }
        ::close(fd);
    }

    Script m_script;
    int m_listen = -1;
    int m_port = 0;
    QByteArray m_buffer;
    std::thread m_thread;
    // Atomic because finish writes it from the test thread while run reads it.
    std::atomic<bool> m_stop{false};
};
