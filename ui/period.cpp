/*
 * Turns a preset index of the report combo into a whole-day period counted back from now. The
 * custom entry and unknown indexes keep the current days.
 */
#include "ui/period.h"

QStringList PeriodPresetTexts() {
    return {QStringLiteral("指定时间段"), QStringLiteral("昨天"), QStringLiteral("前天"), QStringLiteral("7天"),
            QStringLiteral("30天"),       QStringLiteral("本月"), QStringLiteral("上月"), QStringLiteral("前月"),
            QStringLiteral("本年"),       QStringLiteral("去年"), QStringLiteral("前年")};
}

QDateTime DayStart(const QDate& day) { return QDateTime(day, QTime(0, 0, 0)); }

QDateTime DayEnd(const QDate& day) { return QDateTime(day, QTime(23, 59, 59)); }

void ApplyPeriodPreset(int preset, QDateTime& start, QDateTime& end, const QDateTime& now) {
    const QDate today = now.date();
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate yearStart(today.year(), 1, 1);
    QDate from = start.date();
    QDate to = end.date();
    switch (preset) {
    case PeriodYesterday:
        from = to = today.addDays(-1);
        break;
    case PeriodDayBeforeYesterday:
        from = to = today.addDays(-2);
        break;
    case PeriodLast7Days:
        // Seven days including today: today minus six through today.
        from = today.addDays(-6);
        to = today;
        break;
    case PeriodLast30Days:
        from = today.addDays(-29);
        to = today;
        break;
    case PeriodThisMonth:
        from = monthStart;
        to = today;
        break;
    case PeriodLastMonth:
        from = monthStart.addMonths(-1);
        // The day before this month's first is the last day of the previous month, whatever its
        // length.
        to = monthStart.addDays(-1);
        break;
    case PeriodMonthBeforeLast:
        from = monthStart.addMonths(-2);
        // The last day of that month: from plus its day count less one, so a 30-day month ends at
        // from plus 29.
        to = from.addDays(from.daysInMonth() - 1);
        break;
    case PeriodThisYear:
        from = yearStart;
        to = today;
        break;
    case PeriodLastYear:
        // First and last day of the previous year.
        from = yearStart.addMonths(-12);
        to = yearStart.addDays(-1);
        break;
    case PeriodYearBeforeLast:
        from = yearStart.addMonths(-24);
        // daysInYear covers leap years: a 366-day year ends at from plus 365.
        to = from.addDays(from.daysInYear() - 1);
        break;
    default:
        break;
    }
    // A picker that was never set keeps no day: take today's rather than an invalid one.
    if (!from.isValid()) from = today;
    if (!to.isValid()) to = today;
    start = DayStart(from);
    end = DayEnd(to);
}
