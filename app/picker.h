#pragma once

#include <QString>

class QWidget;

// Pickers hand over names, not ids: a pick writes the chosen row's texts into named controls of the window
// that opened the picker (its parent), and may move that window's focus. The opener's controls carry the names
// its window gives them, so the picker finds them by name.
QWidget* OpenerControl(QWidget* opener, const QString& name);
// Text boxes, labels, combo boxes (edit text, or the matching item), spin and date boxes.
void WriteToOpener(QWidget* opener, const QString& control, const QString& text);
QString ReadFromOpener(QWidget* opener, const QString& control);
void FocusOpener(QWidget* opener, const QString& control);
