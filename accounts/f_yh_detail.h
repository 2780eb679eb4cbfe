#pragma once

#include "ui/picks.h"
#include "ui/reportwindow.h"

class QPushButton;

// The money accounts: kept here when opened from the main window (yhdetail_mode 1), picked for the window
// that opened it with an AccountPickRequest.
class Tt_yh_detail : public ReportWindow, public Picker {
    Q_OBJECT
public:
    explicit Tt_yh_detail(QWidget* parent = nullptr);
    static ReportDescription Description();

    QPushButton* btn7;  // 新增
    QPushButton* btn5;  // 修改
    QPushButton* btn6;  // 删除
    QPushButton* btn21; // 账户选择

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

public slots:
    void btn21Click();
    void btn7Click();
    void btn5Click();
    void btn6Click();

protected:
    void firstQuery() override;
    void drillDown() override;

private:
    bool picking() const;
    QString currentName() const;
};
