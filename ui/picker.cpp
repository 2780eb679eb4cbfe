/*
 * Lets a picker reach its opener's controls by object name. OpenerControl finds the control, and
 * the other functions write, read, focus, query or show it. Each of them does nothing, or returns
 * empty text, -1 or false, when the opener is null or no control of that name is found.
 */
#include "ui/picker.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

QWidget* OpenerControl(QWidget* opener, const QString& name) {
    if (!opener) return nullptr;
    // The opener may itself be the named control.
    if (opener->objectName() == name) return opener;
    // The picker itself is a child of its opener: its own controls of the same name must not count.
    const QWidget* window = opener->window();
    // findChildren searches all descendants; the first match in the opener's own top-level window
    // wins.
    for (QWidget* w : opener->findChildren<QWidget*>(name))
        if (w->window() == window) return w;
    return nullptr;
}

void WriteToOpener(QWidget* opener, const QString& control, const QString& text) {
    QWidget* w = OpenerControl(opener, control);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            // A fixed list takes the text only by exact match; a missing text is appended as a new
            // item and chosen.
            int i = c->findText(text);
            if (i < 0) {
                c->addItem(text);
                i = c->count() - 1;
            }
            c->setCurrentIndex(i);
        }
    } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(w)) {
        // Text that is not a number sets 0.
        ds->setValue(text.toDouble());
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        s->setValue(text.toInt());
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        // Only the first ten characters are read, as ISO yyyy-MM-dd, so a time after the date is
        // ignored.
        d->setDate(QDate::fromString(text.left(10), Qt::ISODate));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    }
}

QString ReadFromOpener(QWidget* opener, const QString& control) {
    QWidget* w = OpenerControl(opener, control);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    return {};
}

void FocusOpener(QWidget* opener, const QString& control) {
    if (QWidget* w = OpenerControl(opener, control)) w->setFocus(Qt::OtherFocusReason);
}

int OpenerItemIndex(QWidget* opener, const QString& control) {
    if (auto* c = qobject_cast<QComboBox*>(OpenerControl(opener, control))) return c->currentIndex();
    return -1;
}

bool OpenerChecked(QWidget* opener, const QString& control) {
    auto* b = qobject_cast<QAbstractButton*>(OpenerControl(opener, control));
    return b && b->isChecked();
}

void ShowOpenerControl(QWidget* opener, const QString& control) {
    if (QWidget* w = OpenerControl(opener, control)) w->setVisible(true);
}
