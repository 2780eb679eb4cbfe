#pragma once

#include "rules/drawersettlement.h"
#include "ui/f_base_1.h"

class QLineEdit;
class QPushButton;

// The cash-drawer settlement: the unsettled retail tickets and returns summed, money taken out of the drawer
// and a float put in, then one settlement row and the documents marked settled.
class Tt_qxjb : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_qxjb(QWidget* parent = nullptr);

    QLineEdit* cxclcdt1;  // 钱箱金额
    QLineEdit* cxclcdt2;  // 现金收益
    QLineEdit* cxclcdt12; // 银联
    QLineEdit* cxclcdt11; // 充值
    QLineEdit* cxclcdt7;  // 客单
    QLineEdit* cxclcdt8;  // 优惠
    QLineEdit* cxclcdt9;  // 抹零
    QLineEdit* cxclcdt10; // 实收
    QLineEdit* cxclcdt13; // 找零
    QLineEdit* cxclcdt3;  // 上次结余
    QLineEdit* cxtxtdt1;  // 截止流水
    QLineEdit* cxclcdt4;  // 本次出款
    QLineEdit* cxclcdt5;  // 本次入款
    QLineEdit* cxtxtdt8;  // 备注
    QLineEdit* cxclcdt6;  // 钱箱结余
    QPushButton* rzbtbtn1; // 结款(F2)
    QPushButton* rzbtbtn2; // 退出(Esc)
    QPushButton* rzbtbtn3; // 钱箱款出入历史

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void FormShow();
    // 本次出款 or 本次入款 changed: 钱箱结余 = 钱箱金额 − 本次出款 + 本次入款.
    void recalculate(QLineEdit* changed);
    void rzbtbtn1Click();
    void rzbtbtn3Click();

protected:
    void showEvent(QShowEvent* event) override;
};
