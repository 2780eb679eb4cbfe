/*
 * Describes the drawer-settlement history report over t_qxjb. It filters fsrq by a :a to :b range
 * and shows the amounts, cutoff, remark and user per row. Footers give a row count and the sums of
 * 本次收益 and 操作金额, and a row drills into Tt_store_info in storeinfo_mode. The first load drops the
 * range so every row appears.
 */
#include "pos/f_qxjb_detail.h"

#include "ui/modes.h"
#include "ui/openers.h"

ReportDescription Tt_qxjb_detail::Description() {
    ReportDescription d;
    d.title = QStringLiteral("钱箱款出入历史");
    d.query = QStringLiteral("qxjb");
    d.sql = QStringLiteral("select * from t_qxjb");
    // :a and :b are the period's two ends, bound by the report's query.
    d.where = QStringLiteral("(fsrq between :a and :b)");
    d.columns = {
        Merged({QStringLiteral("fsrq"), QStringLiteral("发生日期"), 130, QStringLiteral("datetime")}),
        ReportNumber(QStringLiteral("amountsy"), QStringLiteral("本次收益")),
        ReportNumber(QStringLiteral("scjy"), QStringLiteral("上次结余")),
        ReportNumber(QStringLiteral("amountck"), QStringLiteral("操作金额")),
        ReportNumber(QStringLiteral("bcjy"), QStringLiteral("钱箱余款")),
        ReportText(QStringLiteral("jzbseqid"), QStringLiteral("截止流水"), 70),
        ReportText(QStringLiteral("bz"), QStringLiteral("备注"), 160),
        ReportText(QStringLiteral("userid"), QStringLiteral("ID"), 50),
    };
    // The fsrq footer counts rows in the format "0", while the two amount footers sum.
    d.footers = {GridFooter(QStringLiteral("fsrq"), GridFooter::Kind::Count, QStringLiteral("0")),
                 ReportSum(QStringLiteral("amountsy")), ReportSum(QStringLiteral("amountck"))};
    d.templateName = QStringLiteral("钱箱款出入历史");
    d.drill = {QStringLiteral("Tt_store_info"), QStringLiteral("单据目录"), RefusalEnding::A, &storeinfo_mode, 10};
    return d;
}

Tt_qxjb_detail::Tt_qxjb_detail(QWidget* parent) : ReportWindow(Description(), parent) {}

void Tt_qxjb_detail::firstQuery() {
    // Opening lists every settlement whatever the period; 查询 then keeps to it.
    ReportDescription all = description();
    // With the where clause gone, the statement takes no parameters, hence the empty maps.
    all.where.clear();
    guarded([&] { openQuery(ReportQuery(all).statement({}), {}); });
}

REGISTER_WINDOW(Tt_qxjb_detail)
