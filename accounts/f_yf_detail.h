#pragma once

#include "ui/reportwindow.h"

// 应付明细: the payable journal lines, opened with yfdetail_mode.
class Tt_yf_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_yf_detail(QWidget* parent = nullptr);
};
