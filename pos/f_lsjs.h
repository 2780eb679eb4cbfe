#pragma once

#include <optional>

#include "ui/f_base_1.h"

class QLabel;
class QLineEdit;
class QPushButton;
struct RetailPayment;

// The counter's checkout: the ticket total, a whole-ticket discount, a rounding-off, the parts paid from the
// member's stored value, by bank card and in cash, and the change. 结算 posts the counter's ticket as a retail
// sale; 取消 and Esc close without posting. Every close sets the customer display idle and gives the
// counter's code box the cursor.
class Tt_lsjs : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_lsjs(QWidget* parent = nullptr);
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void done(int result) override;

    QLineEdit* cxclcdt6; // 合计
    QLineEdit* cxtxtdt1; // 整单折扣
    QLineEdit* cxclcdt5; // 应收
    QLineEdit* cxclcdt4; // 手动抹零金额
    QLineEdit* cxclcdt7; // 充值卡
    QLineEdit* cxclcdt3; // 银联卡
    QLineEdit* cxclcdt2; // 实收
    QLineEdit* cxclcdt1; // 找零
    QPushButton* btn1;   // 结算(F2)
    QPushButton* btn2;   // 取消(Esc)

    void FormShow();
    void cxtxtdt1Change();
    void cxtxtdt1Exit();
    void cxclcdt4Change();
    void paidPartChange(QLineEdit* box); // 充值卡 and 银联卡
    void cxclcdt2Change();
    void cxclcdt2Exit();
    void btn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // 找零 by its formula: 实收 + 银联卡 + 充值卡 + 手动抹零金额 − 应收.
    void recalculateChange();
    void applyDiscount();
    std::optional<RetailPayment> readPayment();
    // After the commit: display, voice and drawer, each on its own; then the receipt's inputs, the counter's
    // reset and the receipt.
    void finishSale(int bseqid);

    bool m_closing = false;
};
