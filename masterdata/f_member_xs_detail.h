#pragma once

#include "ui/reportwindow.h"

// 会员消费明细: the goods lines of members' retail sales and returns, opened with memberxsdetail_mode.
class Tt_member_xs_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_member_xs_detail(QWidget* parent = nullptr);

    static ReportDescription Spec();

protected:
    void firstQuery() override;
};
