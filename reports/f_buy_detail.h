#pragma once

#include "reports/linelist.h"
#include "ui/picks.h"

// 采购明细: the lines of purchase receipts and returns, opened with buydetail_mode. With a
// PurchaseLinePickRequest it is the price adjustment's picker ("调价商品"): it lists the receipt lines the
// request's search finds, of any date, and hands the chosen one over.
class Tt_buy_detail : public LineListWindow, public Picker {
    Q_OBJECT
public:
    explicit Tt_buy_detail(QWidget* parent = nullptr);

    static LineListKind Kind();

public slots:
    void btn1Click(); // 选择商品

protected:
    void showEvent(QShowEvent* event) override;
    void firstQuery() override;
    void drillDown() override;

private:
    bool picking() const;
};
