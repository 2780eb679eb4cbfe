#pragma once

#include "reports/linelist.h"

// 销售出库明细: the lines of wholesale issues and returns, opened with saledetail_mode.
class Tt_sale_detail : public LineListWindow {
    Q_OBJECT
public:
    explicit Tt_sale_detail(QWidget* parent = nullptr);

    static LineListKind Kind();
};
