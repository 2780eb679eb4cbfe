#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "rules/memberprice.h"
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
        db().execute("insert into t_member_dj (hydj,djzk,zkqy) values ('折扣卡',85,1),('会员卡',85,0),"
                     "('空折扣',null,1),('半价',50.5,1)");
        db().execute(
            "insert into t_member (card,hydj) values ('D1','折扣卡'),('M1','会员卡'),('E1','空折扣'),"
            "('H1','半价'),('X1','已删等级')");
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
        EXPECT_DOUBLE_EQ(GoodsPrice(c.goodsid, c.strategy), c.price);
        EXPECT_EQ(GoodsPriceText(c.goodsid, c.strategy), c.text);
    }
}

TEST_F(PriceLookupTest, AMemberPaysByTheLevelOfTheCard) {
    struct Case {
        QString card;
        qint64 goodsid;
        bool found;
        double price;
        QString remark;
    };
    const Case cases[] = {
        {"D1", 7, true, 8.54, "会员85折扣"},   // 85 % of 10.05 = 8.5425, to cents
        {"d1", 7, true, 8.54, "会员85折扣"},   // card numbers without regard to case
        {"D1", 11, true, 0, "会员85折扣"},     // no retail price: 0
        {"H1", 8, true, 10.1, "会员50.5折扣"}, // a discount with a fraction
        {"M1", 7, true, 9, "会员价"},          // discount off: the member price
        {"M1", 8, true, 0, "会员价"},          // no member price: 0, not the retail price
        {"E1", 7, true, 10.05, "会员100折扣"}, // an empty discount is no discount, not a free item
        {"X1", 7, true, 9, "会员价"},          // a level that no longer exists has no discount on
        {"NONE", 7, false, 8, ""},             // unknown card: the counter's strategy
        {"", 8, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card.toStdString() + " " + std::to_string(c.goodsid));
        const MemberPrice p = MemberGoodsPrice(c.card, c.goodsid, "批发价");
        EXPECT_EQ(p.cardFound, c.found);
        EXPECT_DOUBLE_EQ(p.price, c.price);
        EXPECT_EQ(p.remark, c.remark);
        const MemberPrice q = MemberGoodsPrice(db(), c.card, c.goodsid, "批发价");
        EXPECT_DOUBLE_EQ(q.price, c.price);
    }
    // Pricing a line leaves the shared member queries where they were.
    t_dm->member.reopen("select * from t_member where card='M1'");
    MemberGoodsPrice("D1", 7, "批发价");
    EXPECT_EQ(t_dm->member.field("card").asString(), "M1");
}

} // namespace
