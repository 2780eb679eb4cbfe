#pragma once

#include "ui/f_base_1.h"

class DataSet;
class QComboBox;
class DateBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The staff editor: adds a staff member (userwh_mode 1), who logs in with the default password, or changes
// the current row of the shared query qryuserinfo (2). Names and staff numbers identify a user, so every
// mode refuses one that another user has. It stays open after each save.
class Tt_user_wh : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_user_wh(QWidget* parent = nullptr);

    QLabel* lbl1;
    QGroupBox* rzgrpbx1;      // 基础信息
    QGroupBox* rzgrpbx2;      // 其他情况
    QLineEdit* cxtxtdt1;      // 联系人 (the name)
    QComboBox* cbb2;          // 部门, from the department picker
    QPushButton* btn8;        // department picker
    QComboBox* cbb1;          // 性别
    QSpinBox* cxclcdt1;       // 年龄
    QLineEdit* cxtxtdt2;      // 身份证号
    DateBox* cxdtdt1;         // 出生日期
    QComboBox* cbb3;          // 职务
    QLineEdit* cxtxtdt4;      // 编号
    QDoubleSpinBox* cxclcdt2; // 基本工资
    QDoubleSpinBox* cxclcdt3; // 津贴
    QLineEdit* cxtxtdt3;      // 备注
    DateBox* cxdtdt2;         // 上岗日期
    QPushButton* btn1;        // 保存
    QPushButton* btn2;        // 退出(Esc)

    void FormShow();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void btn1Click();
    void btn8Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();
    bool refusedAsDuplicate(const QString& name, const QString& number, int mode, const QVariant& ownId);
    void writeUser(DataSet& q, const QString& name, const QString& number);
    void clearForNext();
};
