#pragma once

#include <QDateTime>
#include <QString>

class DataSet;

// Schedule reminders fire while the counter is open. An entry is due when its time falls after the second
// the previous tick looked at and no later than this tick's second, so a late or skipped tick loses none.
struct ReminderSpan {
    QDateTime after; // excluded
    QDateTime upTo;  // included
};

// The span of the reminder being shown; the schedule window lists its entries in the reminder mode.
inline ReminderSpan reminder_span;

// The entries due in the span, by time: "select * from t_rc_cx where txtime>:a and txtime<=:b"; the schedule
// window reads them from t_rc, whose rows it edits.
void ReopenDueReminders(DataSet& query, const ReminderSpan& span, const QString& source = QStringLiteral("t_rc_cx"));

// The counter's reminder clock: which span each tick looks at.
class ReminderClock {
public:
    // From the window's opening on: an entry of the opening second is due, one before it never.
    void start(const QDateTime& now);
    // The span since the last look, up to now's whole second. A clock set back looks at nothing again until
    // it passes the last second looked at.
    ReminderSpan next(const QDateTime& now);

private:
    QDateTime m_last;
};
