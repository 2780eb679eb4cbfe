/*
 * Reads and checks numbers typed into line edits. On a bad value, both functions go through
 * RefuseBox, which shows the invalid-number message naming the box and puts the focus back on it.
 */
#include "platform/numberbox.h"

#include <QLineEdit>

#include "platform/messages.h"

namespace {

void RefuseBox(QLineEdit* box, const QString& label) {
    Msg().showMessage(InvalidNumberText(label));
    box->setFocus();
}

} // namespace

std::optional<double> ReadNumberBox(QLineEdit* box, const QString& label, const DecimalRule& rule) {
    std::optional<double> value = ReadDecimal(box->text(), rule);
    if (!value) RefuseBox(box, label);
    return value;
}

bool AmountFitsBox(double amount, QLineEdit* box, const QString& label) {
    if (IsKeepableAmount(amount)) return true;
    RefuseBox(box, label);
    return false;
}
