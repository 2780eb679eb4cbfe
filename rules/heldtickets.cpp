/*
 * Parks the counter's open ticket from t_sale in t_sale_gdqd under a hold time, and brings it back
 * by that time. hold and recall copy the same column list kLine in opposite directions, each
 * inside its own transaction.
 */
#include "rules/heldtickets.h"

namespace {

const QString kLine =
    QStringLiteral("goodsid,goods,spec,unit,company,store,color,price,total,bqj,amount,bz,dpzk");

} // namespace

std::optional<QDateTime> HeldTickets::hold(const HeldHeader& header, const QDateTime& now) {
    if (!m_con.scalar(QStringLiteral("select 1 from t_sale limit 1")).isValid()) return std::nullopt;
    // Milliseconds are dropped: 10:15:30.750 becomes 10:15:30, and if a held ticket already has
    // that second, the loop moves on to 10:15:31.
    QDateTime at(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    Transaction tx(m_con);
    while (m_con.scalar(QStringLiteral("select 1 from t_sale_gdqd where fsrq=:a limit 1"), {{QStringLiteral("a"), at}})
               .isValid())
        at = at.addSecs(1);
    // Ordering by rowid keeps the lines in the order they were entered. Every line gets the same
    // trimmed header values.
    m_con.execute(QStringLiteral("insert into t_sale_gdqd (fsrq,card,jgcl,cxyname,ywlx,") + kLine +
                      QStringLiteral(") select :a,:b,:c,:d,'零售出库',") + kLine +
                      QStringLiteral(" from t_sale order by rowid"),
                  {{QStringLiteral("a"), at},
                   {QStringLiteral("b"), header.card.trimmed()},
                   {QStringLiteral("c"), header.strategy.trimmed()},
                   {QStringLiteral("d"), header.salesperson.trimmed()}});
    m_con.execute(QStringLiteral("delete from t_sale"));
    tx.commit();
    return at;
}

void HeldTickets::recall(const QDateTime& held) {
    const SqlParams at{{QStringLiteral("a"), held}};
    Transaction tx(m_con);
    // A time with no held lines inserts nothing and deletes nothing.
    m_con.execute(QStringLiteral("insert into t_sale (") + kLine + QStringLiteral(") select ") + kLine +
                      QStringLiteral(" from t_sale_gdqd where fsrq=:a order by rowid"),
                  at);
    m_con.execute(QStringLiteral("delete from t_sale_gdqd where fsrq=:a"), at);
    tx.commit();
}
