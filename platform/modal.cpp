#include "platform/modal.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWindow>

static ModalScript* g_script = nullptr;

// The windows ShowModal is showing, innermost last.
static QList<QPointer<QDialog>> g_shown;

void SetModalScript(ModalScript* script) { g_script = script; }

ModalScript* CurrentModalScript() { return g_script; }

// The wait box and tool windows float on their own; nothing is opened above them.
static bool CanOwn(const QWidget* w) {
    return w && w->isVisible() && w->isWindow() && w->windowType() != Qt::Tool &&
           w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
           w->windowType() != Qt::SplashScreen;
}

static QWidget* TopWindowExcept(const QWidget* except) {
    for (qsizetype i = g_shown.size() - 1; i >= 0; --i) {
        QDialog* d = g_shown[i];
        if (d != except && CanOwn(d)) return d;
    }
    QWidget* active = QApplication::activeWindow();
    if (active != except && CanOwn(active)) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && qobject_cast<QMainWindow*>(w) && CanOwn(w)) return w;
    return nullptr;
}

QWidget* TopWindow() {
    return TopWindowExcept(nullptr);
}

// The window manager keeps a window above its transient parent. That parent is the innermost open window,
// whatever owner the caller gave the window; the owner itself stays, callers may rely on it.
static void KeepAbove(QDialog& window) {
    QWidget* below = TopWindowExcept(&window);
    if (!below && window.parentWidget()) below = window.parentWidget()->window();
    if (!below || below == &window) return;
    // Qt makes a window transient for its parent's window when it shows it: nothing to force before then.
    if (window.parentWidget() && window.parentWidget()->window() == below) return;
    window.winId();
    below->winId();
    if (window.windowHandle() && window.windowHandle()->transientParent() != below->windowHandle())
        window.windowHandle()->setTransientParent(below->windowHandle());
}

int ShowModal(QDialog& window) {
    KeepAbove(window);
    g_shown.append(&window);
    struct Pop {
        QDialog* w;
        ~Pop() { g_shown.removeAll(w); }
    } pop{&window};
    if (!g_script) {
        // Asked once the window is mapped; the window manager raises the window it activates.
        QTimer::singleShot(0, &window, [&window] { window.activateWindow(); });
        return window.exec();
    }
    window.setResult(QDialog::Rejected);
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    g_script->run(window);
    if (window.isVisible()) window.done(window.result());
    return window.result();
}
