#pragma once

#include "ui/f_base_1.h"

class DataSet;
class QCheckBox;
class QComboBox;
class DateBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The member card editor: adds a card (memberwh_mode 1) or changes the current row of the shared query
// member (2). It shows the card's counters and balances but never writes them.
class Tt_member_wh : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_member_wh(QWidget* parent = nullptr);
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

    QTabWidget* rzpgcntrl1;
    QGroupBox* rzgrpbx1;  // 基础项目
    QGroupBox* rzgrpbx2;  // 积分与充值卡
    QLineEdit* cxtxtdt1;  // 会员
    QLineEdit* cxtxtdt2;  // 卡号
    QComboBox* cbb2;      // 等级
    QPushButton* btn8;    // level picker
    QLineEdit* cxtxtdt4;  // 性别
    QLineEdit* cxtxtdt5;  // 年龄
    DateBox* cxdtdt1;   // 出生日期
    QLineEdit* cxtxtdt6;  // 手机
    QLineEdit* cxtxtdt7;  // 身份证
    QLineEdit* cxtxtdt8;  // 电话
    QLineEdit* cxtxtdt10; // 地址
    QLineEdit* cxtxtdt3;  // 备注
    QCheckBox* cxchckbx1; // 停用
    QLineEdit* cxclcdt6;  // 消费次数
    QLineEdit* cxclcdt7;  // 积分
    QLineEdit* cxclcdt1;  // 已兑积分
    QLineEdit* cxclcdt2;  // 电子钱包
    QLineEdit* cxclcdt3;  // 充值次数
    QLineEdit* cxclcdt4;  // 等级折扣
    QLineEdit* cxtxtdt9;  // 代号
    QPushButton* btn1;    // 保存
    QPushButton* btn2;    // 退出(Esc)

    void btn1Click();
    void btn8Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void clearBoxes();
    void writeCard(DataSet& m, const QString& card, int age, double discount);
};
