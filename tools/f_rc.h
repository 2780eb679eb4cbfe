#pragma once

#include "ui/reportwindow.h"

class QPushButton;

// The schedule: today's entries from the counter's button (rc_mode 1), the entries just due from the
// counter's reminder (rc_mode 2); entries are added, changed and deleted here.
class Tt_rc : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_rc(QWidget* parent = nullptr);
    static ReportDescription Description();

    QPushButton* rzbtbtn1; // 新增
    QPushButton* rzbtbtn2; // 修改
    QPushButton* rzbtbtn3; // 删除

public slots:
    void rzbtbtn1Click();
    void rzbtbtn2Click();
    void rzbtbtn3Click();

protected:
    void firstQuery() override;
};
