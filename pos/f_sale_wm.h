#pragma once

#include "ui/f_base_1.h"

class QLineEdit;
class QPushButton;

// 无码商品: goods without a barcode sold by name. A name no goods has is registered first (with its retail and
// member price), a known one goes onto the counter's ticket.
class Tt_sale_wm : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_sale_wm(QWidget* parent = nullptr);

    QLineEdit* cxtxtdt1; // 无码商品
    QLineEdit* cxclcdt1; // 数量
    QLineEdit* cxclcdt2; // 价格
    QLineEdit* cxtxtdt2; // 备注
    QPushButton* rzbtbtn1; // 确定
    QPushButton* rzbtbtn2; // 退出(Esc)

    void rzbtbtn1Click();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

protected:
    void showEvent(QShowEvent* event) override;
};
