/*
 * Checks how ResolveRetailPrice prices a line from the goods' prices, the member card and the
 * member level, and checks PriceLookup's price by strategy name. SetUp stores prices for goods 7,
 * 8 and 12, four levels with the discount on or off, and members who point at those levels, at a
 * missing level or at none.
 */
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "rules/pricelookup.h"
#include "rules/retailprice.h"
#include "support/harness.h"

namespace {

class RetailPriceTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        db().execute("insert into t_goods_price (goodsid,jgclid,jgcl,price) values (7,1,'零售价',10.05),"
                     "(7,2,'会员价',9),(7,3,'批发价',8),(8,1,'零售价',20),(12,1,'零售价',12.34)");
        db().execute("insert into t_member_dj (hydj,djzk,zkqy) values ('折扣卡',85,1),('会员卡',85,0),"
                     "('空折扣',null,1),('半价',50.5,1)");
        db().execute(
            "insert into t_member (card,hydj) values ('D1','折扣卡'),('M1','会员卡'),('E1','空折扣'),"
            "('H1','半价'),('X1','已删等级'),('N1',null)");
    }
};

TEST_F(RetailPriceTest, AMemberCardOverridesTheStrategyAndAnyOtherCardPaysByIt) {
    struct Case {
        QString card;
        qint64 goodsid;
        double price;
        double tag;
        QString basis;
        bool priced;
        bool member;
    };
    // tag is the retail price in every case, 0 when the goods has none. A member's card decides
    // alone: a level with zkqy=1 prices at retail × djzk / 100, as 20 × 50.5 / 100 = 10.1, and
    // otherwise the member price applies, with priced false when it is missing. Only an unknown or
    // empty card uses the trimmed strategy.
    const Case cases[] = {
        {"D1", 12, 10.49, 12.34, "会员85折扣", true, true},  // 85 × 12.34 / 100 = 10.489
        {"D1", 7, 8.54, 10.05, "会员85折扣", true, true},    // 8.5425, to cents
        {" d1 ", 7, 8.54, 10.05, "会员85折扣", true, true},  // trimmed, without regard to case
        {"D1", 11, 0, 0, "会员85折扣", true, true},          // no retail price: 0
        {"H1", 8, 10.1, 20, "会员50.5折扣", true, true},     // a discount with a fraction
        {"M1", 7, 9, 10.05, "会员价", true, true},           // discount off: the member price
        {"M1", 8, 0, 20, "会员价", false, true},             // no member price: 0, not the retail price
        {"E1", 7, 10.05, 10.05, "会员100折扣", true, true},  // an empty discount is no discount
        {"X1", 7, 9, 10.05, "会员价", true, true},           // a level that no longer exists
        {"N1", 7, 9, 10.05, "会员价", true, true},           // a member without a level
        {"NONE", 7, 8, 10.05, "批发价", true, false},        // unknown card: the strategy
        {"NONE", 8, 0, 20, "批发价", false, false},
        {"", 8, 0, 20, "批发价", false, false},
        {"", 7, 8, 10.05, "批发价", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card.toStdString() + " " + std::to_string(c.goodsid));
        const RetailPrice p = ResolveRetailPrice(db(), c.goodsid, " 批发价 ", c.card);
        EXPECT_DOUBLE_EQ(p.price, c.price);
        EXPECT_DOUBLE_EQ(p.tag, c.tag);
        EXPECT_EQ(p.basis, c.basis);
        EXPECT_EQ(p.priced, c.priced);
        EXPECT_EQ(p.member, c.member);
    }
    // A strategy the goods has no price under gives 0.
    EXPECT_DOUBLE_EQ(PriceLookup(db()).price(7, "零售价"), 10.05);
    EXPECT_DOUBLE_EQ(PriceLookup(db()).price(7, "无此策略"), 0);
}

// Blanks trim to an empty card, which counts as no card, so the member with an empty card stays
// unmatched.
TEST_F(RetailPriceTest, AnEmptyCardIsNoCardEvenWhenAMemberHasNone) {
    db().execute("insert into t_member (card,hydj) values ('','折扣卡')");
    const RetailPrice p = ResolveRetailPrice(db(), 7, "批发价", "  ");
    EXPECT_FALSE(p.member);
    EXPECT_DOUBLE_EQ(p.price, 8);
}

// Looking up D1 leaves the shared member query on M1's row.
TEST_F(RetailPriceTest, PricingALineLeavesTheSharedMemberQueriesWhereTheyWere) {
    t_dm->member.reopen("select * from t_member where card='M1'");
    ResolveRetailPrice(db(), 7, "批发价", "D1");
    EXPECT_EQ(t_dm->member.field("card").asString(), "M1");
}

} // namespace
