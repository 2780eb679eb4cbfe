#pragma once

#include "ui/reportwindow.h"

// 应收汇总: what each customer was billed, settled and still owes over a period.
class Tt_ys_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_ys_hz(QWidget* parent = nullptr);
};
