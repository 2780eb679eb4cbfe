/*
 * Carries a request into a picker window and its pick back out. RunPicker unwraps a request of any
 * kind into the typed template, which sets the mode value and calls RunPickerWindow.
 * RunPickerWindow gives a Picker its request through the first OpenTargetWith callback and copies
 * its pick out in the second. A picker stores its pick with HandOver. PickedName and SetPickedText
 * let an opener write a pick's name into its own box.
 */
#include "ui/picks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include "ui/openers.h"

std::optional<PickRequest> Picker::request() const {
    // A request handed over by RunPicker wins; otherwise the default function of the window's mode
    // value applies, and with no function there is no request.
    if (m_request) return m_request;
    return m_defaults ? m_defaults() : std::nullopt;
}

int Picker::pickMode() const {
    const std::optional<PickRequest> r = request();
    return r ? std::visit([](const auto& typed) { return typed.mode; }, *r) : 0;
}

void HandOver(QDialog* window, const Pick& pick) {
    // A dialog that is not a Picker is still accepted, but no pick is kept for it.
    if (auto* picker = dynamic_cast<Picker*>(window)) picker->m_picked = pick;
    window->accept();
}

std::optional<Pick> RunPickerWindow(const QString& className, const PickRequest& request, QWidget* opener) {
    std::optional<Pick> picked;
    OpenTargetWith(
        className, opener,
        [&request](QDialog& window) {
            if (auto* picker = dynamic_cast<Picker*>(&window)) picker->setRequest(request);
        },
        [&picked](QDialog& window) {
            // picked stays empty when the window is not a Picker or HandOver was never called.
            if (auto* picker = dynamic_cast<Picker*>(&window)) picked = picker->picked();
        });
    return picked;
}

std::optional<Pick> RunPicker(const PickRequest& request, QWidget* opener) {
    return std::visit(
        [opener](const auto& typed) -> std::optional<Pick> {
            if (auto pick = RunPicker(typed, opener)) return Pick(*pick);
            return std::nullopt;
        },
        request);
}

std::optional<QString> PickedName(const Pick& pick) {
    return std::visit(
        [](const auto& p) -> std::optional<QString> {
            using P = std::decay_t<decltype(p)>;
            // Goods, member, purchase-line and stock-lookup picks yield no name; a NodePick's
            // optional name passes through as is, so an unchosen node also yields none.
            if constexpr (std::is_same_v<P, PartnerPick> || std::is_same_v<P, StaffPick> ||
                          std::is_same_v<P, NodePick> || std::is_same_v<P, StrategyPick> ||
                          std::is_same_v<P, AccountPick> || std::is_same_v<P, LevelPick> ||
                          std::is_same_v<P, GiftPick>)
                return p.name;
            else
                return std::nullopt;
        },
        pick);
}

void SetPickedText(QWidget* box, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(box)) {
        l->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(box)) {
        // A fixed list can only select an item, so a missing name is appended first: with items A
        // and B, text C becomes index 2 and is selected.
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            int i = c->findText(text);
            if (i < 0) {
                c->addItem(text);
                i = c->count() - 1;
            }
            c->setCurrentIndex(i);
        }
    } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(box)) {
        ds->setValue(text.toDouble());
    } else if (auto* s = qobject_cast<QSpinBox*>(box)) {
        s->setValue(text.toInt());
    } else if (auto* b = qobject_cast<QAbstractButton*>(box)) {
        b->setText(text);
    }
}
