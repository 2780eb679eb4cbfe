/*
 * Books settlements of open receivable and payable items, and cash operations, through
 * PostingFrame. Each function fills a frame with a failure message, a date, checks and steps, then
 * hands it to run. In SettleOpenItem the checks also load the item, its Variant and the handler id
 * into locals that the steps use, so the steps depend on the checks having filled them. kVariants
 * maps a side and document kind to the sign, journal kind, money direction and item text.
 */
#include "rules/settlement.h"

#include <cmath>

#include "platform/format.h"
#include "rules/builtins.h"
#include "rules/rounding.h"
#include "rules/tablerow.h"

namespace {

// How an item of one kind is settled. A negative item (a return, a downward price adjustment) moves the
// settled amount back out of yjs, so that its negative wjs rises towards 0.
struct Variant {
    LedgerSide side;
    const char16_t* kind;
    int adjustment; // 购进调价 only: 1 for an item of 0 or more, -1 below 0; 0 any other kind
    bool negative;
    // journalKind becomes ctx.ywlx; flow and item go into the money movement handed to
    // PostMoneyEvent.
    const char16_t* journalKind;
    MoneyFlow flow;
    const char16_t* item;
};

// variantOf returns the first match, so the two 购进调价 rows are told apart only by the sign of the
// item's amount. An amount of 0 or more takes the first of them and journals as 购进入库.
constexpr Variant kVariants[] = {
    {LedgerSide::Receivable, u"销售出库", 0, false, u"销售出库", MoneyFlow::In, u"收销售款"},
    {LedgerSide::Receivable, u"销售退回", 0, true, u"销售退回", MoneyFlow::Out, u"退销售款"},
    {LedgerSide::Payable, u"购进调价", 1, false, u"购进入库", MoneyFlow::Out, u"支付货款"},
    {LedgerSide::Payable, u"购进调价", -1, true, u"购进调价", MoneyFlow::Out, u"货款调价"},
    {LedgerSide::Payable, u"购进入库", 0, false, u"购进入库", MoneyFlow::Out, u"支付货款"},
    {LedgerSide::Payable, u"异动入库", 0, false, u"异动入库", MoneyFlow::Out, u"异动支付"},
    {LedgerSide::Payable, u"购进退货", 0, true, u"购进退货", MoneyFlow::In, u"收退货款"},
    {LedgerSide::Payable, u"异动出库", 0, true, u"异动出库", MoneyFlow::In, u"异动收入"},
};

const Variant* variantOf(LedgerSide side, const QString& kind, double amount) {
    for (const Variant& v : kVariants) {
        if (v.side != side || kind != QString::fromUtf16(v.kind)) continue;
        // An adjustment row needs the sign to agree: amount -50 skips the row with 1 and takes the
        // one with -1.
        if (v.adjustment != 0 && (amount < 0) != (v.adjustment < 0)) continue;
        return &v;
    }
    return nullptr;
}

// What the item may still take: its open part, or for a negative item that part turned round (a return's
// absolute value, a downward adjustment's −wjs).
double bound(const Variant& v, double wjs) {
    // Examples: a sale with wjs 120 may take 120; a return with wjs -80 may take 80; a downward
    // adjustment with wjs -30 may take 30.
    if (!v.negative) return wjs;
    return v.adjustment ? -wjs : std::fabs(wjs);
}

} // namespace

QString OpenItemTable(LedgerSide side) {
    return side == LedgerSide::Receivable ? QStringLiteral("t_ysjs_detail") : QStringLiteral("t_yfjs_detail");
}

PostingOutcome SettleOpenItem(Connection& con, const SettlementInput& in) {
    const bool receivable = in.side == LedgerSide::Receivable;
    const QString table = OpenItemTable(in.side);
    const QString boundText = QStringLiteral("结算金额超出票据未结算金额，请重新输入结算金额");
    std::optional<TableRow> item;
    const Variant* variant = nullptr;
    int jbrid = 0;
    // value_or(0) only lets x exist before the checks; an empty or non-positive amount is refused
    // within them.
    const double x = in.amount.value_or(0);

    PostingFrame frame;
    frame.failureMessage = QStringLiteral("结算失败");
    frame.date = in.date;
    frame.checks = [&]() -> std::optional<Refusal> {
        item = TableRow::find(con, table, QStringLiteral("rowid=:a"), {{QStringLiteral("a"), in.item}});
        // Refusal{} carries no text and no box, the silent end for a vanished item; an unknown
        // kind below ends the same way.
        if (!item->exists()) return Refusal{};
        // An account that is gone is refused like an empty box: nothing may be booked on a name no account has.
        if (!MoneyAccountExists(con, in.account))
            return Refusal{receivable ? QStringLiteral("请选择有效【应收账户】") : QStringLiteral("请选择有效【应付账户】"),
                           HeaderRole::Account};
        if (!in.amount || *in.amount <= 0)
            return Refusal{QStringLiteral("请输入有效结算金额,(提示:请输入正数)"), HeaderRole::Paid};
        const std::optional<int> handler = HandlerId(con, in.handler);
        if (!handler) return Refusal{QStringLiteral("请选择有效【经办人】"), HeaderRole::Handler};
        jbrid = *handler;
        variant = variantOf(in.side, item->field(QStringLiteral("ywlx")).asString(),
                            item->num(QStringLiteral("amount")));
        if (!variant) return Refusal{};
        // Both sides are compared through AmountExceeds at six places: with wjs 100, an entry of
        // 100 passes and 100.01 is refused.
        if (AmountExceeds(x, bound(*variant, item->num(QStringLiteral("wjs")))))
            return Refusal{boundText, HeaderRole::Paid};
        return std::nullopt;
    };
    frame.steps = [&](PostingContext& ctx) {
        // For a negative item, moved is -x. A return with wjs -80 settled by 30 adds -30 to yjs
        // and +30 to wjs, leaving wjs at -50.
        const double moved = variant->negative ? -x : x;
        item->add(QStringLiteral("yjs"), moved);
        item->add(QStringLiteral("wjs"), -moved);
        item->save();

        const int companyid = item->field(QStringLiteral("companyid")).asInteger();
        const int bseqid = item->field(QStringLiteral("bseqid")).asInteger();
        // The partner's settled and open figures move by the same amounts as the item's.
        MovePartnerBalance(ctx.con(), companyid, {in.side, 0, moved, -moved});

        TableRow header = TableRow::find(ctx.con(), QStringLiteral("t_bill_header"),
                                         QStringLiteral("bseqid=:a"), {{QStringLiteral("a"), bseqid}});
        if (header.exists()) {
            header.add(QStringLiteral("yjs"), moved);
            header.add(QStringLiteral("wjs"), -moved);
            header.save();
        }

        ctx.ywlx = QString::fromUtf16(variant->journalKind);
        ctx.companyid = companyid;
        ctx.jbrid = jbrid;
        ctx.useDocumentNumber(bseqid);
        // Read after the adds above, so wjs is the remainder left by this settlement.
        const double total = item->num(QStringLiteral("amount"));
        const double wjs = item->num(QStringLiteral("wjs"));
        // A downward adjustment is money out with a negative figure: the account's zc falls, its balance rises.
        const double money = variant->adjustment < 0 ? -x : x;
        PostMoneyEvent(ctx,
                       {receivable ? QStringLiteral("应收") : QStringLiteral("应付"),
                        item->field(QStringLiteral("companyinfo")).asString(), total, moved, 0,
                        item->num(QStringLiteral("yjs")), wjs, in.remark},
                       {variant->flow, QString::fromUtf16(variant->item), money, in.account, total, 0, in.remark});

        // RoundTo2 lets a remainder such as 1e-9, left by repeated additions, count as fully
        // settled; the item row is then deleted after it was saved.
        if (RoundTo2(wjs) == 0)
            con.execute(QStringLiteral("delete from ") + table + QStringLiteral(" where rowid=:a"),
                        {{QStringLiteral("a"), in.item}});
    };
    return frame.run(con);
}

PostingOutcome PostCashOperation(Connection& con, const CashOperation& op,
                                 std::function<std::optional<Refusal>()> checks) {
    PostingFrame frame;
    frame.failureMessage = QStringLiteral("操作失败");
    frame.date = op.date;
    frame.checks = std::move(checks);
    frame.steps = [&](PostingContext& ctx) {
        int companyid = 0;
        QString partnerName;
        // Deposits and withdrawals book against the 账户往来 partner, which EnsurePartner provides.
        // Otherwise the partner is looked up by name, and an unknown name stays companyid 0 with
        // an empty name.
        if (op.accountPartner) {
            companyid = EnsurePartner(ctx.con(), AccountPartner());
            partnerName = AccountPartner().name;
        } else if (const std::optional<int> id = PartnerId(ctx.con(), op.partner)) {
            companyid = *id;
            partnerName = op.partner;
        }
        const double x = op.amount;
        // signedX carries the direction into the partner balance: money out of 200 moves billed
        // and settled by -200.
        const double signedX = op.movement.flow == MoneyFlow::In ? x : -x;
        ctx.ywlx = op.movement.ywlx;
        ctx.companyid = companyid;
        // An unknown handler books as jbrid 0 here instead of refusing.
        ctx.jbrid = HandlerId(ctx.con(), op.handler).value_or(0);
        const JournalRow journal{op.movement.jslx, partnerName, x, x, 0, x, 0, op.remark};
        MovePartnerBalance(ctx.con(), companyid, {LedgerSide::Payable, signedX, signedX, 0});
        PostMoneyEvent(ctx, journal, {op.movement.flow, op.movement.szxm, x, op.account, x, 0, op.remark});
    };
    return frame.run(con);
}
