/*
 * Posts retail sales with PostRetailSale and returns with PostRetailReturn against a DocumentTest
 * database, then checks every row they leave. A ticket is staged row by row in t_sale, or in
 * t_sale_ls_th for returns, and stock is seeded per warehouse in t_store and overall in t_stock.
 * t_jbsz rows switch the point rules. A posting empties its staging table and ends outside a
 * transaction, while a refusal or failure leaves snapshot() unchanged. The walk-in customer, the
 * warehouse average cost and the member's points, wallet and visit count are traced through both
 * directions.
 */
#include "data/f_dm.h"
#include "rules/retailsale.h"
#include "support/document_fixture.h"

namespace {

class RetailSaleTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Member 7 holds card 8001 with 10 points, a wallet of 50 and 3 visits; the tests follow
        // these three figures.
        exec("insert into t_member (memberid,card,member,jf,dzqb,xfcs) values (7,'8001','王五',10,50,3)");
    }
    // Stages a ticket line whose amount is price × quantity rounded to six places, so 75.5 / 3 × 3
    // stays 75.5.
    void sell(int goodsid, const QString& store, double price, double quantity, const QString& bz = {}) {
        exec("insert into t_sale (goodsid,goods,store,price,total,amount,bz) values (:a,:b,:s,:p,:q,:m,:z)",
             {{"a", goodsid},
              {"b", QStringLiteral("商品%1").arg(goodsid)},
              {"s", store},
              {"p", price},
              {"q", quantity},
              {"m", RoundTo6(price * quantity)},
              {"z", bz}});
    }
    // The seeded price is the average amount / total, computed in SQL.
    void stock(const QString& table, const QString& store, int goodsid, double total, double amount) {
        if (table == "t_store")
            exec("insert into t_store (store,goodsid,total,amount,price) values (:s,:g,:t,:a,:a/:t)",
                 {{"s", store}, {"g", goodsid}, {"t", total}, {"a", amount}});
        else
            exec("insert into t_stock (goodsid,total,amount,price) values (:g,:t,:a,:a/:t)",
                 {{"g", goodsid}, {"t", total}, {"a", amount}});
    }
    // Paid exactly in cash.
    static RetailPayment cash(double total) {
        RetailPayment p;
        p.total = p.due = p.received = total;
        return p;
    }
    // Only the card is set; the other party fields stay empty and the date is null.
    PostingOutcome post(const RetailPayment& pay, const QString& card = {}) {
        return PostRetailSale(db(), pay, {card, QString(), QString(), QDate()});
    }
    // Joins the columns with '/' in SQL, so a row compares as one string such as 7.0/17.5/2.5.
    std::string row(const QString& columns, const QString& from) {
        return text("select " + QString(columns).replace(",", "||'/'||") + " from " + from).toStdString();
    }
};

TEST_F(RetailSaleTest, ATicketWithDiscountMemberAndEveryPaymentWritesEveryTable) {
    exec("update t_goods_info set dpjfqy=0 where goodsid=3");
    exec("insert into t_jbsz (ZHENGDAN,ZHENGDANJIFEN,ZHENGDANBEISHU,DANPIN) values (1,10,1,0)");
    stock("t_store", "总仓", 1, 10, 25);
    stock("t_stock", "", 1, 12, 33); // its own average differs from the warehouse's
    stock("t_store", "总仓", 3, 1, 2);
    stock("t_stock", "", 3, 1, 2);
    sell(1, "总仓", 4, 3);
    sell(2, "分店", 5, 2, "赠"); // no stock anywhere yet
    sell(3, "总仓", 3, 1);       // sells the warehouse out
    // Due 22.5 is 25 at 90; it is met by 10 from the wallet, 2 by bank card, 0.5 of rounding and
    // 10 in cash, which is 15 received less 5 change.
    RetailPayment pay;
    pay.discount = 90;
    pay.total = 25;
    pay.due = 22.5;
    pay.rounding = 0.5;
    pay.wallet = 10;
    pay.bankCard = 2;
    pay.received = 15;
    pay.change = 5;
    const PostingOutcome r = PostRetailSale(db(), pay, {"8001", "张三", "老顾客", QDate(2024, 3, 20)});
    ASSERT_TRUE(r.posted()) << r.detail.toStdString();
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(r.bseqid, 1);

    EXPECT_EQ(row("companyid,khmc,pym", "t_company_info where companyinfo='散客'"), "6/销售商/sk");
    EXPECT_EQ(count("t_kh_class", "khmc='销售商' and ParentName='全部' and IsBase=0"), 1);

    // Cost follows the warehouse average: 3 × 2.5 = 7.5 leaves 7 units and 17.5 there, and 33 -
    // 7.5 = 25.5 over 9 units in t_stock gives an average of 2.833333.
    EXPECT_EQ(row("total,amount,price", "t_store where store='总仓' and goodsid=1"), "7.0/17.5/2.5");
    EXPECT_EQ(row("total,amount,price", "t_stock where goodsid=1"), "9.0/25.5/2.833333");
    // Goods 2 had no rows, so both are created at -2 units with zero amount and price.
    EXPECT_EQ(row("total,amount,price", "t_store where store='分店' and goodsid=2"), "-2.0/0.0/0.0");
    EXPECT_EQ(row("total,amount,price", "t_stock where goodsid=2"), "-2.0/0.0/0.0");
    EXPECT_EQ(row("total,amount,price", "t_store where store='总仓' and goodsid=3"), "0.0/0.0/0.0");
    EXPECT_EQ(row("total,amount,price", "t_stock where goodsid=3"), "0.0/0.0/0.0");

    const QString jxc = "totalls,amountls,total,amount,lsml,lsmll";
    // The 90 discount takes the price from 4 to 3.6, so 3 units bring 10.8 against a cost of 7.5:
    // margin 3.3 and rate 3.3 / 10.8 × 100 = 30.555556.
    EXPECT_EQ(row(jxc, "t_jxc where goodsid=1"), "3.0/10.8/-3.0/-7.5/3.3/30.555556");
    // Without cost the whole 9 is margin and the rate is 100.
    EXPECT_EQ(row(jxc, "t_jxc where goodsid=2"), "2.0/9.0/-2.0/0.0/9.0/100.0");
    EXPECT_EQ(row(jxc, "t_jxc where goodsid=3"), "1.0/2.7/-1.0/-2.0/0.7/25.925926");

    const QString line = "bseqid,ywlx,companyid,price,total,amount,memberid,userid,cxyid,cb,ml,mll,store,"
                         "(jbrid is null),jjtc,fsrq,czrq,tjyf,bz,(jf is null),jfbs";
    EXPECT_EQ(row(line, "t_bill_detail where goodsid=1"),
              QStringLiteral("1/零售出库/6/3.6/3.0/10.8/7/1/%1/7.5/3.3/30.555556/总仓/1/1.5/"
                             "2024-03-20 00:00:00/2024-03-31 10:00:00/2024-03//1/1")
                  .arg(handlerId).toStdString());
    // jfbs is 1 for goods earning per-item points and 0 for goods 3, whose dpjfqy is 0.
    EXPECT_EQ(row("price,cb,ml,mll,store,bz,jfbs", "t_bill_detail where goodsid=2"), "4.5/0.0/9.0/100.0/分店/赠/1");
    EXPECT_EQ(row("cb,ml,mll,jfbs", "t_bill_detail where goodsid=3"), "2.0/0.7/25.925926/0");
    EXPECT_EQ(count("t_bill_detail", "bseqid=1"), 3);

    // pjcb is t_stock's new average, not the warehouse's, and a sale draws only the t_packthno
    // counter.
    EXPECT_EQ(row("packthno,pjcb", "t_packthno where goodsid=1"), "1/2.833333");
    EXPECT_EQ(row("packthno,pjcb", "t_packthno where goodsid=2"), "1/0.0");
    EXPECT_EQ(count("t_packno"), 0);

    // zkje is 25 - 22.5, and the payment columns split the due: mlje the rounding, xjje the cash,
    // ylje the bank card and czje the wallet; bz and fsrq come from the party given to
    // PostRetailSale.
    EXPECT_EQ(row("bseqid,ywlx,companyid,zdzk,zkje,card,amount,yjs,wjs,yhje,mlje,xjje,ylje,czje,ssje,zlje,"
                  "userid,jbrid,quote(store),fsrq,czrq,jfamount,kdsl,bz,qxjb",
                  "t_bill_header"),
              QStringLiteral("1/零售出库/6/90.0/2.5/8001/22.5/22.5/0.0/0.0/0.5/10.0/2.0/10.0/15.0/5.0/1/%1/''/"
                             "2024-03-20 00:00:00/2024-03-31 10:00:00/1.0/1/老顾客/0")
                  .arg(handlerId).toStdString());

    // Whole-ticket points: Trunc((22.5 - 2.7) / 10) × 1.
    EXPECT_EQ(row("xfcs,jf,dzqb", "t_member"), "4/11.0/40.0");
    // The member log keeps the header amount, the points gained and the wallet spent as a
    // negative.
    EXPECT_EQ(row("card,cznr,amount,xfjf,xfqb,fsrq,userid,bseqid,bz", "t_member_gz"),
              "8001/零售出库/22.5/1.0/-10.0/2024-03-31 10:00:00/1/1/老顾客");

    // A retail sale writes no settlement or bank rows.
    for (const char* untouched : {"t_yfjs_detail", "t_ysjs_detail", "t_js_detail", "t_sz_detail", "t_yh_detail"})
        EXPECT_EQ(count(untouched), 0) << untouched;
    EXPECT_EQ(count("t_sale"), 0);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(RetailSaleTest, PointsFollowThePerItemOrTheWholeTicketRule) {
    exec("update t_goods_info set dpjfqy=0 where goodsid=3");
    struct Case {
        const char* settings; // values of DANPIN,DANPINBEISHU,ZHENGDAN,ZHENGDANJIFEN,ZHENGDANBEISHU
        const char* jf;       // of the goods-1 line
        const char* jfamount;
        const char* memberPoints;
    };
    // Goods 1: dpjf 2, quantity 3, 75.5; goods 3 earns no per-item points, 20.
    const Case cases[] = {
        {"1,2,0,0,0", "12.0", "12.0", "22.0"},
        {"1,2.5,0,0,0", "12.0", "12.0", "22.0"}, // the factor rounds halves to even
        {"0,2,1,10,1", "-", "7.0", "17.0"},      // Trunc(75.5 / 10)
        {"1,2,1,10,1", "12.0", "12.0", "22.0"},  // per-item replaces whole-ticket
        {"0,2,1,0,1", "-", "-", "10.0"},         // a divisor of 0 turns the rule off
        {"0,2,0,10,1", "-", "-", "10.0"},
    };
    // Each case rebuilds the single settings row, resets the points to 10 and posts a new ticket,
    // found again through the highest bseqid.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        exec("delete from t_jbsz");
        exec(QStringLiteral("insert into t_jbsz (DANPIN,DANPINBEISHU,ZHENGDAN,ZHENGDANJIFEN,ZHENGDANBEISHU) "
                            "values (%1)")
                 .arg(c.settings));
        exec("update t_member set jf=10");
        // Goods 1, with dpjf 2 over 3 units and factor 2, earns 2 × 3 × 2 = 12; goods 3's 20 stays
        // out of whole-ticket points.
        sell(1, "总仓", 75.5 / 3, 3);
        sell(3, "总仓", 20, 1);
        ASSERT_TRUE(post(cash(95.5), "8001").posted());
        const int n = scalar("select max(bseqid) from t_bill_header").toInt();
        EXPECT_EQ(text("select ifnull(jf,'-')||'/'||jfbs from t_bill_detail where goodsid=1 and bseqid=:a",
                       {{"a", n}}),
                  QString(c.jf) + "/1");
        EXPECT_EQ(text("select ifnull(jfamount||'','-') from t_bill_header where bseqid=:a", {{"a", n}}), c.jfamount);
        EXPECT_EQ(text("select jf||'' from t_member"), c.memberPoints);
        // The member log carries the header's points, or none when the header has none.
        EXPECT_EQ(text("select ifnull(xfjf||'','-') from t_member_gz where bseqid=:a", {{"a", n}}), c.jfamount);
    }
}

TEST_F(RetailSaleTest, ARefusalWritesNothingAndNamesTheBoxToFocus) {
    sell(1, "总仓", 12.34, 1);
    struct Case {
        QString card;
        double wallet;
        double change;
        QString message;
        HeaderRole role;
    };
    // A change of -0.01 means too little was received; any wallet payment needs the card of a
    // known member holding at least that balance.
    const Case cases[] = {
        {"", 0, -0.01, "应收金额:12.00,实收金额不足，请重新输入！", HeaderRole::Received},
        {"", 5, 0, "您选择的的是会员充值卡付款,请回到销售窗口选择一个会员", HeaderRole::Wallet},
        {"9999", 5, 0, "您选择的的是会员充值卡无效,请回到销售窗口重新选择消费会员", HeaderRole::Wallet},
        {"8001", 50.01, 0, "您输入的会员充值卡金额超出卡本身余额，请重新输入", HeaderRole::Wallet},
    };
    const QMap<QString, QStringList> before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Rounding 0.34 lowers the due to the 12.00 quoted in the shortfall message.
        RetailPayment pay = cash(12.34);
        pay.rounding = 0.34;
        pay.wallet = c.wallet;
        pay.change = c.change;
        const PostingOutcome r = post(pay, c.card);
        EXPECT_EQ(r.status, PostingOutcome::Status::Refused);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.role, c.role);
        EXPECT_EQ(snapshot(), before);
    }
    // The whole balance may be spent; a change of exactly 0 passes.
    RetailPayment pay = cash(12.34);
    pay.wallet = 50;
    pay.received = 0;
    pay.change = 37.66;
    // The wallet's 50 exceeds the due by 37.66, which is given back as change, and the balance
    // ends at exactly 0.
    ASSERT_TRUE(post(pay, "8001").posted());
    EXPECT_EQ(text("select dzqb||'' from t_member"), "0.0");
}

// A balance built up by top-ups as older files store them, unrounded (60.599999999999994), pays exactly the
// figure it shows; a cent more is still refused.
TEST_F(RetailSaleTest, AWalletPaysExactlyItsBalanceAfterSeveralTopUps) {
    exec("update t_member set dzqb=0");
    for (const double topUp : {10.1, 20.2, 30.3})
        exec("update t_member set dzqb=dzqb+:x", {{"x", topUp}});
    // The stored sum really lies below 60.6, so posting 60.6 passes only because the balance check
    // does not compare the raw doubles.
    ASSERT_LT(num("select dzqb from t_member"), 60.6);
    sell(1, "总仓", 60.6, 1);
    RetailPayment pay = cash(60.6);
    pay.received = 0;
    pay.wallet = 60.61;
    EXPECT_EQ(post(pay, "8001").status, PostingOutcome::Status::Refused);
    pay.wallet = 60.6;
    const PostingOutcome r = post(pay, "8001");
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_EQ(text("select dzqb||'' from t_member"), "0.0");
}

TEST_F(RetailSaleTest, AFailureMidwayLeavesEveryTableAndTheTicketAsTheyWere) {
    stock("t_store", "总仓", 1, 10, 25);
    sell(1, "总仓", 4, 3);
    sell(2, "总仓", 5, 1);
    // The trigger fails the member log insert, so everything already written for the ticket must
    // be undone.
    exec("create trigger fail before insert on t_member_gz begin select raise(abort,'模拟故障'); end");
    const QMap<QString, QStringList> before = snapshot();
    const PostingOutcome r = post(cash(17), "8001");
    EXPECT_EQ(r.status, PostingOutcome::Status::Failed);
    EXPECT_EQ(r.message, "零售失败");
    // detail carries the database's error text while message stays generic.
    EXPECT_TRUE(r.detail.contains("模拟故障")) << r.detail.toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(RetailSaleTest, AGoodsDeletedFromTheTicketCountsInTheTotalOnlyAndTheWalkInCustomerIsMadeOnce) {
    // An empty ticket is reported Empty before the walk-in customer is created.
    ASSERT_TRUE(post(cash(0)).status == PostingOutcome::Status::Empty);
    EXPECT_EQ(count("t_company_info", "companyinfo='散客'"), 0);
    sell(1, "总仓", 4, 1);
    // Goods 99 has its 6 in the header amount 10 but gets no detail, t_jxc, t_stock or t_store
    // row.
    sell(99, "总仓", 6, 1);
    ASSERT_TRUE(post(cash(10)).posted());
    sell(2, "总仓", 1, 1);
    // The second posting reuses the walk-in customer and its class.
    ASSERT_TRUE(post(cash(1)).posted());
    EXPECT_EQ(text("select group_concat(amount,'/') from t_bill_header"), "10.0/1.0");
    EXPECT_EQ(count("t_bill_detail", "goodsid=99"), 0);
    EXPECT_EQ(count("t_jxc", "goodsid=99") + count("t_stock", "goodsid=99") + count("t_store", "goodsid=99"), 0);
    EXPECT_EQ(count("t_company_info", "companyinfo='散客'"), 1);
    EXPECT_EQ(count("t_kh_class", "khmc='销售商'"), 1);
    // No card: no member row is touched and no memberid written.
    EXPECT_EQ(count("t_member_gz"), 0);
    EXPECT_EQ(count("t_bill_detail", "memberid is not null"), 0);
}

class RetailReturnTest : public RetailSaleTest {
protected:
    // Stages a return line as sell does but without a warehouse; the whole return goes to the
    // warehouse given to PostRetailReturn.
    void giveBack(int goodsid, double price, double quantity, const QString& bz = {}) {
        exec("insert into t_sale_ls_th (goodsid,goods,price,total,amount,bz) values (:a,:b,:p,:q,:m,:z)",
             {{"a", goodsid},
              {"b", QStringLiteral("商品%1").arg(goodsid)},
              {"p", price},
              {"q", quantity},
              {"m", RoundTo6(price * quantity)},
              {"z", bz}});
    }
    // Passes a warehouse, a card and a salesperson name, with a null date.
    PostingOutcome giveBackPost(const QString& store, const QString& card = {}, const QString& salesperson = {}) {
        return PostRetailReturn(db(), {store, card, salesperson, QDate()});
    }
};

TEST_F(RetailReturnTest, AReturnAfterASaleMirrorsItInEveryTable) {
    exec("update t_goods_info set dpjfqy=0 where goodsid=3");
    exec("insert into t_jbsz (ZHENGDAN,ZHENGDANJIFEN,ZHENGDANBEISHU,DANPIN) values (1,10,1,0)");
    stock("t_store", "总仓", 1, 10, 40);
    stock("t_stock", "", 1, 10, 40);
    sell(1, "总仓", 6, 3);
    // The sale takes 3 units at average 4, so 7 units and 28 remain, and earns Trunc(18 / 10) = 1
    // point.
    ASSERT_TRUE(post(cash(18), "8001").posted());
    ASSERT_EQ(text("select jf||'' from t_member"), "11.0");

    giveBack(1, 6, 1, "瑕疵");
    giveBack(1, 6, 2); // the second line costs the warehouse's average after the first
    giveBack(2, 5, 1); // never held in that warehouse: cost 0
    giveBack(3, 3, 1); // earns no per-item points
    giveBack(99, 4, 1); // deleted since: only in the refund
    const PostingOutcome r = PostRetailReturn(db(), {"总仓", "8001", "张三", QDate(2024, 3, 25)});
    ASSERT_TRUE(r.posted()) << r.detail.toStdString();
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(r.bseqid, 2);

    // Returned lines cost 1 × 4 and 2 × 4, bringing the warehouse back to 10 units and 40, and
    // t_stock likewise.
    EXPECT_EQ(row("total,amount,price", "t_store where store='总仓' and goodsid=1"), "10.0/40.0/4.0");
    EXPECT_EQ(row("total,amount,price", "t_stock where goodsid=1"), "10.0/40.0/4.0");
    EXPECT_EQ(row("total,amount,price", "t_store where store='总仓' and goodsid=2"), "1.0/0.0/0.0");
    EXPECT_EQ(row("total,amount,price", "t_stock where goodsid=2"), "1.0/0.0/0.0");
    const QString jxc = "totalls,amountls,total,amount,lsml,lsmll";
    // For goods 1 the sale and the return cancel out in t_jxc.
    EXPECT_EQ(row(jxc, "t_jxc where goodsid=1"), "0.0/0.0/0.0/0.0/0.0/0.0");
    // Goods 2 comes back for 5 at no cost: margin -5 at rate 100, with one unit in at zero amount.
    EXPECT_EQ(row(jxc, "t_jxc where goodsid=2"), "-1.0/-5.0/1.0/0.0/-5.0/100.0");

    const QString line = "ywlx,companyid,price,total,amount,memberid,userid,cxyid,cb,ml,mll,store,jjtc,fsrq,czrq,"
                         "tjyf,bz,(jf is null),jfbs";
    EXPECT_EQ(row(line, "t_bill_detail where bseqid=2 and bz='瑕疵'"),
              QStringLiteral("零售退回/6/6.0/-1.0/-6.0/7/1/%1/-4.0/-2.0/33.333333/总仓/-0.5/2024-03-25 00:00:00/"
                             "2024-03-31 10:00:00/2024-03/瑕疵/1/1")
                  .arg(handlerId)
                  .toStdString());
    // Cost -8 against -12 leaves margin -4 and rate 4 / 12 × 100 = 33.333333.
    EXPECT_EQ(row("total,amount,cb,ml,mll", "t_bill_detail where bseqid=2 and goodsid=1 and bz=''"),
              "-2.0/-12.0/-8.0/-4.0/33.333333");
    EXPECT_EQ(row("cb,ml,mll", "t_bill_detail where bseqid=2 and goodsid=2"), "0.0/-5.0/100.0");
    EXPECT_EQ(row("jfbs", "t_bill_detail where bseqid=2 and goodsid=3"), "0");
    EXPECT_EQ(count("t_bill_detail", "bseqid=2"), 4);

    // Both counters per posted line; the sale drew the first return counter.
    EXPECT_EQ(row("packno,pjcb", "t_packno where goodsid=1"), "2/4.0");
    EXPECT_EQ(row("packthno,pjcb", "t_packthno where goodsid=1"), "3/4.0");
    EXPECT_EQ(row("packno,packthno", "t_packno join t_packthno using (goodsid) where goodsid=2"), "1/1");

    // Refund 30 paid in cash; whole-ticket points -Trunc((30 - 3) / 10).
    EXPECT_EQ(row("bseqid,ywlx,companyid,zdzk,(zkje is null),card,amount,yjs,wjs,yhje,mlje,xjje,ylje,(czje is null),"
                  "ssje,zlje,userid,jbrid,store,fsrq,czrq,jfamount,(kdsl is null),bz,qxjb,(qxfsrq is null)",
                  "t_bill_header where bseqid=2"),
              QStringLiteral("2/零售退回/6/100.0/1/8001/-30.0/-30.0/0.0/0.0/0.0/-30.0/0.0/1/-30.0/0.0/1/%1/总仓/"
                             "2024-03-25 00:00:00/2024-03-31 10:00:00/-2.0/1//0/1")
                  .arg(handlerId)
                  .toStdString());
    // Visits stay at the sale's 4, the points drop by 2 and the wallet is untouched.
    EXPECT_EQ(row("xfcs,jf,dzqb", "t_member"), "4/9.0/50.0");
    EXPECT_EQ(row("card,cznr,amount,xfjf,(xfqb is null),fsrq,userid,bseqid,bz", "t_member_gz where bseqid=2"),
              "8001/零售退回/-30.0/-2.0/1/2024-03-31 10:00:00/1/2/");
    // The staged return lines are cleared and the sale's walk-in customer is reused.
    EXPECT_EQ(count("t_sale_ls_th"), 0);
    EXPECT_EQ(count("t_company_info", "companyinfo='散客'"), 1);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(RetailReturnTest, PointsComeBackByTheSaleRules) {
    exec("update t_goods_info set dpjfqy=0 where goodsid=3");
    struct Case {
        const char* settings; // DANPIN,DANPINBEISHU,ZHENGDAN,ZHENGDANJIFEN,ZHENGDANBEISHU
        int goodsid;          // returned: 3 units of goods 1 (earning) or of goods 3
        const char* jfamount;
        const char* memberPoints;
    };
    const Case cases[] = {
        {"1,2,0,0,0", 1, "-12.0", "-2.0"},
        {"1,2,1,10,1", 1, "-12.0", "-2.0"}, // per-item replaces whole-ticket
        {"1,2,0,0,0", 3, "0.0", "10.0"},    // nothing earns per item
        {"0,2,1,10,1", 1, "-3.0", "7.0"},   // Trunc(30 / 10)
        {"0,2,1,0,1", 1, "-", "10.0"},      // a divisor of 0 turns the rule off
    };
    // Each case rebuilds the settings row, restores 10 points and returns one goods into 分店.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        exec("delete from t_jbsz");
        exec(QStringLiteral("insert into t_jbsz (DANPIN,DANPINBEISHU,ZHENGDAN,ZHENGDANJIFEN,ZHENGDANBEISHU) "
                            "values (%1)")
                 .arg(c.settings));
        exec("update t_member set jf=10");
        // 3 units at 10: per-item points of 2 × 3 × 2 = 12 are taken back, which can leave the
        // member at 10 - 12 = -2.
        giveBack(c.goodsid, 10, 3);
        const PostingOutcome r = giveBackPost("分店", "8001");
        ASSERT_TRUE(r.posted()) << r.detail.toStdString();
        EXPECT_EQ(text("select ifnull(jfamount||'','-') from t_bill_header where bseqid=:a", {{"a", r.bseqid}}),
                  c.jfamount);
        EXPECT_EQ(text("select jf||'' from t_member"), c.memberPoints);
    }
}

TEST_F(RetailReturnTest, AWarehouseNotInTheTreeOrAFailureWritesNothing) {
    // The warehouse is checked before the lines: an empty return is refused too, and with a warehouse it
    // does nothing.
    for (const QString& store : {QString(), QStringLiteral("旧仓")}) {
        const PostingOutcome r = giveBackPost(store);
        EXPECT_EQ(r.status, PostingOutcome::Status::Refused);
        EXPECT_EQ(r.role, HeaderRole::Warehouse);
    }
    EXPECT_EQ(giveBackPost("总仓").status, PostingOutcome::Status::Empty);
    giveBack(1, 6, 1);
    const QMap<QString, QStringList> before = snapshot();
    for (const QString& store : {QString(), QStringLiteral("旧仓")}) {
        const PostingOutcome r = giveBackPost(store);
        EXPECT_EQ(r.status, PostingOutcome::Status::Refused);
        EXPECT_EQ(r.message, "请选择有效【退回仓库】");
        EXPECT_EQ(r.role, HeaderRole::Warehouse);
        EXPECT_EQ(snapshot(), before);
    }
    exec("create trigger fail before insert on t_member_gz begin select raise(abort,'模拟故障'); end");
    const QMap<QString, QStringList> armed = snapshot();
    // With a failing member log insert the return rolls back and reports its own generic message.
    const PostingOutcome r = giveBackPost("总仓", "8001");
    EXPECT_EQ(r.status, PostingOutcome::Status::Failed);
    EXPECT_EQ(r.message, "零售退回失败");
    EXPECT_EQ(snapshot(), armed);
    // A card no member holds books no member, yet the header keeps it.
    exec("drop trigger fail");
    ASSERT_TRUE(giveBackPost("总仓", "9999").posted());
    EXPECT_EQ(text("select card from t_bill_header"), "9999");
    EXPECT_EQ(count("t_bill_detail", "memberid is not null") + count("t_member_gz"), 0);
}

} // namespace
