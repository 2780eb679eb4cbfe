/*
 * Describes 零售出库明细 as a LineListKind for LineListWindow: retail sale and return lines with
 * commission set, the margin-rate tool, and seven salelsdetail_mode openings.
 */
#include "reports/f_sale_ls_detail.h"

#include "platform/modal.h"
#include "ui/modes.h"
#include "ui/openers.h"

Tt_sale_ls_detail::Tt_sale_ls_detail(QWidget* parent) : LineListWindow(Kind(), parent) {}

LineListKind Tt_sale_ls_detail::Kind() {
    using P = LineListOpening::Period;
    // Shared by the rank, day and cashier openings that read the detail query.
    const QString detaildetail = QStringLiteral("detaildetail");
    LineListKind k;
    k.title = QStringLiteral("零售出库明细");
    k.types = {QStringLiteral("零售出库"), QStringLiteral("零售退回")};
    k.mode = &salelsdetail_mode;
    k.templateName = QStringLiteral("零售出库明细");
    k.searchKey = QStringLiteral("SALELSDETAILCHAXUN");
    k.searchCaption = QStringLiteral("查询方式:");
    k.toolCaption = QStringLiteral("综合毛利率");
    k.commission = true;
    // Modes 6 and 7 read the date or the cashier from billheader, the document register's query;
    // the others read detaildetail or, for promoters, cxydetail.
    k.openings = {
        {1, P::Today},
        {2, P::Opener, QStringLiteral("goodsid=:c"), detaildetail, QStringLiteral("goodsid")},     // 零售出库排行
        {3, P::KeyDay, QStringLiteral("fsrq=:c"), detaildetail, QStringLiteral("fsrq")},           // 零售日汇总
        {4, P::Opener, QStringLiteral("userid=:c"), detaildetail, QStringLiteral("userid")},       // 收银员汇总
        {5, P::Opener, QStringLiteral("cxyid=:c"), QStringLiteral("cxydetail"), QStringLiteral("userid")}, // 促销员汇总
        {6, P::KeyDay, QStringLiteral("fsrq=:c"), QStringLiteral("billheader"), QStringLiteral("fsrq")},   // 收银日汇总
        {7, P::Opener, QStringLiteral("userid=:c"), QStringLiteral("billheader"), QStringLiteral("userid")}, // 收银员收银汇总
    };
    return k;
}

REGISTER_WINDOW(Tt_sale_ls_detail)
