/*
 * Checks the next-number functions against the database AppTest prepares. Empty sources give 1, a
 * bill number counts only posted headers, ids still referenced by other tables are skipped, and
 * pack counters come from the goods' own row. After each call the tests read the matching global,
 * next_userid or next_bseqid, and expect it to hold the number just returned.
 */
#include <gtest/gtest.h>

#include "data/numbering.h"
#include "support/harness.h"

namespace {

using NumberingTest = AppTest;

TEST_F(NumberingTest, EmptySourcesGiveOne) {
    db().execute("delete from t_user_info");
    db().execute("delete from t_user_qx");
    EXPECT_EQ(NextUserId(db()), 1);
    EXPECT_EQ(next_userid, 1);
    EXPECT_EQ(NextCompanyId(db()), 1);
    EXPECT_EQ(NextBillSeqId(db()), 1);
    EXPECT_EQ(NextSettleSeqId(db()), 1);
    EXPECT_EQ(NextPriceStrategyId(db()), 1);
    EXPECT_EQ(NextMemberId(db()), 1);
    EXPECT_EQ(NextGoodsId(db()), 1);
    EXPECT_EQ(NextPackNo(db(), 5), 1);
    EXPECT_EQ(NextReturnPackNo(db(), 5), 1);
}

TEST_F(NumberingTest, DocumentNumberCountsPostedHeadersOnly) {
    // A posting asks before each line and before the header: all get one number.
    QList<int> drawn;
    for (int line = 0; line < 3; ++line) {
        drawn << NextBillSeqId(db());
        // Detail lines carry the drawn number but do not advance it, so each call before the
        // header still returns 1.
        db().execute("insert into t_bill_detail (bseqid, goodsid) values (:a, 1)", {{"a", next_bseqid}});
    }
    drawn << NextBillSeqId(db());
    db().execute("insert into t_bill_header (bseqid) values (:a)", {{"a", next_bseqid}});
    EXPECT_EQ(drawn, (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(NextBillSeqId(db()), 2);
    db().execute("delete from t_bill_header");
    // Numbers are a maximum plus one, not a stored counter: with the header deleted, 1 is handed
    // out again.
    EXPECT_EQ(NextBillSeqId(db()), 1);
}

TEST_F(NumberingTest, IdsStillHeldByOtherRowsAreNotHandedOutAgain) {
    db().execute("insert into t_goods_info (goodsid, goods) values (7, 'a')");
    db().execute("insert into t_stock (goodsid, total) values (7, 3)");
    db().execute("delete from t_goods_info where goodsid=7");
    // Goods 7 survives only in t_stock, yet it still counts as taken: the next id is 7 + 1 = 8.
    EXPECT_EQ(NextGoodsId(db()), 8);
    db().execute("delete from t_stock");
    EXPECT_EQ(NextGoodsId(db()), 1); // nothing refers to 7 any more

    db().execute("insert into t_member (memberid, card) values (4, 'C4')");
    // Member 9 on the bill line outweighs t_member's 4, so the next member id is 10.
    db().execute("insert into t_bill_detail (memberid, goodsid) values (9, 1)");
    EXPECT_EQ(NextMemberId(db()), 10);
    db().execute("insert into t_ysjs_detail (companyid) values (12)");
    EXPECT_EQ(NextCompanyId(db()), 13);
    db().execute("insert into t_user_qx (userid, qxmc) values (30, 'x')");
    EXPECT_EQ(NextUserId(db()), 31);
}

TEST_F(NumberingTest, PackCountersReadTheGoodsRow) {
    db().execute("insert into t_packno (goodsid, packno) values (3, 4)");
    db().execute("insert into t_packthno (goodsid, packthno) values (3, 9)");
    EXPECT_EQ(NextPackNo(db(), 3), 5);
    EXPECT_EQ(NextReturnPackNo(db(), 3), 10);
    // Goods 4 has no row in t_packno, so its count starts at 1.
    EXPECT_EQ(NextPackNo(db(), 4), 1);
}

} // namespace
