#pragma once

#include "ui/reportwindow.h"

// 单据明细: the lines of the documents of a period, or of the one document focused in the register
// (billdetail_mode 2).
class Tt_bill_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_bill_detail(QWidget* parent = nullptr);

    static ReportDescription Description();

protected:
    void firstQuery() override;
};
