#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "rules/memberprice.h"
#include "rules/pricelookup.h"
#include "support/harness.h"

namespace {

using MemberPriceTest = AppTest;

TEST_F(MemberPriceTest, TheCardsLevelDecidesBetweenDiscountAndMemberPrice) {
    db().execute("insert into t_goods_price (goodsid,jgcl,price) values (7,'零售价',10.05),(7,'会员价',9),"
                 "(7,'批发价',8),(8,'零售价',20)");
    db().execute(
        "insert into t_member_dj (hydj,djzk,zkqy) values ('折扣卡',85,1),('会员卡',85,0),('空折扣',null,1)");
    db().execute("insert into t_member (card,hydj) values ('D1','折扣卡'),('M1','会员卡'),('E1','空折扣'),"
                 "('X1','已删等级')");
    struct Case {
        QString card;
        int goodsid;
        bool found;
        double price;
        QString remark;
    };
    const Case cases[] = {
        {"D1", 7, true, 8.54, "会员85折扣"}, // 85 % of 10.05 = 8.5425, to cents
        {"d1", 7, true, 8.54, "会员85折扣"},
        {"M1", 7, true, 9, "会员价"},
        {"M1", 8, true, 0, "会员价"},          // no member price: 0
        {"E1", 7, true, 10.05, "会员100折扣"}, // an empty discount is no discount, not a free item
        {"X1", 7, true, 9, "会员价"},          // a level that no longer exists has no discount on
        {"NONE", 7, false, 8, ""},             // unknown card: the counter's strategy
        {"NONE", 8, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card.toStdString() + " " + std::to_string(c.goodsid));
        const MemberPrice p = MemberGoodsPrice(c.card, c.goodsid, "批发价");
        EXPECT_EQ(p.cardFound, c.found);
        EXPECT_DOUBLE_EQ(p.price, c.price);
        EXPECT_EQ(p.remark, c.remark);
    }
    EXPECT_DOUBLE_EQ(GoodsPrice(7, "零售价"), 10.05);
    EXPECT_DOUBLE_EQ(GoodsPrice(7, "无此策略"), 0);
}

} // namespace
