#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "rules/counterticket.h"

class QWidget;

// The counter window's boxes that the windows it opens (checkout, held tickets, promotion, line editor, the
// stock-by-store lookup) read and write. They reach the counter as their opener, by the boxes' names.

// 共计 cxtxtdt8 and 品规 cxtxtdt9 from the ticket in the shared query sale.
void RefreshCounterTotals(QWidget* counter);

// What the checkout and its posting take from the counter.
struct CounterSale {
    QDate date;          // 发生日期 cxdtdt1
    QString card;        // 卡号 cxtxtdt7, trimmed
    QString salesperson; // 销售员 cxtxtdt5, trimmed
    QString remark;      // 摘要 cxtxtdt2, trimmed
    QString strategy;    // 价格策略 cxtxtdt3, trimmed
    bool print = false;  // 打印票据 cxchckbx1
    bool drawer = false; // 开钱箱 cxchckbx3
};
CounterSale ReadCounterSale(QWidget* counter);

// 会员 cxtxtdt1, 等级 cxtxtdt6, 卡号 cxtxtdt7, 积分 cxclcdt3, 折扣 cxclcdt4; no member: empty, points and
// discount "0". The name goes first, so the boxes after it stand whatever the name finds.
void ShowCounterMember(QWidget* counter, const std::optional<CounterMember>& member);
// The same without the name box: what a change of the name shows.
void ShowCounterMemberDetails(QWidget* counter, const std::optional<CounterMember>& member);
// After a checkout or a hold: no member, and 摘要 and 销售员 emptied; strategy and date stay.
void ClearCounterCustomer(QWidget* counter);
