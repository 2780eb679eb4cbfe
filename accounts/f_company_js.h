#pragma once

#include "ui/reportwindow.h"

// 客户结算汇总: every partner with its receivable and payable running totals; a double click lists the
// partner's settlement lines of every date.
class Tt_company_js : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_company_js(QWidget* parent = nullptr);
    static ReportDescription Description();
};
