/*
 * Exercises goods-in posting for both kinds. Each test fills a work table through the fixture's
 * addLine, called with goods id, price, quantity and an optional amount. It builds a header with
 * header(paid, discount) and posts it with GoodsInPosting(kind).post on the fixture database. It
 * then reads every affected table back, as slash-joined text or as numbers. The tests cover stock,
 * warehouse, movement, batch-price, ledger, payable, journal, cash-book and account rows, and how
 * paid and discount split into open items. They also cover refusal order, numbering, dates,
 * rollback on failure, printing after commit, and the second goods-in kind.
 */
#include "data/f_dm.h"
#include "support/document_fixture.h"
#include "rules/goodsin.h"

namespace {

class GoodsInTest : public DocumentTest {
protected:
    // Builds the posting for the requested kind on each call and posts it against the fixture
    // database; most tests take the purchase kind and the default print step.
    PostingOutcome post(const DocumentHeader& h, GoodsInKind kind = GoodsInKind::Purchase,
                        const PrintStep& print = {}) {
        return GoodsInPosting(kind).post(db(), h, print);
    }
};

TEST_F(GoodsInTest, FirstPostingOfAGoodsCreatesEveryRowOfTheDocument) {
    // Goods 1 at price 5 with quantity 10 gives a line amount of 5 × 10 = 50, which header(50)
    // pays in full.
    addLine("t_buy_rk", 1, 5, 10);
    const PostingOutcome r = post(header(50));
    // detail is streamed so that a failed posting shows its underlying error text.
    ASSERT_TRUE(r.posted()) << r.detail.toStdString();
    // The first document on an empty ledger takes number 1.
    EXPECT_EQ(r.bseqid, 1);
    // A posting with no print trouble leaves the message empty.
    EXPECT_TRUE(r.message.isEmpty());

    // t_stock keeps the quantity, the amount and the average price of goods 1: 10, 50 and 50 / 10
    // = 5.
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock where goodsid=1"), "10.0/50.0/5.0");
    // The per-warehouse row repeats the same figures under the header's warehouse.
    EXPECT_EQ(text("select store||'/'||total||'/'||amount||'/'||price from t_store where goodsid=1"),
              "总仓/10.0/50.0/5.0");
    // Both the purchase columns of t_jxc and its running total rise by the line.
    EXPECT_EQ(text("select totalcg||'/'||amountcg||'/'||total||'/'||amount from t_jxc where goodsid=1"),
              "10.0/50.0/10.0/50.0");
    // The other-goods-in and sales columns stay null rather than zero, so only the purchase family
    // is touched.
    EXPECT_EQ(count("t_jxc", "totalyd is null and totalxs is null"), 1);
    // A new batch-price row has counter 1, and its latest, lowest, highest and average purchase
    // prices all equal the line price.
    EXPECT_EQ(text("select packno||'/'||zjjj||'/'||zdjj||'/'||zgjj||'/'||pjcb from t_packno where goodsid=1"),
              "1/5.0/5.0/5.0/5.0");

    // The ledger line carries the posting month in tjyf, the business date at midnight in fsrq and
    // the posting clock in czrq; jbrid is the fixture's handler id and bz is the line remark.
    EXPECT_EQ(
        text("select "
             "bseqid||'/'||ywlx||'/'||companyid||'/'||price||'/'||total||'/'||amount||'/'||userid||'/'||"
             "jbrid||'/'||store||'/'||tjyf||'/'||fsrq||'/'||czrq||'/'||bz from t_bill_detail"),
        QStringLiteral(
            "1/购进入库/5/5.0/10.0/50.0/1/%1/总仓/2024-03/2024-03-31 00:00:00/2024-03-31 10:00:00/备注1")
            .arg(handlerId));
    // The header holds the document total with 50 settled and 0 unsettled, and it takes the header
    // remark rather than the line remark.
    EXPECT_EQ(text("select "
                   "bseqid||'/'||ywlx||'/'||companyid||'/'||amount||'/'||yjs||'/'||wjs||'/'||yhje||'/"
                   "'||userid||'/'||"
                   "jbrid||'/'||store||'/'||fsrq||'/'||czrq||'/'||bz from t_bill_header"),
              QStringLiteral(
                  "1/购进入库/5/50.0/50.0/0.0/0.0/1/%1/总仓/2024-03-31 00:00:00/2024-03-31 10:00:00/三月进货")
                  .arg(handlerId));

    // The partner's payable grows by 50, all of it settled.
    EXPECT_EQ(text("select amountyf||'/'||yfyjs||'/'||yfwjs from t_company_info where companyid=5"),
              "50.0/50.0/0.0");
    // A fully settled document leaves no open item.
    EXPECT_EQ(count("t_yfjs_detail"), 0);
    // One journal row for the paid document, linking its settlement number to document number 1
    // with amount 50 and paid 50.
    EXPECT_EQ(text("select "
                   "jsbseqid||'/'||jslx||'/'||ywlx||'/'||bseqid||'/'||companyid||'/'||companyinfo||'/"
                   "'||amount||'/'||"
                   "jsamount||'/'||yhje||'/'||yjs||'/'||wjs||'/'||bz from t_js_detail"),
              "1/应付/购进入库/1/5/宏达批发/50.0/50.0/0.0/50.0/0.0/三月进货");
    // The cash-book row pays out from the cash account, named in zczh because the header names no
    // account; kprq equals the posting clock and the income column stays null.
    EXPECT_EQ(
        text("select "
             "szlb||'/'||szxm||'/'||jsbseqid||'/'||zc||'/'||zczh||'/'||jsfs||'/'||amount||'/'||bseqid||'/'||"
             "kprq||'/'||bz from t_sz_detail where sr is null"),
        "支出/支付货款/1/50.0/现金//50.0/1/2024-03-31 10:00:00/三月进货");
    // The cash account, absent before, now exists with 50 out and a balance of −50.
    EXPECT_EQ(text("select zc||'/'||amount from t_yh_detail where yhname='现金' and sr is null"),
              "50.0/-50.0");
    // The work table is emptied inside the same posting.
    EXPECT_EQ(count("t_buy_rk"), 0);
}

TEST_F(GoodsInTest, ANewRowTakesTheLinePriceWhileTheAverageCostIsAmountOverQuantity) {
    // The fourth argument overrides the amount: 3 × 3.33 would give 9.99, but the line keeps 10.
    addLine("t_buy_rk", 1, 3.33, 3, 10); // amount corrected in the line editor
    ASSERT_TRUE(post(header(10)).posted());
    // The stock and warehouse price is the line price 3.33, while pjcb is 10 / 3 = 3.333333 to six
    // places.
    EXPECT_DOUBLE_EQ(num("select price from t_stock"), 3.33);
    EXPECT_DOUBLE_EQ(num("select price from t_store"), 3.33);
    EXPECT_DOUBLE_EQ(num("select pjcb from t_packno"), 3.333333);
}

TEST_F(GoodsInTest, TwoLinesOfOneGoodsReaverageOneAfterTheOther) {
    // Lines of one goods are applied in turn: 10 at 5, then 10 at 7, give 20 for 50 + 70 = 120, an
    // average of 6.
    addLine("t_buy_rk", 1, 5, 10);
    addLine("t_buy_rk", 1, 7, 10);
    ASSERT_TRUE(post(header(120)).posted());
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock"), "20.0/120.0/6.0");
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store"), "20.0/120.0/6.0");
    // The counter counts the two lines; the latest price is 7, the lowest 5 and the highest 7.
    EXPECT_EQ(text("select packno||'/'||zjjj||'/'||zdjj||'/'||zgjj||'/'||pjcb from t_packno"),
              "2/7.0/5.0/7.0/6.0");
    // Each line gets its own ledger row under the single document number.
    EXPECT_EQ(count("t_bill_detail", "bseqid=1"), 2);
}

TEST_F(GoodsInTest, APurchaseOntoExistingStockReaveragesAndRecordsThePrices) {
    // Existing stock is 10 for 20, an average of 2; the batch prices are counter 4, latest 2,
    // lowest 1.5 and highest 2.5.
    exec("insert into t_stock (goodsid,total,amount,price) values (1,10,20,2)");
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
    exec("insert into t_packno (goodsid,packno,zjjj,zdjj,zgjj,pjcb) values (1,4,2,1.5,2.5,2)");
    addLine("t_buy_rk", 1, 3, 10);
    ASSERT_TRUE(post(header(30)).posted());
    // 10 more at 3 give 20 for 20 + 30 = 50, so the average becomes 2.5.
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock"), "20.0/50.0/2.5");
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store"), "20.0/50.0/2.5");
    // Latest and highest become 3, the lowest of 1.5 stays, and the counter rises from 4 to 5.
    EXPECT_EQ(text("select packno||'/'||zjjj||'/'||zdjj||'/'||zgjj||'/'||pjcb from t_packno"),
              "5/3.0/1.5/3.0/2.5");
}

TEST_F(GoodsInTest, EmptyBalanceColumnsCountAsZeroAndAnUnsetLowestPriceIsSetByTheFirstPurchase) {
    // Rows whose balance columns are null; the posting must read them as 0.
    exec("insert into t_stock (goodsid) values (1)");
    exec("insert into t_store (store,goodsid) values ('总仓',1)");
    // This posting never touches totalls, so it must keep its 3.
    exec("insert into t_jxc (goodsid,totalls) values (1,3)");
    exec("insert into t_packno (goodsid,packno,pjcb) values (1,3,0)"); // left by a sale: no purchase prices
    // Null payable figures must add up like zeros.
    exec("update t_company_info set amountyf=null, yfyjs=null, yfwjs=null");
    addLine("t_buy_rk", 1, 5, 10);
    ASSERT_TRUE(post(header(20)).posted());
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock"), "10.0/50.0/5.0");
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store"), "10.0/50.0/5.0");
    EXPECT_EQ(text("select totalcg||'/'||amountcg||'/'||total||'/'||amount||'/'||totalls from t_jxc"),
              "10.0/50.0/10.0/50.0/3.0");
    // The row had no lowest price (zdjj null), so this first purchase fills the latest, lowest and
    // highest prices with 5; the counter goes from 3 to 4.
    EXPECT_EQ(text("select packno||'/'||zjjj||'/'||zdjj||'/'||zgjj from t_packno"), "4/5.0/5.0/5.0");
    // Paying 20 of 50 leaves 30 unsettled on top of the null figures.
    EXPECT_EQ(text("select amountyf||'/'||yfyjs||'/'||yfwjs from t_company_info"), "50.0/20.0/30.0");
}

// The money part by what is paid and discounted (one line of 50.00 unless the case says otherwise).
struct MoneyCase {
    // The case name, also used as the gtest parameter name.
    const char* name;
    // Line amount (at quantity 1), then paid and discount as entered in the header.
    double amount, paid, discount;
    // An empty string means the money moves through the cash account.
    const char* account;
    // Whether exactly one row is expected in t_yfjs_detail, t_js_detail and t_sz_detail
    // respectively.
    bool openItem, journal, cashBook;
    // The expected unsettled amount, then the paying account's outflow and balance after posting.
    double wjs, accountZc, accountAmount;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << c.name;
}

class GoodsInMoneyTest : public GoodsInTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(GoodsInMoneyTest, OpenItemJournalCashBookAndAccount) {
    const MoneyCase& c = GetParam();
    // A named bank account with a balance of 1000, so the named-account case has something to pay
    // from.
    exec("insert into t_yh_detail (yhname,qcje,sr,zc,amount) values ('工商银行',1000,0,0,1000)");
    // Quantity 1 makes the line amount equal to the case amount.
    addLine("t_buy_rk", 1, c.amount, 1);
    DocumentHeader h = header(c.paid, c.discount);
    h.account = QString::fromUtf8(c.account);
    const PostingOutcome r = post(h);
    ASSERT_TRUE(r.posted()) << r.message.toStdString() << r.detail.toStdString();

    // EXPECT_NEAR because wjs is amount − paid − discount in floating point, for example 99.996 −
    // 100 = −0.004.
    EXPECT_NEAR(num("select wjs from t_bill_header"), c.wjs, 1e-9);
    EXPECT_NEAR(num("select yfwjs from t_company_info where companyid=5"), c.wjs, 1e-9);
    // The settled figure counts the discount as well as the payment, so the discount-only case
    // settles 5.
    EXPECT_DOUBLE_EQ(num("select yfyjs from t_company_info where companyid=5"), c.paid + c.discount);
    EXPECT_EQ(count("t_yfjs_detail"), c.openItem ? 1 : 0);
    if (c.openItem) {
        EXPECT_NEAR(num("select wjs from t_yfjs_detail"), c.wjs, 1e-9);
    }
    EXPECT_EQ(count("t_js_detail"), c.journal ? 1 : 0);
    if (c.journal) {
        EXPECT_DOUBLE_EQ(num("select jsamount from t_js_detail"), c.paid);
    }
    EXPECT_EQ(count("t_sz_detail"), c.cashBook ? 1 : 0);
    if (c.cashBook) {
        EXPECT_DOUBLE_EQ(num("select zc from t_sz_detail"), c.paid);
        EXPECT_EQ(text("select zczh from t_sz_detail"),
                  h.account.isEmpty() ? QStringLiteral("现金") : h.account);
        // The cash-book row shares the journal row's settlement number.
        EXPECT_EQ(scalar("select jsbseqid from t_sz_detail"), scalar("select jsbseqid from t_js_detail"));
    }
    // The account that moves is the named one, or the cash account when none is named.
    const QString account = h.account.isEmpty() ? QStringLiteral("现金") : h.account;
    EXPECT_DOUBLE_EQ(num("select zc from t_yh_detail where yhname=:a", {{"a", account}}), c.accountZc);
    EXPECT_DOUBLE_EQ(num("select amount from t_yh_detail where yhname=:a", {{"a", account}}),
                     c.accountAmount);
    // Paying from a named account must not create a cash-account row.
    if (!h.account.isEmpty()) {
        EXPECT_EQ(count("t_yh_detail", "yhname='现金'"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsInMoneyTest,
    ::testing::Values(
        MoneyCase{"PaidInFull", 50, 50, 0, "", false, true, true, 0, 50, -50},
        MoneyCase{"NothingPaid", 50, 0, 0, "", true, false, false, 50, 0, 0},
        MoneyCase{"PaidEqualAfterRounding", 99.996, 100, 0, "", false, true, true, -0.004, 100, -100},
        MoneyCase{"DiscountOnly", 50, 0, 5, "", true, true, true, 45, 0, 0},
        MoneyCase{"PaidFromANamedAccount", 50, 30, 0, "工商银行", true, true, true, 20, 30, 970}),
    [](const ::testing::TestParamInfo<MoneyCase>& info) { return std::string(info.param.name); });

// One refused header per entry: the kind, the header boxes, the expected message and the box the
// refusal points at.
struct RefusalCase {
    GoodsInKind kind;
    const char* store;
    const char* partner;
    const char* handler;
    double paid;
    double discount;
    const char* account;
    const char* message;
    HeaderRole role;
};

TEST_F(GoodsInTest, ChecksRefuseInTheDocumentsOrderAndWriteNothing) {
    // The entries show the order of checks. With every box empty, a purchase refuses the warehouse
    // first and the other kind refuses the partner first. An unknown warehouse, partner or handler
    // is refused like an empty one. A payment one cent above 2 × 50 = 100 is refused.
    const RefusalCase cases[] = {
        {GoodsInKind::Purchase, "", "", "张三", 0, 0, "", "请选择有效【存放仓库】", HeaderRole::Warehouse},
        {GoodsInKind::Other, "", "", "张三", 0, 0, "", "请选择有效【供货单位】", HeaderRole::Partner},
        {GoodsInKind::Purchase, "后库", "宏达批发", "张三", 0, 0, "", "请选择有效【存放仓库】", HeaderRole::Warehouse},
        {GoodsInKind::Purchase, "总仓", "无名", "张三", 0, 0, "", "请选择有效【供货单位】", HeaderRole::Partner},
        {GoodsInKind::Purchase, "总仓", "宏达批发", "", 0, 0, "", "请选择有效【经办人】", HeaderRole::Handler},
        {GoodsInKind::Other, "总仓", "宏达批发", "李四", 0, 0, "", "请选择有效【经办人】", HeaderRole::Handler},
        {GoodsInKind::Other, "", "宏达批发", "张三", 0, 0, "", "请选择有效【存放仓库】", HeaderRole::Warehouse},
        // A negative payment or discount would book money that no cash-book row carries.
        {GoodsInKind::Purchase, "总仓", "宏达批发", "张三", -10, 0, "", "结算金额输入正数即可", HeaderRole::Paid},
        {GoodsInKind::Other, "总仓", "宏达批发", "张三", 10, -0.01, "", "优惠金额输入正数即可", HeaderRole::Discount},
        {GoodsInKind::Purchase, "总仓", "宏达批发", "张三", 100.01, 0, "", "结算金额大于入库金额,请重新收入",
         HeaderRole::Paid},
        {GoodsInKind::Purchase, "总仓", "宏达批发", "张三", 100, 0, "农行", "请选择有效【付款账户】",
         HeaderRole::Account},
    };
    for (const RefusalCase& c : cases) {
        // The work table comes from the posting kind, so the line lands where that kind reads.
        const PostingKind& posting = GoodsInPosting(c.kind);
        addLine(posting.workTable, 1, 50, 2);
        DocumentHeader h = header(c.paid, c.discount);
        h.store = QString::fromUtf8(c.store);
        h.partner = QString::fromUtf8(c.partner);
        h.handler = QString::fromUtf8(c.handler);
        h.account = QString::fromUtf8(c.account);
        const PostingOutcome r = posting.post(db(), h);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(r.status, PostingOutcome::Status::Refused);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.role, c.role);
        // A refusal keeps the line for correction and writes no header, stock or account row.
        EXPECT_EQ(count(posting.workTable), 1);
        EXPECT_EQ(count("t_bill_header") + count("t_stock") + count("t_yh_detail"), 0);
        // Clears the kept line so that the next case starts with a single line.
        exec("delete from " + posting.workTable);
    }
}

TEST_F(GoodsInTest, PaidEqualToTheFooterAfterRoundingPasses) {
    // An amount of 100.001 and a payment of 100.004 both round to 100.00, so the payment does not
    // exceed the amount.
    addLine("t_buy_rk", 1, 100.001, 1);
    EXPECT_TRUE(post(header(100.004)).posted());
    EXPECT_EQ(count("t_yfjs_detail"), 0);
    // The unrounded difference 100.001 − 100.004 = −0.003 is stored, yet no open item is written.
    EXPECT_NEAR(num("select yfwjs from t_company_info where companyid=5"), -0.003, 1e-9);
}

TEST_F(GoodsInTest, AnEmptyWorkTableDoesNothing) {
    // Emptiness is checked before any header check, so a blank header is not refused.
    DocumentHeader h; // even without a single box filled in
    const PostingOutcome r = post(h);
    EXPECT_EQ(r.status, PostingOutcome::Status::Empty);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(count("t_bill_header"), 0);
}

TEST_F(GoodsInTest, LinesOfDeletedGoodsAreSkippedAndLeaveWithTheWorkTable) {
    addLine("t_buy_rk", 1, 5, 2);
    addLine("t_buy_rk", 2, 7, 1);
    // Removing goods 2 from t_goods_info leaves its line in the work table.
    exec("delete from t_goods_info where goodsid=2");
    ASSERT_TRUE(post(header(0)).posted());
    EXPECT_EQ(count("t_bill_detail"), 1);
    EXPECT_EQ(count("t_stock", "goodsid=2") + count("t_packno", "goodsid=2") + count("t_jxc", "goodsid=2"),
              0);
    // The header sums only the kept line: 5 × 2 = 10, without the 7.
    EXPECT_DOUBLE_EQ(num("select amount from t_bill_header"), 10);
    // The skipped line is still deleted along with the rest of the work table.
    EXPECT_EQ(count("t_buy_rk"), 0);
}

TEST_F(GoodsInTest, ADocumentOfDeletedGoodsOnlyStillWritesItsHeaderAndMoneyPart) {
    addLine("t_buy_rk", 2, 7, 1);
    exec("delete from t_goods_info where goodsid=2");
    ASSERT_TRUE(post(header(0)).posted());
    EXPECT_EQ(count("t_bill_detail"), 0);
    // The header still takes number 1, with amount 0.
    EXPECT_EQ(count("t_bill_header", "amount=0 and bseqid=1"), 1);
    EXPECT_EQ(count("t_yfjs_detail") + count("t_js_detail") + count("t_sz_detail"), 0);
    // The cash account is still created, with 0 out and a balance of 0.
    EXPECT_EQ(count("t_yh_detail", "yhname='现金' and zc=0 and amount=0"), 1);
}

TEST_F(GoodsInTest, OneNumberPerDocumentFollowingTheLastStoredHeader) {
    // The next document number follows the highest stored header, whatever its business type: 7
    // gives 8.
    exec("insert into t_bill_header (bseqid,ywlx) values (7,'零售出库')");
    // Settlement numbers follow t_js_detail on their own: 3 gives 4.
    exec("insert into t_js_detail (jsbseqid,jslx) values (3,'应收')");
    addLine("t_buy_rk", 1, 5, 2);
    addLine("t_buy_rk", 2, 5, 2);
    const PostingOutcome first = post(header(20));
    ASSERT_TRUE(first.posted());
    EXPECT_EQ(first.bseqid, 8);
    EXPECT_EQ(count("t_bill_detail", "bseqid=8"), 2);
    EXPECT_EQ(count("t_bill_header", "bseqid=8"), 1);
    EXPECT_EQ(count("t_js_detail", "jsbseqid=4 and bseqid=8"), 1);
    EXPECT_EQ(count("t_sz_detail", "jsbseqid=4 and bseqid=8"), 1);
    addLine("t_buy_rk", 1, 5, 2);
    // The next document gets 9 and its settlement gets 5.
    EXPECT_EQ(post(header(10)).bseqid, 9);
    EXPECT_EQ(count("t_js_detail", "jsbseqid=5 and bseqid=9"), 1);
}

TEST_F(GoodsInTest, TheBusinessDateComesFromTheDateBoxAndTheMonthFromThePosting) {
    struct {
        QDate box;
        const char* fsrq;
    } cases[] = {{QDate(2024, 2, 15), "2024-02-15 00:00:00"}, {QDate(), "2024-03-31 00:00:00"}};
    for (const auto& c : cases) {
        exec("delete from t_bill_detail");
        exec("delete from t_bill_header");
        addLine("t_buy_rk", 1, 5, 1);
        DocumentHeader h = header(5);
        h.date = c.box;
        ASSERT_TRUE(post(h).posted());
        for (const char* table : {"t_bill_detail", "t_bill_header", "t_js_detail", "t_sz_detail"})
            EXPECT_EQ(count(table, "fsrq=:f", {{"f", c.fsrq}}), 1) << table;
        // tjyf and czrq come from the posting clock in both cases, never from the date box.
        EXPECT_EQ(text("select tjyf||' '||czrq from t_bill_detail"), "2024-03 2024-03-31 10:00:00");
    }
}

// A failure at the last write or at the account rolls everything back, the first document's new rows
// included.
TEST_F(GoodsInTest, AFailureInsideThePostingLeavesEveryTableAsItWas) {
    // One trigger aborts the final delete of the work table; the other aborts inserting the
    // cash-account row that this posting would create.
    for (const char* trigger :
         {"create trigger fail before delete on t_buy_rk begin select raise(abort,'模拟故障'); end",
          "create trigger fail before insert on t_yh_detail begin select raise(abort,'模拟故障'); end"}) {
        exec(trigger);
        addLine("t_buy_rk", 1, 5, 10);
        addLine("t_buy_rk", 2, 7, 1);
        // A snapshot of every table before posting, used to prove a full rollback.
        const QMap<QString, QStringList> before = snapshot();
        const PostingOutcome r = post(header(57));
        EXPECT_EQ(r.status, PostingOutcome::Status::Failed);
        EXPECT_EQ(r.message, "入库失败");
        // detail carries the database error text, while message is the kind's fixed failure text.
        EXPECT_TRUE(r.detail.contains("模拟故障")) << r.detail.toStdString();
        EXPECT_EQ(snapshot(), before);
        // No transaction is left open after the rollback.
        EXPECT_FALSE(db().inTransaction());
        // Both triggers are named fail, so each one is dropped before the next is created.
        exec("drop trigger fail");
        exec("delete from t_buy_rk");
    }
}

TEST_F(GoodsInTest, PrintingRunsAfterTheCommitAndItsFailureNeverUndoesTheDocument) {
    addLine("t_buy_rk", 1, 5, 10);
    int printed = 0;
    bool committed = false;
    // The print step receives the new document number, records whether the commit has happened,
    // and then throws.
    PostingOutcome r = post(header(50), GoodsInKind::Purchase, [&](int bseqid) {
        printed = bseqid;
        // Counts as committed only when no transaction is open and the header is already readable.
        committed = !db().inTransaction() && count("t_bill_header", "bseqid=:a", {{"a", bseqid}}) == 1;
        throw AppError("打印机未连接");
    });
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(committed);
    // A print failure keeps the posted status but sets the message and detail.
    EXPECT_TRUE(r.posted());
    EXPECT_EQ(r.message, kPrintFailedMessage);
    EXPECT_EQ(r.detail, "打印机未连接");
    EXPECT_EQ(count("t_bill_detail"), 1);
    EXPECT_EQ(count("t_buy_rk"), 0);
}

TEST_F(GoodsInTest, TheOtherGoodsInPostsAsAPurchaseWithItsOwnFamilyItemAndMessage) {
    // The other kind reads t_yd_rk instead of t_buy_rk.
    addLine("t_yd_rk", 1, 5, 10);
    ASSERT_TRUE(post(header(50), GoodsInKind::Other).posted());
    EXPECT_EQ(count("t_bill_detail", "ywlx='异动入库'") + count("t_bill_header", "ywlx='异动入库'"), 2);
    // It books into the yd columns of t_jxc and leaves the purchase columns null.
    EXPECT_EQ(text("select totalyd||'/'||amountyd||'/'||total from t_jxc"), "10.0/50.0/10.0");
    EXPECT_EQ(count("t_jxc", "totalcg is null"), 1);
    EXPECT_EQ(text("select szxm from t_sz_detail"), "异动支付");
    EXPECT_EQ(text("select ywlx||'/'||jslx from t_js_detail"), "异动入库/应付");
    // The batch purchase prices are still updated.
    EXPECT_DOUBLE_EQ(num("select zjjj from t_packno"), 5);

    // A failure reports this kind's own message.
    exec("create trigger fail before delete on t_yd_rk begin select raise(abort,'x'); end");
    addLine("t_yd_rk", 1, 5, 1);
    EXPECT_EQ(post(header(5), GoodsInKind::Other).message, "异动入库失败");
}

} // namespace
