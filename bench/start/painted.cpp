#include "painted.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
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
        if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType() &&
            watched->objectName() == QLatin1String("t_login")) {
            m_seen = true;
            // After the paint event the window's contents still go to the screen: report on the next turn.
            QTimer::singleShot(0, [] {
                std::printf("painted %lld %lld\n", nanoseconds(CLOCK_MONOTONIC),
                            nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
                std::fflush(stdout);
                _exit(0);
            });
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
