#pragma once

#include "ui/reportwindow.h"

// 客户结算明细: the settlement journal of a period, or of the partner picked in 客户结算汇总 over every date
// (companyjsdetail_mode 2); a double click opens the document in the register.
class Tt_company_js_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_company_js_detail(QWidget* parent = nullptr);
    static ReportDescription Description();
};
