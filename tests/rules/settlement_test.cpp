/*
 * Tests settling open receivable and payable items for partner 5. Each SettleOpenItem call is
 * expected to update the open item, its header in t_bill_header, the partner totals in
 * t_company_info and the account in t_yh_detail, and to append one row to t_js_detail and one to
 * t_sz_detail. The fixture reads each of these places back as slash-joined text, so one string
 * compares a whole row. A refused call must leave the database exactly as snapshot() saw it, and a
 * failure partway must leave nothing behind. CashOperationTest reuses the fixture for
 * PostCashOperation, which books deposits, withdrawals, loans and other income against a partner.
 */
#include "data/f_dm.h"
#include "rules/settlement.h"
#include "support/document_fixture.h"

namespace {

// Open items of the supplier 宏达批发 (5) with their document headers, and two accounts.
class SettlementTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Partner totals start at zero, so each test's expected figures are only the amounts it
        // settles.
        exec("update t_company_info set amountys=0,ysyjs=0,yswjs=0,amountyf=0,yfyjs=0,yfwjs=0");
        // Two accounts, both at zero; settle() uses 工商银行 unless it is told otherwise.
        exec("insert into t_yh_detail (yhname,qcje,sr,zc,amount) values ('工商银行',0,0,0,0),('现金',0,0,0,0)");
    }
    // An open item and its document header; its rowid.
    qint64 item(LedgerSide side, const QString& kind, int bseqid, double amount, double wjs) {
        // The header and the open item get the same figures: yjs is the settled part, amount minus
        // the open wjs, so amount 300 with wjs 120 gives yjs 180.
        exec("insert into t_bill_header (bseqid,ywlx,companyid,amount,yjs,wjs) values (:b,:k,5,:m,:y,:w)",
             {{"b", bseqid}, {"k", kind}, {"m", amount}, {"y", amount - wjs}, {"w", wjs}});
        // OpenItemTable picks the receivable or the payable table from the side, so one helper
        // serves both; the receivable one is t_ysjs_detail.
        exec("insert into " + OpenItemTable(side) +
                 " (ywlx,bseqid,companyid,companyinfo,amount,yhje,yjs,wjs,fsrq) values "
                 "(:k,:b,5,'宏达批发',:m,0,:y,:w,'2024-03-01 00:00:00')",
             {{"b", bseqid}, {"k", kind}, {"m", amount}, {"y", amount - wjs}, {"w", wjs}});
        // The greatest rowid is the row just inserted.
        return scalar("select max(rowid) from " + OpenItemTable(side)).toLongLong();
    }
    // The date 2024-03-20 and the remark 结清 are fixed, so whole journal rows can be compared as
    // strings; x is optional so that a missing amount can be passed.
    PostingOutcome settle(LedgerSide side, qint64 rowid, std::optional<double> x, const QString& account = "工商银行",
                          const QString& handler = "张三") {
        return SettleOpenItem(db(), {side, rowid, account, x, handler, QDate(2024, 3, 20), "结清"});
    }
    QString itemState(LedgerSide side, int bseqid) {
        // This returns empty text once the item's row is deleted, which the direction test reads
        // as "gone".
        return text("select yjs||'/'||wjs from " + OpenItemTable(side) + " where bseqid=:a", {{"a", bseqid}});
    }
    QString partner() {
        // The order is: receivable settled, receivable open, payable settled, payable open, then
        // the receivable and payable totals.
        return text("select ysyjs||'/'||yswjs||'/'||yfyjs||'/'||yfwjs||'/'||amountys||'/'||amountyf from "
                    "t_company_info where companyid=5");
    }
    QString account(const QString& name = "工商银行") {
        return text("select sr||'/'||zc||'/'||amount from t_yh_detail where yhname=:a", {{"a", name}});
    }
    QString journal() {
        return text("select jsbseqid||'/'||jslx||'/'||ywlx||'/'||bseqid||'/'||companyid||'/'||companyinfo||'/'||"
                    "amount||'/'||jsamount||'/'||yhje||'/'||yjs||'/'||wjs||'/'||jbrid||'/'||fsrq||'/'||bz "
                    "from t_js_detail order by rowid desc limit 1");
    }
    QString cashBook() {
        // ifnull turns an empty income or expense column into '-', so a one-sided cash-book row
        // shows which side was booked.
        return text("select jsbseqid||'/'||szlb||'/'||szxm||'/'||ifnull(sr,'-')||'/'||ifnull(srzh,'-')||'/'||"
                    "ifnull(zc,'-')||'/'||ifnull(zczh,'-')||'/'||amount||'/'||bseqid||'/'||companyid "
                    "from t_sz_detail order by rowid desc limit 1");
    }
};

TEST_F(SettlementTest, ASalesItemSettledInPartsMovesEverythingAndGoesWhenPaid) {
    const qint64 id = item(LedgerSide::Receivable, "销售出库", 31, 100, 100);
    // The partner's receivable totals are made to match the single item: 100 owed, all of it open.
    exec("update t_company_info set amountys=100,yswjs=100");
    // A journal row with jsbseqid 7 already exists, so the settlements are expected to take 8 and
    // then 9, one above the greatest number.
    exec("insert into t_js_detail (jsbseqid) values (7)");

    // A first part of 30 out of 100 moves the item, header and partner to 30 settled and 70 open;
    // amountys stays 100 while yswjs drops.
    ASSERT_TRUE(settle(LedgerSide::Receivable, id, 30).posted());
    EXPECT_EQ(itemState(LedgerSide::Receivable, 31), "30.0/70.0");
    EXPECT_EQ(text("select yjs||'/'||wjs from t_bill_header where bseqid=31"), "30.0/70.0");
    EXPECT_EQ(partner(), "30.0/70.0/0.0/0.0/100.0/0.0");
    EXPECT_EQ(journal(), QString("8/应收/销售出库/31/5/宏达批发/100.0/30.0/0.0/30.0/70.0/%1/2024-03-20 00:00:00/结清")
                             .arg(handlerId));
    // The cash-book row has the income side with its account and an empty expense side; its amount
    // is the document's 100, not the 30 paid.
    EXPECT_EQ(cashBook(), "8/收入/收销售款/30.0/工商银行/-/-/100.0/31/5");
    EXPECT_EQ(account(), "30.0/0.0/30.0");

    // Paying the remaining 70 brings wjs to zero, so the open item row is deleted while the header
    // keeps 100/0.
    ASSERT_TRUE(settle(LedgerSide::Receivable, id, 70).posted());
    EXPECT_EQ(count("t_ysjs_detail"), 0);
    EXPECT_EQ(text("select yjs||'/'||wjs from t_bill_header where bseqid=31"), "100.0/0.0");
    EXPECT_EQ(partner(), "100.0/0.0/0.0/0.0/100.0/0.0");
    // The second settlement takes the next number, 9.
    EXPECT_EQ(text("select max(jsbseqid) from t_sz_detail"), "9");
    EXPECT_EQ(account(), "100.0/0.0/100.0");
}

TEST_F(SettlementTest, EachKindBooksItsOwnDirection) {
    struct Case {
        LedgerSide side;
        const char* kind;
        double amount, wjs, x;
        const char* item;    // yjs/wjs after, or "gone"
        const char* partner; // ysyjs/yswjs/yfyjs/yfwjs/…
        const char* journal; // jslx/ywlx/…/jsamount
        const char* book;    // szlb/szxm/sr/srzh/zc/zczh
        const char* account; // sr/zc/amount
    };
    // Signs follow the kind. A sales return of -200 settled with x 200 moves the receivable by
    // -200 and pays 200 out of the account. A 购进调价 item with a positive amount is booked in the
    // journal as 购进入库. A purchase return of -90 settled with 40 stays open at -40/-50.
    const Case cases[] = {
        {LedgerSide::Receivable, "销售退回", -200, -200, 200, "gone", "-200.0/200.0/0.0/0.0", "应收/销售退回/-200.0",
         "支出/退销售款/-/-/200.0/工商银行", "0.0/200.0/-200.0"},
        {LedgerSide::Payable, "购进调价", -50, -50, 50, "gone", "0.0/0.0/-50.0/50.0", "应付/购进调价/-50.0",
         "支出/货款调价/-/-/-50.0/工商银行", "0.0/-50.0/50.0"},
        {LedgerSide::Payable, "购进调价", 80, 80, 80, "gone", "0.0/0.0/80.0/-80.0", "应付/购进入库/80.0",
         "支出/支付货款/-/-/80.0/工商银行", "0.0/80.0/-80.0"},
        {LedgerSide::Payable, "购进入库", 300, 120, 20, "200.0/100.0", "0.0/0.0/20.0/-20.0", "应付/购进入库/20.0",
         "支出/支付货款/-/-/20.0/工商银行", "0.0/20.0/-20.0"},
        {LedgerSide::Payable, "异动入库", 60, 60, 60, "gone", "0.0/0.0/60.0/-60.0", "应付/异动入库/60.0",
         "支出/异动支付/-/-/60.0/工商银行", "0.0/60.0/-60.0"},
        {LedgerSide::Payable, "购进退货", -90, -90, 40, "-40.0/-50.0", "0.0/0.0/-40.0/40.0", "应付/购进退货/-40.0",
         "收入/收退货款/40.0/工商银行/-/-", "40.0/0.0/40.0"},
        {LedgerSide::Payable, "异动出库", -30, -30, 30, "gone", "0.0/0.0/-30.0/30.0", "应付/异动出库/-30.0",
         "收入/异动收入/30.0/工商银行/-/-", "30.0/0.0/30.0"},
    };
    // Each case takes a fresh document number from 41 upward, so itemState finds only its own
    // item.
    int bseqid = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Totals and the account are reset for each case, so each expectation holds only that
        // case's movement.
        exec("update t_company_info set ysyjs=0,yswjs=0,yfyjs=0,yfwjs=0");
        exec("update t_yh_detail set sr=0,zc=0,amount=0");
        const qint64 id = item(c.side, c.kind, ++bseqid, c.amount, c.wjs);
        ASSERT_TRUE(settle(c.side, id, c.x).posted());
        const QString state = itemState(c.side, bseqid);
        // Fully settled items are removed, including negative ones whose wjs reaches zero from
        // below.
        EXPECT_EQ(state.isEmpty() ? QString("gone") : state, c.item);
        EXPECT_EQ(text("select ysyjs||'/'||yswjs||'/'||yfyjs||'/'||yfwjs from t_company_info"), c.partner);
        EXPECT_EQ(text("select jslx||'/'||ywlx||'/'||jsamount from t_js_detail order by rowid desc limit 1"),
                  c.journal);
        EXPECT_EQ(text("select szlb||'/'||szxm||'/'||ifnull(sr,'-')||'/'||ifnull(srzh,'-')||'/'||ifnull(zc,'-')||'/'||"
                       "ifnull(zczh,'-') from t_sz_detail order by rowid desc limit 1"),
                  c.book);
        EXPECT_EQ(account(), c.account);
    }
}

TEST_F(SettlementTest, RefusalsComeInTheirOrderAndWriteNothing) {
    const qint64 sale = item(LedgerSide::Receivable, "销售出库", 31, 100, 100);
    const qint64 purchase = item(LedgerSide::Payable, "购进入库", 32, 100, 100);
    // A purchase kind placed on the receivable side, which that side does not settle.
    const qint64 stray = item(LedgerSide::Receivable, "购进入库", 33, 100, 100);
    const QString bound = "结算金额超出票据未结算金额，请重新输入结算金额";
    struct Case {
        LedgerSide side;
        qint64 item;
        std::optional<double> x;
        const char* account;
        const char* handler;
        QString message;
        std::optional<HeaderRole> role;
    };
    // Each case fails one check alone. The first has no account, no amount and no handler, yet
    // only the account message is expected, so the account is checked before the amount, and the
    // third case shows the amount is checked before the handler. role names the input that the
    // refusal concerns.
    const Case cases[] = {
        {LedgerSide::Receivable, sale, 0, "", "", "请选择有效【应收账户】", HeaderRole::Account},
        {LedgerSide::Payable, purchase, 10, "已销户", "张三", "请选择有效【应付账户】", HeaderRole::Account},
        {LedgerSide::Receivable, sale, 0, "工商银行", "", "请输入有效结算金额,(提示:请输入正数)", HeaderRole::Paid},
        {LedgerSide::Receivable, sale, -5, "工商银行", "张三", "请输入有效结算金额,(提示:请输入正数)", HeaderRole::Paid},
        {LedgerSide::Receivable, sale, std::nullopt, "工商银行", "张三", "请输入有效结算金额,(提示:请输入正数)",
         HeaderRole::Paid},
        {LedgerSide::Receivable, sale, 10, "工商银行", "", "请选择有效【经办人】", HeaderRole::Handler},
        {LedgerSide::Receivable, sale, 10, "工商银行", "李四", "请选择有效【经办人】", HeaderRole::Handler},
        {LedgerSide::Receivable, sale, 100.01, "工商银行", "张三", bound, HeaderRole::Paid},
        // An item the side does not settle, and one that is gone, end without a word.
        {LedgerSide::Receivable, stray, 10, "工商银行", "张三", "", std::nullopt},
        {LedgerSide::Receivable, 999, 10, "工商银行", "张三", "", std::nullopt},
    };
    // One snapshot is taken before all the cases, so no refusal may change any table.
    const auto before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const PostingOutcome r = settle(c.side, c.item, c.x, c.account, c.handler);
        EXPECT_EQ(r.status, PostingOutcome::Status::Refused);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.role, c.role);
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SettlementTest, ARemainderUnderHalfAFenGoesWithTheItem) {
    struct Case {
        const char* kind;
        double amount, wjs, x;
        bool kept;
    };
    // With 100 open, paying 99.996 leaves 0.004, which is under half a fen, so the item is
    // deleted; paying 99.99 leaves 0.01 and the item is kept. The return case mirrors this with
    // negatives.
    const Case cases[] = {
        {"销售出库", 100, 100, 99.996, false}, // 0.004 left
        {"销售退回", -100, -100, 99.996, false}, // -0.004 left
        {"销售出库", 100, 100, 99.99, true},   // 0.01 left
    };
    int bseqid = 50;
    for (const Case& c : cases) {
        const qint64 id = item(LedgerSide::Receivable, c.kind, ++bseqid, c.amount, c.wjs);
        ASSERT_TRUE(settle(LedgerSide::Receivable, id, c.x).posted());
        EXPECT_EQ(count("t_ysjs_detail", "bseqid=:a", {{"a", bseqid}}), c.kept ? 1 : 0) << bseqid;
        // The header keeps the remainder.
        EXPECT_NE(num("select wjs from t_bill_header where bseqid=:a", {{"a", bseqid}}), 0);
    }
}

TEST_F(SettlementTest, AFailureOnTheWayLeavesNothing) {
    const qint64 id = item(LedgerSide::Receivable, "销售出库", 31, 100, 100);
    // The trigger makes every insert into t_sz_detail abort, so the posting fails at its cash-book
    // step; the snapshot check shows nothing else it wrote survives.
    exec("create trigger refuse before insert on t_sz_detail begin select raise(abort, 'disk full'); end");
    const auto before = snapshot();
    const PostingOutcome r = settle(LedgerSide::Receivable, id, 100);
    EXPECT_EQ(r.status, PostingOutcome::Status::Failed);
    EXPECT_EQ(r.message, "结算失败");
    EXPECT_EQ(snapshot(), before);

    // The fields follow the order in post(): movement, accountPartner true, no named partner,
    // handler, account, amount 100, then an empty date and remark.
    CashOperation op{{"存入", "银行存取", MoneyFlow::In, "账户存入"}, true, {}, "张三", "工商银行", 100, {}, {}};
    const PostingOutcome cash = PostCashOperation(db(), op, [] { return std::nullopt; });
    EXPECT_EQ(cash.message, "操作失败");
    EXPECT_EQ(snapshot(), before); // the pseudo partner made on the way included
}

class CashOperationTest : public SettlementTest {
protected:
    // post fills the other fields with handler 张三, account 工商银行, date 2024-03-20 and remark 存取;
    // accountPartner true books on the built-in account partner in place of a named one.
    PostingOutcome post(const CashMovement& m, double x, const QString& partner = {}, bool accountPartner = false) {
        return PostCashOperation(
            db(), {m, accountPartner, partner, "张三", "工商银行", x, QDate(2024, 3, 20), "存取"},
            [] { return std::nullopt; });
    }
    // Reads one partner's payable totals and its id, looked up by name.
    QString payable(const QString& name) {
        return text("select amountyf||'/'||yfyjs||'/'||yfwjs||'/'||companyid from t_company_info "
                    "where companyinfo=:a",
                    {{"a", name}});
    }
};

TEST_F(CashOperationTest, DepositsAndWithdrawalsBookOnTheAccountPartnerMadeOnce) {
    // With all partners and classes deleted, the first operation must create the account partner
    // and its class, and the partner comes out with id 1.
    exec("delete from t_company_info");
    exec("delete from t_kh_class");
    const CashMovement in{"存入", "银行存取", MoneyFlow::In, "账户存入"};
    const CashMovement out{"取出", "银行存取", MoneyFlow::Out, "账户取出"};
    ASSERT_TRUE(post(in, 100, {}, true).posted());
    ASSERT_TRUE(post(out, 40, {}, true).posted());
    // Two operations leave one partner: the second finds the partner the first one made.
    EXPECT_EQ(count("t_company_info"), 1);
    EXPECT_EQ(text("select companyid||'/'||khmc||'/'||pym||'/'||bz from t_company_info"),
              "1/期初新增/zhwl/财务临时账号,勿删");
    // The class tree gets its root 全部 with IsBase 1, and the class 期初新增 under it.
    EXPECT_EQ(text("select group_concat(khmc||':'||ifnull(ParentName,'')||':'||IsBase) from t_kh_class"),
              "全部::1,期初新增:全部:0");
    // A deposit of 100 and a withdrawal of 40 leave the account partner's payable at 60, all
    // settled and none open.
    EXPECT_EQ(payable("账户往来"), "60.0/60.0/0.0/1");
    EXPECT_EQ(account(), "100.0/40.0/60.0");
    EXPECT_EQ(text("select group_concat(jslx||':'||ywlx||':'||jsamount||':'||yjs||':'||wjs||':'||companyinfo) "
                    "from t_js_detail"),
              "存入:银行存取:100.0:100.0:0.0:账户往来,取出:银行存取:40.0:40.0:0.0:账户往来");
    // Cash-book numbers start at 1 here, one per operation; the deposit is booked as income and
    // the withdrawal as expense.
    EXPECT_EQ(text("select group_concat(jsbseqid||':'||szxm||':'||ifnull(sr,'-')||':'||ifnull(zc,'-')||':'||bz) "
                   "from t_sz_detail"),
              "1:账户存入:100.0:-:存取,2:账户取出:-:40.0:存取");
    // Cash operations belong to no document, so bseqid stays null in every journal row.
    EXPECT_EQ(count("t_js_detail", "bseqid is not null"), 0);
}

TEST_F(CashOperationTest, LoansAndOtherIncomeMoveThePartnersPayables) {
    ASSERT_TRUE(post({"借出", "对外借出", MoneyFlow::Out, "账户借出"}, 50, "宏达批发").posted());
    // Lending 50 to partner 5 lowers its payable by 50, and taking it back brings it back to zero.
    EXPECT_EQ(payable("宏达批发"), "-50.0/-50.0/0.0/5");
    EXPECT_EQ(text("select szxm||'/'||zc||'/'||zczh from t_sz_detail"), "账户借出/50.0/工商银行");
    ASSERT_TRUE(post({"收回", "对外借出", MoneyFlow::In, "账户收款"}, 50, "宏达批发").posted());
    EXPECT_EQ(payable("宏达批发"), "0.0/0.0/0.0/5");
    // The account shows 50 in, 50 out and a balance of 0.
    EXPECT_EQ(account(), "50.0/50.0/0.0");

    // A negative figure is booked with its sign.
    ASSERT_TRUE(post({"收入", "其它收入", MoneyFlow::In, "其它收入"}, -20, "宏达批发").posted());
    EXPECT_EQ(payable("宏达批发"), "-20.0/-20.0/0.0/5");
    EXPECT_EQ(text("select jsamount||'/'||amount from t_js_detail order by rowid desc limit 1"), "-20.0/-20.0");
    EXPECT_EQ(account(), "30.0/50.0/-20.0");

    // A partner that no longer resolves books as none.
    ASSERT_TRUE(post({"支出", "其它支出", MoneyFlow::Out, "其它支出"}, 5, "已改名").posted());
    // A partner name not found in t_company_info gives companyid 0 and an empty name in the
    // journal, not a refusal.
    EXPECT_EQ(text("select companyid||'/'||companyinfo from t_js_detail order by rowid desc limit 1"), "0/");
}

} // namespace
