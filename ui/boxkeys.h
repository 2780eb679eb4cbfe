#pragma once

class QLineEdit;

// What a text box lets the user type. A box that a picker fills takes no typed character but Backspace and
// Enter; a digits box takes 0 to 9, Backspace and Enter. Moving keys (arrows, Tab, function keys) always
// pass; paste, the context menu and input methods are closed to the restricted boxes. The program itself
// still sets their text.
enum class BoxKeys { Any, PickerOnly, Digits };
void RestrictBoxKeys(QLineEdit* box, BoxKeys keys);
