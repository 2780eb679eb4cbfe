#pragma once

#include "ui/f_base_1.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The level editor: adds a level (memberdjwh_mode 0) or changes the current row of memberdj (1); it stays
// open after each save.
class Tt_member_dj_wh : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_member_dj_wh(QWidget* parent = nullptr);

    QLineEdit* cxtxtdt2;  // 会员等级
    QLineEdit* cxclcdt1;  // 等级积分
    QLineEdit* cxtxtdt3;  // 等级折扣, digits only
    QLineEdit* cxtxtdt4;  // 备注
    QCheckBox* cxchckbx1; // 启用折扣
    QPushButton* btn1;    // 保存
    QPushButton* btn2;    // 退出(Esc)

    void btn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};
