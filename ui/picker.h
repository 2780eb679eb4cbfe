#pragma once

#include <QString>

class QWidget;

// Pickers hand over names, not ids: a pick writes the chosen row's texts into named controls of the window
// that opened the picker (its parent), and may move that window's focus. The opener's controls carry the
// names its window gives them, so the picker finds them by name.
QWidget* OpenerControl(QWidget* opener, const QString& name);
// Text boxes, labels, combo boxes (edit text, or the matching item), spin and date boxes.
void WriteToOpener(QWidget* opener, const QString& control, const QString& text);
QString ReadFromOpener(QWidget* opener, const QString& control);
void FocusOpener(QWidget* opener, const QString& control);
// The chosen item of a combo box of the opener, -1 when none is chosen or there is no such combo box.
int OpenerItemIndex(QWidget* opener, const QString& control);
// Whether a check box (or any checkable button) of the opener is ticked.
bool OpenerChecked(QWidget* opener, const QString& control);
void ShowOpenerControl(QWidget* opener, const QString& control);
