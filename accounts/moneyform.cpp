/*
 * Small builders and checks that the settlement and cash windows share for picker boxes, amount
 * boxes and posting results.
 */
#include "accounts/moneyform.h"

#include <QLineEdit>

#include "platform/decimal.h"
#include "platform/messages.h"
#include "rules/posting.h"
#include "ui/boxkeys.h"

namespace moneyform {

QLineEdit* PickerBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    RestrictBoxKeys(box, BoxKeys::PickerOnly);
    return box;
}

void PickerBoxEnter(QLineEdit* box, const std::function<void()>& pick, QWidget* next) {
    // Whitespace counts as empty; with a filled box and no next widget, Enter does nothing.
    if (box->text().trimmed().isEmpty())
        pick();
    else if (next)
        next->setFocus();
}

QLineEdit* AmountBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

std::optional<double> AmountOf(const QLineEdit* box) {
    return ReadDecimal(box->text());
}

bool ShowOutcome(const PostingOutcome& outcome, const RoleBoxes& boxes) {
    // A refusal with an empty message only moves the focus, and a role with no box only shows the
    // message.
    if (outcome.posted()) return true;
    if (!outcome.message.isEmpty()) Msg().showMessage(outcome.message);
    if (QWidget* box = BoxOfRole(boxes, outcome.role)) box->setFocus();
    return false;
}

} // namespace moneyform
