#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <csignal>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <sys/time.h>
#include <thread>

#include "support/loopback.h"

// A one-thread SMTP server on 127.0.0.1 for tests. It offers AUTH LOGIN, and STARTTLS with a certificate for
// 127.0.0.1 that only a client trusting certificate() accepts; it records what a client sends, and apart what
// came over the wire in clear. Told to, it offers no STARTTLS, offers it and then finds TLS unavailable,
// refuses every log-in, or accepts connections and never says a word.
class LocalSmtpServer {
public:
    enum class Mode { Accept, NoStartTls, TlsUnavailable, RefuseLogin, Silent };

    struct Received {
        QByteArray user, password, from, to, data;
    };

    // A self-signed certificate for 127.0.0.1, valid until 2126, and its key: trusted by these tests alone.
    static QByteArray certificate() {
        return "-----BEGIN CERTIFICATE-----\n"
               "MIIBjzCCATagAwIBAgIUIPOT66qcU1FDC9Dq3TEVW6nTYIgwCgYIKoZIzj0EAwIw\n"
               "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNTAwMTExNFoYDzIxMjYxMTIx\n"
               "MDAxMTE0WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
               "PQMBBwNCAAQcWoPaIenrvrFpeo8FrMJnpwmnKUCtfEwt/DGG1g4Z9bON1b24aHbS\n"
               "QoMmJqPsowqdbDWK8iZ6PvVvViqJ9gVco2QwYjAdBgNVHQ4EFgQU0kH5y14ML9Gn\n"
               "LxX8iT6Szc+iQyowHwYDVR0jBBgwFoAU0kH5y14ML9GnLxX8iT6Szc+iQyowDwYD\n"
               "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC\n"
               "IFyomUg03/expAb1+AF+JotnIfQB4EESuPjued/6OUNSAiBgNZ1+5oU0TkYC3Tmo\n"
               "ZaO273IBrUM5kRE/860fecML7g==\n"
               "-----END CERTIFICATE-----\n";
    }

    explicit LocalSmtpServer(Mode mode = Mode::Accept) : m_mode(mode) {
        m_tls = SSL_CTX_new(TLS_server_method());
        BIO* cert = BIO_new_mem_buf(certificate().constData(), -1);
        X509* x509 = PEM_read_bio_X509(cert, nullptr, nullptr, nullptr);
        BIO* key = BIO_new_mem_buf(kKey, -1);
        EVP_PKEY* pkey = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
        SSL_CTX_use_certificate(m_tls, x509);
        SSL_CTX_use_PrivateKey(m_tls, pkey);
        X509_free(x509);
        EVP_PKEY_free(pkey);
        BIO_free(cert);
        BIO_free(key);
        m_listen = ListenOnLoopback(&m_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LocalSmtpServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
        SSL_CTX_free(m_tls);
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
    // Everything the client sent outside TLS, as anyone on the way could read it.
    QByteArray clearText() const {
        QMutexLocker lock(&m_mutex);
        return m_clearText;
    }

private:
    static constexpr char kKey[] = "-----BEGIN PRIVATE KEY-----\n"
                                   "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgPegL9lKdLSN0KvOQ\n"
                                   "tA+T0+BytyXTTaVXG4c1k4VpiPqhRANCAAQcWoPaIenrvrFpeo8FrMJnpwmnKUCt\n"
                                   "fEwt/DGG1g4Z9bON1b24aHbSQoMmJqPsowqdbDWK8iZ6PvVvViqJ9gVc\n"
                                   "-----END PRIVATE KEY-----\n";

    // One line without its CRLF; false when the client has gone or the server stops.
    bool readLine(int fd, QByteArray& pending, QByteArray& line) {
        while (!m_stop) {
            const qsizetype end = pending.indexOf("\r\n");
            if (end >= 0) {
                line = pending.left(end);
                pending.remove(0, end + 2);
                return true;
            }
            if (!(m_session && SSL_pending(m_session) > 0) && !Readable(fd)) continue;
            char buf[1024];
            const ssize_t n =
                m_session ? SSL_read(m_session, buf, sizeof buf) : ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            pending.append(buf, n);
            if (!m_session) {
                QMutexLocker lock(&m_mutex);
                m_clearText.append(buf, n);
            }
        }
        return false;
    }
    void say(int fd, const QByteArray& text) {
        if (m_session)
            SSL_write(m_session, text.constData(), int(text.size()));
        else
            ::send(fd, text.constData(), size_t(text.size()), MSG_NOSIGNAL);
    }
    bool offersStartTls() const { return m_mode != Mode::NoStartTls && !m_session; }

    void session(int fd) {
        QByteArray pending, line;
        Received mail;
        say(fd, "220 fake ESMTP\r\n");
        while (readLine(fd, pending, line)) {
            const QByteArray verb = line.split(' ').value(0).toUpper();
            if (verb == "EHLO") {
                say(fd, offersStartTls() ? "250-fake\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n"
                                         : "250-fake\r\n250 AUTH LOGIN\r\n");
            } else if (verb == "STARTTLS" && offersStartTls()) {
                ++m_startTls;
                if (m_mode == Mode::TlsUnavailable) {
                    say(fd, "454 4.7.0 TLS not available\r\n");
                    continue;
                }
                say(fd, "220 go ahead\r\n");
                m_session = SSL_new(m_tls);
                SSL_set_fd(m_session, fd);
                if (SSL_accept(m_session) <= 0) return;
                pending.clear();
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
        // A client that hangs up while TLS writes must not end the test program.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (!m_stop) {
            if (!Readable(m_listen)) continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0) continue;
            // TLS reads block: a client that stops talking frees the thread after a while.
            const timeval wait{10, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            ++m_connections;
            if (m_mode == Mode::Silent) {
                IgnoreClient(client, m_stop);
            } else {
                session(client);
            }
            if (m_session) {
                SSL_free(m_session);
                m_session = nullptr;
            }
            ::close(client);
        }
    }

    Mode m_mode;
    SSL_CTX* m_tls = nullptr;
    SSL* m_session = nullptr; // the connection's TLS, once STARTTLS has begun it
    int m_listen = -1;
    int m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_startTls{0};
    std::atomic<bool> m_stop{false};
    mutable QMutex m_mutex;
    QList<Received> m_mails;
    QList<QByteArray> m_logins;
    QByteArray m_clearText;
    std::thread m_thread;
};
