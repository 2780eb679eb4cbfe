#pragma once

#include "rules/counterticket.h"
#include "ui/f_base_1.h"
#include "ui/lineeditor.h"
#include "ui/openers.h"

class DataGrid;
class DropDownCombo;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The retail return at the counter: goods taken back line by line into the open return t_sale_ls_th, then
// posted into one warehouse with the refund paid in cash.
class Tt_sale_ls_th : public Tt_base_1, public LineEditorCaller {
    Q_OBJECT
public:
    explicit Tt_sale_ls_th(QWidget* parent = nullptr);

    QLabel* cxlbl5;      // title
    QLineEdit* cxtxtdt1; // 会员
    QToolButton* btn2;
    QLineEdit* cxclcdt3; // 积分
    QLineEdit* cxtxtdt6; // 等级
    QLineEdit* cxtxtdt7; // 卡号
    QLineEdit* cxclcdt4; // 折扣
    QLineEdit* cxtxtdt3; // 价格策略
    QToolButton* btn3;
    DropDownCombo* cbb2; // 退回仓库
    QToolButton* btn5;
    QLineEdit* cxtxtdt5; // 销售员
    QToolButton* btn9;
    QDateEdit* cxdtdt1; // 发生日期
    DataGrid* cxgrd1;
    QLineEdit* cxtxtdt8;   // 共计
    QLineEdit* cxtxtdt9;   // 品规
    QPushButton* rzbtbtn2; // 修改(F9)
    QPushButton* rzbtbtn5; // 删除(F10)
    QPushButton* rzbtbtn4; // 作废(F11)
    QPushButton* rzbtbtn1; // 退回结算(F8)
    QComboBox* cbb1;       // lookup mode
    QLineEdit* cxtxtdt4;   // 编码
    QToolButton* btn4;     // 执行查询
    QLineEdit* cxclcdt1;   // 数量
    QLineEdit* cxclcdt2;   // 单价
    QPushButton* rzbtbtn7; // 加入退回单
    QLabel* lbl2;          // the picked goods, hidden until one is picked
    QLabel* lbl3;          // its goods id, hidden
    QPushButton* RzBitBtn3; // 开钱箱(F4)
    QPushButton* RzBitBtn5; // 日统计(F5)
    QPushButton* RzBitBtn6; // 票据查询
    QPushButton* rzbtbtn8;  // 会员跟踪
    QPushButton* rzbtbtn9;  // 会员消费
    QCheckBox* cxchckbx1;   // 打印票据
    QCheckBox* cxchckbx3;   // 开钱箱
    QCheckBox* cxchckbx2;   // 语音报价, hidden
    QPushButton* rzbtbtn3;  // 帮助
    QPushButton* btn1;      // 退出

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void FormShow();
    void btn4Click();
    void rzbtbtn7Click();
    void rzbtbtn1Click();
    void rzbtbtn2Click();
    void rzbtbtn5Click();
    void rzbtbtn4Click();
    void btn2Click();
    void btn3Click();
    void btn5Click();
    void btn9Click();
    void RzBitBtn3Click();
    void RzBitBtn5Click();
    void RzBitBtn6Click();
    void rzbtbtn8Click();
    void rzbtbtn9Click();
    void cxtxtdt1Change();
    void cbb1Change();

    // 共计 and 品规 from the open return.
    void RefreshTotals();
    void lineSaved() override { RefreshTotals(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readSettings();
    void run(const WindowAction& action);

    CounterTicket m_lines;
    bool m_loading = false;
};
