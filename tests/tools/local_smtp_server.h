#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <thread>

#include "support/loopback.h"

// A one-thread SMTP server on 127.0.0.1 for tests. It offers AUTH LOGIN and records what a client sends; told
// to, it offers STARTTLS and then finds TLS unavailable, refuses every log-in, or accepts connections and
// never says a word.
class LocalSmtpServer {
public:
    enum class Mode { Accept, TlsUnavailable, RefuseLogin, Silent };

    struct Received {
        QByteArray user, password, from, to, data;
    };

    explicit LocalSmtpServer(Mode mode = Mode::Accept) : m_mode(mode) {
        m_listen = ListenOnLoopback(&m_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LocalSmtpServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    int port() const { return m_port; }
    int connections() const { return m_connections; }
    int startTlsAsked() const { return m_startTls; }
    // The mails delivered, in order (a mail counts once its data is complete).
    QList<Received> mails() const {
        QMutexLocker lock(&m_mutex);
        return m_mails;
    }
    // The log-ins tried, as decoded user names.
    QList<QByteArray> logins() const {
        QMutexLocker lock(&m_mutex);
        return m_logins;
    }

private:
    // One line without its CRLF; false when the client has gone or the server stops.
    bool readLine(int fd, QByteArray& pending, QByteArray& line) {
        while (!m_stop) {
            const qsizetype end = pending.indexOf("\r\n");
            if (end >= 0) {
                line = pending.left(end);
                pending.remove(0, end + 2);
                return true;
            }
            if (!Readable(fd)) continue;
            char buf[1024];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            pending.append(buf, n);
        }
        return false;
    }
    void say(int fd, const QByteArray& text) {
        ::send(fd, text.constData(), size_t(text.size()), MSG_NOSIGNAL);
    }

    void session(int fd) {
        QByteArray pending, line;
        Received mail;
        say(fd, "220 fake ESMTP\r\n");
        while (readLine(fd, pending, line)) {
            const QByteArray verb = line.split(' ').value(0).toUpper();
            if (verb == "EHLO") {
                say(fd, m_mode == Mode::TlsUnavailable ? "250-fake\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n"
                                                       : "250-fake\r\n250 AUTH LOGIN\r\n");
            } else if (verb == "STARTTLS") {
                ++m_startTls;
                say(fd, "454 4.7.0 TLS not available\r\n");
            } else if (verb == "AUTH") {
                const QList<QByteArray> words = line.split(' ');
                if (words.size() > 2) {
                    mail.user = QByteArray::fromBase64(words[2]);
                } else {
                    say(fd, "334 VXNlcm5hbWU6\r\n");
                    if (!readLine(fd, pending, line)) return;
                    mail.user = QByteArray::fromBase64(line);
                }
                say(fd, "334 UGFzc3dvcmQ6\r\n");
                if (!readLine(fd, pending, line)) return;
                mail.password = QByteArray::fromBase64(line);
                {
                    QMutexLocker lock(&m_mutex);
                    m_logins << mail.user;
                }
                say(fd, m_mode == Mode::RefuseLogin ? "535 5.7.8 refused\r\n" : "235 2.7.0 ok\r\n");
            } else if (verb == "MAIL") {
                mail.from = line.mid(line.indexOf(':') + 1);
                say(fd, "250 ok\r\n");
            } else if (verb == "RCPT") {
                mail.to = line.mid(line.indexOf(':') + 1);
                say(fd, "250 ok\r\n");
            } else if (verb == "DATA") {
                say(fd, "354 go on\r\n");
                mail.data.clear();
                while (readLine(fd, pending, line) && line != ".")
                    mail.data += line + "\r\n";
                {
                    QMutexLocker lock(&m_mutex);
                    m_mails << mail;
                }
                say(fd, "250 queued\r\n");
            } else if (verb == "QUIT") {
                say(fd, "221 bye\r\n");
                return;
            } else {
                say(fd, "502 not here\r\n");
            }
        }
    }

    void serve() {
        while (!m_stop) {
            if (!Readable(m_listen)) continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0) continue;
            ++m_connections;
            if (m_mode == Mode::Silent) {
                IgnoreClient(client, m_stop);
            } else {
                session(client);
            }
            ::close(client);
        }
    }

    Mode m_mode;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_startTls{0};
    std::atomic<bool> m_stop{false};
    mutable QMutex m_mutex;
    QList<Received> m_mails;
    QList<QByteArray> m_logins;
    std::thread m_thread;
};
