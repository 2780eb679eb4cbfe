#pragma once

#include <optional>

#include <QDate>
#include <QString>

#include "masterdata/listparts.h"
#include "masterdata/listwindow.h"
#include "platform/database.h"

class AppError;
class DataGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// What the member windows share.
namespace members {

// The plain decimal text of a stored number, without trailing zeros (85, 12.5).
QString PlainNumber(const Field& f);
QString PlainNumber(double v);
// A number typed into a box; otherwise "请输入有效【label】", the focus on the box, and false.
bool BoxNumber(QLineEdit* box, const QString& label, double& value);
// Opens a window of another part of the program; says so when it is not there.
void OpenWindowOf(const QString& className, QWidget* opener);
using listparts::HasRows;
// A typed key (a character, Enter or Backspace), as opposed to arrows, function and modifier keys.
bool IsTypedKey(int key);

} // namespace members

// The member list: operation 会员管理 (mode 1), and the member picker of the counter (2) and the retail
// return (3), which take the chosen card into their boxes.
class Tt_member : public ListWindow {
    Q_OBJECT
public:
    explicit Tt_member(QWidget* parent = nullptr);
    static ListDescription Description();

    QLabel* lbl1;
    QComboBox* cbb3;
    QRadioButton* rb1;
    QRadioButton* rb2;
    QLineEdit* cxtxtdt1;
    QPushButton* btn8;
    DataGrid* cxgrd1;
    QWidget* pnl2; // the button column
    QPushButton* rzbtbtn1;
    QPushButton* rzbtbtn2;
    QPushButton* rzbtbtn3;
    QPushButton* btn3;
    QPushButton* btn15;
    QPushButton* btn16;
    QPushButton* btn17;
    QPushButton* btn11;
    QPushButton* btn19;
    QPushButton* btn4;
    QPushButton* btn1;
    QPushButton* btn2;
    QPushButton* btn22;
    QPushButton* btn21;
    QPushButton* btn5;
    QPushButton* btn14;
    QPushButton* btn13;
    QPushButton* btn12;
    QPushButton* btn10;
    QPushButton* btn9;

    void btn3Click();
    void btn4Click();
    void btn1Click();
    void btn2Click();
    void btn22Click();
    void btn5Click();

protected:
    void pickerList() override;
    std::optional<Pick> choice() override;
    void shown() override;

private:
    void walletOperation(int mode);
};
