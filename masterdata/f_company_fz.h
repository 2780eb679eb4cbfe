#pragma once

#include "masterdata/contacteditor.h"

// The contact editor of a partner: adds a contact for the current partner of qrycompanyinfo
// (companyfz_mode 1) or modifies the current row of companyfz (2). It stays open after each save.
class Tt_company_fz : public ContactEditor {
    Q_OBJECT
public:
    explicit Tt_company_fz(QWidget* parent = nullptr);
    static ContactEditorDescription Description();

    QGroupBox* rzgrpbx1;
    QLineEdit* cxtxtdt9;  // the partner's id (hidden)
    QLineEdit* cxtxtdt8;  // the partner's name (read-only)
    QLineEdit* cxtxtdt10; // 联系人, the contact's own name
    QLineEdit* cxtxtdt1;  // 办公电话
    QLineEdit* cxtxtdt2;  // 移动电话
    QLineEdit* cxtxtdt6;  // 传真电话
    QLineEdit* cxtxtdt7;  // 住宅电话
    QComboBox* cbb2;      // 部门, from the department picker
    QPushButton* btn8;    // department picker
    QLineEdit* cxtxtdt4;  // 电子邮件
    QComboBox* cbb3;      // 职务
    QLineEdit* cxtxtdt3;  // 备注
    QPushButton* btn1;    // 保存
    QPushButton* btn2;    // 退出(Esc)
};
