/*
 * Tests ApplyPeriodPreset and PeriodPresetTexts. Each preset, given a present moment, sets the
 * start to 00:00:00 of its first day and the end to 23:59:59 of its last day. The tests cover
 * month and year boundaries and the 2024 leap day. Custom and out-of-range presets keep both dates
 * and only reset the times. The eleven preset texts are indexed by the preset values.
 */
#include <gtest/gtest.h>

#include "ui/period.h"

namespace {

struct PresetCase {
    QDate today;
    int preset;
    QDate from;
    QDate to;
};

TEST(PeriodPreset, EveryPresetGivesWholeDays) {
    const QDate mar31(2024, 3, 31), jan15(2024, 1, 15);
    // Last7Days runs from 25 to 31, seven days counting today. Last30Days runs from 2 to 31,
    // thirty days. A January date sends LastMonth and MonthBeforeLast back into the year before.
    const PresetCase cases[] = {
        {mar31, PeriodYesterday, {2024, 3, 30}, {2024, 3, 30}},
        {mar31, PeriodDayBeforeYesterday, {2024, 3, 29}, {2024, 3, 29}},
        {mar31, PeriodLast7Days, {2024, 3, 25}, {2024, 3, 31}},
        {mar31, PeriodLast30Days, {2024, 3, 2}, {2024, 3, 31}},
        {mar31, PeriodThisMonth, {2024, 3, 1}, {2024, 3, 31}},
        {mar31, PeriodLastMonth, {2024, 2, 1}, {2024, 2, 29}},
        {mar31, PeriodMonthBeforeLast, {2024, 1, 1}, {2024, 1, 31}},
        {mar31, PeriodThisYear, {2024, 1, 1}, {2024, 3, 31}},
        {mar31, PeriodLastYear, {2023, 1, 1}, {2023, 12, 31}},
        {mar31, PeriodYearBeforeLast, {2022, 1, 1}, {2022, 12, 31}},
        {jan15, PeriodLastMonth, {2023, 12, 1}, {2023, 12, 31}},
        {jan15, PeriodMonthBeforeLast, {2023, 11, 1}, {2023, 11, 30}},
        {jan15, PeriodYesterday, {2024, 1, 14}, {2024, 1, 14}},
        {jan15, PeriodYearBeforeLast, {2022, 1, 1}, {2022, 12, 31}},
        {QDate(2024, 3, 1), PeriodYesterday, {2024, 2, 29}, {2024, 2, 29}},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(PeriodPresetTexts()[c.preset].toStdString() + " on " + c.today.toString(Qt::ISODate).toStdString());
        // The starting values lie years away and carry odd times, so every date and time must be
        // overwritten by the preset.
        QDateTime start(QDate(2020, 6, 6), QTime(8, 30, 0)), end(QDate(2020, 6, 7), QTime(9, 0, 0));
        ApplyPeriodPreset(c.preset, start, end, QDateTime(c.today, QTime(10, 0, 0)));
        EXPECT_EQ(start, QDateTime(c.from, QTime(0, 0, 0)));
        EXPECT_EQ(end, QDateTime(c.to, QTime(23, 59, 59)));
    }
}

TEST(PeriodPreset, CustomAndUnknownKeepTheDaysAndResetTheTimes) {
    // -1 and 11 fall outside the eleven presets and are handled like Custom.
    for (int preset : {int(PeriodCustom), -1, 11}) {
        QDateTime start(QDate(2023, 5, 6), QTime(8, 30, 0)), end(QDate(2023, 7, 8), QTime(9, 0, 0));
        ApplyPeriodPreset(preset, start, end, QDateTime(QDate(2024, 3, 31), QTime(10, 0, 0)));
        EXPECT_EQ(start, QDateTime(QDate(2023, 5, 6), QTime(0, 0, 0)));
        EXPECT_EQ(end, QDateTime(QDate(2023, 7, 8), QTime(23, 59, 59)));
    }
}

TEST(PeriodPreset, ElevenItemsInOrder) {
    const QStringList texts = PeriodPresetTexts();
    ASSERT_EQ(texts.size(), 11);
    EXPECT_EQ(texts[PeriodCustom], "指定时间段");
    EXPECT_EQ(texts[PeriodLast7Days], "7天");
    EXPECT_EQ(texts[PeriodYearBeforeLast], "前年");
}

} // namespace
