/*
 * Writes the money side of postings: money-account balances in t_yh_detail, partner balances in
 * t_company_info, open items, settlement-journal rows in t_js_detail and cash-book rows in
 * t_sz_detail. PostMoney is the document path: it moves the partner, then writes the open item,
 * journal and cash book as the MoneyPart asks, and finally books the account through
 * BookOnAccount. PostMoneyEvent is the shorter path for settlements and cash operations. Account
 * writes and account maintenance share accountRow, so both look accounts up by exact name, and
 * move applies the sr/zc/amount rule to every booking.
 */
#include "rules/money.h"

#include "rules/builtins.h"
#include "rules/posting.h"
#include "rules/tablerow.h"

namespace {

const QString kAccounts = QStringLiteral("t_yh_detail");

// Looks the account up by its exact yhname. When none matches, the returned row does not exist,
// and each caller decides whether that is an error, a false result or a creation.
TableRow accountRow(Connection& con, const QString& name) {
    return TableRow::find(con, kAccounts, QStringLiteral("yhname=:a"), {{QStringLiteral("a"), name}});
}

// Adds to the flow column and the balance together, then saves. In 50 gives sr +50 and amount +50;
// Out 50 gives zc +50 and amount −50, so amount follows the flows. The sign of money is not
// checked.
void move(TableRow& row, MoneyFlow flow, double money) {
    if (flow == MoneyFlow::In) {
        row.add(QStringLiteral("sr"), money);
        row.add(QStringLiteral("amount"), money);
    } else {
        row.add(QStringLiteral("zc"), money);
        row.add(QStringLiteral("amount"), -money);
    }
    row.save();
}

// The settlement number, partner, operator, handler and dates both journals carry, as the posting gives them.
void stamp(PostingContext& ctx, RowValues& row) {
    // The settlement number and operator come from the context on every call; companyid falls back
    // to 0 when the posting names no partner.
    row.set(QStringLiteral("jsbseqid"), ctx.settlementNumber())
        .set(QStringLiteral("companyid"), ctx.companyid.value_or(0))
        .set(QStringLiteral("userid"), ctx.userid())
        .set(QStringLiteral("fsrq"), ctx.fsrq);
    // bseqid and jbrid go into the row only when the posting has them, so a cash operation without
    // a document carries neither.
    if (ctx.hasDocumentNumber()) row.set(QStringLiteral("bseqid"), ctx.documentNumber());
    if (ctx.jbrid) row.set(QStringLiteral("jbrid"), *ctx.jbrid);
}

} // namespace

bool MoveAccount(Connection& con, const QString& account, MoneyFlow flow, double money) {
    TableRow row = accountRow(con, account);
    // A missing account writes nothing; the false result lets each caller choose its own reaction.
    if (!row.exists()) return false;
    move(row, flow, money);
    return true;
}

bool AccountMoneyIn(Connection& con, const QString& account, double money) {
    return MoveAccount(con, account, MoneyFlow::In, money);
}

bool AccountMoneyOut(Connection& con, const QString& account, double money) {
    return MoveAccount(con, account, MoneyFlow::Out, money);
}

void BookOnAccount(Connection& con, const QString& account, MoneyFlow flow, double money) {
    // An empty name is booked on kCashAccount. The name only matters when this first try fails: a
    // named account that is missing throws, while a missing cash account is made below.
    if (MoveAccount(con, account.isEmpty() ? kCashAccount : account, flow, money)) return;
    if (!account.isEmpty()) throw AppError(QStringLiteral("账户不存在: ") + account);
    // The lookup finds no row. Giving it the cash name and letting move save it makes the cash
    // account, with this flow as its first movement.
    TableRow cash = accountRow(con, kCashAccount);
    cash.set(QStringLiteral("yhname"), kCashAccount);
    move(cash, flow, money);
}

bool MovePartnerBalance(Connection& con, int companyid, const PartnerMovement& m) {
    TableRow partner = TableRow::find(con, QStringLiteral("t_company_info"), QStringLiteral("companyid=:a"),
                                      {{QStringLiteral("a"), companyid}});
    if (!partner.exists()) return false;
    // Each side has its own three columns. Billed, settled and open are added as given, so a
    // negative movement lowers them.
    const bool payable = m.side == LedgerSide::Payable;
    partner.add(payable ? QStringLiteral("amountyf") : QStringLiteral("amountys"), m.billed);
    partner.add(payable ? QStringLiteral("yfyjs") : QStringLiteral("ysyjs"), m.settled);
    partner.add(payable ? QStringLiteral("yfwjs") : QStringLiteral("yswjs"), m.open);
    partner.save();
    return true;
}

void AppendJournal(PostingContext& ctx, const JournalRow& j) {
    RowValues row{{QStringLiteral("jslx"), j.jslx},
                  {QStringLiteral("ywlx"), ctx.ywlx},
                  {QStringLiteral("companyinfo"), j.partnerName},
                  {QStringLiteral("amount"), j.amount},
                  {QStringLiteral("jsamount"), j.jsamount},
                  {QStringLiteral("yhje"), j.yhje},
                  {QStringLiteral("yjs"), j.yjs},
                  {QStringLiteral("wjs"), j.wjs},
                  {QStringLiteral("czrq"), ctx.czrq},
                  {QStringLiteral("bz"), j.remark}};
    stamp(ctx, row);
    InsertRow(ctx.con(), QStringLiteral("t_js_detail"), row);
}

void AppendCashBook(PostingContext& ctx, const CashBookRow& c) {
    const bool in = c.flow == MoneyFlow::In;
    RowValues row{{QStringLiteral("szlb"), in ? QStringLiteral("收入") : QStringLiteral("支出")},
                  {QStringLiteral("szxm"), c.item},
                  {in ? QStringLiteral("sr") : QStringLiteral("zc"), c.money},
                  {in ? QStringLiteral("srzh") : QStringLiteral("zczh"), c.account},
                  {QStringLiteral("jsfs"), QStringLiteral("")},
                  {QStringLiteral("amount"), c.amount},
                  {QStringLiteral("yhje"), c.yhje},
                  {QStringLiteral("kprq"), ctx.czrq},
                  {QStringLiteral("bz"), c.remark}};
    stamp(ctx, row);
    InsertRow(ctx.con(), QStringLiteral("t_sz_detail"), row);
}

void PostMoney(PostingContext& ctx, const MoneyPart& m) {
    const bool payable = m.side == LedgerSide::Payable;
    const int companyid = ctx.companyid.value_or(0);
    // The number is asked for before any row is written. Its value is discarded here and read
    // again by the open item and by stamp.
    ctx.documentNumber();

    // The boolean result is not used: a partner that is gone keeps nothing in step, while the rest
    // of the posting goes on.
    MovePartnerBalance(ctx.con(), companyid, {m.side, m.total, m.settled(), m.open()});

    // An open item is written only when the figures, rounded to cents, leave something unsettled.
    // Total 100, paid 60 and discount 10 give wjs 30 and a row; total 100, paid 90 and discount 10
    // give none.
    if (m.leavesOpenItem())
        InsertRow(ctx.con(), payable ? QStringLiteral("t_yfjs_detail") : QStringLiteral("t_ysjs_detail"),
                  {{QStringLiteral("ywlx"), ctx.ywlx},
                   {QStringLiteral("bseqid"), ctx.documentNumber()},
                   {QStringLiteral("companyid"), companyid},
                   {QStringLiteral("companyinfo"), m.partnerName},
                   {QStringLiteral("amount"), m.total},
                   {QStringLiteral("yhje"), m.discount},
                   {QStringLiteral("yjs"), m.settled()},
                   {QStringLiteral("wjs"), m.open()},
                   {QStringLiteral("fsrq"), ctx.fsrq},
                   {QStringLiteral("bz"), m.remark}});

    // The journal row needs some settlement: paid plus discount must be other than exactly 0.
    if (m.toJournal())
        AppendJournal(ctx, {payable ? QStringLiteral("应付") : QStringLiteral("应收"), m.partnerName, m.total,
                            m.paid, m.discount, m.settled(), m.open(), m.remark});

    // The cash-book row names kCashAccount for an empty account box, the same account
    // BookOnAccount books on below.
    if (m.toCashBook)
        AppendCashBook(ctx, {m.flow, m.cashItem, m.money, m.account.isEmpty() ? kCashAccount : m.account,
                             m.total, m.discount, m.remark});

    // Called whether or not the cash book was written. With money 0, the cash account may still be
    // made when missing, but no figure changes.
    BookOnAccount(ctx.con(), m.account, m.flow, m.money);
}

MoneyPart DocumentMoney(const DocumentHeader& h, double total, bool negative) {
    // Subtracting from 0 turns a 0 into 0, never into -0.
    const auto directed = [negative](double v) { return negative ? 0.0 - v : v; };
    MoneyPart m;
    m.total = total;
    m.paid = directed(h.paid);
    m.discount = directed(h.discount);
    m.partnerName = h.partner;
    m.remark = h.remark;
    // Decided on the figures as entered, not the directed ones. A return with paid 30 therefore
    // still reaches the cash book, though its paid part is stored as −30.
    m.toCashBook = h.paid + h.discount > 0;
    // money keeps the entered sign; the flow the caller sets gives its direction on the account.
    m.money = h.paid;
    m.account = h.account;
    return m;
}

void PostHeaderAndMoney(PostingContext& ctx, const MoneyPart& money, const QString& store) {
    // The header's yjs and wjs come from the same settled() and open() the money rows use, so
    // header and ledger agree.
    ctx.appendHeader({{QStringLiteral("amount"), money.total},
                      {QStringLiteral("yjs"), money.settled()},
                      {QStringLiteral("wjs"), money.open()},
                      {QStringLiteral("yhje"), money.discount},
                      {QStringLiteral("store"), store},
                      {QStringLiteral("bz"), money.remark}});
    PostMoney(ctx, money);
}

bool PostMoneyEvent(PostingContext& ctx, const JournalRow& journal, const CashBookRow& cash) {
    // Journal and cash book are written whatever then happens to the account, and both are stamped
    // from the same context.
    AppendJournal(ctx, journal);
    AppendCashBook(ctx, cash);
    // Unlike BookOnAccount, an empty or missing account is neither replaced nor made here; the
    // result is just false.
    return MoveAccount(ctx.con(), cash.account, cash.flow, cash.money);
}

namespace {

void refuseTaken(Connection& con, const QString& name) {
    // MoneyAccountExists decides what counts as taken. The refusal is thrown before anything is
    // written.
    if (MoneyAccountExists(con, name))
        throw AccountRefused(QStringLiteral("账户名称\"") + name + QStringLiteral("\"已存在，请换一个名称"));
}

} // namespace

void AddMoneyAccount(Connection& con, const QString& name, double opening, const QString& remark) {
    // The empty-name check comes first, so a refusal never reaches the insert.
    if (name.isEmpty()) throw AccountRefused(QStringLiteral("请输入账户名称"));
    refuseTaken(con, name);
    // Both qcje and amount start at the opening figure, which keeps amount = qcje + sr − zc while
    // sr and zc are empty.
    InsertRow(con, kAccounts,
              {{QStringLiteral("yhname"), name},
               {QStringLiteral("qcje"), opening},
               {QStringLiteral("amount"), opening},
               {QStringLiteral("bz"), remark}});
}

void ChangeMoneyAccount(Connection& con, const QString& current, const QString& name, double opening,
                        const QString& remark) {
    if (name.isEmpty()) throw AccountRefused(QStringLiteral("请输入账户名称"));
    TableRow row = accountRow(con, current);
    if (!row.exists()) throw AppError(QStringLiteral("账户不存在: ") + current);
    // A name compared without regard to case is the same account; only another account's name is taken.
    if (name.compare(current, Qt::CaseInsensitive) != 0) refuseTaken(con, name);
    // The balance moves only by the change of the opening figure. Changing qcje from 100 to 150
    // adds 50 to amount and leaves sr and zc as they were.
    const double before = row.num(QStringLiteral("qcje"));
    row.set(QStringLiteral("yhname"), name);
    row.set(QStringLiteral("qcje"), opening);
    row.add(QStringLiteral("amount"), opening - before);
    row.set(QStringLiteral("bz"), remark);
    row.save();
}

void DeleteMoneyAccount(Connection& con, const QString& name) {
    // The name is compared case-sensitively with kCashAccount. Any other name goes straight to the
    // delete, which removes nothing when no row matches.
    if (name == kCashAccount)
        throw AccountRefused(QStringLiteral("\"") + kCashAccount + QStringLiteral("\"账户不能删除"));
    // Only the row the lookup by name finds, as every writer does.
    con.execute(
        QStringLiteral(
            "delete from t_yh_detail where rowid=(select rowid from t_yh_detail where yhname=:a limit 1)"),
        {{QStringLiteral("a"), name}});
}
