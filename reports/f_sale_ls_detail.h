#pragma once

#include "reports/linelist.h"

// 零售出库明细: the lines of retail sales and returns, opened with salelsdetail_mode.
class Tt_sale_ls_detail : public LineListWindow {
    Q_OBJECT
public:
    explicit Tt_sale_ls_detail(QWidget* parent = nullptr);

    static LineListKind Kind();
};
