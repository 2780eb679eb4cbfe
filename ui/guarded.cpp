/*
 * Shows the outcomes of user operations. ShowErrorBox puts an AppError's message in an error box.
 * ShowPostingOutcome lets a posting pass quietly, shows the message of a refusal or failure, and
 * for a refusal focuses the box that BoxOfRole finds for the named role.
 */
#include "ui/guarded.h"

#include <QLineEdit>
#include <QWidget>

#include "platform/messages.h"
#include "rules/posting.h"

void ShowErrorBox(const AppError& e) {
    Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
}

QWidget* BoxOfRole(const RoleBoxes& boxes, std::optional<HeaderRole> role) {
    // The first pair with the role wins.
    if (role)
        for (const auto& [r, box] : boxes)
            if (r == *role) return box;
    return nullptr;
}

bool ShowPostingOutcome(const PostingOutcome& outcome, const RoleBoxes& boxes) {
    switch (outcome.status) {
    case PostingOutcome::Status::Posted:
        return true;
    case PostingOutcome::Status::Empty:
        return false;
    case PostingOutcome::Status::Refused:
    case PostingOutcome::Status::Failed:
        break;
    }
    Msg().showMessage(outcome.message);
    if (outcome.status == PostingOutcome::Status::Refused) {
        if (QWidget* box = BoxOfRole(boxes, outcome.role)) {
            box->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
        }
    }
    return false;
}
