/*
 * Sums the unsettled retail documents for the drawer settlement and then posts the settlement.
 * ReadDrawerTakings reads the sums from t_header and the previous balance and cut-off from t_jbsz.
 * SettleDrawer, in one transaction, inserts the t_qxjb row, marks t_bill_header documents settled
 * and writes the new balance and cut-off back to t_jbsz. Both functions use the same kUnsettled
 * condition.
 */
#include "rules/drawersettlement.h"

#include "rules/session.h"
#include "rules/settings.h"
#include "rules/tablerow.h"

namespace {

// Retail tickets and retail returns not yet settled.
const QString kUnsettled =
    QStringLiteral("qxjb=0 and (ywlx='零售出库' or ywlx='零售退回')");

} // namespace

DrawerTakings ReadDrawerTakings(Connection& con) {
    DrawerTakings t;
    const Connection::FirstRow sums = con.firstRow(
        QStringLiteral("select sum(yhje), sum(mlje), sum(xjje), sum(ylje), sum(ssje), sum(zlje), sum(czje), "
                       "sum(kdsl), max(bseqid) from t_header where ") +
        kUnsettled);
    // Indexes follow the select list, 0 = yhje through 8 = max(bseqid). The guard gives 0 only
    // when no row comes back at all.
    const auto value = [&](int i) { return sums.values.empty() ? 0.0 : Field(sums.values[i]).asFloat(); };
    t.discount = value(0);
    t.rounding = value(1);
    t.cash = value(2);
    t.bankCard = value(3);
    t.tendered = value(4);
    t.change = value(5);
    t.wallet = value(6);
    t.customers = value(7);
    // The highest document number arrives as a float and is truncated to an integer.
    t.cutoff = qint64(value(8));
    const Connection::FirstRow settings =
        con.firstRow(QStringLiteral("select QIANXIANGYUE, JZBSEQID from t_jbsz limit 1"));
    t.settingsRow = !settings.values.empty();
    if (t.settingsRow) {
        t.previousBalance = Field(settings.values[0]).asFloat();
        // With no unsettled documents the max is empty, so cutoff is 0 and falls back to the last
        // settlement's JZBSEQID.
        if (t.cutoff == 0) t.cutoff = Field(settings.values[1]).asLargeInt();
    }
    return t;
}

void SettleDrawer(Connection& con, const DrawerSettlement& s, const QDateTime& at) {
    Transaction tx(con);
    const DrawerTakings& t = s.takings;
    InsertRow(con, QStringLiteral("t_qxjb"),
              {{QStringLiteral("fsrq"), at},
               {QStringLiteral("amountsy"), t.cash},
               {QStringLiteral("scjy"), s.previousBalance},
               {QStringLiteral("amountck"), s.paidIn - s.paidOut},
               {QStringLiteral("bcjy"), s.balance},
               {QStringLiteral("yhje"), t.discount},
               {QStringLiteral("mlje"), t.rounding},
               {QStringLiteral("ylje"), t.bankCard},
               {QStringLiteral("czje"), t.wallet},
               {QStringLiteral("ssje"), t.tendered},
               {QStringLiteral("zlje"), t.change},
               {QStringLiteral("jzbseqid"), t.cutoff},
               {QStringLiteral("kdl"), qint64(t.customers)},
               {QStringLiteral("userid"), Login().userId()},
               {QStringLiteral("bz"), s.remark}});
    // This runs in the same transaction after the insert and stamps each still-unsettled document
    // with the same time at.
    con.execute(QStringLiteral("update t_bill_header set qxjb=1, qxfsrq=:a where ") + kUnsettled,
                {{QStringLiteral("a"), at}});
    // The next ReadDrawerTakings reads these as the previous balance and the fallback cut-off.
    WriteJbsz(con, {{QStringLiteral("QIANXIANGYUE"), s.balance}, {QStringLiteral("JZBSEQID"), t.cutoff}});
    tx.commit();
}
