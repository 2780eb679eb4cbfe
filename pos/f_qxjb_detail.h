#pragma once

#include "ui/reportwindow.h"

// 钱箱款出入历史: the drawer settlements; a row opens the register on the documents it settled.
class Tt_qxjb_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_qxjb_detail(QWidget* parent = nullptr);

    static ReportDescription Description();

protected:
    void firstQuery() override;
};
