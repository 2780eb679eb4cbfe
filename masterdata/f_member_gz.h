#pragma once

#include "ui/reportwindow.h"

// 会员跟踪: the member ledger (points and stored-value events of every card), opened with membergz_mode.
class Tt_member_gz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_member_gz(QWidget* parent = nullptr);

    static ReportDescription Spec();

protected:
    void firstQuery() override;
};
