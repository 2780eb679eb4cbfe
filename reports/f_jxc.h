#pragma once

#include "ui/reportwindow.h"

class QPushButton;

// 进销存汇总: the running totals of every goods item since the start of the data beside its stock, without a
// period; 零售毛利率 tells the retail margin rate of the rows shown, a double click tracks the goods.
class Tt_jxc : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_jxc(QWidget* parent = nullptr);

    static ReportDescription Description();

    QPushButton* btn1;

public slots:
    void btn1Click();

protected:
    void firstQuery() override;
};

// "当前零售总毛利率统计：12.50%": the margin over the retail amount, as a percentage with two decimals.
QString RetailMarginRateText(double margin, double retailAmount);
