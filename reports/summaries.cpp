/*
 * Defines the purchase, retail and wholesale summaries, each a SummaryDescription over a
 * sale-and-return type pair with a key for goods, partner, staff member or day. Most read the
 * posted lines through the shared detaildetail query. The handler and promoter summaries use their
 * own queries, and the two takings summaries group the bill headers. A double click drills into
 * the purchase, retail or wholesale line list, or into 商品跟踪 for customers, setting that window's
 * mode variable to a number that differs per summary.
 */
#include "reports/summaries.h"

#include "platform/modal.h"
#include "reports/goodssummary.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// Each pair is a business type and its return, listed together so that one summary covers both.
const QStringList kPurchase = {QStringLiteral("购进入库"), QStringLiteral("购进退货")};
const QStringList kRetail = {QStringLiteral("零售出库"), QStringLiteral("零售退回")};
const QStringList kWholesale = {QStringLiteral("销售出库"), QStringLiteral("销售退回")};

// Query names the windows share: kLines for the line summaries, and kHeaders for the takings
// summaries, whose ledger is kHeaderTable instead of t_bill_detail.
const QString kLines = QStringLiteral("detaildetail");
const QString kHeaders = QStringLiteral("billheader");
const QString kHeaderTable = QStringLiteral("t_bill_header");

// Mode numbers in use per line list: purchase 2 ranking, 3 supplier, 4 handler; retail 2 ranking,
// 3 day, 4 cashier, 5 promoter, 6 day takings, 7 cashier takings; wholesale 2 ranking, 3 handler,
// 4 day.
ReportDrill BuyLines(int mode) {
    return {QStringLiteral("Tt_buy_detail"), QStringLiteral("采购进货明细"), RefusalEnding::A,
            &buydetail_mode, mode};
}
// Retail drills take the refusal ending because it varies: A for the ranking and the daily sales,
// B for the cashier, promoter and takings summaries.
ReportDrill RetailLines(int mode, RefusalEnding ending) {
    return {QStringLiteral("Tt_sale_ls_detail"), QStringLiteral("零售出库明细"), ending, &salelsdetail_mode,
            mode};
}
ReportDrill WholesaleLines(int mode) {
    return {QStringLiteral("Tt_sale_detail"), QStringLiteral("销售出库明细"), RefusalEnding::A,
            &saledetail_mode, mode};
}

// The net quantity and amount, returns taken off.
QList<SummaryValue> Net(const QString& quantity, const QString& amount,
                        const QString& quantityCaption = QStringLiteral("数量"),
                        const QString& amountCaption = QStringLiteral("金额")) {
    // Sums total and amount. The captions default to 数量 and 金额, but the field names vary by window
    // (sl/je, cgsl/cgje, xssl/xsje).
    return {SummarySum(QStringLiteral("total"), quantity, quantityCaption),
            SummarySum(QStringLiteral("amount"), amount, amountCaption)};
}

// One sum footer per field in the order given, which need not follow the column order (收银员汇总 foots
// xsjj before xsml).
QList<GridFooter> Sums(const QStringList& fields) {
    QList<GridFooter> f;
    for (const QString& field : fields)
        f << ReportSum(field);
    return f;
}

// A ranking by goods: quantity and amount, then what the window adds, then the lowest and highest unit price.
ReportDescription Ranking(const QString& title, const QStringList& types, const QList<SummaryValue>& margin,
                          const QString& priceWord) {
    // Quantity and amount come first as sl and je, the fields the footers below sum.
    QList<SummaryValue> values = Net(QStringLiteral("sl"), QStringLiteral("je"));
    values << margin;
    // The min and max of the line price over the period give the lowest and highest unit price per
    // goods. The caption adds priceWord: 进价 for purchases, 售价 for sales.
    values << SummaryValue{QStringLiteral("min(price)"),
                           ReportNumber(QStringLiteral("zdjj"), QStringLiteral("最低") + priceWord)}
           << SummaryValue{QStringLiteral("max(price)"),
                           ReportNumber(QStringLiteral("zgjj"), QStringLiteral("最高") + priceWord)};
    ReportDescription s = SummaryDescription(title, kLines, GoodsKey(), values, types);
    // The margin columns a window adds are not footed here; 销售出库排行 appends its own xsml sum.
    s.footers = {ReportCount(QStringLiteral("goods")), ReportSum(QStringLiteral("sl")),
                 ReportSum(QStringLiteral("je"))};
    return s;
}

// The takings of the retail tickets from their headers: the ticket totals and how they were paid.
QList<SummaryValue> Takings(const QString& discountCaption, const QString& discountFormat) {
    // Each takings column sums a header field. The discount caption and format differ between the
    // day and cashier takings, and 客单量 uses format 0.
    return {SummarySum(QStringLiteral("amount"), QStringLiteral("xsje"), QStringLiteral("金额")),
            SummarySum(QStringLiteral("xjje"), QStringLiteral("xsxj"), QStringLiteral("现金")),
            SummarySum(QStringLiteral("ylje"), QStringLiteral("xsyl"), QStringLiteral("银联")),
            SummarySum(QStringLiteral("czje"), QStringLiteral("xscz"), QStringLiteral("充值")),
            SummarySum(QStringLiteral("mlje"), QStringLiteral("mlhj"), QStringLiteral("抹零优惠")),
            SummarySum(QStringLiteral("zkje"), QStringLiteral("zkhj"), discountCaption, discountFormat),
            SummarySum(QStringLiteral("ssje"), QStringLiteral("xsss"), QStringLiteral("实收")),
            SummarySum(QStringLiteral("zlje"), QStringLiteral("xszl"), QStringLiteral("找零")),
            SummarySum(QStringLiteral("kdsl"), QStringLiteral("kdhj"), QStringLiteral("客单量"),
                       QStringLiteral("0"))};
}
QList<GridFooter> TakingsFooters() {
    QList<GridFooter> f = Sums({QStringLiteral("xsje"), QStringLiteral("xsxj"), QStringLiteral("xsyl"),
                                QStringLiteral("xscz"), QStringLiteral("mlhj"), QStringLiteral("zkhj"),
                                QStringLiteral("xsss"), QStringLiteral("xszl")});
    // 客单量 is footed with format 0 like its column; the other eight sums keep the default format.
    f << ReportSum(QStringLiteral("kdhj"), QStringLiteral("0"));
    return f;
}

void WithPartnerTree(ReportDescription& s) {
    // Shared by the supplier and customer summaries; the tree filters on khmc.
    s.tree = &PartnerClassTree();
    s.treeColumn = QStringLiteral("khmc");
}

} // namespace

Tt_buy_hz::Tt_buy_hz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_buy_hz::Spec() {
    // No margin values means no rate and no having clause, so every goods with purchase lines in
    // the period is listed.
    ReportDescription s = Ranking(QStringLiteral("采购进货排行"), kPurchase, {}, QStringLiteral("进价"));
    s.templateName = QStringLiteral("采购排行");
    s.drill = BuyLines(2);
    s.tipPanel = QStringLiteral("采购进货排行汇总");
    return s;
}

Tt_company_gz::Tt_company_gz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_company_gz::Spec() {
    // Grouped on companyid and named from t_company_info after summing; the partner-class tree
    // adds its condition on top.
    ReportDescription s = SummaryDescription(QStringLiteral("供应商采购汇总"), kLines,
                                             PartnerKey(QStringLiteral("供应商名称")),
                                             Net(QStringLiteral("cgsl"), QStringLiteral("cgje"),
                                                 QStringLiteral("采购数量"), QStringLiteral("采购金额")),
                                             kPurchase);
    s.footers = {ReportCount(QStringLiteral("companyinfo")), ReportSum(QStringLiteral("cgsl")),
                 ReportSum(QStringLiteral("cgje"))};
    WithPartnerTree(s);
    s.templateName = QStringLiteral("供应商采购汇总");
    s.drill = BuyLines(3);
    s.tipPanel = QStringLiteral("供应商采购汇总");
    return s;
}

Tt_jb_cg_detail::Tt_jb_cg_detail(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_jb_cg_detail::Spec() {
    // jbrdetail is a query of its own, not detaildetail; the rows carry jbrid under the name
    // userid, joined to t_user_info.
    ReportDescription s = SummaryDescription(
        QStringLiteral("经办人采购汇总"), QStringLiteral("jbrdetail"),
        StaffKey(QStringLiteral("jbrid"), QStringLiteral("经办人")), Net(QStringLiteral("cgsl"), QStringLiteral("cgje")), kPurchase);
    s.footers = Sums({QStringLiteral("cgsl"), QStringLiteral("cgje")});
    s.templateName = QStringLiteral("经办人采购汇总");
    s.drill = BuyLines(4);
    s.tipPanel = QStringLiteral("经办人采购汇总");
    return s;
}

Tt_sy_detail::Tt_sy_detail(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_sy_detail::Spec() {
    // The margin rate makes SummaryDescription add having sum(amount)<>0, so a cashier whose net
    // amount for the period is zero has no row. For example, ml 30 and amount 120 give
    // 30*100.0/120 = 25.0.
    ReportDescription s = SummaryDescription(
        QStringLiteral("收银员汇总"), kLines, StaffKey(QStringLiteral("userid"), QStringLiteral("收银员")),
        Net(QStringLiteral("cgsl"), QStringLiteral("cgje"))
            << SummarySum(QStringLiteral("ml"), QStringLiteral("xsml"), QStringLiteral("毛利"))
            << SummaryRate(QStringLiteral("xsmll"), QStringLiteral("毛利率"))
            << SummarySum(QStringLiteral("jjtc"), QStringLiteral("xsjj"), QStringLiteral("奖金提成")),
        kRetail);
    s.footers = Sums(
        {QStringLiteral("cgsl"), QStringLiteral("cgje"), QStringLiteral("xsjj"), QStringLiteral("xsml")});
    s.templateName = QStringLiteral("收银员汇总");
    s.drill = RetailLines(4, RefusalEnding::B);
    return s;
}

Tt_cx_detail::Tt_cx_detail(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_cx_detail::Spec() {
    // Keyed on cxyid through cxydetail. It also carries a rate, so zero-amount promoters drop out
    // too, yet only quantity and amount are footed.
    ReportDescription s = SummaryDescription(
        QStringLiteral("促销员汇总"), QStringLiteral("cxydetail"),
        StaffKey(QStringLiteral("cxyid"), QStringLiteral("促销员")),
        Net(QStringLiteral("cgsl"), QStringLiteral("cgje"))
            << SummarySum(QStringLiteral("jjtc"), QStringLiteral("xsjj"), QStringLiteral("奖金提成"))
            << SummarySum(QStringLiteral("ml"), QStringLiteral("xsml"), QStringLiteral("毛利"))
            << SummaryRate(QStringLiteral("xsmll"), QStringLiteral("毛利率")),
        kRetail);
    s.footers = Sums({QStringLiteral("cgsl"), QStringLiteral("cgje")});
    s.templateName = QStringLiteral("促销员汇总");
    s.drill = RetailLines(5, RefusalEnding::B);
    return s;
}

Tt_sy_rhz::Tt_sy_rhz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_sy_rhz::Spec() {
    // DayKey has no names table, so this is a plain grouped select on t_bill_header, with the
    // period and types in s.where and group by fsrq in s.tail.
    ReportDescription s =
        SummaryDescription(QStringLiteral("收银日汇总"), kHeaders, DayKey(QStringLiteral("日期"), kHeaderTable),
                           Takings(QStringLiteral("折让金额"), QStringLiteral("0.00")), kRetail);
    // The day count is footed with format 0 before the takings sums.
    s.footers = {GridFooter(QStringLiteral("fsrq"), GridFooter::Kind::Count, QStringLiteral("0"))};
    s.footers << TakingsFooters();
    s.templateName = QStringLiteral("收银日汇总");
    s.drill = RetailLines(6, RefusalEnding::B);
    s.startFocus = QStringLiteral("btn8");
    return s;
}

Tt_syy_hz::Tt_syy_hz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_syy_hz::Spec() {
    // Cashier takings group the headers by userid, and pass an empty discount format where the day
    // takings pass 0.00.
    ReportDescription s = SummaryDescription(QStringLiteral("收银员收银汇总"), kHeaders,
                                             StaffKey(QStringLiteral("userid"), QStringLiteral("收银员"), kHeaderTable),
                                             Takings(QStringLiteral("折扣金额"), {}), kRetail);
    s.footers = TakingsFooters();
    s.templateName = QStringLiteral("收银员收银汇总");
    s.drill = RetailLines(7, RefusalEnding::B);
    s.startFocus = QStringLiteral("btn8");
    return s;
}

Tt_sale_ls_hz::Tt_sale_ls_hz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_sale_ls_hz::Spec() {
    // Adds margin and rate to the ranking, so goods whose net amount for the period is zero are
    // left out.
    ReportDescription s =
        Ranking(QStringLiteral("零售出库排行"), kRetail,
                {SummarySum(QStringLiteral("ml"), QStringLiteral("mlhj"), QStringLiteral("毛利")),
                 SummaryRate(QStringLiteral("mllhj"), QStringLiteral("毛利率"))},
                QStringLiteral("售价"));
    s.templateName = QStringLiteral("零售出库排行");
    s.drill = RetailLines(2, RefusalEnding::A);
    return s;
}

Tt_rxs_ls_detail::Tt_rxs_ls_detail(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_rxs_ls_detail::Spec() {
    // Grouped by fsrq over the lines with no join. The rate adds having sum(amount)<>0, so a day
    // whose net amount is zero has no row.
    ReportDescription s = SummaryDescription(
        QStringLiteral("零售日汇总"), kLines, DayKey(QStringLiteral("销售日期")),
        Net(QStringLiteral("xssl"), QStringLiteral("xsje"))
            << SummarySum(QStringLiteral("ml"), QStringLiteral("xsml"), QStringLiteral("毛利"))
            << SummaryRate(QStringLiteral("xsmll"), QStringLiteral("毛利率"))
            << SummarySum(QStringLiteral("cb"), QStringLiteral("xscb"), QStringLiteral("成本"))
            << SummarySum(QStringLiteral("jjtc"), QStringLiteral("xstc"), QStringLiteral("奖金提成")),
        kRetail);
    s.footers = {ReportCount(QStringLiteral("fsrq"))};
    s.footers << Sums({QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xscb"),
                       QStringLiteral("xstc"), QStringLiteral("xsml")});
    s.templateName = QStringLiteral("零售日汇总");
    s.drill = RetailLines(3, RefusalEnding::A);
    s.tipPanel = QStringLiteral("POS零售日统计");
    s.daysBack = 6;
    return s;
}

Tt_sale_hz::Tt_sale_hz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_sale_hz::Spec() {
    ReportDescription s =
        Ranking(QStringLiteral("销售出库排行"), kWholesale,
                {SummarySum(QStringLiteral("ml"), QStringLiteral("xsml"), QStringLiteral("毛利")),
                 SummaryRate(QStringLiteral("xsmll"), QStringLiteral("毛利率"))},
                QStringLiteral("售价"));
    // The ranking foots count, sl and je; the margin sum is added after them.
    s.footers << ReportSum(QStringLiteral("xsml"));
    s.templateName = QStringLiteral("销售排行");
    s.drill = WholesaleLines(2);
    return s;
}

Tt_company_xs::Tt_company_xs(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_company_xs::Spec() {
    // No rate among the values, so every customer with lines appears; the cost and margin columns
    // are not footed.
    ReportDescription s = SummaryDescription(
        QStringLiteral("客户销售汇总"), kLines, PartnerKey(QStringLiteral("客户名称")),
        Net(QStringLiteral("xssl"), QStringLiteral("xsje"))
            << SummarySum(QStringLiteral("ml"), QStringLiteral("xsml"), QStringLiteral("毛利"))
            << SummarySum(QStringLiteral("cb"), QStringLiteral("xscb"), QStringLiteral("成本")),
        kWholesale);
    s.footers = {ReportCount(QStringLiteral("companyinfo")), ReportSum(QStringLiteral("xssl")),
                 ReportSum(QStringLiteral("xsje"))};
    WithPartnerTree(s);
    s.templateName = QStringLiteral("客户销售汇总");
    // Drills into 商品跟踪 (Tt_kcfb) with its mode 4 rather than into a sales line list.
    s.drill = {QStringLiteral("Tt_kcfb"), QStringLiteral("商品跟踪"), RefusalEnding::A, &kcfb_mode, 4};
    return s;
}

Tt_rxs_detail::Tt_rxs_detail(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_rxs_detail::Spec() {
    // The column is selected as sum(jjtc) but hidden, and its field xstc is left out of the
    // footers.
    GridColumn commission = ReportNumber(QStringLiteral("xstc"), QStringLiteral("奖金提成"));
    commission.visible = false; // selected for the template only
    ReportDescription s = SummaryDescription(
        QStringLiteral("销售出库日汇总"), kLines, DayKey(QStringLiteral("销售日期")),
        Net(QStringLiteral("xssl"), QStringLiteral("xsje"))
            << SummarySum(QStringLiteral("ml"), QStringLiteral("xsml"), QStringLiteral("毛利"))
            << SummarySum(QStringLiteral("cb"), QStringLiteral("xscb"), QStringLiteral("成本"))
            << SummaryValue{QStringLiteral("sum(jjtc)"), commission},
        kWholesale);
    s.footers = {ReportCount(QStringLiteral("fsrq"))};
    s.footers << Sums(
        {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xscb"), QStringLiteral("xsml")});
    // Template 日统计汇总 prints under the caption 日销售统计汇总, not the title.
    s.templateName = QStringLiteral("日统计汇总");
    s.printCaption = QStringLiteral("日销售统计汇总");
    s.drill = WholesaleLines(4);
    s.daysBack = 6;
    return s;
}

Tt_jb_detail::Tt_jb_detail(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_jb_detail::Spec() {
    // Wholesale handler summary over jbrdetail: a margin but no rate, so no having clause, and
    // only quantity and amount are footed.
    ReportDescription s = SummaryDescription(
        QStringLiteral("经办人销售汇总"), QStringLiteral("jbrdetail"),
        StaffKey(QStringLiteral("jbrid"), QStringLiteral("经办人")),
        Net(QStringLiteral("cgsl"), QStringLiteral("cgje"))
            << SummarySum(QStringLiteral("ml"), QStringLiteral("xsml"), QStringLiteral("毛利")),
        kWholesale);
    s.footers = Sums({QStringLiteral("cgsl"), QStringLiteral("cgje")});
    s.templateName = QStringLiteral("经办人销售汇总");
    s.drill = WholesaleLines(3);
    return s;
}

REGISTER_WINDOW(Tt_buy_hz)
REGISTER_WINDOW(Tt_company_gz)
REGISTER_WINDOW(Tt_jb_cg_detail)
REGISTER_WINDOW(Tt_sy_detail)
REGISTER_WINDOW(Tt_cx_detail)
REGISTER_WINDOW(Tt_sy_rhz)
REGISTER_WINDOW(Tt_syy_hz)
REGISTER_WINDOW(Tt_sale_ls_hz)
REGISTER_WINDOW(Tt_rxs_ls_detail)
REGISTER_WINDOW(Tt_sale_hz)
REGISTER_WINDOW(Tt_company_xs)
REGISTER_WINDOW(Tt_rxs_detail)
REGISTER_WINDOW(Tt_jb_detail)
