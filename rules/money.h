#pragma once

#include <QString>

#include "platform/format.h"

class PostingContext;

// Which balances of the partner a document moves: payables (purchase side, "应付", t_yfjs_detail) or
// receivables (sales side, "应收", t_ysjs_detail).
enum class LedgerSide { Payable, Receivable };
// Money coming in (cash book "收入", column sr/srzh, account sr up and balance up) or going out ("支出",
// zc/zczh, account zc up and balance down).
enum class MoneyFlow { In, Out };

// The money part of a posted document. Figures are stored with the document's sign: goods-out documents and
// returns store their total, paid part and discount negative, so sums over a kind and its return net out.
struct MoneyPart {
    LedgerSide side = LedgerSide::Payable;
    double total = 0;    // Y
    double paid = 0;     // the journal's jsamount
    double discount = 0; // yhje
    QString partnerName; // companyinfo of the open item and the journal
    QString remark;      // bz

    // The cash book is written when the paid part and discount as entered come to more than 0.
    bool toCashBook = false;
    QString cashItem; // szxm, e.g. "支付货款"
    MoneyFlow flow = MoneyFlow::Out;
    double money = 0; // booked in the cash book and on the account
    QString account;  // empty: "现金"

    double settled() const { return paid + discount; }      // yjs
    double open() const { return total - paid - discount; } // wjs
    bool leavesOpenItem() const { return RoundTo2(total) != RoundTo2(paid + discount); }
    bool toJournal() const { return paid + discount != 0; }
};

// After the header: the partner's balances (when the partner still exists), the open item, the settlement
// journal, the cash book and the money account, in that order.
void PostMoney(PostingContext& ctx, const MoneyPart& money);

// Books money on an account. An empty name books on "现金", which is created when missing; a named account
// that does not exist is an error (the checks refuse such a document before it posts).
void BookOnAccount(const QString& account, MoneyFlow flow, double money);
