#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "rules/pricelookup.h"
#include "support/harness.h"

namespace {

class PriceLookupTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        db().execute("insert into t_goods_price (goodsid,jgclid,jgcl,price) values (7,1,'零售价',10.05),"
                     "(7,2,'会员价',9),(7,3,'批发价',8),(8,1,'零售价',20),(9,3,'批发价',null),"
                     "(10,3,'VIP价',5),(10,4,'VIP价',6)");
    }
};

TEST_F(PriceLookupTest, APriceIsFoundByGoodsAndStrategyNameAndNoRowIsZero) {
    struct Case {
        qint64 goodsid;
        QString strategy;
        bool found;
        double price;
        QString text;
    };
    const Case cases[] = {
        {7, "零售价", true, 10.05, "10.05"}, {7, "批发价", true, 8, "8"},
        {8, "会员价", false, 0, "0"},  // another strategy of the goods has a price, this one not
        {11, "零售价", false, 0, "0"}, // a goods without prices
        {7, "零售价 ", false, 0, "0"}, // names are keys, compared as stored
        {9, "批发价", true, 0, "0"},   // a row without a price
        {10, "vip价", true, 5, "5"},   // without regard to case; of two rows the first stored
    };
    const PriceLookup lookup(db());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.goodsid) + " " + c.strategy.toStdString());
        EXPECT_EQ(lookup.find(c.goodsid, c.strategy).has_value(), c.found);
        EXPECT_DOUBLE_EQ(lookup.price(c.goodsid, c.strategy), c.price);
        EXPECT_EQ(lookup.priceText(c.goodsid, c.strategy), c.text);
    }
}

} // namespace
