/*
 * Checks holding a counter ticket and recalling it. A hold moves the sale lines, together with the
 * customer, strategy and salesperson, into the held table and clears the counter. A recall moves
 * them back and restores the member from the held card. Failed holds and recalls must leave both
 * tables and the counter boxes unchanged. SetUp sets a wholesale strategy and one gold-level
 * member with 12 points; addLine adds a one-unit line whose price equals its amount, with tag
 * price 5.
 */
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

#include "data/f_dm.h"
#include "pos/f_sale_gdqd.h"
#include "pos/login.h"
#include "support/counter_fixture.h"

namespace {

class HeldTicketTest : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        db().execute("insert into t_price_cl (jgclid,jgcl) values (1,'零售价'),(3,'批发价')");
        db().execute("insert into t_member_dj (hydj,djzk,zkqy) values ('金卡',85,1)");
        db().execute("insert into t_member (memberid,card,member,hydj,djzk,jf) values (1,'8001','张三','金卡',85,12)");
        writeConfig("[SALE]\nJIAGECELUE=批发价\n");
    }
    void addLine(int goodsid, double amount) {
        db().execute("insert into t_sale (goodsid,goods,store,price,total,amount,bqj,dpzk,bz) "
                     "values (:a,'商品','总仓',:b,1,:b,5,100,'备')",
                     {{"a", goodsid}, {"b", amount}});
    }
    // member|card|level|points|discount|strategy|salesperson|remark of the counter.
    static QString boxes(TFrmLogin& c) {
        QStringList out;
        for (const char* box : {"cxtxtdt1", "cxtxtdt7", "cxtxtdt6", "cxclcdt3", "cxclcdt4", "cxtxtdt3", "cxtxtdt5",
                                "cxtxtdt2"})
            out << TextOf(&c, box);
        return out.join('|');
    }
};

TEST_F(HeldTicketTest, AHoldParksTheTicketWithItsCustomerAndARecallBringsItBack) {
    addLine(1, 3.5);
    addLine(2, 6);
    TFrmLogin& c = openCounter();
    SetText(&c, "cxtxtdt1", "张三");
    c.cxtxtdt5->setText("小王");
    c.cxtxtdt2->setText("送货");
    // F2 in the code box holds the ticket. Both lines go to the held table, stamped with the hold
    // time, card, strategy, salesperson, business type, tag price and store. Of the counter's
    // boxes, only the price strategy survives.
    PressKey(&c, "cxtxtdt4", Qt::Key_F2);
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(count("t_sale"), 0);
    EXPECT_EQ(count("t_sale_gdqd", "fsrq='2024-03-31 10:00:00' and card='8001' and jgcl='批发价' and "
                                   "cxyname='小王' and ywlx='零售出库' and bqj=5 and store='总仓'"),
              2);
    EXPECT_EQ(boxes(c), "|||0|0|批发价||");
    EXPECT_EQ(TextOf(&c, "cxtxtdt8"), "0");
    EXPECT_EQ(Grid(&c, "cxgrd1")->rowCount(), 0);

    // A second hold in the same second takes the next one; an empty ticket holds nothing.
    addLine(3, 1);
    // The first F2 holds the new line one second after the earlier hold, with no card because the
    // counter was cleared. The second F2 finds no lines, so it writes nothing and says nothing.
    PressKey(&c, "cxtxtdt4", Qt::Key_F2);
    PressKey(&c, "cxtxtdt4", Qt::Key_F2);
    EXPECT_EQ(count("t_sale_gdqd", "fsrq='2024-03-31 10:00:01' and ifnull(card,'')=''"), 1);
    EXPECT_EQ(count("t_sale_gdqd"), 3);
    EXPECT_TRUE(msgs.entries.isEmpty());

    // Recall onto a ticket that has a line: asked first, then the held lines follow it.
    addLine(4, 2);
    // The recall window asks before bringing lines onto a ticket that already has one. The queued
    // answers refuse the first question and accept the second.
    msgs.answers = {false, true};
    modals.on<Tt_sale_gdqd>([&](Tt_sale_gdqd& w) {
        EXPECT_EQ(w.windowTitle(), "零售挂单");
        ASSERT_EQ(Grid(&w, "cxgrd1")->rowCount(), 2);
        // Row 0 is the first hold, whose two lines sum to 3.5 + 6 = 9.50.
        Grid(&w, "cxgrd1")->setCurrentRow(0);
        EXPECT_EQ(Footer(&w, "cxgrd2", "goods"), "记录:2");
        EXPECT_EQ(Footer(&w, "cxgrd2", "amount"), "9.50");
        // Refused, so the line already on the ticket is still the only one.
        Click(&w, "RzBitBtn1");
        EXPECT_EQ(count("t_sale"), 1);
        // Accepted: the held ticket leaves the list, but the window stays open.
        Click(&w, "RzBitBtn1");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(Grid(&w, "cxgrd1")->rowCount(), 1);
        EXPECT_EQ(Footer(&w, "cxgrd2", "goods"), "记录:1");
    });
    PressKey(&c, "cxtxtdt4", Qt::Key_F3);
    ASSERT_EQ(msgs.entries.size(), 2);
    EXPECT_EQ(msgs.entries[0].text, "[零售出库单]中有未销单商品,是否继续取单");
    EXPECT_EQ(msgs.entries[0].caption, "");
    // Recalled lines follow the line already there, giving the order 4, 1, 2 and the total 2 + 3.5
    // + 6 = 11.50. The held card brings back the member's name, level, 12 points and 85 discount.
    EXPECT_EQ(scalar("select group_concat(goodsid) from (select goodsid from t_sale order by rowid)").toString(),
              "4,1,2");
    EXPECT_EQ(count("t_sale_gdqd"), 1);
    EXPECT_EQ(boxes(c), "张三|8001|金卡|12|85|批发价|小王|");
    EXPECT_EQ(TextOf(&c, "cxtxtdt8"), "11.50");
    EXPECT_EQ(Grid(&c, "cxgrd1")->rowCount(), 3);
}

TEST_F(HeldTicketTest, AFailedHoldOrRecallLeavesTicketAndCounterAsTheyWere) {
    addLine(1, 3.5);
    db().execute("insert into t_sale_gdqd (fsrq,card,goodsid,amount) values ('2024-03-30 09:00:00','9999',7,1)");
    TFrmLogin& c = openCounter();
    SetText(&c, "cxtxtdt1", "张三");
    c.cxtxtdt5->setText("小王");
    // The trigger aborts the write of the held lines. The hold fails, and the sale line and the
    // customer boxes stay as they were.
    db().execute("create trigger no_hold before insert on t_sale_gdqd begin select raise(abort,'full'); end");
    PressKey(&c, "cxtxtdt4", Qt::Key_F2);
    EXPECT_EQ(msgs.texts(), QStringList{"挂单失败！"});
    EXPECT_EQ(count("t_sale"), 1);
    EXPECT_EQ(count("t_sale_gdqd"), 1);
    EXPECT_EQ(boxes(c), "张三|8001|金卡|12|85|批发价|小王|");

    msgs.clear();
    // Emptying the ticket first means the recall asks no question. The trigger then aborts putting
    // the lines back, and the held ticket stays.
    db().execute("create trigger no_recall before insert on t_sale begin select raise(abort,'full'); end");
    db().execute("delete from t_sale");
    modals.on<Tt_sale_gdqd>([&](Tt_sale_gdqd& w) { Click(&w, "RzBitBtn1"); });
    PressKey(&c, "cxtxtdt4", Qt::Key_F3);
    EXPECT_EQ(msgs.texts(), QStringList{"取单失败！"});
    EXPECT_EQ(count("t_sale_gdqd"), 1);
    EXPECT_EQ(boxes(c), "张三|8001|金卡|12|85|批发价|小王|");

    // A held card no member holds any more comes back as no member.
    db().execute("drop trigger no_recall");
    // The held row has card 9999 and no strategy. The recall fills no member box and leaves the
    // strategy empty, while its one line still arrives.
    PressKey(&c, "cxtxtdt4", Qt::Key_F3);
    EXPECT_EQ(boxes(c), "|||0|0|||");
    EXPECT_EQ(count("t_sale"), 1);
}

} // namespace
