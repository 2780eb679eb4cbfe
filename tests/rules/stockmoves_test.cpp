#include "data/numbering.h"
#include "rules/stockmoves.h"
#include "support/document_fixture.h"

namespace {

class StockMovesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Goods 1: 10 units valued 20.00 at 2.00 in 总仓 and in all; latest purchase price 2.50.
        exec("insert into t_stock (goodsid,total,amount,price) values (1,10,20,2)");
        exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
        exec("insert into t_packno (goodsid,packno,zjjj,pjcb) values (1,4,2.5,2)");
        exec("insert into t_packthno (goodsid,packthno,pjcb) values (1,2,2)");
    }
    void addCount(const QString& table, int goodsid, double quantity) {
        exec(QString("insert into %1 (goodsid,goods,total) values (:a,:b,:q)").arg(table),
             {{"a", goodsid}, {"b", QString("商品%1").arg(goodsid)}, {"q", quantity}});
    }
    DocumentHeader countHeader(const QString& basis) const {
        DocumentHeader h = header();
        h.partner.clear();
        h.costBasis = basis;
        h.remark = "月末盘点";
        return h;
    }
    QString row(const QString& columns, const QString& table, const QString& where = "1") {
        return text("select " + columns + " from " + table + " where " + where);
    }
};

const QString kBalance = "total||'/'||amount||'/'||price";

// A gain of 3 onto 10 units at 2.00: the quantity grows at the basis's cost while both rows keep their price.
TEST_F(StockMovesTest, AGainAddsTheQuantityAtTheCostBasis) {
    const struct {
        const char* basis;
        const char* store;
        const char* stock;
        const char* line;
        const char* amountby;
    } cases[] = {
        {"平均成本价", "13.0/26.0/2.0", "13.0/26.0/2.0", "2.0/3.0/10.0/6.0", "3.0/6.0"},
        {"最近进价", "13.0/27.5/2.0", "13.0/27.5/2.0", "2.5/3.0/10.0/7.5", "3.0/7.5"},
        {"", "13.0/20.0/2.0", "13.0/20.0/2.0", "0.0/3.0/10.0/0.0", "3.0/0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basis);
        exec("update t_stock set total=10,amount=20,price=2");
        exec("update t_store set total=10,amount=20,price=2");
        exec("delete from t_jxc");
        exec("delete from t_bill_detail");
        exec("delete from t_bill_header");
        addCount("t_check_rk", 1, 3);
        const PostingOutcome r = StockCountPosting(StockCountKind::Gain).post(db(), countHeader(c.basis));
        ASSERT_TRUE(r.posted()) << r.detail.toStdString();
        EXPECT_EQ(row(kBalance, "t_store"), c.store);
        EXPECT_EQ(row(kBalance, "t_stock"), c.stock);
        EXPECT_EQ(row("price||'/'||total||'/'||byqtotal||'/'||amount", "t_bill_detail"), c.line);
        EXPECT_EQ(row("totalby||'/'||amountby", "t_jxc"), c.amountby);
        EXPECT_EQ(row("ywlx||'/'||companyid||'/'||jbrid||'/'||store||'/'||bz||'/'||coalesce(pdqtotal,'')", "t_bill_detail"),
                  QString("库存报溢/1/%1/总仓/备注1/").arg(handlerId));
        EXPECT_EQ(row("ywlx||'/'||companyid||'/'||store||'/'||bz||'/'||coalesce(yjs,'none')", "t_bill_header"),
                  "库存报溢/1/总仓/月末盘点/none");
        EXPECT_EQ(num("select amount from t_bill_header"), num("select amount from t_bill_detail"));
        EXPECT_EQ(count("t_check_rk"), 0);
    }
    // Each posting raised both counters and recorded the cost the total stock keeps.
    EXPECT_EQ(row("packno||'/'||pjcb||'/'||zjjj", "t_packno"), "7/2.0/2.5");
    EXPECT_EQ(row("packthno||'/'||pjcb", "t_packthno"), "5/2.0");
}

// Goods 2 has no stock anywhere, goods 3 was deleted after its line was entered, goods 1 gains twice.
TEST_F(StockMovesTest, AGainCreatesMissingRowsAndSkipsDeletedGoods) {
    exec("insert into t_packno (goodsid,packno,zjjj) values (2,1,4)");
    exec("delete from t_goods_info where goodsid=3");
    for (const char* basis : {"平均成本价", "最近进价"}) {
        SCOPED_TRACE(basis);
        for (const char* table : {"t_store", "t_stock", "t_bill_detail", "t_bill_header", "t_jxc"})
            exec(QString("delete from ") + table);
        exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
        for (const auto& [goodsid, quantity] : {std::pair{2, 5}, {3, 1}, {1, 1}, {1, 2}})
            addCount("t_check_rk", goodsid, quantity);
        ASSERT_TRUE(StockCountPosting(StockCountKind::Gain).post(db(), countHeader(basis)).posted());
        const bool latest = QString(basis) == "最近进价";
        EXPECT_EQ(row(kBalance, "t_store", "goodsid=2"), latest ? "5.0/20.0/4.0" : "5.0/0.0/0.0");
        // The total stock's new row takes neither the cost nor the value.
        EXPECT_EQ(row(kBalance, "t_stock", "goodsid=2"), "5.0/0.0/0.0");
        EXPECT_EQ(row("group_concat(byqtotal,',')", "t_bill_detail", "goodsid=1"), "10.0,11.0");
        EXPECT_EQ(count("t_bill_detail", "goodsid=3"), 0);
        EXPECT_DOUBLE_EQ(num("select amount from t_bill_header"), latest ? 5 * 4 + 3 * 2.5 : 3 * 2);
    }
}

// A count replaces the warehouse quantity; the difference moves the total stock, which is re-averaged.
TEST_F(StockMovesTest, AStockTakeSetsTheCountedQuantityAndPostsTheDifference) {
    const struct {
        const char* basis;
        double counted;
        const char* store;
        const char* stock;
        const char* line;
    } cases[] = {
        {"平均成本价", 7, "7.0/14.0/2.0", "7.0/14.0/2.0", "2.0/-3.0/10.0/-6.0"},
        {"最近进价", 7, "7.0/17.5/2.0", "7.0/12.5/1.785714", "2.5/-3.0/10.0/-7.5"},
        {"平均成本价", 12, "12.0/24.0/2.0", "12.0/24.0/2.0", "2.0/2.0/10.0/4.0"},
        {"平均成本价", 10, "10.0/20.0/2.0", "10.0/20.0/2.0", "2.0/0.0/10.0/0.0"},
        {"平均成本价", 0, "0.0/0.0/2.0", "0.0/0.0/0.0", "2.0/-10.0/10.0/-20.0"},
    };
    int packno = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.basis).arg(c.counted).toStdString());
        exec("update t_stock set total=10,amount=20,price=2");
        exec("update t_store set total=10,amount=20,price=2");
        exec("delete from t_jxc");
        exec("delete from t_bill_detail");
        exec("delete from t_bill_header");
        addCount("t_check_ck", 1, c.counted);
        ASSERT_TRUE(StockCountPosting(StockCountKind::StockTake).post(db(), countHeader(c.basis)).posted());
        EXPECT_EQ(row(kBalance, "t_store"), c.store);
        EXPECT_EQ(row(kBalance, "t_stock"), c.stock);
        EXPECT_EQ(row("price||'/'||total||'/'||pdqtotal||'/'||amount", "t_bill_detail"), c.line);
        EXPECT_EQ(row("totalyk||'/'||amountyk", "t_jxc"), row("total||'/'||amount", "t_bill_detail"));
        EXPECT_EQ(row("ywlx||'/'||companyid||'/'||bz", "t_bill_header"), "盘点盈亏/1/月末盘点");
        EXPECT_EQ(num("select amount from t_bill_header"), num("select amount from t_bill_detail"));
        // A count equal to the stock still raises both counters.
        EXPECT_EQ(num("select packno from t_packno"), ++packno);
    }
}

// Two counts of one goods: the second difference is taken from the first count. A goods counted where it
// has no row arrives at its basis's cost; gains and losses offset in the document total.
TEST_F(StockMovesTest, AStockTakeOfRepeatedAndNewGoods) {
    addCount("t_check_ck", 1, 8);
    addCount("t_check_ck", 1, 9);
    addCount("t_check_ck", 2, 4);
    ASSERT_TRUE(StockCountPosting(StockCountKind::StockTake).post(db(), countHeader("平均成本价")).posted());
    EXPECT_EQ(row("group_concat(pdqtotal||':'||total,',')", "t_bill_detail", "goodsid=1"), "10.0:-2.0,8.0:1.0");
    EXPECT_EQ(row(kBalance, "t_store", "goodsid=2"), "4.0/0.0/0.0");
    EXPECT_EQ(row(kBalance, "t_stock", "goodsid=2"), "4.0/0.0/0.0");
    EXPECT_DOUBLE_EQ(num("select amount from t_bill_header"), -2);
}

// Goods that came into warehouses by transfer and were never bought have warehouse rows and no total row; the
// count of one warehouse moves the total by the difference, so that it stays the sum of the warehouses.
TEST_F(StockMovesTest, AStockTakeWithoutATotalRowKeepsItTheSumOfTheWarehouses) {
    exec("insert into t_store (store,goodsid,total,amount,price) values "
         "('总仓',3,-6,-12,2),('分店',3,6,12,2)");
    addCount("t_check_ck", 3, 4);
    ASSERT_TRUE(StockCountPosting(StockCountKind::StockTake).post(db(), countHeader("平均成本价")).posted());
    EXPECT_EQ(row(kBalance, "t_store", "goodsid=3 and store='总仓'"), "4.0/8.0/2.0");
    EXPECT_EQ(row(kBalance, "t_stock", "goodsid=3"), "10.0/20.0/2.0");
    EXPECT_EQ(row("sum(total)||'/'||sum(amount)", "t_store", "goodsid=3"),
              row("total||'/'||amount", "t_stock", "goodsid=3"));
    EXPECT_EQ(row("price||'/'||total||'/'||pdqtotal||'/'||amount", "t_bill_detail"), "2.0/10.0/-6.0/20.0");
}

// The transfer draws n once and stores its two documents as n and n + 1; the next posting follows them.
// Only the warehouses move, at the leaving warehouse's cost.
TEST_F(StockMovesTest, OneDrawnNumberServesTwoDocuments) {
    exec("insert into t_bill_header (bseqid,ywlx) values (41,'购进入库')");
    exec("insert into t_store_yd (goodsid,goods,total) values (1,'商品1',4),(2,'商品2',3)");
    DocumentHeader h = header();
    h.toStore = "分店";
    int printed = 0;
    const PostingOutcome r = TransferPosting().post(db(), h, [&](int bseqid) { printed = bseqid; });
    ASSERT_TRUE(r.posted()) << r.detail.toStdString();
    EXPECT_EQ(printed, 43); // the receiving document
    const int partner = num("select companyid from t_company_info where companyinfo='临时往来单位'");
    EXPECT_EQ(row("group_concat(bseqid||'/'||ywlx||'/'||companyid||'/'||goodsid||'/'||price||'/'||total||'/'||"
                  "amount||'/'||store||'/'||bz||'/'||jbrid, ' ')",
                  "t_bill_detail"),
              QString("42/异动移出/%1/1/2.0/-4.0/-8.0/总仓/备注1/%2 43/异动移入/%1/1/2.0/4.0/8.0/分店/备注1/%2 "
                      "42/异动移出/%1/2/0.0/-3.0/0.0/总仓/备注2/%2 43/异动移入/%1/2/0.0/3.0/0.0/分店/备注2/%2")
                  .arg(partner)
                  .arg(handlerId));
    EXPECT_EQ(row("group_concat(bseqid||'/'||ywlx||'/'||companyid||'/'||amount||'/'||yjs||'/'||wjs||'/'||yhje||'/'"
                  "||store||'/'||bz, ' ')",
                  "t_bill_header", "bseqid>41"),
              QString("42/异动移出/%1/-8.0/-8.0/0.0/0.0/总仓/分店 43/异动移入/%1/8.0/8.0/0.0/0.0/分店/总仓").arg(partner));
    EXPECT_EQ(row(kBalance, "t_store", "store='总仓' and goodsid=1"), "6.0/12.0/2.0");
    EXPECT_EQ(row(kBalance, "t_store", "store='分店' and goodsid=1"), "4.0/8.0/2.0");
    EXPECT_EQ(row(kBalance, "t_store", "store='总仓' and goodsid=2"), "-3.0/0.0/0.0");
    EXPECT_EQ(row(kBalance, "t_store", "store='分店' and goodsid=2"), "3.0/0.0/0.0");
    EXPECT_EQ(row(kBalance, "t_stock"), "10.0/20.0/2.0");
    EXPECT_EQ(count("t_jxc"), 0);
    EXPECT_EQ(row("packno", "t_packno"), "4");
    EXPECT_EQ(count("t_company_info", "companyinfo='临时往来单位' and khmc='期初新增'"), 1);
    EXPECT_EQ(NextBillSeqId(db()), 44);

    // The rest moves back into a warehouse that has a row: the leaving row empties to price 0.
    exec("insert into t_store_yd (goodsid,goods,total) values (1,'商品1',6)");
    h.toStore = "分店";
    ASSERT_TRUE(TransferPosting().post(db(), h).posted());
    EXPECT_EQ(row(kBalance, "t_store", "store='总仓' and goodsid=1"), "0.0/0.0/0.0");
    EXPECT_EQ(row(kBalance, "t_store", "store='分店' and goodsid=1"), "10.0/20.0/2.0");
    EXPECT_EQ(count("t_company_info", "companyinfo='临时往来单位'"), 1);
}

// The first transfer creates the partner, its class and the tree root; a failed one leaves none of them.
TEST_F(StockMovesTest, AFailedTransferRollsBackItsPartnerToo) {
    exec("delete from t_kh_class");
    exec("insert into t_store_yd (goodsid,goods,total) values (1,'商品1',4)");
    exec("create trigger fail before insert on t_bill_header begin select raise(abort,'模拟故障'); end");
    const auto before = snapshot();
    DocumentHeader h = header();
    h.toStore = "分店";
    const PostingOutcome r = TransferPosting().post(db(), h);
    EXPECT_EQ(r.status, PostingOutcome::Status::Failed);
    EXPECT_EQ(r.message, "移库失败");
    EXPECT_EQ(snapshot(), before);
    exec("drop trigger fail");
    ASSERT_TRUE(TransferPosting().post(db(), h).posted());
    EXPECT_EQ(row("group_concat(khmc||'/'||IsBase||'/'||ParentName, ' ')", "t_kh_class"), "全部/1/ 期初新增/0/全部");
}

// Each check refuses before anything is written, focusing its box.
TEST_F(StockMovesTest, ChecksRefuseInOrderAndWriteNothing) {
    const PostingKind& gain = StockCountPosting(StockCountKind::Gain);
    const PostingKind& take = StockCountPosting(StockCountKind::StockTake);
    const PostingKind& transfer = TransferPosting();
    const struct {
        const PostingKind& kind;
        const char* store;
        const char* toStore;
        const char* handler;
        const char* message;
        HeaderRole role;
    } cases[] = {
        {gain, "", "", "张三", "请选择有效【报溢仓库】", HeaderRole::Warehouse},
        {gain, "后库", "", "张三", "请选择有效【报溢仓库】", HeaderRole::Warehouse},
        {gain, "总仓", "", "", "请选择有效【经办人】", HeaderRole::Handler},
        {gain, "总仓", "", "李四", "请选择有效【经办人】", HeaderRole::Handler},
        {take, "后库", "", "张三", "请选择有效【盈亏仓库】", HeaderRole::Warehouse},
        {take, "总仓", "", "", "请选择有效【经办人】", HeaderRole::Handler},
        {take, "总仓", "", "李四", "不存在该经办人，请重新选择有效【经办人】", HeaderRole::Handler},
        {transfer, "", "分店", "张三", "请选择有效【调出仓库】", HeaderRole::Warehouse},
        {transfer, "总仓", "后库", "张三", "请选择有效【调入仓库】", HeaderRole::ToWarehouse},
        {transfer, "总仓", "总仓", "张三", "【调出仓库】与【调入仓库】相同仓库,无需做移库调拨", HeaderRole::ToWarehouse},
        {transfer, "总仓", "分店", "李四", "请选择有效【经办人】", HeaderRole::Handler},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        addCount(c.kind.workTable, 1, 2);
        const auto before = snapshot();
        DocumentHeader h = countHeader("平均成本价");
        h.store = c.store;
        h.toStore = c.toStore;
        h.handler = c.handler;
        const PostingOutcome r = c.kind.post(db(), h);
        EXPECT_EQ(r.status, PostingOutcome::Status::Refused);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.role, c.role);
        EXPECT_EQ(snapshot(), before);
        exec("delete from " + c.kind.workTable);
    }
}

} // namespace
