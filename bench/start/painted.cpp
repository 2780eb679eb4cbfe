#include "painted.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

long long nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

class PaintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (watched->isWidgetType() && watched->objectName() == QLatin1String("t_login")) m_seen = true;
            return false;
        }
        // The first event after the log-in's painting, its own and its children's: the window has gone to the
        // screen, and whatever the program does after it has not begun.
        if (m_seen) {
            std::printf("painted %lld %lld\n", nanoseconds(CLOCK_MONOTONIC), nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
            std::fflush(stdout);
            _exit(0);
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

void ReportLoginPainted(QApplication& app) {
    app.installEventFilter(new PaintWatch(&app));
}
