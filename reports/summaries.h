#pragma once

#include "ui/reportwindow.h"

// The sales and purchase summaries: each totals the posted lines (or ticket headers) of its business types in
// the period per goods, partner, staff member or day, net of returns, and drills into the matching line list.

// 采购进货排行: purchases and purchase returns per goods.
class Tt_buy_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_buy_hz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 供应商采购汇总: purchases per supplier, with the partner-class tree.
class Tt_company_gz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_company_gz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 经办人采购汇总: purchases per handler.
class Tt_jb_cg_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_jb_cg_detail(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 收银员汇总: retail lines per cashier (the operator who entered the sale).
class Tt_sy_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_sy_detail(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 促销员汇总: retail lines per salesperson.
class Tt_cx_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_cx_detail(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 收银日汇总: retail takings per day from the ticket headers, returns included.
class Tt_sy_rhz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_sy_rhz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 收银员收银汇总: retail takings per cashier from the ticket headers.
class Tt_syy_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_syy_hz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 零售出库排行: retail lines per goods.
class Tt_sale_ls_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_sale_ls_hz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 零售日汇总: retail lines per day.
class Tt_rxs_ls_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_rxs_ls_detail(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 销售出库排行: wholesale lines per goods.
class Tt_sale_hz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_sale_hz(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 客户销售汇总: wholesale lines per customer, with the partner-class tree.
class Tt_company_xs : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_company_xs(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 销售出库日汇总: wholesale lines per day.
class Tt_rxs_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_rxs_detail(QWidget* parent = nullptr);

    static ReportDescription Spec();
};

// 经办人销售汇总: wholesale lines per handler.
class Tt_jb_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_jb_detail(QWidget* parent = nullptr);

    static ReportDescription Spec();
};
