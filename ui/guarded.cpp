#include "ui/guarded.h"

#include <QLineEdit>
#include <QWidget>

#include "platform/messages.h"
#include "rules/posting.h"

void ShowErrorBox(const AppError& e) {
    Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
}

bool ShowPostingOutcome(QWidget* window, const PostingOutcome& outcome) {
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
    if (outcome.status == PostingOutcome::Status::Refused && !outcome.control.isEmpty()) {
        if (auto* box = window->findChild<QWidget*>(outcome.control)) {
            box->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
        }
    }
    return false;
}
