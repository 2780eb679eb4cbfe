#pragma once

#include <csignal>
#include <sys/resource.h>
#include <utility>

// While it lives, no file of this program may grow beyond 4 KB, as on a full disk; a write past that fails
// instead of ending the program.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &m_was);
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_was;
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &m_was);
        std::signal(SIGXFSZ, m_previous);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    struct rlimit m_was {};
    void (*m_previous)(int) = nullptr;
};

// Runs op as on a full disk and gives back what it returns.
template <class Op> decltype(auto) OnAFullDisk(Op&& op) {
    const FullDisk full;
    return std::forward<Op>(op)();
}
