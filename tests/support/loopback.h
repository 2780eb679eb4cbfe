#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Pieces of the tests' fake servers on 127.0.0.1.

// A listening socket on a port the system picks; *port receives it.
inline int ListenOnLoopback(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

// Something to read on fd within 50 ms; short, so that a server thread sees its stop flag soon.
inline bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 50) > 0;
}

// Reads and drops what the client sends, answering nothing, until it hangs up or the server stops.
inline void IgnoreClient(int fd, const std::atomic<bool>& stop) {
    char buf[256];
    while (!stop) {
        if (Readable(fd) && ::recv(fd, buf, sizeof buf, 0) <= 0) break;
    }
}
