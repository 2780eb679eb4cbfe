#pragma once

#include <QDateTime>
#include <QStringList>

// The period presets of the report windows' combo box, by item index.
enum PeriodPreset {
    PeriodCustom = 0,
    PeriodYesterday,
    PeriodDayBeforeYesterday,
    PeriodLast7Days,
    PeriodLast30Days,
    PeriodThisMonth,
    PeriodLastMonth,
    PeriodMonthBeforeLast,
    PeriodThisYear,
    PeriodLastYear,
    PeriodYearBeforeLast,
};

// "指定时间段", "昨天", … "前年": the combo's items in index order.
QStringList PeriodPresetTexts();

// Moves start and end to the preset's days as seen at now, then puts the start at 00:00:00 and the end at
// 23:59:59. "指定时间段" and unknown indexes keep the days and set only the times.
void ApplyPeriodPreset(int preset, QDateTime& start, QDateTime& end, const QDateTime& now);

// The whole days from..to as the queries take them: from 00:00:00 to 23:59:59.
QDateTime DayStart(const QDate& day);
QDateTime DayEnd(const QDate& day);
