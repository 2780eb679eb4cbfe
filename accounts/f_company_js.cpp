/*
 * Describes the 客户结算汇总 report over every row of t_company_info for ReportWindow to build. It has a
 * code and name column, payable and receivable totals with their settled and unsettled parts, and
 * a summary. There is no period bar, and the single opening covers every date. The drill names
 * Tt_company_js_detail together with companyjsdetail_mode and 2.
 */
#include "accounts/f_company_js.h"

#include "ui/modes.h"
#include "ui/openers.h"

Tt_company_js::Tt_company_js(QWidget* parent) : ReportWindow(Description(), parent) {}

ReportDescription Tt_company_js::Description() {
    ReportDescription d;
    d.title = QStringLiteral("客户结算汇总");
    // Tt_company_js_detail's mode 2 opening reads companyid from the query of this name.
    d.query = QStringLiteral("qrycompanyinfo");
    d.sql = QStringLiteral("select * from t_company_info");
    d.periodBar = false;
    d.columns = {ReportText(QStringLiteral("companyid"), QStringLiteral("代号"), 50),
                 ReportText(QStringLiteral("companyinfo"), QStringLiteral("往来单位"), 150),
                 ReportNumber(QStringLiteral("amountyf"), QStringLiteral("应付金额")),
                 ReportNumber(QStringLiteral("yfyjs"), QStringLiteral("已结算(应付)")),
                 ReportNumber(QStringLiteral("yfwjs"), QStringLiteral("未结算(应付)")),
                 ReportNumber(QStringLiteral("amountys"), QStringLiteral("应收金额")),
                 ReportNumber(QStringLiteral("ysyjs"), QStringLiteral("已结算(应收)")),
                 ReportNumber(QStringLiteral("yswjs"), QStringLiteral("未结算(应收)")),
                 ReportText(QStringLiteral("bz"), QStringLiteral("摘要"), 160)};
    // The footer counts partners in companyinfo, then sums the six money columns in their column
    // order.
    d.footers = {ReportCount(QStringLiteral("companyinfo"))};
    for (const char* column : {"amountyf", "yfyjs", "yfwjs", "amountys", "ysyjs", "yswjs"})
        d.footers << ReportSum(QLatin1String(column));
    d.templateName = d.title;
    d.searchKey = QStringLiteral("COMPANYJSCHAXUN");
    d.searchFields = {{QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
                      {QStringLiteral("按[代号]"), QStringLiteral("companyid"), true},
                      {QStringLiteral("按[单位名称]"), QStringLiteral("companyinfo")},
                      {QStringLiteral("按[省份]"), QStringLiteral("sf")},
                      {QStringLiteral("按[开户银行]"), QStringLiteral("khh")}};
    d.emptyId = EmptyIdSearch::ZeroIntoBox;
    // Every partner on opening, whatever the search field.
    d.openings = {{0, ReportOpening::Period::AllDates}};
    d.drill = {QStringLiteral("Tt_company_js_detail"), QStringLiteral("客户结算明细"), RefusalEnding::A,
               &companyjsdetail_mode, 2};
    d.openingWait.clear();
    d.startFocus = QStringLiteral("cxtxtdt1");
    return d;
}

REGISTER_WINDOW(Tt_company_js)
