/*
 * Builds the ReportDescription behind each receivable and payable journal window from a LedgerSide
 * flag: titles, queries, document types, column names and modes switch on it. The summary drills
 * into the history with mode 2, and the history drills into the document register. The mode value
 * a history window opens with picks one entry of its openings list.
 */
#include "accounts/journalreports.h"

#include "ui/modes.h"

namespace {

// The register window and the right name its drill carries, shared by both histories.
const QString kRegister = QStringLiteral("Tt_store_info");
const QString kRegisterRight = QStringLiteral("单据目录");

} // namespace

ReportDescription JournalSummary(LedgerSide side) {
    const bool receivable = side == LedgerSide::Receivable;
    ReportDescription d;
    d.title = receivable ? QStringLiteral("应收汇总") : QStringLiteral("应付汇总");
    d.query = QStringLiteral("jsdetailhz");
    // One row per companyid and companyinfo, by the group by in tail.
    d.sql = QStringLiteral("select companyid,companyinfo,sum(amount) as amounthj,sum(yjs) as yjshj,sum(wjs) as wjshj,"
                           "sum(yhje) as yhhj from t_js_detail_hz");
    // The :a and :b period bounds, then only the side's document types: two for receivable, four
    // for payable.
    d.where = QStringLiteral("(fsrq between :a and :b) and ") +
              ReportTypeCondition(receivable ? QStringList{QStringLiteral("销售出库"), QStringLiteral("销售退回")}
                                             : QStringList{QStringLiteral("购进入库"), QStringLiteral("购进退货"),
                                                           QStringLiteral("异动入库"), QStringLiteral("异动出库")});
    d.tail = QStringLiteral("group by companyid,companyinfo");
    d.columns = {ReportText(QStringLiteral("companyid"), QStringLiteral("代号"), 50),
                 ReportText(QStringLiteral("companyinfo"), QStringLiteral("往来单位"), 150),
                 ReportNumber(QStringLiteral("amounthj"), QStringLiteral("票据金额"), QStringLiteral("0.00"), 150),
                 ReportNumber(QStringLiteral("yjshj"), QStringLiteral("已结算"), QStringLiteral("0.00"), 120),
                 ReportNumber(QStringLiteral("wjshj"), QStringLiteral("未结算"), QStringLiteral("0.00"), 120),
                 ReportNumber(QStringLiteral("yhhj"), QStringLiteral("优惠金额"))};
    // The count of partners, then the total of each money column.
    d.footers = {ReportCount(QStringLiteral("companyinfo")), ReportSum(QStringLiteral("amounthj")),
                 ReportSum(QStringLiteral("yjshj")), ReportSum(QStringLiteral("wjshj")),
                 ReportSum(QStringLiteral("yhhj"))};
    d.templateName = d.title;
    // A double click sets ysdetail_mode or yfdetail_mode to 2 and opens the history; its opening 2
    // filters companyid=:c with :c taken from this query's companyid, over the opener's period.
    d.drill = {receivable ? QStringLiteral("Tt_ys_detail") : QStringLiteral("Tt_yf_detail"),
               receivable ? QStringLiteral("应收明细") : QStringLiteral("应付明细"), RefusalEnding::A,
               receivable ? &ysdetail_mode : &yfdetail_mode, 2};
    // Both summaries and the receivable history clear openingWait; the payable history keeps the
    // default.
    d.openingWait.clear();
    d.startFocus = QStringLiteral("btn8");
    return d;
}

ReportDescription JournalHistory(LedgerSide side) {
    using P = ReportOpening::Period;
    const bool receivable = side == LedgerSide::Receivable;
    const QString kind = receivable ? QStringLiteral("应收") : QStringLiteral("应付");
    ReportDescription d;
    d.title = kind + QStringLiteral("明细");
    d.query = QStringLiteral("jsdetaildetail");
    d.sql = QStringLiteral("select * from t_js_detail_detail");
    // Receivable gives (jslx='应收'); where puts the period bounds in front of the same condition,
    // and allDatesWhere keeps it alone.
    d.allDatesWhere = QStringLiteral("(jslx='%1')").arg(kind);
    d.where = QStringLiteral("(fsrq between :a and :b) and ") + d.allDatesWhere;
    // The view offers the handler's name under both names; each history reads its own.
    d.columns = {ReportText(QStringLiteral("ywlx"), QStringLiteral("单据类型"), 60),
                 ReportText(QStringLiteral("companyinfo"), QStringLiteral("往来单位"), 120),
                 ReportNumber(QStringLiteral("amount"), QStringLiteral("票据金额"), QStringLiteral("0.00"), 70),
                 ReportNumber(QStringLiteral("jsamount"), QStringLiteral("结算金额"), QStringLiteral("0.00"), 60),
                 ReportText(receivable ? QStringLiteral("jbrname") : QStringLiteral("t_jbr.name"),
                            QStringLiteral("经办人"), 60),
                 GridColumn{QStringLiteral("fsrq"), QStringLiteral("生效日期"), 110, QStringLiteral("datetime")},
                 ReportText(receivable ? QStringLiteral("bseqid") : QStringLiteral("jsbseqid"), QStringLiteral("流水"), 50),
                 ReportNumber(QStringLiteral("yjs"), QStringLiteral("已结算"), QStringLiteral("0.00"), 60),
                 ReportNumber(QStringLiteral("wjs"), QStringLiteral("未结算"), QStringLiteral("0.00"), 60),
                 ReportNumber(QStringLiteral("yhje"), QStringLiteral("优惠金额"), QStringLiteral("0.00"), 55),
                 ReportText(QStringLiteral("bz"), QStringLiteral("摘要"), 120)};
    d.footers = {ReportCount(QStringLiteral("companyinfo")), ReportSum(QStringLiteral("jsamount")),
                 ReportSum(QStringLiteral("yhje"))};
    d.templateName = d.title;
    // Each side keeps its own search key.
    d.searchKey = receivable ? QStringLiteral("YSDETAILCHAXUN") : QStringLiteral("YFDETAILCHAXUN");
    d.searchFields = {{QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
                      {QStringLiteral("按[供货单位]"), QStringLiteral("companyinfo")},
                      {QStringLiteral("按[代号]"), QStringLiteral("companyid"), true}};
    d.searchCaption = QStringLiteral("查询方式:");
    d.emptyId = EmptyIdSearch::ExactZero;
    // A double click opens the register with storeinfo_mode 5 for receivable and 4 for payable.
    d.drill = {kRegister, kRegisterRight, RefusalEnding::A, &storeinfo_mode, receivable ? 5 : 4};
    if (receivable) d.openingWait.clear();
    d.startFocus = QStringLiteral("cxtxtdt1");

    // The openings list is keyed by the value of this mode.
    d.mode = receivable ? &ysdetail_mode : &yfdetail_mode;
    const QString partner = QStringLiteral("companyinfo=:c");
    const QString partnerBox = QStringLiteral("cxtxtdt1");
    // Mode 1 shows today's lines of the kind with no further filter; mode 2 is the summary's
    // drill. Mode 3 is set by the settlement windows' history button, so :c becomes the bseqid of
    // their current open item.
    d.openings = {
        {1, P::Today},
        {2, P::Opener, QStringLiteral("companyid=:c"), QStringLiteral("jsdetailhz"), QStringLiteral("companyid")},
        // The settlement window's open item: that document's lines of today.
        {3, P::Today, QStringLiteral("bseqid=:c"), receivable ? QStringLiteral("ysjsdetail") : QStringLiteral("yfjsdetail"),
         QStringLiteral("bseqid")},
        // The document windows: every line of the partner in their partner box, of any date.
        {4, P::AllDates, partner, {}, {}, partnerBox},
        {5, P::AllDates, partner, {}, {}, partnerBox},
    };
    // The payable history also answers modes 6 and 7, both filtered by the opener's partner box.
    if (!receivable)
        d.openings << ReportOpening{6, P::AllDates, partner, {}, {}, partnerBox}
                   << ReportOpening{7, P::AllDates, partner, {}, {}, partnerBox};
    return d;
}
