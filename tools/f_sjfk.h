#pragma once

#include "ui/f_base_1.h"

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The vendor's services: the version check, the change log and the feedback mail.
class Tt_sjfk : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_sjfk(QWidget* parent = nullptr);

    QTabWidget* pgc1;
    QWidget* ts1;         // "软件升级"
    QPushButton* btn1;    // "版本检测"
    QPushButton* btn2;    // "下载更新日志"
    QPlainTextEdit* cxm1; // the change log, read-only
    QWidget* ts2;         // "建议意见"
    QRadioButton* rb1;
    QRadioButton* rb2;
    QRadioButton* rb3;
    QRadioButton* rb4;
    QLineEdit* edt1;      // price the user would accept
    QLineEdit* edt2;      // company
    QLineEdit* edt3;      // contact person
    QLineEdit* edt4;      // telephone
    QPlainTextEdit* mmo1; // suggestions
    QPushButton* btn3;    // "发送邮件给软件供应商"

    void btn1Click();
    void btn2Click();
    void btn3Click();
    void pgc1Change();

private:
    QButtonGroup* m_source;
};
