#pragma once

#include "ui/f_base_1.h"

class QLineEdit;
class QPushButton;

// The gift editor: adds a gift (zpwh_mode 1) or changes the current row of zpdetail (2).
class Tt_zp_wh : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_zp_wh(QWidget* parent = nullptr);

    QLineEdit* cxtxtdt3; // 赠品
    QLineEdit* cxclcdt3; // 消耗积分
    QLineEdit* cxclcdt1; // 成本
    QPushButton* btn1;   // 保存
    QPushButton* btn3;   // 退出(Esc)

    void btn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};
