#pragma once

#include <optional>

#include "platform/decimal.h"

class QLineEdit;

// The number in a box, read by ReadDecimal under the rule. Otherwise "请输入有效【label】" is shown, the
// focus goes to the box and nothing is given.
std::optional<double> ReadNumberBox(QLineEdit* box, const QString& label, const DecimalRule& rule = {});

// An amount computed from a box (a price times a quantity, a balance plus a top-up) that the books cannot
// keep is refused the same way, naming the box; true when it can be kept.
bool AmountFitsBox(double amount, QLineEdit* box, const QString& label);
