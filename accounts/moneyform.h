#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "ui/guarded.h"

class QLineEdit;
class QPushButton;
class QWidget;
struct PostingOutcome;

// The pieces the settlement and cash windows share.
namespace moneyform {

// A box its picker fills: no typing but Backspace, and its "..." button beside it.
QLineEdit* PickerBox(const char* name, QWidget* parent);
// Enter in a picker box: an empty box (after trimming) opens its picker, a filled one moves on.
void PickerBoxEnter(QLineEdit* box, const std::function<void()>& pick, QWidget* next);
// An amount box starting at "0".
QLineEdit* AmountBox(const char* name, QWidget* parent);
// The number in an amount box, nothing when it holds none.
std::optional<double> AmountOf(const QLineEdit* box);
// Shows a refusal or failure of a money posting and focuses the window's box of the role it names; true when
// it posted.
bool ShowOutcome(const PostingOutcome& outcome, const RoleBoxes& boxes);

} // namespace moneyform
