#pragma once

#include <QList>
#include <QPair>
#include <optional>
#include <utility>

#include "platform/database.h"
#include "platform/errors.h"
#include "rules/roles.h"

class QWidget;
struct PostingOutcome;

// A window's own boxes by the roles the rules name in their refusals.
using RoleBoxes = QList<QPair<HeaderRole, QWidget*>>;
// The box of the role, nullptr when none is named or the window has no such box.
QWidget* BoxOfRole(const RoleBoxes& boxes, std::optional<HeaderRole> role);

// A posting's refusal or failure as its window shows it: the message, then the window's box of the role the
// refusal names focused with its text selected. True when the document was posted.
bool ShowPostingOutcome(const PostingOutcome& outcome, const RoleBoxes& boxes);

// A failure of one user operation ends in the application's error box instead of unwinding through Qt.
void ShowErrorBox(const AppError& e);

template <class F> void Guarded(F&& operation) {
    try {
        std::forward<F>(operation)();
    } catch (const AppError& e) {
        ShowErrorBox(e);
    }
}

// The same as a slot: connect(button, &QPushButton::clicked, this, GuardedSlot([this] { ... })).
template <class F> auto GuardedSlot(F operation) {
    return [operation = std::move(operation)] { Guarded(operation); };
}

// A save of an editor: a failure drops the unposted edit of ds before the box shows.
template <class F> void GuardedEdit(DataSet& ds, F&& save) {
    try {
        std::forward<F>(save)();
    } catch (const AppError& e) {
        ds.cancel();
        ShowErrorBox(e);
    }
}
