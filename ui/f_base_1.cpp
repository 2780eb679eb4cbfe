#include "ui/f_base_1.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>

#include "platform/desktop.h"
#include "platform/paths.h"
#include "ui/formrows.h"

Tt_base_1::Tt_base_1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("t_base_1"));
    setFont(QFont(QStringLiteral("宋体"), -1));
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    resize(812, 526);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

Tt_base_1::~Tt_base_1() { qApp->removeEventFilter(this); }

void Tt_base_1::FormKeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Escape) {
        key = 0;
        reject();
    }
}

// Showing lays the window out before its show handler hides what its mode does not use, which can widen it.
// Once the handlers have run, it goes back to the size it was designed at, as far as its content allows.
void Tt_base_1::setVisible(bool visible) {
    const bool first = visible && !m_designSize.isValid();
    if (first) m_designSize = size();
    QDialog::setVisible(visible);
    if (!first) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (layout()) layout()->activate();
            resize(m_designSize);
        },
        Qt::QueuedConnection);
}

void Tt_base_1::showEvent(QShowEvent* event) {
    qApp->installEventFilter(this);
    QDialog::showEvent(event);
}

void Tt_base_1::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool Tt_base_1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    // Only keys meant for this window, and only once: the application sees a key again at every parent
    // it propagates to, so take it where the focus is (or at the window when the focus is elsewhere).
    if (!w || w->window() != this) return QDialog::eventFilter(watched, event);
    QWidget* focus = QApplication::focusWidget();
    const bool focusHere = focus && focus->window() == this;
    if (focusHere ? w != focus : w != this) return QDialog::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    int key = ke->key();
    FormKeyDown(key, ke->modifiers());
    if (key == 0) return true;
    if (m_enterMovesFocus && formrows::IsEnterKey(key) &&
        (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void OpenHelpFile() { TheDesktop().openDocument(FindShippedFile(QStringLiteral("help.html")).path); }
