#pragma once

#include "ui/f_base_1.h"

class DataSet;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The contact editor of a staff member: adds a contact row for the current row of qryuserinfo
// (userfz_mode 1) or changes the current row of qryuserfz (2). It stays open after each save.
class Tt_user_fz : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_user_fz(QWidget* parent = nullptr);

    QGroupBox* rzgrpbx1;
    QLineEdit* cxtxtdt8; // 姓名 (read-only)
    QLineEdit* cxtxtdt9; // the user's id (hidden)
    QLineEdit* cxtxtdt1; // 办公电话
    QLineEdit* cxtxtdt2; // 移动电话
    QLineEdit* cxtxtdt6; // 传真电话
    QLineEdit* cxtxtdt7; // 住宅电话
    QLineEdit* cxtxtdt4; // 电子邮件
    QLineEdit* cxtxtdt5; // 毕业院校
    QComboBox* cbb2;     // 学历
    QLineEdit* cxtxtdt3; // 备注
    QPushButton* btn1;   // 保存
    QPushButton* btn2;   // 退出(Esc)

    void FormShow();
    void btn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();
    void writeContact(DataSet& q);
};
