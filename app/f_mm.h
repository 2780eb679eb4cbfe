#pragma once

#include "ui/f_base_1.h"

class QLineEdit;
class QPushButton;

// The logged-in user changes his own password.
class Tt_mm : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_mm(QWidget* parent = nullptr);

    QLineEdit* cxtxtdt1; // old password
    QLineEdit* cxtxtdt2; // new password
    QLineEdit* cxtxtdt3; // new password again
    QPushButton* btn1;   // 保存
    QPushButton* btn2;   // 退出(Esc)

    void btn1Click();
    void btn2Click();
};
