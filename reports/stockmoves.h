#pragma once

#include "reports/linelist.h"
#include "ui/reportwindow.h"

// The summaries and line lists of stock-takes, stock gains, transfers, other goods in and out and purchase
// price adjustments: each summary drills into the line list of its business types.

// 盈亏汇总: stock-take gains and losses per goods.
class Tt_check_ck_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_check_ck_hz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 盘点明细: the stock-take lines, opened with checkckdetail_mode.
class Tt_check_ck_detail : public LineListWindow {
    Q_OBJECT
public:
    explicit Tt_check_ck_detail(QWidget* parent = nullptr);

    static LineListKind Kind();
};

// 报溢汇总: stock found per goods.
class Tt_check_rk_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_check_rk_hz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 报溢明细: the stock-gain lines, opened with checkrkdetail_mode.
class Tt_check_rk_detail : public LineListWindow {
    Q_OBJECT
public:
    explicit Tt_check_rk_detail(QWidget* parent = nullptr);

    static LineListKind Kind();
};

// 移库调拨汇总: the goods moved between warehouses (both lines of a move net to 0).
class Tt_store_yd_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_store_yd_hz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 移库调拨明细: both lines of each move, opened with storeyddetail_mode.
class Tt_store_yd_detail : public LineListWindow {
    Q_OBJECT
public:
    explicit Tt_store_yd_detail(QWidget* parent = nullptr);

    static LineListKind Kind();
};

// 其它方式入库汇总: other goods received per goods.
class Tt_yd_rk_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_yd_rk_hz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 其它方式入库明细: the other goods-in lines, opened with ydrkdetail_mode.
class Tt_yd_rk_detail : public LineListWindow {
    Q_OBJECT
public:
    explicit Tt_yd_rk_detail(QWidget* parent = nullptr);

    static LineListKind Kind();
};

// 其它方式出库汇总: other goods issued per goods, negative.
class Tt_yd_ck_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_yd_ck_hz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 其它方式出库明细: the other goods-out lines, opened with ydckdetail_mode.
class Tt_yd_ck_detail : public LineListWindow {
    Q_OBJECT
public:
    explicit Tt_yd_ck_detail(QWidget* parent = nullptr);

    static LineListKind Kind();
};

// 采购调价汇总: the value change of purchase price adjustments per goods.
class Tt_buy_tj_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_buy_tj_hz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 采购调价明细: the price-adjustment lines, opened with buytjdetail_mode.
class Tt_buy_tj_detail : public LineListWindow {
    Q_OBJECT
public:
    explicit Tt_buy_tj_detail(QWidget* parent = nullptr);

    static LineListKind Kind();
};
