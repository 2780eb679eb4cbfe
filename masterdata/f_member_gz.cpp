/*
 * Defines the member ledger report for the shared ReportWindow. It covers t_member_gz_detail rows
 * in a date period, with columns, footer totals, search fields, check boxes that filter on the
 * cznr business type, and a drill into consumption detail. Spec builds that description and the
 * constructor hands it to the base. firstQuery chooses the opening query by membergz_mode: the
 * member query's current card (1), redemptions of zpdetail's current gift (5), or otherwise the
 * period's rows.
 */
#include "masterdata/f_member_gz.h"

#include "data/f_dm.h"
#include "platform/modal.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// These are the two cznr values of counter sales and returns. The drill test compares against them
// exactly, so any other spelling fails it.
const QString kRetailSale = QStringLiteral("零售出库");
const QString kRetailReturn = QStringLiteral("零售退回");

} // namespace

Tt_member_gz::Tt_member_gz(QWidget* parent) : ReportWindow(Spec(), parent) {}

ReportDescription Tt_member_gz::Spec() {
    ReportDescription s;
    s.title = QStringLiteral("会员跟踪");
    s.query = QStringLiteral("membergzdetail");
    s.sql = QStringLiteral("select * from t_member_gz_detail");
    s.where = QStringLiteral("(fsrq between :a and :b)");
    s.columns = {
        GridColumn{QStringLiteral("fsrq"), QStringLiteral("发生日期"), 140, QStringLiteral("datetime")},
        Merged(ReportText(QStringLiteral("card"), QStringLiteral("卡号"))),
        ReportText(QStringLiteral("member"), QStringLiteral("会员")),
        ReportText(QStringLiteral("cznr"), QStringLiteral("操作内容"), 100),
        ReportNumber(QStringLiteral("amount"), QStringLiteral("金额")),
        ReportText(QStringLiteral("xfjf"), QStringLiteral("积分")),
        ReportNumber(QStringLiteral("xfqb"), QStringLiteral("电子钱包")),
        ReportText(QStringLiteral("name"), QStringLiteral("经办人")),
        ReportText(QStringLiteral("dhzp"), QStringLiteral("礼品")),
        ReportText(QStringLiteral("total"), QStringLiteral("兑换数量")),
        ReportText(QStringLiteral("xcard"), QStringLiteral("新卡")),
        ReportText(QStringLiteral("bz"), QStringLiteral("备注"), 160)};
    s.footers = {ReportCount(QStringLiteral("member")), ReportSum(QStringLiteral("amount")),
                 ReportSum(QStringLiteral("xfjf")), ReportSum(QStringLiteral("xfqb"))};
    s.templateName = QStringLiteral("会员跟踪");
    // Only the counter's rows have goods lines to show.
    s.drill = {QStringLiteral("Tt_member_xs_detail"),
               QStringLiteral("会员消费明细"),
               RefusalEnding::B,
               &memberxsdetail_mode,
               6,
               [](const DataSet& row) {
                   // The drill opens Tt_member_xs_detail with memberxsdetail_mode 6, which lists
                   // the goods lines of this row's bseqid. Only rows whose cznr equals one of the
                   // two counter kinds pass; a 会员充值 or 会员过户 row, for example, does not.
                   const QString kind = row.field(QStringLiteral("cznr")).asString();
                   return kind == kRetailSale || kind == kRetailReturn;
               }};
    s.searchKey = QStringLiteral("MEMBERGZCHAXUN");
    s.searchFields = {{QStringLiteral("按[卡号]"), QStringLiteral("card")},
                      {QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
                      {QStringLiteral("按[会员]"), QStringLiteral("member")},
                      {QStringLiteral("按[手机号码]"), QStringLiteral("sj")},
                      {QStringLiteral("按[身份证]"), QStringLiteral("sfz")},
                      {QStringLiteral("按[电话]"), QStringLiteral("dh")}};
    s.kindCaption = QStringLiteral("业务类型");
    s.kindColumn = QStringLiteral("cznr");
    // Each box lists the cznr values it stands for in kindColumn. A label can differ from the
    // stored value: 会员赠品, for example, covers 积分兑换礼品 rows.
    s.kindBoxes = {
        {QStringLiteral("cxchckbx4"), QStringLiteral("会员充值"), {QStringLiteral("会员充值")}},
        {QStringLiteral("cxchckbx3"), QStringLiteral("会员赠品"), {QStringLiteral("积分兑换礼品")}},
        {QStringLiteral("cxchckbx9"), QStringLiteral("会员过户"), {QStringLiteral("会员过户")}},
        {QStringLiteral("cxchckbx6"), QStringLiteral("积分转换"), {QStringLiteral("会员积分转换")}},
        {QStringLiteral("cxchckbx7"), QStringLiteral("积分调整"), {QStringLiteral("会员积分调整")}},
        {QStringLiteral("cxchckbx8"), QStringLiteral("现金奖励"), {QStringLiteral("会员现金奖励")}}};
    s.tipPanel = QStringLiteral("RzGroupBox15");
    s.startFocus = QStringLiteral("cxtxtdt1");
    return s;
}

// Modes 1 and 5 ignore the period and read the current row of another shared query: member for 1,
// zpdetail for 5. That query must already sit on the wanted card or gift when this window runs its
// first query.
void Tt_member_gz::firstQuery() {
    switch (membergz_mode) {
    case 1:
        openQuery(QStringLiteral("select * from t_member_gz_detail where memberid=:a"),
                  {{QStringLiteral("a"), t_dm->member.field(QStringLiteral("memberid")).asInteger()}});
        break;
    case 5:
        openQuery(QStringLiteral("select * from t_member_gz_detail where dhzp=:a and cznr=:b"),
                  {{QStringLiteral("a"), t_dm->zpdetail.field(QStringLiteral("zpmc")).asString()},
                   {QStringLiteral("b"), QStringLiteral("积分兑换礼品")}});
        break;
    default:
        // Any other mode opens the base's statement, with the period parameters bound to :a and :b
        // in the spec's where.
        openQuery(statement({}), periodParams());
        break;
    }
}

REGISTER_WINDOW(Tt_member_gz)
