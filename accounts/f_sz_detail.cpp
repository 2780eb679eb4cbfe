/*
 * Describes the income and expense journal over t_sz_detail_detail, with income and expense
 * amounts and their accounts, grouped by szlb with sr and zc subtotals. firstQuery opens the first
 * data set according to szdetail_mode, choosing a where clause and its parameters. Modes 4 to 7
 * also bind the partner from the opener's CashJournalRequest. A double click reaches Tt_store_info
 * only on rows that DocumentRow accepts.
 */
#include "accounts/f_sz_detail.h"

#include "data/f_dm.h"
#include "platform/modal.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// The items of the rows that belong to a posted document; only those open the register.
bool DocumentRow(const DataSet& row) {
    // The list is built once, on first call. Cash-operation items such as 账户存入 or 其它收入 are not in
    // it, so their rows do not drill.
    static const QStringList items = {QStringLiteral("支付货款"), QStringLiteral("付退回款"), QStringLiteral("异动支付"),
                                      QStringLiteral("收销售款"), QStringLiteral("收退货款"), QStringLiteral("异动收入"),
                                      QStringLiteral("期初货款")};
    // currentIndex() >= 0 keeps an empty or unpositioned data set from being read.
    return row.currentIndex() >= 0 && items.contains(row.field(QStringLiteral("szxm")).asString());
}

} // namespace

ReportDescription Tt_sz_detail::Description() {
    ReportDescription d;
    d.title = QStringLiteral("收支明细一览");
    d.query = QStringLiteral("szdetaildetail");
    d.sql = QStringLiteral("select * from t_sz_detail_detail");
    d.where = QStringLiteral("(fsrq between :a and :b)");
    d.columns = {
        ReportText(QStringLiteral("szxm"), QStringLiteral("收支项目"), 70),
        ReportText(QStringLiteral("companyid"), QStringLiteral("代号"), 40),
        ReportText(QStringLiteral("companyinfo"), QStringLiteral("往来单位"), 120),
        ReportNumber(QStringLiteral("amount"), QStringLiteral("票据金额"), QStringLiteral("0.00"), 70),
        ReportNumber(QStringLiteral("yhje"), QStringLiteral("优惠金额"), QStringLiteral("0.00"), 55),
        ReportNumber(QStringLiteral("sr"), QStringLiteral("收入"), QStringLiteral("0.00"), 60),
        Merged(ReportText(QStringLiteral("srzh"), QStringLiteral("收入账户"), 100)),
        ReportNumber(QStringLiteral("zc"), QStringLiteral("支出"), QStringLiteral("0.00"), 60),
        Merged(ReportText(QStringLiteral("zczh"), QStringLiteral("支出账户"), 100)),
        ReportText(QStringLiteral("jsbseqid"), QStringLiteral("流水"), 50),
        ReportText(QStringLiteral("t_jbr.name"), QStringLiteral("经办人"), 60),
        GridColumn{QStringLiteral("fsrq"), QStringLiteral("生效日期"), 110, QStringLiteral("datetime")},
        ReportText(QStringLiteral("bz"), QStringLiteral("摘要"), 120),
    };
    d.footers = {ReportCount(QStringLiteral("companyinfo")), ReportSum(QStringLiteral("amount")),
                 ReportSum(QStringLiteral("yhje")), ReportSum(QStringLiteral("sr")), ReportSum(QStringLiteral("zc"))};
    d.grouping = GridGrouping{QStringLiteral("szlb"), QStringLiteral("收支类别"),
                              {QStringLiteral("sr"), QStringLiteral("zc")}};
    d.templateName = QStringLiteral("收支明细一览");
    d.drill = {QStringLiteral("Tt_store_info"), QStringLiteral("单据目录"), RefusalEnding::A, &storeinfo_mode, 6,
               DocumentRow};
    d.searchKey = QStringLiteral("SZDETAILCHAXUN");
    d.searchCaption = QStringLiteral("查询方式:");
    d.searchFields = {{QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
                      {QStringLiteral("按[供货单位]"), QStringLiteral("companyinfo")},
                      {QStringLiteral("按[代号]"), QStringLiteral("companyinfoid"), true}};
    d.emptyId = EmptyIdSearch::ExactZero;
    d.startFocus = QStringLiteral("cxtxtdt1");
    return d;
}

Tt_sz_detail::Tt_sz_detail(QWidget* parent) : ReportWindow(Description(), parent) {}

void Tt_sz_detail::firstQuery() {
    // Every statement below appends its condition to this text.
    const QString all = description().sql + QStringLiteral(" where ");
    const auto items = [](const char* a, const char* b) {
        return SqlParams{{QStringLiteral("a"), QString::fromUtf8(a)}, {QStringLiteral("b"), QString::fromUtf8(b)}};
    };
    // The partner of the cash operation beneath.
    const QString partner = openerRequest() ? openerRequest()->partner : QString();
    // Modes 4 and 5 match either of two items, and modes 6 and 7 match one item; both also require
    // the partner as :c. With no opener request, :c is an empty string.
    const QString pairOfPartner = all + QStringLiteral("(szxm=:a or szxm=:b) and companyinfo=:c");
    const QString oneOfPartner = all + QStringLiteral("szxm=:a and companyinfo=:c");
    const auto withPartner = [&](SqlParams p) {
        p.append({QStringLiteral("c"), partner});
        return p;
    };
    switch (szdetail_mode) {
    case 1:
        // Mode 1 uses the description's own statement with the period parameters.
        openQuery(statement({}), periodParams());
        break;
    case 2: {
        // The account is the yhname on the current row of t_dm->yhdetail, or an empty string when
        // that data set is closed or unpositioned. It is bound to both :c and :d, so a row matches
        // as either income or expense account. Tt_yh_detail's drillDown sets this mode.
        const QString account = t_dm->yhdetail.active() && t_dm->yhdetail.currentIndex() >= 0
                                    ? t_dm->yhdetail.field(QStringLiteral("yhname")).asString()
                                    : QString();
        openQuery(all + QStringLiteral("(srzh=:c or zczh=:d)"),
                  {{QStringLiteral("c"), account}, {QStringLiteral("d"), account}});
        break;
    }
    case 3:
        // Mode 3 lists every deposit and withdrawal, the szxm values Tt_yh_cq uses, with no
        // partner filter.
        openQuery(all + QStringLiteral("(szxm=:a or szxm=:b)"), items("账户存入", "账户取出"));
        break;
    case 4:
        // These pairs match the szxm of Tt_dwjr's two choices here and of Tt_dwjc's below.
        openQuery(pairOfPartner, withPartner(items("账户借入", "账户还款")));
        break;
    case 5:
        openQuery(pairOfPartner, withPartner(items("账户收款", "账户借出")));
        break;
    case 6:
        openQuery(oneOfPartner, withPartner({{QStringLiteral("a"), QStringLiteral("其它收入")}}));
        break;
    case 7:
        openQuery(oneOfPartner, withPartner({{QStringLiteral("a"), QStringLiteral("其它支出")}}));
        break;
    // Any other mode opens no query.
    default:
        break;
    }
}

REGISTER_WINDOW(Tt_sz_detail)
