#pragma once

#include "ui/f_base_1.h"
#include "ui/windowrequests.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// Adds (goodspricewh_mode 1) or changes (2) one price row of the goods the price list hands over
// (PriceEditRequest); the list's shared query goodsprice holds the row being changed.
class Tt_goods_price_wh : public Tt_base_1, public RequestedWindow<PriceEditRequest> {
    Q_OBJECT
public:
    explicit Tt_goods_price_wh(QWidget* parent = nullptr);
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

    QLineEdit* cxtxtdt1; // 商品ID
    QLineEdit* cxtxtdt3; // goods name
    QComboBox* cbb2;     // strategy name, only from the strategy picker
    QPushButton* btn8;   // 选择策略
    QLineEdit* cxtxtdt4; // strategy id, hidden
    QLineEdit* cxclcdt1; // 策略价格
    QLineEdit* cxtxtdt2; // 策略摘要
    QPushButton* btn5;   // 保存
    QPushButton* btn6;   // 退出(Esc)

    void btn8Click();
    void btn5Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};
