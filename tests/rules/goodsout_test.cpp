/*
 * Exercises the goods-out postings: the purchase return, which reads t_buy_th, and the other
 * goods-out, which reads t_yd_ck. The purchase-return test first posts two goods-in documents
 * through GoodsInPosting. It then checks that each table reverses by the returned line, with
 * negative ledger, payable and journal amounts and money flowing into the account. Other tests
 * cover stock going negative, a balance brought to zero, a discount-only return, and the order in
 * which each kind refuses a header.
 */
#include "rules/goodsin.h"
#include "support/document_fixture.h"

namespace {

class GoodsOutTest : public DocumentTest {
protected:
    // Defaults to the purchase return and passes no print step.
    PostingOutcome post(const DocumentHeader& h, GoodsOutKind kind = GoodsOutKind::PurchaseReturn) {
        return GoodsOutPosting(kind).post(db(), h);
    }
};

// Two purchases of 10 at 3.00 and at 5.00, both paid, then 5 at 5.00 sent back with 20.00 received: the
// stock loses the line value and re-averages, the payable falls, and the 5.00 not received stays open.
TEST_F(GoodsOutTest, APurchaseReturnAfterTwoPurchasesTurnsEveryTableBack) {
    addLine("t_buy_rk", 1, 3, 10);
    // Each purchase is paid in full, so only the return can leave anything unsettled.
    ASSERT_TRUE(GoodsInPosting(GoodsInKind::Purchase).post(db(), header(30)).posted());
    addLine("t_buy_rk", 1, 5, 10);
    ASSERT_TRUE(GoodsInPosting(GoodsInKind::Purchase).post(db(), header(50)).posted());
    // 20 for 30 + 50 = 80 before the return.
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock"), "20.0/80.0/4.0");

    // Returning 5 at 5 takes 25 off the amount.
    addLine("t_buy_th", 1, 5, 5);
    DocumentHeader h = header(20);
    h.remark = "退回瑕疵";
    const PostingOutcome r = post(h);
    ASSERT_TRUE(r.posted()) << r.detail.toStdString();
    // Number 3 follows the two purchases' numbers 1 and 2.
    EXPECT_EQ(r.bseqid, 3);
    EXPECT_EQ(count("t_buy_th"), 0);

    // 15 remain for 80 − 25 = 55, an average of 55 / 15 = 3.666667; the line value comes off, not
    // the average cost.
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock"), "15.0/55.0/3.666667");
    EXPECT_EQ(text("select store||'/'||total||'/'||amount||'/'||price from t_store"), "总仓/15.0/55.0/3.666667");
    // The return lowers the purchase columns of t_jxc too.
    EXPECT_EQ(text("select totalcg||'/'||amountcg||'/'||total||'/'||amount from t_jxc"), "15.0/55.0/15.0/55.0");
    // The purchase prices stay; both counters move, with the stock's cost after the line.
    EXPECT_EQ(text("select packno||'/'||zjjj||'/'||zdjj||'/'||zgjj||'/'||pjcb from t_packno"),
              "3/5.0/3.0/5.0/3.666667");
    EXPECT_EQ(text("select packthno||'/'||pjcb from t_packthno"), "1/3.666667");

    // Ledger quantity and amount are negative (−5 and −25), at the line price.
    EXPECT_EQ(text("select ywlx||'/'||companyid||'/'||price||'/'||total||'/'||amount||'/'||jbrid||'/'||store||'/'||bz "
                   "from t_bill_detail where bseqid=3"),
              QString("购进退货/5/5.0/-5.0/-25.0/%1/总仓/备注1").arg(handlerId));
    // The header's store is empty; the 20 received is recorded as −20 settled and the 5 not
    // received as −5 unsettled.
    EXPECT_EQ(text("select ywlx||'/'||amount||'/'||yjs||'/'||wjs||'/'||yhje||'/'||store||'/'||bz "
                   "from t_bill_header where bseqid=3"),
              "购进退货/-25.0/-20.0/-5.0/0.0//退回瑕疵");
    // Payable 80 − 25 = 55, settled 80 − 20 = 60, unsettled −5.
    EXPECT_EQ(text("select amountyf||'/'||yfyjs||'/'||yfwjs from t_company_info where companyid=5"),
              "55.0/60.0/-5.0");
    // Unlike the fully settled purchases, the return leaves an open item for the −5.
    EXPECT_EQ(text("select ywlx||'/'||bseqid||'/'||companyinfo||'/'||amount||'/'||yhje||'/'||yjs||'/'||wjs||'/'||bz "
                   "from t_yfjs_detail"),
              "购进退货/3/宏达批发/-25.0/0.0/-20.0/-5.0/退回瑕疵");
    // Settlement number 3 follows the purchases' 1 and 2, with amounts signed like the header.
    EXPECT_EQ(text("select jsbseqid||'/'||jslx||'/'||amount||'/'||jsamount||'/'||yjs||'/'||wjs "
                   "from t_js_detail where bseqid=3"),
              "3/应付/-25.0/-20.0/-20.0/-5.0");
    // Money comes in: sr and srzh are set and zc stays null.
    EXPECT_EQ(text("select szlb||'/'||szxm||'/'||jsbseqid||'/'||sr||'/'||srzh||'/'||amount||'/'||ifnull(zc,'-') "
                   "from t_sz_detail where bseqid=3"),
              "收入/收退货款/3/20.0/现金/-25.0/-");
    // The cash account paid out 30 + 50 = 80 and received 20 back, so its balance is 20 − 80 =
    // −60.
    EXPECT_EQ(text("select zc||'/'||sr||'/'||amount from t_yh_detail where yhname='现金'"), "80.0/20.0/-60.0");
}

// The other goods-out: its family, item and message; a goods without stock goes negative at the line price,
// and a balance brought to exactly 0 keeps its amount at price 0.
TEST_F(GoodsOutTest, TheOtherGoodsOutPostsAsAReturnWithItsOwnFamilyItemAndMessage) {
    // Goods 1 holds 4 for 10; goods 2 has no stock row.
    exec("insert into t_stock (goodsid,total,amount,price) values (1,4,10,2.5)");
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,4,10,2.5)");
    addLine("t_yd_ck", 1, 2, 4);
    addLine("t_yd_ck", 2, 1.5, 2);
    ASSERT_TRUE(post(header(11), GoodsOutKind::Other).posted());
    // 4 − 4 = 0 remain, with 10 − 2 × 4 = 2 still in the amount.
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock where goodsid=1"), "0.0/2.0/0.0");
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store where goodsid=2"), "-2.0/-3.0/1.5");
    // The yd columns move and the purchase columns stay null.
    EXPECT_EQ(text("select totalyd||'/'||amountyd||'/'||ifnull(totalcg,'-') from t_jxc where goodsid=2"),
              "-2.0/-3.0/-");
    EXPECT_EQ(text("select packthno||'/'||pjcb from t_packthno where goodsid=2"), "1/1.5");
    // The amount is −(8 + 3) = −11; receiving 11 leaves 0 unsettled.
    EXPECT_EQ(text("select ywlx||'/'||amount||'/'||wjs from t_bill_header"), "异动出库/-11.0/0.0");
    // Nothing is left open, so no open item is written.
    EXPECT_EQ(count("t_yfjs_detail"), 0);
    EXPECT_EQ(text("select szxm||'/'||sr from t_sz_detail"), "异动收入/11.0");

    exec("create trigger fail before delete on t_yd_ck begin select raise(abort,'x'); end");
    addLine("t_yd_ck", 1, 5, 1);
    const QMap<QString, QStringList> before = snapshot();
    // The failure message is this kind's own, and the snapshot shows that nothing changed.
    EXPECT_EQ(post(header(5), GoodsOutKind::Other).message, "异动出库失败");
    EXPECT_EQ(snapshot(), before);
}

// Nothing received, only a discount: the journal row carries 0 received, the cash book still books 0.
TEST_F(GoodsOutTest, ADiscountOnlyReturnLeavesTheRestOpen) {
    // 10 × 5 = 50 is returned; header(0, 5) receives nothing and gives a discount of 5.
    addLine("t_buy_th", 1, 10, 5);
    ASSERT_TRUE(post(header(0, 5)).posted());
    // The settled figure counts the discount as −5, leaving −45 open.
    EXPECT_EQ(text("select amount||'/'||yjs||'/'||wjs||'/'||yhje from t_bill_header"), "-50.0/-5.0/-45.0/-5.0");
    EXPECT_EQ(text("select jsamount||'/'||yhje from t_js_detail"), "0.0/-5.0");
    EXPECT_EQ(text("select sr||'/'||szxm from t_sz_detail"), "0.0/收退货款");
    EXPECT_DOUBLE_EQ(num("select wjs from t_yfjs_detail"), -45);
    // Receiving 0 leaves the cash account at 0 in and a balance of 0, with nulls read as 0.
    EXPECT_EQ(text("select ifnull(sr,0)||'/'||ifnull(amount,0) from t_yh_detail where yhname='现金'"), "0.0/0.0");
}

// Unlike the goods-in cases, there is no discount field; only the payment varies.
struct RefusalCase {
    GoodsOutKind kind;
    const char* store;
    const char* partner;
    const char* handler;
    double paid;
    const char* account;
    const char* message;
    HeaderRole role;
};

TEST_F(GoodsOutTest, ChecksRefuseInEachKindsOrderAndWriteNothing) {
    const GoodsOutKind R = GoodsOutKind::PurchaseReturn, O = GoodsOutKind::Other;
    // With everything empty, the return refuses the warehouse and the other kind refuses the
    // partner. For the return, an empty warehouse is refused first, but a named unknown one only
    // after the payment, partner and handler checks, with a different message. The account message
    // depends on the kind.
    const RefusalCase cases[] = {
        {R, "", "", "", 100, "", "请选择有效【退货仓库】", HeaderRole::Warehouse},
        {O, "", "", "", 100, "", "请选择有效【购货单位】", HeaderRole::Partner},
        // The purchase return weighs the settlement before the partner, the other goods-out after the store.
        {R, "后库", "", "", 100.01, "", "结算金额大于退货金额,请重新收入", HeaderRole::Paid},
        {O, "后库", "宏达批发", "张三", 100.01, "", "请选择有效【出库仓库】", HeaderRole::Warehouse},
        {R, "后库", "无名", "张三", 100, "", "请选择有效【退回单位】", HeaderRole::Partner},
        {R, "后库", "宏达批发", "李四", 100, "", "请选择有效【经办人】", HeaderRole::Handler},
        {R, "后库", "宏达批发", "张三", 100, "", "请选择有效【存放仓库】", HeaderRole::Warehouse},
        {O, "总仓", "宏达批发", "张三", 100.01, "", "结算金额大于退货金额,请重新收入", HeaderRole::Paid},
        {R, "总仓", "宏达批发", "张三", -1, "", "结算金额输入正数即可", HeaderRole::Paid},
        {R, "总仓", "宏达批发", "张三", 100, "农行", "请选择有效【收款账户】", HeaderRole::Account},
        {O, "总仓", "宏达批发", "张三", 100, "农行", "请选择有效【付款账户】", HeaderRole::Account},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.message);
        const PostingKind& posting = GoodsOutPosting(c.kind);
        addLine(posting.workTable, 1, 50, 2);
        DocumentHeader h = header(c.paid);
        h.store = QString::fromUtf8(c.store);
        h.partner = QString::fromUtf8(c.partner);
        h.handler = QString::fromUtf8(c.handler);
        h.account = QString::fromUtf8(c.account);
        const PostingOutcome r = posting.post(db(), h);
        EXPECT_EQ(r.status, PostingOutcome::Status::Refused);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.role, c.role);
        // A refusal keeps the line and writes nothing.
        EXPECT_EQ(count(posting.workTable), 1);
        EXPECT_EQ(count("t_bill_header") + count("t_stock") + count("t_yh_detail"), 0);
        exec("delete from " + posting.workTable);
    }
}

} // namespace
