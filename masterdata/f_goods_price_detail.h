#pragma once

#include "ui/f_base_1.h"

class DataGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QValidator;

// The prices of all goods ("价格查询"): searched by a goods column, fuzzy or exact, and narrowed to one
// strategy.
class Tt_goods_price_detail : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_goods_price_detail(QWidget* parent = nullptr);
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

    QLabel* lblTitle;
    QLineEdit* cxtxtdt1; // 编码
    QComboBox* cbb1;     // 查询方式
    QRadioButton* rb1;   // 模糊查询
    QRadioButton* rb2;   // 精确查询
    QComboBox* cbb2;     // 价格策略, empty = all
    QPushButton* btn8;   // 查询
    QPushButton* btn14;  // 导出
    QPushButton* btn13;  // 打印
    QPushButton* btn12;  // 计算
    QPushButton* btn1;   // 帮助
    QPushButton* btn2;   // 退出(Esc)
    DataGrid* cxgrd1;

    void btn8Click();
    void cbb1Change();
    // The strategy list is read again each time it drops down.
    void cbb2DropDown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void updateCodeValidator();
    bool m_showing = false;
    QValidator* m_digitsOnly = nullptr;
};
