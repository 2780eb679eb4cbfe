#pragma once

#include <QList>

#include <QString>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The pieces the windows build their forms from, and the key tests their key handlers share.
namespace formrows {

QLineEdit* Box(const QString& name, QWidget* parent);
QLabel* Label(const QString& name, const QString& text, QWidget* parent);
// The window's title: blue, bold, underlined, 21 pixels.
QLabel* TitleLabel(const QString& name, const QString& text, QWidget* parent);
// Never the window's default button: Enter belongs to the boxes and grids.
QPushButton* Button(const QString& name, const QString& caption, QWidget* parent);
// The same, and a click leaves the cursor where it is: a scanning window keeps it in its code box.
QPushButton* QuietButton(const QString& name, const QString& caption, QWidget* parent);
// A named panel that the window lays its rows out on.
QWidget* Panel(const QString& name, QWidget* parent);
void SetPixelFont(QWidget* w, int pixels, bool bold = false);
// Editable combos take no typed text into their list.
QComboBox* Combo(const char* name, QWidget* parent, bool editable = true);
// The "..." button beside a box that opens a picker; it takes no focus, so Enter walks past it.
QPushButton* PickButton(const char* name, QWidget* parent, const QString& hint = QStringLiteral("模糊查询"));
// A box the editor fills itself: read-only, skipped by the focus, greyed unless the window colours it.
void ShowOnly(QLineEdit* box, bool greyed = true);
// The box with the buttons beside it and, for a required box, the "必填项" marker "*" right after them,
// kept apart from the next field's label; returns the row to place.
QWidget* FieldRow(QWidget* box, std::initializer_list<QWidget*> extras, bool required);
inline QWidget* Required(QWidget* box, QWidget* extra = nullptr) {
    return extra ? FieldRow(box, {extra}, true) : FieldRow(box, {}, true);
}
// Label and box in the column pair col of a two-column grid; gives the label.
QLabel* Place(QGridLayout* grid, int row, int col, const QString& label, QWidget* box);

struct SaveExit {
    QPushButton* save;
    QPushButton* exit;
};
// The right-aligned "保存" / "退出(Esc)" strip under the form.
SaveExit AddSaveExit(QBoxLayout* root, QWidget* window, const char* saveName = "btn1",
                     const char* exitName = "btn2");
// A button (no default button of the window) added to a row or column of buttons.
QPushButton* AddButton(QBoxLayout* layout, const char* name, const QString& caption, QWidget* parent);
void ChainTabOrder(const QList<QWidget*>& order);
bool IsEnterKey(int key);
// A key that puts text into a box (or deletes it), as opposed to moving, Enter and function keys.
bool TypesText(int key);

} // namespace formrows
