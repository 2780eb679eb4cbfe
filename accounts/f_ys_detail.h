#pragma once

#include "ui/reportwindow.h"

// 应收明细: the receivable journal lines, opened with ysdetail_mode.
class Tt_ys_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_ys_detail(QWidget* parent = nullptr);
};
