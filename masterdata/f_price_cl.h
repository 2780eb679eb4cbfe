#pragma once

#include "ui/f_base_1.h"

class DataGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The price strategies, picked for the opener that passes a StrategyPickRequest: the price editor, the
// selling documents, the counter and the retail return. The selling windows have the pick kept as their
// default in config.ini; only the price editor asks for the panel that adds, renames and deletes strategies.
class Tt_price_cl : public Tt_base_1, public Picker {
    Q_OBJECT
public:
    explicit Tt_price_cl(QWidget* parent = nullptr);

    QWidget* pnl1;     // top bar
    QPushButton* btn1; // 策略选择
    DataGrid* cxgrd1;
    QWidget* pnl2;       // edit panel
    QComboBox* cbb1;     // 价格策略 (name)
    QLineEdit* cxtxtdt1; // 策略摘要
    QLineEdit* cxtxtdt2; // id, hidden
    QPushButton* btn5;   // 新增
    QPushButton* btn6;   // 修改
    QPushButton* btn7;   // 删除
    QPushButton* btn4;   // 退出(Esc)

    void btn1Click();
    void btn5Click();
    void btn6Click();
    void btn7Click();
    void cxgrd1CellClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void clearNameAndSummary();
};
