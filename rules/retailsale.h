#pragma once

#include <QDate>
#include <QString>

#include "rules/posting.h"

// The business type and failure message of the counter's sale.
inline const QString kRetailSaleType = QStringLiteral("零售出库");
inline const QString kRetailSaleFailed = QStringLiteral("零售失败");
inline const QString kRetailReturnType = QStringLiteral("零售退回");
inline const QString kRetailReturnFailed = QStringLiteral("零售退回失败");

// What the checkout pays: its boxes read as numbers.
struct RetailPayment {
    double discount = 100; // 整单折扣 zk, in percent
    double total = 0;      // 合计 T
    double due = 0;        // 应收 R
    double rounding = 0;   // 手动抹零金额 M
    double wallet = 0;     // 充值卡 V
    double bankCard = 0;   // 银联卡 U
    double received = 0;   // 实收 P
    double change = 0;     // 找零 C
};

// What the sale takes from the counter: the member's card, salesperson, remark and business date.
struct RetailCustomer {
    QString card;
    QString salesperson;
    QString remark;
    QDate date; // invalid: today
};

// The checkout's refusals, in order: change below 0, then a stored-value part without a member card, with a
// card no member holds, or above the card's balance; each names the checkout box to focus by its role.
std::optional<Refusal> CheckRetailPayment(Connection& con, const RetailPayment& pay, const QString& card);

// Posts the open ticket t_sale as one retail sale: the walk-in customer, every line's warehouse and total stock
// moved at the warehouse's cost, the retail running totals, ledger lines and counters, the header with the
// payment, the member's visits, points, wallet and ledger row; then the ticket is emptied. Nothing for an
// empty ticket; a refusal writes nothing; a failure rolls everything back as "零售失败". The drawer, the
// display, the voice and the receipt are the caller's, after the commit.
PostingOutcome PostRetailSale(Connection& con, const RetailPayment& pay, const RetailCustomer& customer,
                              const Progress& progress = {});

// What the retail return takes from its window: the warehouse the goods go back to, the member's card, the
// salesperson and the business date.
struct RetailReturn {
    QString store;
    QString card;
    QString salesperson;
    QDate date; // invalid: today
};

// Posts the open return t_sale_ls_th as the mirror of a sale: stock back into the warehouse at its cost, the
// retail running totals, ledger lines, header and member points all negative, the refund paid in cash, both
// pack counters; then the return is emptied. A warehouse that is not a node of t_store_info is refused
// ("请选择有效【退回仓库】", the warehouse's role) before the lines are looked at, an empty return too; an
// empty return with a warehouse does nothing; a failure rolls back as "零售退回失败". The drawer and the
// receipt are the caller's, after the commit.
PostingOutcome PostRetailReturn(Connection& con, const RetailReturn& ret, const Progress& progress = {});
