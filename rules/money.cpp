#include "rules/money.h"

#include "rules/builtins.h"
#include "rules/posting.h"
#include "rules/tablerow.h"

void BookOnAccount(const QString& account, MoneyFlow flow, double money) {
    const QString name = account.isEmpty() ? kCashAccount : account;
    TableRow row = TableRow::find(QStringLiteral("t_yh_detail"), QStringLiteral("yhname=:a"),
                                  {{QStringLiteral("a"), name}});
    if (!row.exists()) {
        if (!account.isEmpty()) throw AppError(QStringLiteral("账户不存在: ") + account);
        row.set(QStringLiteral("yhname"), kCashAccount);
    }
    if (flow == MoneyFlow::In) {
        row.add(QStringLiteral("sr"), money);
        row.add(QStringLiteral("amount"), money);
    } else {
        row.add(QStringLiteral("zc"), money);
        row.set(QStringLiteral("amount"), row.num(QStringLiteral("amount")) - money);
    }
    row.save();
}

void PostMoney(PostingContext& ctx, const MoneyPart& m) {
    const bool payable = m.side == LedgerSide::Payable;
    const int companyid = ctx.companyid.value_or(0);

    TableRow partner = TableRow::find(QStringLiteral("t_company_info"), QStringLiteral("companyid=:a"),
                                      {{QStringLiteral("a"), companyid}});
    if (partner.exists()) {
        partner.add(payable ? QStringLiteral("amountyf") : QStringLiteral("amountys"), m.total);
        partner.add(payable ? QStringLiteral("yfyjs") : QStringLiteral("ysyjs"), m.settled());
        partner.add(payable ? QStringLiteral("yfwjs") : QStringLiteral("yswjs"), m.open());
        partner.save();
    }

    if (m.leavesOpenItem())
        InsertRow(payable ? QStringLiteral("t_yfjs_detail") : QStringLiteral("t_ysjs_detail"),
                  {{QStringLiteral("ywlx"), ctx.ywlx},
                   {QStringLiteral("bseqid"), ctx.documentNumber()},
                   {QStringLiteral("companyid"), companyid},
                   {QStringLiteral("companyinfo"), m.partnerName},
                   {QStringLiteral("amount"), m.total},
                   {QStringLiteral("yhje"), m.discount},
                   {QStringLiteral("yjs"), m.settled()},
                   {QStringLiteral("wjs"), m.open()},
                   {QStringLiteral("fsrq"), ctx.fsrq},
                   {QStringLiteral("bz"), m.remark}});

    if (m.toJournal()) {
        RowValues row{{QStringLiteral("jsbseqid"), ctx.settlementNumber()},
                      {QStringLiteral("jslx"), payable ? QStringLiteral("应付") : QStringLiteral("应收")},
                      {QStringLiteral("ywlx"), ctx.ywlx},
                      {QStringLiteral("bseqid"), ctx.documentNumber()},
                      {QStringLiteral("companyid"), companyid},
                      {QStringLiteral("companyinfo"), m.partnerName},
                      {QStringLiteral("amount"), m.total},
                      {QStringLiteral("jsamount"), m.paid},
                      {QStringLiteral("yhje"), m.discount},
                      {QStringLiteral("yjs"), m.settled()},
                      {QStringLiteral("wjs"), m.open()},
                      {QStringLiteral("userid"), ctx.userid()}};
        if (ctx.jbrid) row.set(QStringLiteral("jbrid"), *ctx.jbrid);
        row.set(QStringLiteral("fsrq"), ctx.fsrq)
            .set(QStringLiteral("czrq"), ctx.czrq)
            .set(QStringLiteral("bz"), m.remark);
        InsertRow(QStringLiteral("t_js_detail"), row);
    }

    if (m.toCashBook) {
        const bool in = m.flow == MoneyFlow::In;
        RowValues row{{QStringLiteral("szlb"), in ? QStringLiteral("收入") : QStringLiteral("支出")},
                      {QStringLiteral("szxm"), m.cashItem},
                      {QStringLiteral("jsbseqid"), ctx.settlementNumber()},
                      {QStringLiteral("companyid"), companyid},
                      {in ? QStringLiteral("sr") : QStringLiteral("zc"), m.money},
                      {in ? QStringLiteral("srzh") : QStringLiteral("zczh"),
                       m.account.isEmpty() ? kCashAccount : m.account},
                      {QStringLiteral("jsfs"), QStringLiteral("")}};
        if (ctx.jbrid) row.set(QStringLiteral("jbrid"), *ctx.jbrid);
        row.set(QStringLiteral("amount"), m.total)
            .set(QStringLiteral("bseqid"), ctx.documentNumber())
            .set(QStringLiteral("yhje"), m.discount)
            .set(QStringLiteral("userid"), ctx.userid())
            .set(QStringLiteral("fsrq"), ctx.fsrq)
            .set(QStringLiteral("kprq"), ctx.czrq)
            .set(QStringLiteral("bz"), m.remark);
        InsertRow(QStringLiteral("t_sz_detail"), row);
    }

    BookOnAccount(m.account, m.flow, m.money);
}
