/*
 * Tests wholesale issue and return posting through WholesalePosting: each test fills the t_sale_ck
 * or t_sale_th work table with lines, posts a DocumentHeader, and reads back the stock, warehouse,
 * ledger, settlement and cash tables as slash-joined text. Posting empties the work table, moves
 * both stock balances, writes the document header and lines, and books payment against the partner
 * and the chosen account. The last test checks that each refusal writes nothing and that a failure
 * leaves every table as its snapshot had it.
 */
#include "rules/wholesale.h"
#include "support/document_fixture.h"

namespace {

class WholesaleTest : public DocumentTest {
protected:
    // Builds a fresh posting of the given direction for each call.
    PostingOutcome post(WholesaleKind kind, const DocumentHeader& h) {
        return WholesalePosting(kind).post(db(), h);
    }
    // Issues are entered in t_sale_ck and returns in t_sale_th; tests use this to fill and clear
    // the right work table.
    static const char* table(WholesaleKind kind) {
        return kind == WholesaleKind::Issue ? "t_sale_ck" : "t_sale_th";
    }
};

// 10 in 总仓 at 2.00 and 10 in 分店 at 4.00 (the total stock at 3.00). Four sold from 总仓 at 5.00, paid in
// full: both stocks lose 8.00 at the warehouse's cost, the margin is 12.00. One comes back at 5.00 with 3.00
// paid back: the total stock takes it at its own 3.25, the warehouse and the margin at its 2.00.
TEST_F(WholesaleTest, AnIssueThenAReturnOfOneGoodsMoveEveryTable) {
    exec("insert into t_stock (goodsid,total,amount,price) values (1,20,60,3)");
    exec("insert into t_store (store,goodsid,total,amount,price) values "
         "('总仓',1,10,20,2),('分店',1,10,40,4)");
    exec("insert into t_packno (goodsid,packno,zjjj,zdjj,zgjj,pjcb) values (1,2,2.5,2,4,3)");
    // One line of goods 1 at price 5.00 and quantity 4, so the document amount is 20.00.
    addLine("t_sale_ck", 1, 5, 4);
    DocumentHeader h = header(20);
    h.remark = "批发";
    const PostingOutcome issued = post(WholesaleKind::Issue, h);
    ASSERT_TRUE(issued.posted()) << issued.detail.toStdString();
    EXPECT_EQ(count("t_sale_ck"), 0);

    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store where store='总仓'"), "6.0/12.0/2.0");
    // The total stock loses 8.00 at the warehouse cost rather than its own 3.00: 60 − 8 = 52 over
    // 16 units gives 3.25.
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock"), "16.0/52.0/3.25");
    // mll is the margin as a percent of the sales amount: 12 / 20 × 100 = 60.
    EXPECT_EQ(text("select totalxs||'/'||amountxs||'/'||total||'/'||amount||'/'||ml||'/'||mll from t_jxc"),
              "4.0/20.0/-4.0/-8.0/12.0/60.0");
    EXPECT_EQ(
        text("select ywlx||'/'||companyid||'/'||price||'/'||total||'/'||amount||'/'||cb||'/'||ml||'/'||mll"
             "||'/'||jbrid||'/'||store||'/'||bz from t_bill_detail"),
        QString("销售出库/5/5.0/4.0/20.0/8.0/12.0/60.0/%1/总仓/备注1").arg(handlerId));
    // The purchase prices stay; both counters move and take the stock's cost after the line.
    EXPECT_EQ(text("select packno||'/'||zjjj||'/'||zdjj||'/'||zgjj||'/'||pjcb from t_packno"),
              "3/2.5/2.0/4.0/3.25");
    EXPECT_EQ(text("select packthno||'/'||pjcb from t_packthno"), "1/3.25");
    EXPECT_EQ(
        text("select bseqid||'/'||ywlx||'/'||amount||'/'||yjs||'/'||wjs||'/'||yhje||'/'||store||'/'||bz "
             "from t_bill_header"),
        QString("%1/销售出库/20.0/20.0/0.0/0.0/总仓/批发").arg(issued.bseqid));
    // Paid in full, so no open receivable item is written.
    EXPECT_EQ(count("t_ysjs_detail"), 0);
    EXPECT_EQ(text("select jslx||'/'||ywlx||'/'||amount||'/'||jsamount||'/'||yjs||'/'||wjs from t_js_detail"),
              "应收/销售出库/20.0/20.0/20.0/0.0");
    EXPECT_EQ(
        text("select szlb||'/'||szxm||'/'||sr||'/'||srzh||'/'||amount||'/'||ifnull(zc,'-') from t_sz_detail"),
        "收入/收销售款/20.0/现金/20.0/-");
    EXPECT_EQ(text("select sr||'/'||amount from t_yh_detail where yhname='现金'"), "20.0/20.0");

    addLine("t_sale_th", 1, 5, 1);
    const PostingOutcome back = post(WholesaleKind::Return, header(3));
    ASSERT_TRUE(back.posted()) << back.detail.toStdString();
    // The return takes the next document number after the issue.
    EXPECT_EQ(back.bseqid, issued.bseqid + 1);
    // The total stock adds one unit at its own 3.25: 52 + 3.25 = 55.25 over 17 units keeps the
    // price at 3.25.
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock"), "17.0/55.25/3.25");
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store where store='总仓'"), "7.0/14.0/2.0");
    // The return subtracts from the issue's figures: sales 4 − 1 and 20 − 5, cost −8 + 2, margin
    // 12 − 3 = 9, still 60 percent of 15.
    EXPECT_EQ(text("select totalxs||'/'||amountxs||'/'||total||'/'||amount||'/'||ml||'/'||mll from t_jxc"),
              "3.0/15.0/-3.0/-6.0/9.0/60.0");
    EXPECT_EQ(text("select price||'/'||total||'/'||amount||'/'||cb||'/'||ml||'/'||mll||'/'||store from "
                   "t_bill_detail "
                   "where ywlx='销售退回'"),
              "5.0/-1.0/-5.0/-2.0/-3.0/60.0/总仓");
    EXPECT_EQ(text("select packno||'/'||pjcb from t_packno"), "4/3.25");
    EXPECT_EQ(text("select packthno||'/'||pjcb from t_packthno"), "2/3.25");
    EXPECT_EQ(text("select amount||'/'||yjs||'/'||wjs||'/'||yhje from t_bill_header where ywlx='销售退回'"),
              "-5.0/-3.0/-2.0/0.0");
    // The partner's receivable sums both documents: amount 20 − 5 = 15, settled 20 − 3 = 17, open
    // −2.
    EXPECT_EQ(text("select amountys||'/'||ysyjs||'/'||yswjs from t_company_info where companyid=5"),
              "15.0/17.0/-2.0");
    EXPECT_EQ(
        text(
            "select ywlx||'/'||bseqid||'/'||companyinfo||'/'||amount||'/'||yjs||'/'||wjs from t_ysjs_detail"),
        QString("销售退回/%1/宏达批发/-5.0/-3.0/-2.0").arg(back.bseqid));
    EXPECT_EQ(
        text("select jslx||'/'||amount||'/'||jsamount||'/'||wjs from t_js_detail where ywlx='销售退回'"),
        "应收/-5.0/-3.0/-2.0");
    // The refund is booked as an expense of 3.00 from 现金, while amount carries the document's
    // −5.00.
    EXPECT_EQ(text("select szlb||'/'||szxm||'/'||zc||'/'||zczh||'/'||amount from t_sz_detail where bseqid=:a",
                   {{"a", back.bseqid}}),
              "支出/付退回款/3.0/现金/-5.0");
    // The cash book keeps income and expense apart: 20 in, 3 out, balance 17.
    EXPECT_EQ(text("select sr||'/'||zc||'/'||amount from t_yh_detail where yhname='现金'"), "20.0/3.0/17.0");
}

// Goods without any stock row, and a line whose goods was deleted after it was entered: the balances start
// as each direction's rule says, the deleted goods writes no line but counts in the total, and what is not
// settled stays open.
TEST_F(WholesaleTest, MissingBalancesADeletedGoodsAndAPartPaymentLeaveAnOpenItem) {
    // A bank account with an opening balance of 100, chosen below to receive the payment.
    exec("insert into t_yh_detail (yhname,qcje,sr,zc,amount) values ('农行',100,0,0,100)");
    addLine("t_sale_ck", 2, 4, 3);
    // Goods 99 has no goods row: its 5 × 1 = 5.00 joins the 3 × 4 = 12.00 of goods 2 in the total
    // but writes no line.
    addLine("t_sale_ck", 99, 5, 1);
    // Pays 10.00 with a 1.00 discount, into 农行 instead of the default account.
    DocumentHeader h = header(10, 1);
    h.account = "农行";
    ASSERT_TRUE(post(WholesaleKind::Issue, h).posted());
    // Issued without a stock row, both balances go negative in quantity at zero value and price.
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store"), "-3.0/0.0/0.0");
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock"), "-3.0/0.0/0.0");
    // With no cost the whole 12.00 is margin, 100 percent.
    EXPECT_EQ(text("select cb||'/'||ml||'/'||mll from t_bill_detail"), "0.0/12.0/100.0");
    EXPECT_EQ(text("select count(*)||'/'||sum(goodsid) from t_bill_detail"), "1/2");
    // Settled 11.00 is the 10.00 paid plus the 1.00 discount, leaving 17 − 11 = 6.00 open.
    EXPECT_EQ(text("select amount||'/'||yjs||'/'||wjs||'/'||yhje from t_bill_header"), "17.0/11.0/6.0/1.0");
    EXPECT_EQ(text("select amount||'/'||yhje||'/'||yjs||'/'||wjs from t_ysjs_detail"), "17.0/1.0/11.0/6.0");
    EXPECT_EQ(text("select jsamount||'/'||yhje from t_js_detail"), "10.0/1.0");
    EXPECT_EQ(text("select sr||'/'||srzh||'/'||yhje from t_sz_detail"), "10.0/农行/1.0");
    EXPECT_EQ(text("select sr||'/'||amount from t_yh_detail where yhname='农行'"), "10.0/110.0");
    // Only 农行 has a row; no 现金 row is created when it is not the chosen account.
    EXPECT_EQ(count("t_yh_detail"), 1);

    // Taken back without a stock row: both balances start at the line's price and amount, at no cost.
    addLine("t_sale_th", 3, 2.5, 2);
    ASSERT_TRUE(post(WholesaleKind::Return, header()).posted());
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock where goodsid=3"), "2.0/5.0/2.5");
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store where goodsid=3"), "2.0/5.0/2.5");
    // The return reverses sales by 2 units and 5.00; with cost 0 the margin falls by the full
    // 5.00.
    EXPECT_EQ(text("select totalxs||'/'||amountxs||'/'||total||'/'||amount||'/'||ml||'/'||mll from t_jxc "
                   "where goodsid=3"),
              "-2.0/-5.0/2.0/0.0/-5.0/100.0");
    // Nothing paid back: an open item for the whole, no journal or cash book, 现金 created at 0.
    EXPECT_EQ(text("select amount||'/'||wjs from t_ysjs_detail where ywlx='销售退回'"), "-5.0/-5.0");
    // Still one row each: the unpaid return added no settlement journal or cash entry.
    EXPECT_EQ(count("t_js_detail"), 1);
    EXPECT_EQ(count("t_sz_detail"), 1);
    EXPECT_EQ(text("select ifnull(zc,0)||'/'||amount from t_yh_detail where yhname='现金'"), "0.0/0.0");
}

TEST_F(WholesaleTest, ChecksRefuseInOrderAndAFailureRollsBackWhole) {
    const WholesaleKind I = WholesaleKind::Issue, R = WholesaleKind::Return;
    // Cases run in the order the checks are made; in each, the fields checked before the failing
    // one hold valid values.
    struct {
        WholesaleKind kind;
        const char* partner;
        const char* handler;
        const char* store;
        double paid, discount;
        const char* account;
        const char* message;
        HeaderRole role;
    } cases[] = {
        {I, "", "张三", "总仓", 0, 0, "", "请选择有效【采购单位】", HeaderRole::Partner},
        {R, "无名", "张三", "总仓", 0, 0, "", "请选择有效【退回单位】", HeaderRole::Partner},
        {I, "宏达批发", "李四", "总仓", 0, 0, "", "请选择有效【经办人】", HeaderRole::Handler},
        {I, "宏达批发", "张三", "", 0, 0, "", "请选择有效【出货仓库】", HeaderRole::Warehouse},
        {R, "宏达批发", "张三", "后库", 0, 0, "", "请选择有效【存放仓库】", HeaderRole::Warehouse},
        {I, "宏达批发", "张三", "总仓", -1, 0, "", "结算金额输入正数即可", HeaderRole::Paid},
        {R, "宏达批发", "张三", "总仓", 0, -1, "", "优惠金额输入正数即可", HeaderRole::Discount},
        {I, "宏达批发", "张三", "总仓", 90, 10.01, "", "结算金额大于出库金额,请重新收入", HeaderRole::Paid},
        {R, "宏达批发", "张三", "总仓", 100.01, 0, "", "结算金额大于退回金额,请重新收入", HeaderRole::Paid},
        {I, "宏达批发", "张三", "总仓", 100, 0, "农行", "请选择有效【收款账户】", HeaderRole::Account},
        {R, "宏达批发", "张三", "总仓", 100, 0, "农行", "请选择有效【付款账户】", HeaderRole::Account},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each line is 50 × 2 = 100.00, the bound the overpayment cases exceed by 0.01: 90 + 10.01
        // for an issue, 100.01 for a return.
        addLine(table(c.kind), 1, 50, 2);
        // A copy of every table before posting; a refusal must leave it identical, work table
        // included.
        const QMap<QString, QStringList> before = snapshot();
        DocumentHeader h = header(c.paid, c.discount);
        h.partner = QString::fromUtf8(c.partner);
        h.handler = QString::fromUtf8(c.handler);
        h.store = QString::fromUtf8(c.store);
        h.account = QString::fromUtf8(c.account);
        const PostingOutcome r = post(c.kind, h);
        EXPECT_EQ(r.status, PostingOutcome::Status::Refused);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.role, c.role);
        EXPECT_EQ(snapshot(), before);
        // Clears the line so the next case again starts with a single line.
        exec(QString("delete from ") + table(c.kind));
    }

    // No lines remain after the loop, so the posting reports Empty rather than a refusal.
    EXPECT_EQ(post(I, header()).status, PostingOutcome::Status::Empty);
    for (const WholesaleKind kind : {I, R}) {
        // The trigger aborts when the posting deletes from the work table, so the posting fails at
        // that step.
        exec(QString("create trigger fail before delete on %1 begin select raise(abort,'x'); end")
                 .arg(table(kind)));
        addLine(table(kind), 1, 5, 1);
        const QMap<QString, QStringList> before = snapshot();
        // The failure message names the direction, and the snapshot shows every table rolled back.
        EXPECT_EQ(post(kind, header(5)).message, kind == I ? "出货失败" : "退回失败");
        EXPECT_EQ(snapshot(), before);
        exec("drop trigger fail");
    }
}

} // namespace
