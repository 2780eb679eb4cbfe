/*
 * Describes the 客户结算明细 report over t_js_detail_detail: one line per settlement with document type,
 * partner, amounts, handler, date and settled and unsettled parts. companyjsdetail_mode chooses
 * the opening: 1 shows today's lines, and 2 shows one partner's lines over every date. The drill
 * names Tt_store_info with storeinfo_mode and 7.
 */
#include "accounts/f_company_js_detail.h"

#include "ui/modes.h"
#include "ui/openers.h"

Tt_company_js_detail::Tt_company_js_detail(QWidget* parent) : ReportWindow(Description(), parent) {}

ReportDescription Tt_company_js_detail::Description() {
    using P = ReportOpening::Period;
    ReportDescription d;
    d.title = QStringLiteral("客户结算明细");
    d.query = QStringLiteral("jsdetaildetail");
    d.sql = QStringLiteral("select * from t_js_detail_detail");
    // :a and :b bound the fsrq period.
    d.where = QStringLiteral("(fsrq between :a and :b)");
    d.columns = {Merged(ReportText(QStringLiteral("ywlx"), QStringLiteral("单据类型"))),
                 ReportText(QStringLiteral("companyid"), QStringLiteral("代号"), 50),
                 ReportText(QStringLiteral("companyinfo"), QStringLiteral("往来单位"), 120),
                 ReportNumber(QStringLiteral("amount"), QStringLiteral("票据金额")),
                 ReportNumber(QStringLiteral("yhje"), QStringLiteral("优惠金额")),
                 ReportNumber(QStringLiteral("jsamount"), QStringLiteral("结算金额")),
                 ReportText(QStringLiteral("t_jbr.name"), QStringLiteral("经办人"), 60),
                 GridColumn{QStringLiteral("fsrq"), QStringLiteral("生效日期"), 110, QStringLiteral("datetime")},
                 ReportText(QStringLiteral("jsbseqid"), QStringLiteral("流水"), 50),
                 ReportNumber(QStringLiteral("yjs"), QStringLiteral("已结算")),
                 ReportNumber(QStringLiteral("wjs"), QStringLiteral("未结算")),
                 ReportText(QStringLiteral("bz"), QStringLiteral("摘要"), 120)};
    // The footers hold the line count and the sums of 结算金额 and 优惠金额 only.
    d.footers = {ReportCount(QStringLiteral("companyinfo")), ReportSum(QStringLiteral("jsamount")),
                 ReportSum(QStringLiteral("yhje"))};
    d.templateName = d.title;
    d.searchKey = QStringLiteral("COMPANYJSDETAILLCHAXUN");
    d.saveFirstSearchField = true;
    d.searchFields = {{QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
                      {QStringLiteral("按[供货单位]"), QStringLiteral("companyinfo")},
                      {QStringLiteral("按[代号]"), QStringLiteral("companyid"), true}};
    d.emptyId = EmptyIdSearch::ExactZero;
    d.drill = {QStringLiteral("Tt_store_info"), QStringLiteral("单据目录"), RefusalEnding::A, &storeinfo_mode, 7};
    d.openingWait.clear();
    d.startFocus = QStringLiteral("cxtxtdt1");
    d.mode = &companyjsdetail_mode;
    // Mode 2 adds companyid=:c, with :c taken from the companyid field of qrycompanyinfo, the
    // query Tt_company_js describes.
    d.openings = {{1, P::Today},
                  {2, P::AllDates, QStringLiteral("companyid=:c"), QStringLiteral("qrycompanyinfo"),
                   QStringLiteral("companyid")}};
    return d;
}

REGISTER_WINDOW(Tt_company_js_detail)
