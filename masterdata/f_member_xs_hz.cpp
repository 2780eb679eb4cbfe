#include "masterdata/f_member_xs_hz.h"

#include "data/f_dm.h"
#include "platform/modal.h"
#include "ui/modes.h"
#include "ui/openers.h"

Tt_member_xs_hz::Tt_member_xs_hz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_member_xs_hz::Spec() {
    ReportDescription s;
    s.title = QStringLiteral("会员消费汇总");
    s.query = QStringLiteral("memberhz");
    // A member whose amounts add up to 0 is left out, so the margin rate never divides by 0. The lines are
    // summed per member id and the cards named afterwards; every row is read in the one pass that sums them.
    s.sql = QStringLiteral(
        "select m.card as card,m.member as member,s.memberid as memberid,s.xssl as xssl,s.xsje as xsje,"
        "s.xsml as xsml,s.xsmll as xsmll,s.xscb as xscb,s.xstc as xstc from "
        "(select memberid,sum(total) as xssl,sum(amount) as xsje,sum(ml) as xsml,"
        "(sum(ml)/sum(amount)*100) as xsmll,sum(cb) as xscb,sum(jjtc) as xstc from t_bill_detail "
        "where memberid<>0 and (fsrq between :a and :b) group by +memberid having sum(amount)<>0) s "
        "left join t_member m on m.memberid=s.memberid");
    s.paged = false;
    s.columns = {ReportText(QStringLiteral("card"), QStringLiteral("卡号")),
                 ReportText(QStringLiteral("memberid"), QStringLiteral("代号"), 60),
                 ReportText(QStringLiteral("member"), QStringLiteral("会员")),
                 ReportNumber(QStringLiteral("xssl"), QStringLiteral("数量")),
                 ReportNumber(QStringLiteral("xsje"), QStringLiteral("金额")),
                 ReportNumber(QStringLiteral("xsml"), QStringLiteral("毛利")),
                 ReportRate(QStringLiteral("xsmll"), QStringLiteral("毛利率")),
                 ReportNumber(QStringLiteral("xscb"), QStringLiteral("成本")),
                 ReportNumber(QStringLiteral("xstc"), QStringLiteral("奖金提成"))};
    s.footers = {ReportCount(QStringLiteral("card")), ReportSum(QStringLiteral("xssl")),
                 ReportSum(QStringLiteral("xsje")),   ReportSum(QStringLiteral("xsml")),
                 ReportSum(QStringLiteral("xscb")),   ReportSum(QStringLiteral("xstc"))};
    s.templateName = QStringLiteral("会员消费汇总");
    s.drill = {QStringLiteral("Tt_member_xs_detail"), QStringLiteral("会员消费明细"), RefusalEnding::B,
               &memberxsdetail_mode, 2};
    s.startFocus = QStringLiteral("btn8");
    return s;
}

void Tt_member_xs_hz::firstQuery() {
    if (memberxshz_mode != 2) {
        runQuery();
        return;
    }
    // From the member list: that card only; "查询" then lists every member.
    SqlParams params = periodParams();
    params.append({QStringLiteral("c"), t_dm->member.field(QStringLiteral("card")).asString()});
    openQuery(statement({QStringLiteral("card=:c")}), params);
}

REGISTER_WINDOW(Tt_member_xs_hz)
