/*
 * Tests PriceAdjustPosting, which posts the price-adjustment lines held in t_buy_tj. Each line
 * changes stock value but not quantity, and the posting records the money side against supplier 5:
 * document header, open item, journal, cash book, the supplier's payable figures and the account
 * balance. The fixture's addLine writes a line as the editor does, and post() builds a header
 * without a warehouse. The parameterised MoneyCase rows fix the sign and the split between settled
 * and open amounts for raises and lowerings. Separate tests cover the stock updates, the refusals
 * in check order, rounding at the settled limit, skipped deleted goods and a rollback.
 */
#include "data/f_dm.h"
#include "rules/priceadjust.h"
#include "support/document_fixture.h"

namespace {

// Built on DocumentTest, which supplies header(), snapshot() and the query helpers used below.
class PriceAdjustTest : public DocumentTest {
protected:
    // A line as 加入调价单 writes it: the difference, the quantity re-priced and the picked line's warehouse.
    void addLine(int goodsid, double difference, double quantity, const char* store = "总仓") {
        // price holds the difference, total the quantity, and amount their product through
        // RoundTo6; for example 1.5 × 10 gives 15.
        exec("insert into t_buy_tj (goodsid,goods,price,total,amount,store) values (:a,:b,:p,:q,:m,:s)",
             {{"a", goodsid},
              {"b", QStringLiteral("商品%1").arg(goodsid)},
              {"p", difference},
              {"q", quantity},
              {"m", RoundTo6(difference * quantity)},
              {"s", QString::fromUtf8(store)}});
    }
    // With no account named, the cases below expect the money to go through 现金.
    PostingOutcome post(double paid, double discount = 0, const QString& account = {}) {
        DocumentHeader h = header(paid, discount);
        h.store.clear(); // the adjustment has no warehouse box
        h.account = account;
        return PriceAdjustPosting().post(db(), h);
    }
};

// The money part by direction and what is settled, one line of 10 × ±10.00.
struct MoneyCase {
    const char* name;
    double difference, paid, discount;
    double yjs, wjs, yhje;
    bool openItem, journal, cashBook;
    double jsamount, cashZc;
    double supplierYfyjs, supplierYfwjs;
    double accountZc, accountAmount; // 现金 after the posting
};

// Gives GoogleTest the case name for failure output instead of raw bytes.
void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << c.name;
}

class PriceAdjustMoneyTest : public PriceAdjustTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(PriceAdjustMoneyTest, SignsOfHeaderOpenItemJournalCashBookSupplierAndAccount) {
    const MoneyCase& c = GetParam();
    addLine(1, c.difference, 10);
    const PostingOutcome r = post(c.paid, c.discount);
    ASSERT_TRUE(r.posted()) << r.message.toStdString() << r.detail.toStdString();
    // y is the document total; for example a difference of 10 gives 100, and -10 gives -100.
    const double y = c.difference * 10;

    // Header and open item carry the same figures.
    const auto figures = [&](const char* table) {
        // The same helper checks the header and the open item, since both carry the same five
        // figures.
        const QString from = QStringLiteral(" from ") + QLatin1String(table);
        EXPECT_EQ(text("select ywlx" + from), "购进调价") << table;
        EXPECT_DOUBLE_EQ(num("select amount" + from), y) << table;
        EXPECT_DOUBLE_EQ(num("select yjs" + from), c.yjs) << table;
        EXPECT_DOUBLE_EQ(num("select wjs" + from), c.wjs) << table;
        EXPECT_DOUBLE_EQ(num("select yhje" + from), c.yhje) << table;
    };
    figures("t_bill_header");
    EXPECT_EQ(text("select store from t_bill_header"), "");
    // The supplier's payable grows by the signed total, so a lowering reduces it.
    EXPECT_DOUBLE_EQ(num("select amountyf from t_company_info where companyid=5"), y);
    EXPECT_DOUBLE_EQ(num("select yfyjs from t_company_info where companyid=5"), c.supplierYfyjs);
    EXPECT_DOUBLE_EQ(num("select yfwjs from t_company_info where companyid=5"), c.supplierYfwjs);
    EXPECT_EQ(count("t_yfjs_detail"), c.openItem ? 1 : 0);
    if (c.openItem) figures("t_yfjs_detail");
    EXPECT_EQ(count("t_js_detail"), c.journal ? 1 : 0);
    if (c.journal) {
        EXPECT_EQ(text("select jslx||'/'||ywlx from t_js_detail"), "应付/购进调价");
        EXPECT_DOUBLE_EQ(num("select jsamount from t_js_detail"), c.jsamount);
        EXPECT_DOUBLE_EQ(num("select yjs from t_js_detail"), c.yjs);
    }
    EXPECT_EQ(count("t_sz_detail"), c.cashBook ? 1 : 0);
    if (c.cashBook) {
        EXPECT_EQ(text("select szlb||'/'||szxm||'/'||zczh from t_sz_detail"), "支出/支付货款/现金");
        EXPECT_DOUBLE_EQ(num("select zc from t_sz_detail"), c.cashZc);
        EXPECT_DOUBLE_EQ(num("select yhje from t_sz_detail"), c.yhje);
    }
    // The account rows fall as money goes out on a raise and rise when a lowering is refunded.
    EXPECT_DOUBLE_EQ(num("select zc from t_yh_detail where yhname='现金'"), c.accountZc);
    EXPECT_DOUBLE_EQ(num("select amount from t_yh_detail where yhname='现金'"), c.accountAmount);
    // The work table is empty after every successful case.
    EXPECT_EQ(count("t_buy_tj"), 0);
}

// A raise of 100 paid in full settles 100, leaves no open item, and takes 100 from cash, which
// ends at -100. A lowering mirrors every sign, so the refund brings cash to +100. A partial raise
// settles 60 paid plus 10 discount = 70, leaves 30 open, and moves only the 60 in cash. A lowering
// with nothing paid leaves -100 open and moves no money.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceAdjustMoneyTest,
    ::testing::Values(
        MoneyCase{"RaiseSettledInFull", 10, 100, 0, 100, 0, 0, false, true, true, 100, 100, 100, 0, 100, -100},
        MoneyCase{"LowerRefundedInFull", -10, 100, 0, -100, 0, 0, false, true, true, -100, -100, -100, 0, -100,
                  100},
        // Nothing settled on a lowering: the open item owes the supplier less; no money moves.
        MoneyCase{"LowerNothingSettled", -10, 0, 0, 0, -100, 0, true, false, false, 0, 0, 0, -100, 0, 0},
        MoneyCase{"RaisePartlyWithDiscount", 10, 60, 10, 70, 30, 10, true, true, true, 60, 60, 70, 30, 60, -60},
        MoneyCase{"LowerPartlyWithDiscount", -10, 60, 10, -70, -30, -10, true, true, true, -60, -60, -70, -30,
                  -60, 60}),
    [](const ::testing::TestParamInfo<MoneyCase>& info) { return std::string(info.param.name); });

TEST_F(PriceAdjustTest, LinesChangeValueNotQuantityAndRecordTheirOwnRunningTotals) {
    exec("insert into t_stock (goodsid,total,amount,price) values (1,20,100,5)");
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,20,100,5)");
    exec("insert into t_jxc (goodsid,total,amount,totalcg,amountcg) values (1,20,100,20,100)");
    exec("insert into t_packno (goodsid,packno,zjjj,zdjj,zgjj,pjcb) values (1,4,5,4,6,5)");
    addLine(1, 1.5, 10);
    addLine(2, 2, 3, "分店"); // never stocked
    exec("insert into t_stock (goodsid,total,amount,price) values (3,0,0,0)");
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',3,0,0,0)");
    addLine(3, 1, 4); // nothing on hand
    ASSERT_TRUE(post(0).posted());

    // Quantities stay at 20.
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock where goodsid=1"), "20.0/115.0/5.75");
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store where goodsid=1"), "20.0/115.0/5.75");
    EXPECT_EQ(text("select total||'/'||amount||'/'||totalcg||'/'||totaltj||'/'||amounttj from t_jxc "
                   "where goodsid=1"),
              "20.0/115.0/20.0/10.0/15.0");
    // An existing counter row takes the new cost only.
    EXPECT_EQ(text("select packno||'/'||zjjj||'/'||zdjj||'/'||zgjj||'/'||pjcb from t_packno where goodsid=1"),
              "4/5.0/4.0/6.0/5.75");

    // A missing balance starts at quantity 0 with the difference as its price.
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock where goodsid=2"), "0.0/6.0/2.0");
    EXPECT_EQ(text("select store||'/'||total||'/'||amount||'/'||price from t_store where goodsid=2"),
              "分店/0.0/6.0/2.0");
    EXPECT_EQ(text("select totaltj||'/'||amounttj||'/'||amount from t_jxc where goodsid=2"), "3.0/6.0/6.0");
    EXPECT_EQ(text("select packno||'/'||pjcb from t_packno where goodsid=2"), "1/2.0");
    // A new counter row leaves the other cost columns null.
    EXPECT_EQ(count("t_packno", "goodsid=2 and zjjj is null"), 1);
    // Nothing on hand: the value moves, the price stays 0.
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock where goodsid=3"), "0.0/4.0/0.0");

    // Each detail row keeps the line's difference, quantity, value and warehouse.
    EXPECT_EQ(text("select group_concat(goodsid||'/'||ywlx||'/'||price||'/'||total||'/'||amount||'/'||store||'/'||bz,"
                   "' ') from (select * from t_bill_detail order by goodsid)"),
              "1/购进调价/1.5/10.0/15.0/总仓/备注1 2/购进调价/2.0/3.0/6.0/分店/备注2 3/购进调价/1.0/4.0/4.0/总仓/备注3");
    EXPECT_EQ(count("t_bill_detail", "bseqid=1 and companyid=5 and tjyf='2024-03'"), 3);
    // The header total is 15 + 6 + 4 = 25.
    EXPECT_DOUBLE_EQ(num("select amount from t_bill_header"), 25);
}

// Each row triggers one refusal, in the order the checks run: partner, handler, a negative
// payment, a negative discount, payment plus discount above the total's size (100 + 0.01 > 100,
// and 90.01 + 10 > 100 on a lowering), and an unknown account.
TEST_F(PriceAdjustTest, ChecksRefuseBeforeAnythingIsWritten) {
    exec("insert into t_yh_detail (yhname,qcje,amount) values ('现金',0,0)");
    const struct {
        double difference, paid, discount;
        const char* partner;
        const char* handler;
        const char* account;
        const char* message;
        HeaderRole role;
    } cases[] = {
        {10, 0, 0, "", "张三", "", "请选择有效【供货单位】", HeaderRole::Partner},
        {10, 0, 0, "宏达批发", "李四", "", "请选择有效【经办人】", HeaderRole::Handler},
        {10, -1, 0, "宏达批发", "张三", "", "结算金额输入正数即可", HeaderRole::Paid},
        {-10, 0, -1, "宏达批发", "张三", "", "优惠金额输入正数即可", HeaderRole::Discount},
        {10, 100, 0.01, "宏达批发", "张三", "", "结算金额大于入库金额,请重新收入", HeaderRole::Paid},
        {-10, 90.01, 10, "宏达批发", "张三", "", "结算金额大于入库金额,请重新收入", HeaderRole::Paid},
        {-10, 100, 0, "宏达批发", "张三", "农行", "请选择有效【付款账户】", HeaderRole::Account},
    };
    // Taken before any line exists, so the final comparison shows the loop left nothing behind.
    const QMap<QString, QStringList> empty = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        addLine(1, c.difference, 10);
        const QMap<QString, QStringList> before = snapshot();
        DocumentHeader h = header(c.paid, c.discount);
        h.partner = QString::fromUtf8(c.partner);
        h.handler = QString::fromUtf8(c.handler);
        h.account = QString::fromUtf8(c.account);
        const PostingOutcome r = PriceAdjustPosting().post(db(), h);
        EXPECT_EQ(r.status, PostingOutcome::Status::Refused);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.role, c.role);
        EXPECT_EQ(snapshot(), before);
        // Clears the line so the next case starts again from one line.
        exec("delete from t_buy_tj");
    }
    EXPECT_EQ(snapshot(), empty);
}

// A line total of ±100.001 against 100 paid plus a 0.004 discount counts as fully settled. No open
// item is left, and each posting writes a journal row.
TEST_F(PriceAdjustTest, ASettlementEqualToTheTotalAfterRoundingPassesEitherWay) {
    for (const double difference : {10.0001, -10.0001}) {
        addLine(1, difference, 10);
        ASSERT_TRUE(post(100, 0.004).posted());
    }
    EXPECT_EQ(count("t_yfjs_detail"), 0);
    EXPECT_EQ(count("t_js_detail"), 2);
}

// The line for deleted goods 2 is dropped: only goods 1 with 2 × 5 = 10 is posted, but the work
// table is still emptied.
TEST_F(PriceAdjustTest, ALineOfDeletedGoodsIsSkippedAndAFailureRollsBackWhole) {
    addLine(1, 2, 5);
    addLine(2, 3, 5);
    exec("delete from t_goods_info where goodsid=2");
    ASSERT_TRUE(post(0).posted());
    EXPECT_EQ(count("t_bill_detail"), 1);
    EXPECT_DOUBLE_EQ(num("select amount from t_bill_header"), 10);
    EXPECT_EQ(count("t_buy_tj"), 0);

    // With nothing paid the posting must write an open item, so the trigger's abort is reached
    // partway through the posting.
    exec("create trigger fail before insert on t_yfjs_detail begin select raise(abort,'模拟故障'); end");
    addLine(1, 2, 5);
    const QMap<QString, QStringList> before = snapshot();
    // The failure reports the posting's own text, and the snapshot shows the whole posting was
    // undone.
    const PostingOutcome r = post(0);
    EXPECT_EQ(r.status, PostingOutcome::Status::Failed);
    EXPECT_EQ(r.message, "调价失败");
    EXPECT_EQ(snapshot(), before);
}

} // namespace
