/*
 * Finds schedule entries by the span (after, upTo] and keeps the counter's clock. Each tick looks
 * from the last whole second seen up to now's whole second.
 */
#include "rules/reminders.h"

#include "platform/clock.h"
#include "platform/database.h"

void ReopenDueReminders(DataSet& query, const ReminderSpan& span, const QString& source) {
    query.reopen(QStringLiteral("select * from ") + CheckedSqlName(source) +
                     QStringLiteral(" where txtime>:a and txtime<=:b order by txtime, ID"),
                 {{QStringLiteral("a"), span.after}, {QStringLiteral("b"), span.upTo}});
}

void ReminderClock::start(const QDateTime& now) { m_last = WholeSecond(now).addSecs(-1); }

ReminderSpan ReminderClock::next(const QDateTime& now) {
    const QDateTime upTo = WholeSecond(now);
    if (!m_last.isValid()) m_last = upTo.addSecs(-1);
    // A clock set back gives the empty span (m_last, m_last]. Nothing is listed twice, and m_last
    // stays put until now passes it.
    if (upTo <= m_last) return {m_last, m_last};
    const ReminderSpan span{m_last, upTo};
    m_last = upTo;
    return span;
}
