#pragma once

#include "ui/reportwindow.h"

// 会员消费汇总: one row per member of what they bought in the period, opened with memberxshz_mode.
class Tt_member_xs_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_member_xs_hz(QWidget* parent = nullptr);

    static ReportDescription Spec();

protected:
    void firstQuery() override;
};
