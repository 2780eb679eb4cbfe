/*
 * Serves a canned HTTP answer for tests from a background thread. The constructor builds the whole
 * response, binds a loopback port and starts serve(). serve() takes one connection at a time,
 * reads up to the end of the request headers, then either sends the response or hands the
 * connection to IgnoreClient. The destructor raises m_stop, joins the thread and only then closes
 * the listening socket, so the thread never uses a closed descriptor.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <thread>

#include "support/loopback.h"

// A one-thread HTTP server on 127.0.0.1 for tests: answers every request with a fixed response, or, when told
// to hang, accepts and never answers.
class LocalHttpServer {
public:
    explicit LocalHttpServer(const QByteArray& body, int status = 200, bool hang = false) : m_hang(hang) {
        // Any status other than 200 gets the reason text Error; for example, 404 gives the line
        // HTTP/1.1 404 Error.
        m_response = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
                     "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body;
        m_listen = ListenOnLoopback(&m_port);
        // Started last, because serve() reads m_response, m_listen and m_hang, which are all set
        // by now.
        m_thread = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    // The thread captures this, so the object must stay where it was built.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }
    int port() const { return m_port; }

private:
    void serve() {
        while (!m_stop) {
            if (!Readable(m_listen)) continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0) continue;
            QByteArray request;
            char buf[1024];
            // Only the headers are read: the loop stops at the first blank line, when the peer
            // closes, or when stop is raised.
            while (!m_stop && !request.contains("\r\n\r\n")) {
                if (!Readable(client)) continue;
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, n);
            }
            // MSG_NOSIGNAL on the send below makes a write to a client that already hung up return
            // an error instead of raising SIGPIPE, which would end the test process.
            if (m_hang) {
                IgnoreClient(client, m_stop);
            } else {
                ::send(client, m_response.constData(), size_t(m_response.size()), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    QByteArray m_response;
    bool m_hang;
    int m_listen = -1;
    int m_port = 0;
    // Atomic because the destructor writes it on the test's thread while serve() reads it on its
    // own.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
