#pragma once

#include "ui/reportwindow.h"

// 商品跟踪: the posted lines in one group per business type with their quantity and amount; one goods item over
// all time (kcfb_mode 1 and 3), every line (2), or a customer's sales and returns in a period (4).
class Tt_kcfb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_kcfb(QWidget* parent = nullptr);

    static ReportDescription Description();

protected:
    void firstQuery() override;
};
