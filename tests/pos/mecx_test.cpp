/*
 * Drives the counter's full-amount promotion window and its window for registering goods that have
 * no barcode, and checks the sale lines, the counter total and the focus that result. SetUp adds
 * three price classes, two goods with wholesale prices and a wholesale price strategy. lines()
 * reads every sale line back in insertion order, so a whole ticket compares as one list of
 * strings.
 */
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "data/f_dm.h"
#include "pos/f_mecx.h"
#include "pos/f_sale_wm.h"
#include "pos/login.h"
#include "support/counter_fixture.h"

namespace {

class CounterExtrasTest : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        db().execute("insert into t_price_cl (jgclid,jgcl) values (1,'零售价'),(2,'会员价'),(3,'批发价')");
        db().execute("insert into t_goods_info (goodsid,goods,bz) values (1,'可口可乐','饮料'),(12,'牙膏','')");
        db().execute("insert into t_goods_price (goodsid,jgcl,price) values (1,'批发价',50),(12,'批发价',120)");
        writeConfig("[SALE]\nJIAGECELUE=批发价\n");
    }
    // goodsid|price|total|amount|dpzk|bz|store|bqj of every line, numbers in their shortest form.
    QStringList lines() {
        DataSet q(&db());
        // Ordering by rowid keeps the rows in the order they were inserted, which every expected
        // list depends on.
        q.reopen("select goodsid,price,total,amount,dpzk,bz,store,bqj from t_sale order by rowid");
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList row;
            for (int c = 0; c < q.fieldNames().size(); ++c) row << q.fieldAt(r, c).asString();
            out << row.join('|');
        }
        return out;
    }
};

TEST_F(CounterExtrasTest, ThePromotionTakesOffPerWholeThresholdOnTheLinesThatReachIt) {
    // With 满100元折10元, a line loses 10 for each whole 100 in its amount. 250 holds two, so it drops
    // to 230 and its price to 230/2 = 115. 99.99 holds none and stays. 100 holds one and becomes
    // 90. The gift line at 0 and the last line, whose quantity is 0 although its amount is 150,
    // are left alone. The counter total is 230 + 99.99 + 90 + 0 + 150 = 569.99.
    db().execute("insert into t_sale (goodsid,store,price,total,amount,bqj,dpzk,bz) values "
                 "(12,'总仓',125,2,250,130,100,'旧'),(1,'总仓',99.99,1,99.99,100,100,''),"
                 "(1,'总仓',100,1,100,100,100,''),(1,'总仓',0,1,0,100,0,'赠品'),(12,'总仓',0,0,150,130,100,'')");
    TFrmLogin& c = openCounter();
    PressKey(&c, "cxtxtdt4", Qt::Key_Return);
    // The handler runs when the click on rzbtbtn11 below opens the promotion window; the threshold
    // box starts at 0 and holds the focus.
    modals.on<Tt_mecx>([&](Tt_mecx& w) {
        EXPECT_EQ(TextOf(&w, "cxclcdt1"), "0");
        EXPECT_EQ(w.focusWidget(), w.cxclcdt1);
        // Leaving a box that reads 0 or nothing makes it 1.
        SetText(&w, "cxclcdt1", "");
        PressKey(&w, "cxclcdt1", Qt::Key_Return);
        EXPECT_EQ(TextOf(&w, "cxclcdt1"), "1");
        EXPECT_EQ(w.focusWidget(), w.cxclcdt6);
        SetText(&w, "cxclcdt1", "100");
        SetText(&w, "cxclcdt6", "10");
        // F2 applies the promotion and closes the window.
        PressKey(&w, "cxclcdt6", Qt::Key_F2);
        EXPECT_FALSE(w.isVisible());
    });
    Click(&c, "rzbtbtn11");
    // Streaming the last message makes a failure show what was said.
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(lines(), (QStringList{"12|115|2|230|96|惠:满100元折10元|总仓|130",
                                    "1|99.99|1|99.99|100||总仓|100",
                                    "1|90|1|90|100|惠:满100元折10元|总仓|100",
                                    "1|0|1|0|0|赠品|总仓|100",
                                    "12|0|0|150|100||总仓|130"}));
    EXPECT_EQ(TextOf(&c, "cxtxtdt8"), "569.99");
    EXPECT_EQ(c.focusWidget(), c.cxtxtdt4);

    // A box that holds no number changes nothing.
    modals.on<Tt_mecx>([&](Tt_mecx& w) {
        // A negative threshold is refused like a non-number: the window stays open, the message
        // names the threshold box and the first line keeps its 230.
        SetText(&w, "cxclcdt1", "-5");
        Click(&w, "btn1");
        EXPECT_TRUE(w.isVisible());
    });
    Click(&c, "rzbtbtn11");
    EXPECT_EQ(msgs.texts(), QStringList{"请输入有效【满额】"});
    EXPECT_EQ(scalar("select amount from t_sale order by rowid limit 1").toDouble(), 230);
}

TEST_F(CounterExtrasTest, GoodsWithoutABarcodeAreRegisteredByOnePressAndSoldByTheNext) {
    TFrmLogin& c = openCounter();
    Tt_sale_wm w(&c);
    w.show();
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt1);
    // The surrounding spaces are trimmed, since the stored name is found without them.
    SetText(&w, "cxtxtdt1", " 散装花生 ");
    SetText(&w, "cxclcdt1", "0");
    SetText(&w, "cxclcdt2", "12.5");
    SetText(&w, "cxtxtdt2", "称重");
    Click(&w, "rzbtbtn1");
    // The first press only registers the goods: it gets id 13 and a pinyin-initials code, and is
    // priced at 12.5 under the retail and member classes; no sale line is written.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(scalar("select goodsid||'|'||pym from t_goods_info where goods='散装花生'").toString(), "13|szhs");
    EXPECT_EQ(scalar("select group_concat(p) from (select jgclid||':'||jgcl||':'||price as p from t_goods_price "
                         "where goodsid=13 order by jgclid)")
                  .toString(),
              "1:零售价:12.5,2:会员价:12.5");

    // A second press on the same name sells one unit at 12.5, closes the window and ends with two
    // sends to the customer display.
    Click(&w, "rzbtbtn1");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(lines(), QStringList{"13|12.5|1|12.5|100|||"});
    EXPECT_EQ(display.sends.mid(display.sends.size() - 2), (QList<QByteArray>{"\x1Bs1", "\x1BQA12.5\r"}));
    EXPECT_EQ(TextOf(&c, "cxtxtdt8"), "12.50");
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "");
    EXPECT_FALSE(c.rzbtbtn12->isVisible());

    // An empty name registers nothing.
    Tt_sale_wm again(&c);
    again.show();
    Click(&again, "rzbtbtn1");
    EXPECT_EQ(msgs.texts(), QStringList{"请输入有效【无码商品】"});
    EXPECT_EQ(count("t_goods_info"), 3);
}

} // namespace
