#pragma once

#include "ui/reportwindow.h"

// 应付汇总: what each supplier billed, was paid and is still owed over a period.
class Tt_yf_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_yf_hz(QWidget* parent = nullptr);
};
