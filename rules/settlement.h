#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "rules/money.h"
#include "rules/posting.h"

// The open items of one side: receivables (t_ysjs_detail) or payables (t_yfjs_detail).
QString OpenItemTable(LedgerSide side);

// What a settlement window hands over: the item by its rowid, the boxes trimmed, the amount as read from its
// box (nothing when the box holds no number).
struct SettlementInput {
    LedgerSide side = LedgerSide::Receivable;
    qint64 item = 0;
    QString account;
    std::optional<double> amount;
    QString handler;
    QDate date; // invalid: today
    QString remark;
};

// Settles part or all of one open item through a money account, in one transaction: the item, the
// partner's settled and open columns, the document header, both journals under one settlement number and
// the account; the item goes when its remainder rounds to 0.00. The checks run in the window's order
// (account, amount, handler, bound) and refuse naming the role of the box to focus (Account, Paid, Handler);
// an item that is gone or of a kind the side does not settle ends silently. A failure rolls back whole with "结算失败".
PostingOutcome SettleOpenItem(Connection& con, const SettlementInput& input);

// One of the cash operations' movements: how it is journalled and which way the money goes. Money in adds
// to the partner's billed and settled payables and the account; money out takes from them.
struct CashMovement {
    QString jslx;
    QString ywlx;
    MoneyFlow flow = MoneyFlow::In;
    QString szxm;
};

// A cash operation as its window hands it over, the boxes trimmed and the checks passed.
struct CashOperation {
    CashMovement movement;
    bool accountPartner = false; // deposits and withdrawals book against "账户往来"
    QString partner;             // otherwise the partner by name; one not found books as companyid 0, no name
    QString handler;             // not found: jbrid 0
    QString account;
    double amount = 0;
    QDate date; // invalid: today
    QString remark;
};

// Books one cash operation in one transaction after the window's checks, which run inside it; a failure
// rolls back whole (the pseudo partner made by it included) with "操作失败".
PostingOutcome PostCashOperation(Connection& con, const CashOperation& op,
                                 std::function<std::optional<Refusal>()> checks);
