#pragma once

#include "ui/f_base_1.h"
#include "ui/windowrequests.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Redeems a member's points for a gift: memberzp_mode 1 for the member list's current card, 2 for the card
// the counter hands over (GiftRedemptionRequest). The member row, the ledger row and the catalogue change in
// one transaction.
class Tt_member_zp : public Tt_base_1, public RequestedWindow<GiftRedemptionRequest> {
    Q_OBJECT
public:
    explicit Tt_member_zp(QWidget* parent = nullptr);
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

    QLineEdit* cxtxtdt2; // 卡号
    QPushButton* btn8;   // 查询会员
    QLineEdit* cxtxtdt1; // 会员
    QLineEdit* cxclcdt7; // 积分
    QLineEdit* cxclcdt6; // 消费次数
    QLineEdit* cxclcdt2; // 电子钱包
    QLineEdit* cxclcdt1; // 已兑积分
    QLineEdit* cxtxtdt3; // 兑换: gift name
    QPushButton* btn2;   // gift picker
    QLineEdit* cxclcdt3; // 消耗积分
    QLineEdit* cxclcdt4; // 兑换数量
    QLineEdit* cxclcdt5; // 单品成本
    QPushButton* btn1;   // 确定兑换
    QPushButton* btn3;   // 退出
    QLabel* lbl1;        // help line

    void btn8Click();
    void btn2Click();
    void btn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // Fills the member boxes from the current row of member, or empties them when it has none.
    void showMember();
};
