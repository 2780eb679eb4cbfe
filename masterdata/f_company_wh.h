#pragma once

#include "ui/f_base_1.h"

class DataSet;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The partner editor: adds (companywh_mode 1), modifies (2) or copies as a new partner (3) the current row
// of the shared query qrycompanyinfo. Partner names are keys: every mode refuses a name another partner has,
// and a modify carries the name into the partner's open receivable and payable items.
class Tt_company_wh : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_company_wh(QWidget* parent = nullptr);

    QGroupBox* rzgrpbx1;
    QLineEdit* cxtxtdt8; // 代号 (hidden)
    QLineEdit* cxtxtdt1; // 单位名称
    QLineEdit* cxtxtdt2; // 地址
    QComboBox* cbb1;     // 省份
    QComboBox* cbb2;     // 类别, from the class picker
    QPushButton* btn8;   // class picker
    QLineEdit* cxtxtdt4; // 开户银行
    QLineEdit* cxtxtdt5; // 账号
    QLineEdit* cxtxtdt6; // 开户名称
    QLineEdit* cxtxtdt7; // 税号
    QLineEdit* cxtxtdt3; // 备注
    QPushButton* btn1;   // 保存
    QPushButton* btn2;   // 退出(Esc)

    void FormShow();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void btn1Click();
    void btn8Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();
    bool nameTaken(const QString& name, int mode);
    void writePartner(DataSet& q);
};
