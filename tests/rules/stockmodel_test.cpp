/*
 * Tests stock valuation: AverageCost and MarginRate, StockBalance rows in t_stock and t_store, and
 * the moving average cost as goods are bought, sold and taken back. Purchases go through
 * GoodsInPosting. The sale and the take-back are built here as PostingFrame steps that move both
 * balance rows at the warehouse's cost, and the sale also updates t_jxc and the pack number
 * tables. run() applies a list of such steps to one goods and checks quantity, value and price in
 * both tables after each step. The last tests cover CostOf and the built-in partners that
 * EnsurePartner creates.
 */
#include "data/f_dm.h"
#include "data/numbering.h"
#include "support/document_fixture.h"
#include "rules/builtins.h"
#include "rules/goodsin.h"
#include "rules/stockmodel.h"

namespace {

TEST(StockArithmetic, AverageCostAndMarginRate) {
    EXPECT_DOUBLE_EQ(AverageCost(50, 20), 2.5);
    // Results are rounded to six places: 4/3 gives 1.333333.
    EXPECT_DOUBLE_EQ(AverageCost(4, 3), 1.333333);
    EXPECT_DOUBLE_EQ(AverageCost(-10, -3), 3.333333); // two negatives give a positive cost
    EXPECT_DOUBLE_EQ(AverageCost(0.000001, 0), 0);    // exactly 0: no cost, whatever value is left
    // A residue of fractional quantities is no stock: it would price the goods in the billions.
    EXPECT_DOUBLE_EQ(AverageCost(0.37, 0.1 + 0.2 - 0.3), 0);
    // A tiny negative quantity also counts as no stock.
    EXPECT_DOUBLE_EQ(AverageCost(-0.002, -4e-7), 0);
    EXPECT_DOUBLE_EQ(AverageCost(0.5, 0.000001), 500000); // a millionth is still stock
    // MarginRate is the margin over the amount, in percent: 10 out of 40 is 25.
    EXPECT_DOUBLE_EQ(MarginRate(10, 40), 25);
    EXPECT_DOUBLE_EQ(MarginRate(1, 3), 33.333333);
    EXPECT_DOUBLE_EQ(MarginRate(0, 40), 0);
    // With a zero amount, a nonzero margin gives a rate of 100, while a zero margin gives 0.
    EXPECT_DOUBLE_EQ(MarginRate(-6, 0), 100);
    EXPECT_DOUBLE_EQ(MarginRate(0, 0), 0);
}

class StockModelTest : public DocumentTest {
protected:
    enum class Op { Buy, Sell, TakeBack };

    PostingOutcome buy(int goodsid, double price, double quantity) {
        addLine("t_buy_rk", goodsid, price, quantity);
        // The purchase line goes through the goods-in posting of the document that header(0)
        // makes.
        return GoodsInPosting(GoodsInKind::Purchase).post(db(), header(0));
    }

    // A goods-out at the warehouse's cost as the wholesale issue states it: the warehouse row first, both
    // rows reduced at that cost, new rows negative at price and value 0.
    PostingOutcome sell(int goodsid, double price, double quantity) {
        addLine("t_sale_ck", goodsid, price, quantity);
        // The frame names the document table and the failure message; steps is filled below, and
        // the other parts stay empty.
        PostingFrame frame{"t_sale_ck", "出货失败", {}, {}, {}, {}, {}};
        frame.steps = [](PostingContext& ctx) {
            ctx.ywlx = "销售出库";
            ctx.companyid = 5;
            ctx.forEachLine("销售", [&](const DataSet& line) {
                const int g = line.field("goodsid").asInteger();
                const double q = line.field("total").asFloat(), a = line.field("amount").asFloat();
                // Both pack numbers are taken before any balance changes, then posted with the
                // goods' new price.
                const int th = NextReturnPackNo(ctx.con(), g), pk = NextPackNo(ctx.con(), g);
                StockBalance store = StockBalance::inWarehouse(ctx.con(), "总仓", g);
                // The warehouse cost is read before any change. A missing warehouse row gives
                // price 0, so the sale is valued at cost 0, as NegativeStockThenAPurchase expects.
                const double c = store.price();
                // create takes price, quantity and value in that order, so goods never stocked get
                // a row of -q at price 0 and value 0.
                if (store.exists())
                    store.changeAtCost(-q, c);
                else
                    store.create(0, -q, 0);
                store.save();
                StockBalance stock = StockBalance::ofGoods(ctx.con(), g);
                // The goods-wide row moves at the warehouse's cost, not at its own price.
                if (stock.exists())
                    stock.changeAtCost(-q, c);
                else
                    stock.create(0, -q, 0);
                stock.save();
                // In t_jxc, the wholesale family gets the quantity and the amount, stock quantity
                // and value drop by q and q·c, and the margin a - q·c is added.
                TableRow jxc = RunningTotals(ctx.con(), g);
                AddToFamily(jxc, JxcFamily::Wholesale, q, a);
                jxc.add("total", -q);
                jxc.set("amount", RoundTo6(jxc.num("amount") - q * c));
                AddFamilyMargin(jxc, JxcFamily::Wholesale, a - q * c);
                jxc.save();
                // In the first stock test, 5 sold for 40 at cost 6 gives cb 30, ml 10 and mll 25.
                const double ml = RoundTo6(a - q * c);
                ctx.appendLine({{"goodsid", g},
                                {"price", line.field("price").value()},
                                {"total", q},
                                {"amount", a},
                                {"cb", RoundTo6(q * c)},
                                {"ml", ml},
                                {"mll", MarginRate(ml, a)},
                                {"store", "总仓"}});
                PostPackNo(ctx.con(), g, pk, stock.price());
                PostPackThNo(ctx.con(), g, th, stock.price());
            });
            ctx.appendHeader({{"amount", 0}});
        };
        return frame.run(db());
    }

    // Goods taken back into the warehouse at its current cost, as the retail return does.
    PostingOutcome takeBack(int goodsid, double price, double quantity) {
        addLine("t_sale_ls_th", goodsid, price, quantity);
        PostingFrame frame{"t_sale_ls_th", "零售退回失败", {}, {}, {}, {}, {}};
        frame.steps = [](PostingContext& ctx) {
            ctx.ywlx = "零售退回";
            ctx.forEachLine("退回", [&](const DataSet& line) {
                const int g = line.field("goodsid").asInteger();
                const double q = line.field("total").asFloat();
                StockBalance store = StockBalance::inWarehouse(ctx.con(), "总仓", g);
                const double c = store.price();
                // A missing warehouse row is created at price 0, but a missing goods row is
                // created at the warehouse cost c, with quantity q and value 0 in both.
                if (store.exists())
                    store.changeAtCost(q, c);
                else
                    store.create(0, q, 0);
                store.save();
                StockBalance stock = StockBalance::ofGoods(ctx.con(), g);
                if (stock.exists())
                    stock.changeAtCost(q, c);
                else
                    stock.create(c, q, 0);
                stock.save();
                // The appended line carries a negative quantity and amount, as a return does.
                ctx.appendLine({{"goodsid", g}, {"total", -q}, {"amount", -line.field("amount").asFloat()}});
            });
            ctx.appendHeader({{"amount", 0}});
        };
        return frame.run(db());
    }

    struct Step {
        Op op;
        double price, quantity;
        double total, amount, cost; // of both the goods and its warehouse afterwards
    };

    void run(int goodsid, std::initializer_list<Step> steps) {
        int n = 0;
        for (const Step& s : steps) {
            SCOPED_TRACE(::testing::Message() << "step " << ++n);
            const PostingOutcome r = s.op == Op::Buy    ? buy(goodsid, s.price, s.quantity)
                                     : s.op == Op::Sell ? sell(goodsid, s.price, s.quantity)
                                                        : takeBack(goodsid, s.price, s.quantity);
            // detail carries the failure reason into the assertion message.
            ASSERT_TRUE(r.posted()) << r.detail.toStdString();
            // Both the goods row and the warehouse row must agree after each step.
            for (const char* table : {"t_stock", "t_store"}) {
                const SqlParams g{{"g", goodsid}};
                EXPECT_DOUBLE_EQ(num(QStringLiteral("select total from %1 where goodsid=:g").arg(table), g),
                                 s.total)
                    << table;
                EXPECT_DOUBLE_EQ(num(QStringLiteral("select amount from %1 where goodsid=:g").arg(table), g),
                                 s.amount)
                    << table;
                EXPECT_DOUBLE_EQ(num(QStringLiteral("select price from %1 where goodsid=:g").arg(table), g),
                                 s.cost)
                    << table;
            }
        }
    }
};

TEST_F(StockModelTest, BuyingTwiceThenSellingAndTakingBackMovesAtTheMovingAverage) {
    // Buying 10 at 5 gives value 50 and cost 5. Buying 10 at 7 gives 120 over 20, cost 6. Selling
    // 5 at cost 6 leaves 90 over 15. Taking back 2 at 6 gives 102 over 17.
    run(1, {{Op::Buy, 5, 10, 10, 50, 5},
            {Op::Buy, 7, 10, 20, 120, 6},
            {Op::Sell, 8, 5, 15, 90, 6},
            {Op::TakeBack, 8, 2, 17, 102, 6}});
    EXPECT_EQ(text("select cb||'/'||ml||'/'||mll from t_bill_detail where ywlx='销售出库'"),
              "30.0/10.0/25.0");
    EXPECT_EQ(
        text(
            "select "
            "totalcg||'/'||amountcg||'/'||totalxs||'/'||amountxs||'/'||ml||'/'||mll||'/'||total||'/'||amount "
            "from t_jxc"),
        "20.0/120.0/5.0/40.0/10.0/25.0/15.0/90.0");
    // packno 3 follows the two purchases and the sale; zjjj keeps the latest purchase price 7, and
    // pjcb the average 6.
    EXPECT_EQ(text("select packno||'/'||zjjj||'/'||pjcb from t_packno"), "3/7.0/6.0");
    // The sale's return pack number is 1, recorded with the average cost 6.
    EXPECT_EQ(text("select packthno||'/'||pjcb from t_packthno"), "1/6.0");
}

TEST_F(StockModelTest, NegativeStockThenAPurchase) {
    // Selling 5 with no stock leaves -5 at value 0 and price 0. Buying 10 at 3 then gives 5 units
    // worth 30, at price 30/5 = 6.
    run(2, {{Op::Sell, 8, 5, -5, 0, 0}, {Op::Buy, 3, 10, 5, 30, 6}});
    // Without a warehouse row the sale is valued at cost 0 and its whole amount is margin.
    EXPECT_EQ(text("select cb||'/'||ml||'/'||mll from t_bill_detail where ywlx='销售出库'"),
              "0.0/40.0/100.0");
}

TEST_F(StockModelTest, SellingOutLeavesPriceZeroAndTheRoundingResidueInTheValue) {
    // Buying 1 at 1 and then 2 at 1.5 gives 3 units worth 4, at price 1.333333. Selling 3 at that
    // cost removes 3.999999, which leaves a value of 0.000001 and price 0 since the quantity is 0.
    run(3, {{Op::Buy, 1, 1, 1, 1, 1}, {Op::Buy, 1.5, 2, 3, 4, 1.333333}, {Op::Sell, 2, 3, 0, 0.000001, 0}});
}

TEST_F(StockModelTest, ATakeBackIntoAWarehouseThatNeverHeldTheGoodsComesInAtCostZero) {
    run(1, {{Op::TakeBack, 8, 2, 2, 0, 0}});
}

TEST_F(StockModelTest, BalanceRulesOfTheOtherPostings) {
    // Goods 1 has value 20.004 in t_stock but 20 in its warehouse row; goods 2 is 5 short.
    exec("insert into t_stock (goodsid,total,amount,price) values (1,10,20.004,2)");
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
    exec("insert into t_stock (goodsid,total,amount,price) values (2,-5,-20,4)");

    StockBalance stock = StockBalance::ofGoods(db(), 1);
    // 20.004 + 30 = 50.004, which rounds to 50 at cents, and 50 over 20 units gives 2.5.
    stock.change(10, 3 * 10, ValueRounding::To2); // the new-goods stock-in rounds its value to cents
    EXPECT_DOUBLE_EQ(stock.amount(), 50);
    EXPECT_DOUBLE_EQ(stock.price(), 2.5);

    StockBalance gain = StockBalance::inWarehouse(db(), "总仓", 1);
    // CostUpdate::Keep adds the quantity and the value but leaves the price at 2: 10 + 3 units and
    // 20 + 7.5 in value.
    gain.change(3, RoundTo6(3 * 2.5), ValueRounding::To6,
                CostUpdate::Keep); // stock gain at the latest purchase price
    EXPECT_EQ(QString("%1/%2/%3").arg(gain.total()).arg(gain.amount()).arg(gain.price()), "13/27.5/2");
    // setCounted replaces the quantity and the price and sets the value to their product, 7 × 2 =
    // 14.
    gain.setCounted(7, 2); // stock-take: counted 7 at 2.00
    EXPECT_EQ(QString("%1/%2/%3").arg(gain.total()).arg(gain.amount()).arg(gain.price()), "7/14/2");
    gain.save();
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store where goodsid=1"), "7.0/14.0/2.0");

    StockBalance negative = StockBalance::ofGoods(db(), 2);
    // -5 + 2 gives -3 units and -20 + 10 gives -10 in value, so the price is -10/-3 = 3.333333.
    negative.change(2, 10);
    EXPECT_DOUBLE_EQ(negative.total(), -3);
    EXPECT_DOUBLE_EQ(negative.price(), 3.333333);

    StockBalance adjusted = StockBalance::ofGoods(db(), 3);
    EXPECT_FALSE(adjusted.exists());
    EXPECT_THROW(adjusted.change(0, 5), AppError); // a new row only comes from its posting's own rule
    adjusted.create(0.5, 0, 5);                    // price adjustment of goods never stocked
    adjusted.save();
    // create throws on goods that already have a row.
    EXPECT_THROW(StockBalance::ofGoods(db(), 3).create(1, 1, 1), AppError);
    EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock where goodsid=3"), "0.0/5.0/0.5");
}

TEST_F(StockModelTest, CostBasisOfTheGoodsLookups) {
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
    exec("insert into t_packno (goodsid,packno,zjjj) values (1,1,2.5)");
    // Only these two names map to a basis, and an empty name gives None.
    EXPECT_EQ(CostBasisOf("平均成本价"), CostBasis::MovingAverage);
    EXPECT_EQ(CostBasisOf("最近进价"), CostBasis::LatestPurchase);
    EXPECT_EQ(CostBasisOf(""), CostBasis::None);
    // The moving average reads the price of the warehouse row, and a warehouse with no row gives
    // 0.
    EXPECT_DOUBLE_EQ(CostOf(db(), CostBasis::MovingAverage, "总仓", 1), 2);
    EXPECT_DOUBLE_EQ(CostOf(db(), CostBasis::MovingAverage, "分店", 1), 0);
    // The latest purchase reads zjjj from t_packno for the goods in any warehouse, and goods
    // without a pack row give 0.
    EXPECT_DOUBLE_EQ(CostOf(db(), CostBasis::LatestPurchase, "分店", 1), 2.5);
    EXPECT_DOUBLE_EQ(CostOf(db(), CostBasis::LatestPurchase, "总仓", 2), 0);
    EXPECT_DOUBLE_EQ(CostOf(db(), CostBasis::None, "总仓", 1), 0);
}

class BuiltInTest : public AppTest {};

TEST_F(BuiltInTest, PartnersAreCreatedOnceWithTheirClassUnderTheRoot) {
    // The first built-in partner gets id 1, and its class 供应商 is made under the root 全部.
    const int supplier = EnsurePartner(db(), TemporarySupplier());
    EXPECT_EQ(supplier, 1);
    EXPECT_EQ(scalar("select companyinfo||'/'||khmc||'/'||pym||'/'||bz from t_company_info").toString(),
              "临时供应商/供应商/lsgys/系统默认临时账号");
    EXPECT_EQ(count("t_kh_class", "khmc='全部' and IsBase=1 and ParentName=''"), 1);
    EXPECT_EQ(count("t_kh_class", "khmc='供应商' and IsBase=0 and ParentName='全部'"), 1);

    // Asking again returns the same id without adding a row, and the other built-ins take the next
    // ids.
    EXPECT_EQ(EnsurePartner(db(), TemporarySupplier()), supplier);
    EXPECT_EQ(EnsurePartner(db(), WalkInCustomer()), 2);
    EXPECT_EQ(EnsurePartner(db(), TemporaryPartner()), 3);
    EXPECT_EQ(count("t_company_info"), 3);
    // Four classes: the root plus one class for each of the three built-ins.
    EXPECT_EQ(count("t_kh_class"), 4);
    EXPECT_EQ(count("t_company_info", "companyinfo='散客' and khmc='销售商' and bz is null"), 1);
    EXPECT_EQ(count("t_company_info", "companyinfo='临时往来单位' and khmc='期初新增' and bz='临时往来单位'"),
              1);
}

} // namespace
