#pragma once

#include "ui/f_base_1.h"

class DataSet;
class QLabel;
class QLineEdit;
class QPushButton;
enum class TransferRefusal;

// The wallet and points operations on the member list's current card, by membercz_mode: 1 top-up, 2 points
// adjustment, 3 cash reward, 4 points into the wallet, 5 transfer of points and wallet to another card.
// Each one changes t_member and writes its member ledger rows in one transaction.
class Tt_member_cz : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_member_cz(QWidget* parent = nullptr);
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

    QLabel* lbl6;        // title
    QLineEdit* cxtxtdt1; // 会员
    QLineEdit* cxtxtdt2; // 卡号, the source card
    QLineEdit* cxtxtdt3; // 消费次数
    QLineEdit* cxtxtdt4; // 积分
    QLineEdit* cxtxtdt5; // 电子钱包
    QLabel* lbl8;        // entry caption
    QLineEdit* cxclcdt2; // amount, or the points of a conversion
    QLabel* lbl7;        // 转换充值
    QLineEdit* cxclcdt1; // the money of a conversion
    QLabel* lbl9;        // 元
    QLineEdit* cxtxtdt6; // target card of a transfer
    QPushButton* btn1;   // 确定(F2)
    QPushButton* btn2;   // 取消(Esc)

    void btn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // True when the card was moved.
    bool transfer(const QString& source);
    bool refuseTransfer(TransferRefusal refusal, const QString& source);
};
