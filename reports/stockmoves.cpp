/*
 * Defines six pairs of stock-movement windows. Each summary groups the posted lines of its
 * business types per goods through GoodsSummaryDescription, and a double click drills into the
 * matching line list, setting that list's mode variable to 2. Each line list is a LineListWindow
 * whose kind comes from Lines, with its own columns and search key. A pair stays linked only while
 * the summary's DrillTo and the detail's Kind() name the same mode variable.
 */
#include "reports/stockmoves.h"

#include "platform/modal.h"
#include "reports/goodssummary.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// Business type names handed to ReportTypeCondition by both windows of a pair; a transfer covers
// both its in and out types.
const QString kCheck = QStringLiteral("盘点盈亏");
const QString kGain = QStringLiteral("库存报溢");
const QStringList kTransfer = {QStringLiteral("异动移入"), QStringLiteral("异动移出")};
const QString kOtherIn = QStringLiteral("异动入库");
const QString kOtherOut = QStringLiteral("异动出库");
const QString kPriceAdjust = QStringLiteral("购进调价");

// The line list a summary drills into: mode 2, refused with the line list's own right.
ReportDrill DrillTo(const QString& window, const QString& right, int& mode,
                    RefusalEnding ending = RefusalEnding::A) {
    // The mode goes by address, so the line list reads the variable itself; 2 matches the
    // opener-period opening in Lines.
    return {window, right, ending, &mode, 2};
}

// Store, quantity, unit price and amount as each list captions them, extra columns, then colour and memo.
QList<GridColumn> LineColumns(const QString& store, const QString& total, const QString& price,
                              const QString& amount, const QList<GridColumn>& extra = {},
                              const QString& color = QStringLiteral("颜色")) {
    QList<GridColumn> c = {
        ReportText(QStringLiteral("store"), store), ReportNumber(QStringLiteral("total"), total),
        ReportNumber(QStringLiteral("price"), price), ReportNumber(QStringLiteral("amount"), amount)};
    // Extras go after the amount and before colour and memo, as in 采购调价明细.
    c << extra;
    // An empty colour caption (其它方式出库明细) still adds the colour column, with that empty caption.
    c << ReportText(QStringLiteral("color"), color)
      << ReportText(QStringLiteral("bz"), QStringLiteral("备注"), 160);
    return c;
}

// Mode 1 from the main window, today; mode 2 from the summary, its period and the goods of its current row.
// saveFirstSearchField: a fresh workstation keeps the first search field at once.
LineListKind Lines(const QString& title, const QStringList& types, int& mode, const QString& searchKey,
                   QList<GridColumn> columns, EmptyIdSearch emptyId, bool saveFirstSearchField = false) {
    using P = LineListOpening::Period;
    LineListKind k;
    k.title = title;
    k.types = types;
    k.mode = &mode;
    // The title serves as both template name and print caption; 采购调价明细 replaces the template name
    // afterwards.
    k.templateName = title;
    k.printCaption = title;
    k.searchKey = searchKey;
    k.saveFirstSearchField = saveFirstSearchField;
    k.searchCaption = QStringLiteral("查询方式:");
    k.columns = std::move(columns);
    // Every stock line list foots the goods count, quantity and amount, whatever its columns.
    k.footers = {ReportCount(QStringLiteral("goods")), ReportSum(QStringLiteral("total")),
                 ReportSum(QStringLiteral("amount"))};
    k.emptyId = emptyId;
    // The second opening ties to the summary's current row: goodsid=:c against detaildetail, the
    // query GoodsSummaryDescription uses, and its goodsid field. The summaries' key must therefore
    // stay goodsid.
    k.openings = {{1, P::Today, {}, {}, {}, {}},
                  {2, P::Opener, QStringLiteral("goodsid=:c"), QStringLiteral("detaildetail"),
                   QStringLiteral("goodsid")}};
    return k;
}

} // namespace

Tt_check_ck_hz::Tt_check_ck_hz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_check_ck_hz::Spec() {
    return GoodsSummaryDescription(
        QStringLiteral("盈亏汇总"), {kCheck}, QStringLiteral("盈亏汇总"),
        DrillTo(QStringLiteral("Tt_check_ck_detail"), QStringLiteral("库存盘点明细"), checkckdetail_mode));
}

Tt_check_ck_detail::Tt_check_ck_detail(QWidget* parent) : LineListWindow(Kind(), parent) {}

LineListKind Tt_check_ck_detail::Kind() {
    // Stock-take lines keep the first search field at once and add no condition for an empty id.
    return Lines(QStringLiteral("盘点明细"), {kCheck}, checkckdetail_mode,
                 QStringLiteral("CHECKCKDETAILCHAXUN"),
                 LineColumns(QStringLiteral("盘点仓库"), QStringLiteral("数量"), QStringLiteral("盘点成本"),
                             QStringLiteral("盈亏金额")),
                 EmptyIdSearch::NoCondition, true);
}

Tt_check_rk_hz::Tt_check_rk_hz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_check_rk_hz::Spec() {
    return GoodsSummaryDescription(
        QStringLiteral("报溢汇总"), {kGain}, QStringLiteral("报溢汇总"),
        DrillTo(QStringLiteral("Tt_check_rk_detail"), QStringLiteral("库存报溢明细"), checkrkdetail_mode));
}

Tt_check_rk_detail::Tt_check_rk_detail(QWidget* parent) : LineListWindow(Kind(), parent) {}

LineListKind Tt_check_rk_detail::Kind() {
    return Lines(QStringLiteral("报溢明细"), {kGain}, checkrkdetail_mode,
                 QStringLiteral("CHECKRKDETAILCHAXUN"),
                 LineColumns(QStringLiteral("仓库"), QStringLiteral("数量"), QStringLiteral("报溢成本"),
                             QStringLiteral("报溢金额")),
                 EmptyIdSearch::NoCondition, true);
}

Tt_store_yd_hz::Tt_store_yd_hz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_store_yd_hz::Spec() {
    return GoodsSummaryDescription(
        QStringLiteral("移库调拨汇总"), kTransfer, QStringLiteral("移库调拨汇总"),
        DrillTo(QStringLiteral("Tt_store_yd_detail"), QStringLiteral("移库调拨明细"), storeyddetail_mode));
}

Tt_store_yd_detail::Tt_store_yd_detail(QWidget* parent) : LineListWindow(Kind(), parent) {}

LineListKind Tt_store_yd_detail::Kind() {
    // The only list here that uses ExactZeroOnTree. Both lines of a move show, one under each
    // transfer type.
    return Lines(QStringLiteral("移库调拨明细"), kTransfer, storeyddetail_mode,
                 QStringLiteral("STOREYDDETAILCHAXUN"),
                 LineColumns(QStringLiteral("仓库"), QStringLiteral("数量"), QStringLiteral("移库成本"),
                             QStringLiteral("金额")),
                 EmptyIdSearch::ExactZeroOnTree);
}

Tt_yd_rk_hz::Tt_yd_rk_hz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_yd_rk_hz::Spec() {
    return GoodsSummaryDescription(
        QStringLiteral("其它方式入库汇总"), {kOtherIn}, QStringLiteral("其它方式入库汇总"),
        DrillTo(QStringLiteral("Tt_yd_rk_detail"), QStringLiteral("其它方式入库明细"), ydrkdetail_mode));
}

Tt_yd_rk_detail::Tt_yd_rk_detail(QWidget* parent) : LineListWindow(Kind(), parent) {}

LineListKind Tt_yd_rk_detail::Kind() {
    return Lines(QStringLiteral("其它方式入库明细"), {kOtherIn}, ydrkdetail_mode,
                 QStringLiteral("YDRKDETAILCHAXUN"),
                 LineColumns(QStringLiteral("仓库"), QStringLiteral("入库数量"), QStringLiteral("入库成本"),
                             QStringLiteral("入库金额")),
                 EmptyIdSearch::ExactZero);
}

Tt_yd_ck_hz::Tt_yd_ck_hz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_yd_ck_hz::Spec() {
    return GoodsSummaryDescription(
        QStringLiteral("其它方式出库汇总"), {kOtherOut}, QStringLiteral("其它方式出库汇总"),
        DrillTo(QStringLiteral("Tt_yd_ck_detail"), QStringLiteral("其它方式出库明细"), ydckdetail_mode));
}

Tt_yd_ck_detail::Tt_yd_ck_detail(QWidget* parent) : LineListWindow(Kind(), parent) {}

LineListKind Tt_yd_ck_detail::Kind() {
    // The goods-out list passes an empty colour caption and, like the goods-in list, ExactZero.
    return Lines(QStringLiteral("其它方式出库明细"), {kOtherOut}, ydckdetail_mode,
                 QStringLiteral("YDCKDETAILCHAXUN"),
                 LineColumns(QStringLiteral("出库仓库"), QStringLiteral("数量"), QStringLiteral("出库价"),
                             QStringLiteral("出库金额"), {}, QString()),
                 EmptyIdSearch::ExactZero);
}

Tt_buy_tj_hz::Tt_buy_tj_hz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_buy_tj_hz::Spec() {
    // The template name differs from the title (购进, not 采购), and this is the only drill in this
    // file whose refusal ends with B instead of A.
    return GoodsSummaryDescription(QStringLiteral("采购调价汇总"), {kPriceAdjust},
                                   QStringLiteral("购进调价汇总"),
                                   DrillTo(QStringLiteral("Tt_buy_tj_detail"), QStringLiteral("采购调价明细"),
                                           buytjdetail_mode, RefusalEnding::B));
}

Tt_buy_tj_detail::Tt_buy_tj_detail(QWidget* parent) : LineListWindow(Kind(), parent) {}

LineListKind Tt_buy_tj_detail::Kind() {
    // Under 进价 the price difference per unit; 金额 is the value change.
    LineListKind k = Lines(
        QStringLiteral("采购调价明细"), {kPriceAdjust}, buytjdetail_mode, QStringLiteral("BUYTJDETAILCHAXUN"),
        LineColumns(QStringLiteral("存放仓库"), QStringLiteral("数量"), QStringLiteral("进价"),
                    QStringLiteral("金额"),
                    {ReportText(QStringLiteral("companyinfo"), QStringLiteral("供应商"), 140),
                     ReportText(QStringLiteral("bseqid"), QStringLiteral("流水号"), 70),
                     GridColumn{QStringLiteral("fsrq"), QStringLiteral("生效日期"), 140,
                                QStringLiteral("datetime")}}),
        EmptyIdSearch::NoCondition);
    // The template name and search caption are replaced after Lines; the print caption stays the
    // title 采购调价明细.
    k.templateName = QStringLiteral("购进调价明细");
    k.searchCaption = QStringLiteral("汇总方式:");
    return k;
}

// The window strings in the DrillTo calls spell these class names, so renaming a class means
// changing its string there too.
REGISTER_WINDOW(Tt_check_ck_hz)
REGISTER_WINDOW(Tt_check_ck_detail)
REGISTER_WINDOW(Tt_check_rk_hz)
REGISTER_WINDOW(Tt_check_rk_detail)
REGISTER_WINDOW(Tt_store_yd_hz)
REGISTER_WINDOW(Tt_store_yd_detail)
REGISTER_WINDOW(Tt_yd_rk_hz)
REGISTER_WINDOW(Tt_yd_rk_detail)
REGISTER_WINDOW(Tt_yd_ck_hz)
REGISTER_WINDOW(Tt_yd_ck_detail)
REGISTER_WINDOW(Tt_buy_tj_hz)
REGISTER_WINDOW(Tt_buy_tj_detail)
