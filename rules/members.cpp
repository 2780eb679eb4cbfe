/*
 * Keeps the points and wallet balances of member cards in t_member, and records each movement as a
 * row of the ledger t_member_gz. Each MemberWallet operation opens a Transaction, finds the card
 * through TableRow, changes balances rounded to six places, appends ledger rows through
 * AppendLedger and commits only at the end. An early return or a throw therefore commits nothing.
 * ReopenBirthdayList stands apart and only reopens the query it is given.
 */
#include "rules/members.h"

#include <QDate>

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/decimal.h"
#include "platform/format.h"
#include "rules/session.h"
#include "rules/tablerow.h"

void ReopenBirthdayList(DataSet& query, const QDate& today) {
    const QString md = QStringLiteral("MM-dd");
    // Only month and day are compared, so the year is ignored. On 12-31 the list asks for 12-31,
    // 01-01 and 01-02, crossing into January.
    query.reopen(QStringLiteral("select * from t_member where strftime('%m-%d',csrq) in (:a,:b,:c)"),
                 {{QStringLiteral("a"), today.toString(md)},
                  {QStringLiteral("b"), today.addDays(1).toString(md)},
                  {QStringLiteral("c"), today.addDays(2).toString(md)}});
}

namespace {

TableRow cardRow(Connection& con, const QString& card) {
    // Every card operation below finds the card by its number through this, and tests exists()
    // before touching it.
    return TableRow::find(con, QStringLiteral("t_member"), QStringLiteral("card=:a"),
                          {{QStringLiteral("a"), card}});
}

} // namespace

void AppendLedger(Connection& con, const LedgerRow& row, const LedgerDocument& document) {
    con.execute(
        QStringLiteral(
            "insert into t_member_gz (card,xcard,cznr,xfjf,xfqb,total,dhzp,amount,bseqid,bz,fsrq,userid) "
            "values (:card,:xcard,:cznr,:xfjf,:xfqb,:total,:dhzp,:amount,:bseqid,:bz,:fsrq,:userid)"),
        {{QStringLiteral("card"), row.card},
         {QStringLiteral("xcard"), row.xcard},
         {QStringLiteral("cznr"), row.cznr},
         {QStringLiteral("xfjf"), row.xfjf},
         {QStringLiteral("xfqb"), row.xfqb},
         {QStringLiteral("total"), row.total},
         {QStringLiteral("dhzp"), row.dhzp},
         {QStringLiteral("amount"), document.amount},
         {QStringLiteral("bseqid"), document.bseqid},
         {QStringLiteral("bz"), document.bz},
         {QStringLiteral("fsrq"), document.when.isValid() ? document.when : Now()},
         {QStringLiteral("userid"), Login().userId()}});
}

bool MemberWallet::book(const QString& card, const QString& event, const WalletMove& move) const {
    Transaction tx(m_con);
    TableRow m = cardRow(m_con, card);
    // Returns before the commit, so nothing is written for an unknown card.
    if (!m.exists()) return false;
    if (move.wallet) m.set(QStringLiteral("dzqb"), RoundTo6(m.num(QStringLiteral("dzqb")) + *move.wallet));
    if (move.points) m.set(QStringLiteral("jf"), RoundTo6(m.num(QStringLiteral("jf")) + *move.points));
    // Each booking with topUp set adds one to czcs, whatever the amount.
    if (move.topUp) m.set(QStringLiteral("czcs"), m.field(QStringLiteral("czcs")).asInteger() + 1);
    m.save();
    // The ledger takes the card number as stored in the row. The sides the move leaves unset stay
    // null.
    LedgerRow row{m.field(QStringLiteral("card")).asString(), event, {}, {}, {}, {}, {}};
    if (move.points) row.xfjf = *move.points;
    if (move.wallet) row.xfqb = *move.wallet;
    AppendLedger(m_con, row);
    tx.commit();
    return true;
}

TransferRefusal MemberWallet::checkTransfer(const QString& source, const QString& target) const {
    const TableRow from = cardRow(m_con, source);
    if (!from.exists()) return TransferRefusal::NoSource;
    const TableRow to = cardRow(m_con, target);
    if (!to.exists()) return TransferRefusal::NoTarget;
    // Onto its own card the emptying would wipe what was just moved.
    if (to.field(QStringLiteral("memberid")).asInteger() == from.field(QStringLiteral("memberid")).asInteger())
        return TransferRefusal::SameCard;
    return TransferRefusal::None;
}

TransferRefusal MemberWallet::transfer(const QString& source, const QString& target, const QString& event) const {
    Connection& con = m_con;
    Transaction tx(con);
    // The check is repeated here, inside the transaction, because the caller's own checkTransfer
    // ran outside it.
    if (const TransferRefusal refusal = checkTransfer(source, target); refusal != TransferRefusal::None)
        return refusal;
    const TableRow from = cardRow(con, source);
    const TableRow to = cardRow(con, target);
    const int sourceId = from.field(QStringLiteral("memberid")).asInteger();
    const int targetId = to.field(QStringLiteral("memberid")).asInteger();
    // What the card holds now, so that the emptying below moves exactly what it takes away.
    const double points = from.num(QStringLiteral("jf"));
    const double wallet = from.num(QStringLiteral("dzqb"));
    // Both sums are tested before any write, so a refused transfer changes nothing. For example,
    // target points of 10 plus source points of 120 must be keepable as 130.
    if (!IsKeepableAmount(to.num(QStringLiteral("jf")) + points) ||
        !IsKeepableAmount(to.num(QStringLiteral("dzqb")) + wallet))
        throw AppError(QStringLiteral("数值超出范围"));
    // coalesce treats a null target balance as 0, so the addition does not come out null.
    con.execute(QStringLiteral("update t_member set jf=round(coalesce(jf,0)+:j,6), "
                               "dzqb=round(coalesce(dzqb,0)+:w,6) where memberid=:t"),
                {{QStringLiteral("j"), points}, {QStringLiteral("w"), wallet}, {QStringLiteral("t"), targetId}});
    const QString targetCard = to.field(QStringLiteral("card")).asString();
    // Moving 120 points and 30.5 of wallet money writes +120 and +30.5 on the target's row, and
    // −120 and −30.5, with xcard naming the target, on the source's row.
    AppendLedger(con, {targetCard, event, points, wallet, {}, {}, {}});
    AppendLedger(
        con, {from.field(QStringLiteral("card")).asString(), event, -points, -wallet, targetCard, {}, {}});
    // The source is emptied last, after its balances have been read and logged.
    con.execute(QStringLiteral("update t_member set jf=0,dzqb=0 where memberid=:s"),
                {{QStringLiteral("s"), sourceId}});
    tx.commit();
    return TransferRefusal::None;
}

bool MemberWallet::redeemGift(const QString& card, double points, double quantity, const QString& gift,
                              const Progress& progress) const {
    Transaction tx(m_con);
    const ProgressScope shown(progress, QStringLiteral("正在处理兑换数据！请稍候..."));
    TableRow m = cardRow(m_con, card);
    if (!m.exists()) return false;
    // The points figure is charged once. jf may go below zero, and ydjf adds up the points used.
    m.set(QStringLiteral("jf"), RoundTo6(m.num(QStringLiteral("jf")) - points));
    m.set(QStringLiteral("ydjf"), RoundTo6(m.num(QStringLiteral("ydjf")) + points));
    m.save();
    // The ledger row carries −points in xfjf, the quantity in total and the gift name in dhzp.
    AppendLedger(m_con, {card, QStringLiteral("积分兑换礼品"), -points, {}, {}, quantity, gift});
    TableRow z = TableRow::find(m_con, QStringLiteral("t_zp_detail"), QStringLiteral("zpmc=:a"),
                                {{QStringLiteral("a"), gift}});
    if (z.exists()) {
        z.set(QStringLiteral("ydsl"), RoundTo6(z.num(QStringLiteral("ydsl")) + quantity));
        // Cost grows by quantity times the gift's unit cost cb: two gifts at a cb of 15 add 30 to
        // cbje.
        z.set(QStringLiteral("cbje"), RoundTo6(z.num(QStringLiteral("cbje")) + quantity * z.num(QStringLiteral("cb"))));
        z.save();
    }
    tx.commit();
    return true;
}
