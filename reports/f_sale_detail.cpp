/*
 * Describes 销售出库明细 as a LineListKind for LineListWindow: wholesale issue and return lines, with
 * the margin-rate tool and seven saledetail_mode openings.
 */
#include "reports/f_sale_detail.h"

#include "platform/modal.h"
#include "ui/modes.h"
#include "ui/openers.h"

Tt_sale_detail::Tt_sale_detail(QWidget* parent) : LineListWindow(Kind(), parent) {}

LineListKind Tt_sale_detail::Kind() {
    using P = LineListOpening::Period;
    const QString detaildetail = QStringLiteral("detaildetail");
    const QString partner = QStringLiteral("companyinfo=:c");
    const QString partnerBox = QStringLiteral("cxtxtdt1");
    LineListKind k;
    k.title = QStringLiteral("销售出库明细");
    // Only these two business types are listed.
    k.types = {QStringLiteral("销售出库"), QStringLiteral("销售退回")};
    k.mode = &saledetail_mode;
    k.templateName = QStringLiteral("销售明细");
    k.searchKey = QStringLiteral("SALEDETAILCHAXUN");
    k.searchCaption = QStringLiteral("查询方式:");
    k.toolCaption = QStringLiteral("综合毛利率");
    // Mode 4 is a KeyDay opening keyed on the fsrq field of detaildetail. Modes 5 to 7 name no
    // opener query, take any date, and give cxtxtdt1 as the partner's box.
    k.openings = {
        {1, P::Today},
        {2, P::Opener, QStringLiteral("goodsid=:c"), detaildetail, QStringLiteral("goodsid")},           // 销售出库排行
        {3, P::Opener, QStringLiteral("jbrid=:c"), QStringLiteral("jbrdetail"), QStringLiteral("userid")}, // 经办人销售汇总
        {4, P::KeyDay, QStringLiteral("fsrq=:c"), detaildetail, QStringLiteral("fsrq")},                 // 销售出库日汇总
        // The wholesale issue, the wholesale return and the sales order: that partner's lines of any date.
        {5, P::AllDates, partner, {}, {}, partnerBox},
        {6, P::AllDates, partner, {}, {}, partnerBox},
        {7, P::AllDates, partner, {}, {}, partnerBox},
    };
    return k;
}

REGISTER_WINDOW(Tt_sale_detail)
