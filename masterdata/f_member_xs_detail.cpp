/*
 * Defines the member consumption detail report for the shared ReportWindow. It shows
 * t_member_detail lines of retail sales and returns, with a member column, the shared goods
 * columns, sales figures and a goods category tree. Spec builds the description and the
 * constructor hands it to the base. firstQuery chooses the opening query by memberxsdetail_mode:
 * one member's lines in the summary's period (2), every line of the member query's current card
 * (3), one counter document picked in the ledger (6), or otherwise all lines in the period.
 */
#include "masterdata/f_member_xs_detail.h"

#include "data/f_dm.h"
#include "platform/modal.h"
#include "ui/modes.h"
#include "ui/openers.h"

Tt_member_xs_detail::Tt_member_xs_detail(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_member_xs_detail::Spec() {
    ReportDescription s;
    s.title = QStringLiteral("会员消费明细");
    s.query = QStringLiteral("memberdetail");
    s.sql = QStringLiteral("select * from t_member_detail");
    // Only 零售出库 and 零售退回 lines pass. These are the same two kinds the ledger report lets users
    // drill into here.
    s.where = QStringLiteral("(fsrq between :a and :b) and (ywlx='零售出库' or ywlx='零售退回')");
    s.columns = {ReportText(QStringLiteral("member"), QStringLiteral("会员"))};
    s.columns << ReportGoodsColumns();
    // The member column sits at index 0, so index 1 is the first column that ReportGoodsColumns
    // appended.
    s.columns[1].merge = true; // 代号
    s.columns << QList<GridColumn>{
        ReportNumber(QStringLiteral("total"), QStringLiteral("数量")),
        ReportNumber(QStringLiteral("price"), QStringLiteral("单价")),
        ReportNumber(QStringLiteral("amount"), QStringLiteral("金额")),
        ReportNumber(QStringLiteral("ml"), QStringLiteral("毛利")),
        ReportRate(QStringLiteral("mll"), QStringLiteral("毛利率")),
        ReportNumber(QStringLiteral("jjtc"), QStringLiteral("奖金提成")),
        GridColumn{QStringLiteral("fsrq"), QStringLiteral("生效日期"), 140, QStringLiteral("datetime")},
        ReportText(QStringLiteral("color"), QStringLiteral("颜色")),
        ReportText(QStringLiteral("bz"), QStringLiteral("备注"), 160)};
    s.footers = {ReportCount(QStringLiteral("goods")), ReportSum(QStringLiteral("total")),
                 ReportSum(QStringLiteral("amount")), ReportSum(QStringLiteral("ml"))};
    s.templateName = QStringLiteral("会员消费明细");
    s.searchKey = QStringLiteral("MEMBERXSDETAILCHAXUN");
    s.searchFields = {{QStringLiteral("按[卡号]"), QStringLiteral("card")},
                      {QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
                      {QStringLiteral("按[会员]"), QStringLiteral("member")},
                      {QStringLiteral("按[手机号码]"), QStringLiteral("sj")}};
    s.tree = &GoodsCategoryTree();
    s.startFocus = QStringLiteral("cxtxtdt1");
    return s;
}

void Tt_member_xs_detail::firstQuery() {
    switch (memberxsdetail_mode) {
    // Reads memberid from memberhz's current row, so that query must already sit on the wanted
    // member. :c is appended after the :a and :b that periodParams provides.
    case 2: {
        // The summary's period, so the lines are those the summary counted.
        copyPeriodFrom(parentWidget());
        SqlParams params = periodParams();
        params.append({QStringLiteral("c"), t_dm->memberhz.field(QStringLiteral("memberid")).asInteger()});
        openQuery(
            QStringLiteral("select * from t_member_detail where (fsrq between :a and :b) and memberid=:c"),
            params);
        break;
    }
    // Mode 3 ignores the period and shows every line of the member query's current card.
    case 3:
        openQuery(QStringLiteral("select * from t_member_detail where memberid=:c"),
                  {{QStringLiteral("c"), t_dm->member.field(QStringLiteral("memberid")).asInteger()}});
        break;
    // Mode 6 reads bseqid from membergzdetail's current row, the ledger row the drill came from.
    // The query itself has no date test, so the document's lines show whatever their date.
    case 6:
        // One counter document, whatever its date.
        copyPeriodFrom(parentWidget());
        openQuery(QStringLiteral("select * from t_member_detail where bseqid=:c"),
                  {{QStringLiteral("c"), t_dm->membergzdetail.field(QStringLiteral("bseqid")).asInteger()}});
        break;
    // Any other mode shows every member line within the period, without the retail-kind test in
    // the spec's where.
    default:
        openQuery(QStringLiteral("select * from t_member_detail where (fsrq between :a and :b)"),
                  periodParams());
        break;
    }
}

REGISTER_WINDOW(Tt_member_xs_detail)
