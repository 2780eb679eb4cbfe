#pragma once

#include "masterdata/contacteditor.h"

// The contact editor of a staff member: adds a contact row for the current row of qryuserinfo
// (userfz_mode 1) or changes the current row of qryuserfz (2). It stays open after each save.
class Tt_user_fz : public ContactEditor {
    Q_OBJECT
public:
    explicit Tt_user_fz(QWidget* parent = nullptr);
    static ContactEditorDescription Description();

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
};
