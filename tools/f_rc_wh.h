#pragma once

#include "ui/f_base_1.h"

class DateBox;
class QPlainTextEdit;
class QPushButton;

// A schedule entry: a new one (rcwh_mode 1) or the current entry of the schedule list (2).
class Tt_rc_wh : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_rc_wh(QWidget* parent = nullptr);

    DateBox* cxdtdt1;     // 提醒时间
    QPlainTextEdit* cxm1; // 日程安排
    QPushButton* btn1;    // 保存日程
    QPushButton* btn9;    // 退出

    void btn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};
