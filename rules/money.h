#pragma once

#include <QString>

#include "platform/errors.h"
#include "platform/format.h"

class Connection;
class PostingContext;
struct DocumentHeader;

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

// A document posted from its window: its money read from the header boxes (paid part, discount, partner,
// remark, account) with the document's sign, `total` already signed; booked when paid and discount as entered
// come to more than 0. The caller names the side, the cash-book item and the flow.
MoneyPart DocumentMoney(const DocumentHeader& h, double total, bool negative);
// The document's header row (amount, yjs, wjs, yhje, store, bz), then its money.
void PostHeaderAndMoney(PostingContext& ctx, const MoneyPart& money, const QString& store);

// The account rule every money writer uses. The account is found by its exact name; when there is none,
// nothing is written and the result is false. In: sr and amount grow by X; out: zc grows and amount falls
// by X. A balance may go negative.
bool AccountMoneyIn(Connection& con, const QString& account, double money);
bool AccountMoneyOut(Connection& con, const QString& account, double money);
bool MoveAccount(Connection& con, const QString& account, MoneyFlow flow, double money);

// A document's account. An empty name books on "现金", which is created when missing; a named account
// that does not exist is an error (the checks refuse such a document before it posts).
void BookOnAccount(Connection& con, const QString& account, MoneyFlow flow, double money);

// What one movement adds to the three balance columns of a partner's side (billed amountys/amountyf,
// settled ysyjs/yfyjs, open yswjs/yfwjs). False, and nothing written, when the partner is gone.
struct PartnerMovement {
    LedgerSide side = LedgerSide::Payable;
    double billed = 0;
    double settled = 0;
    double open = 0;
};
bool MovePartnerBalance(Connection& con, int companyid, const PartnerMovement& movement);

// A settlement-journal row (t_js_detail). The posting gives the settlement number, ywlx, companyid, the
// operator and handler, the dates and, when it concerns a document, its bseqid.
struct JournalRow {
    QString jslx; // "应收", "应付", "存入", "借入", …
    QString partnerName;
    double amount = 0;
    double jsamount = 0;
    double yhje = 0;
    double yjs = 0;
    double wjs = 0;
    QString remark;
};
void AppendJournal(PostingContext& ctx, const JournalRow& row);

// A cash-book row (t_sz_detail): money in fills sr and srzh, money out zc and zczh; jsfs stays empty. The
// account is written as given (a document's empty account box is written as "现金" by PostMoney).
struct CashBookRow {
    MoneyFlow flow = MoneyFlow::In;
    QString item; // szxm
    double money = 0;
    QString account;
    double amount = 0;
    double yhje = 0;
    QString remark;
};
void AppendCashBook(PostingContext& ctx, const CashBookRow& row);

// A money event of a settlement or a cash operation: one settlement number, the journal row, the cash-book
// row, then the account named in the cash-book row by the account rule. An account that no longer exists
// moves nothing while both rows still carry its name; the result says whether the account moved.
bool PostMoneyEvent(PostingContext& ctx, const JournalRow& journal, const CashBookRow& cash);

// Money-account maintenance (Tt_yh_wh). Each throws AccountRefused with the message to show and writes
// nothing when it refuses.
class AccountRefused : public AppError {
public:
    using AppError::AppError;
};
// A new account: qcje = amount = the opening figure; sr and zc stay empty.
void AddMoneyAccount(Connection& con, const QString& name, double opening, const QString& remark);
// Changes the account stored under `current` (name, opening figure, remark); the balance moves by the
// change of the opening figure, so amount = qcje + sr - zc still holds. The journals keep the old name.
void ChangeMoneyAccount(Connection& con, const QString& current, const QString& name, double opening,
                        const QString& remark);
// Deletes an account whatever its balance or journal rows; "现金" is refused.
void DeleteMoneyAccount(Connection& con, const QString& name);
