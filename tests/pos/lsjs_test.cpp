/*
 * Exercises the checkout window Tt_lsjs, alone and opened from a counter. ring() puts lines
 * straight into t_sale, checkout() opens the window alone, and boxes() reads its eight amount
 * boxes in the order given above the first test. The tests check how each typed box recalculates
 * the others and how a posted ticket writes bill rows and empties t_sale and the counter. They
 * also check that a refused payment writes nothing and that device errors after the commit keep
 * the sale.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "data/f_dm.h"
#include "pos/f_lsjs.h"
#include "pos/login.h"
#include "support/harness.h"

namespace {

class CheckoutTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        db().execute("insert into t_goods_info (goodsid,goods,unit,dpjfqy,dpjf) values (1,'牙膏','支',0,0),"
                     "(2,'毛巾','条',0,0)");
        db().execute("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,50,5)");
        // dzqb 30 is the member's balance, which a stored-value payment draws on.
        db().execute("insert into t_member (memberid,card,member,hydj,djzk,jf,dzqb) values "
                     "(1,'8001','张三','金卡',100,0,30)");
    }
    void TearDown() override {
        m_counter.reset();
        AppTest::TearDown();
    }
    void ring(int goodsid, double price, double quantity) {
        // The amount is stored as price × quantity.
        db().execute("insert into t_sale (goodsid,goods,store,price,total,amount) values (:a,'货','总仓',:p,:q,:m)",
                     {{"a", goodsid}, {"p", price}, {"q", quantity}, {"m", price * quantity}});
    }
    // A checkout without a counter, for its own boxes.
    std::unique_ptr<Tt_lsjs> checkout() {
        auto w = std::make_unique<Tt_lsjs>();
        w->show();
        return w;
    }
    TFrmLogin& counter() {
        m_counter = std::make_unique<TFrmLogin>();
        m_counter->show();
        return *m_counter;
    }
    QString boxes(QWidget* w) {
        QStringList texts;
        for (const char* b : {"cxclcdt6", "cxtxtdt1", "cxclcdt5", "cxclcdt4", "cxclcdt7", "cxclcdt3", "cxclcdt2",
                              "cxclcdt1"})
            texts << TextOf(w, b);
        return texts.join('|');
    }

    std::unique_ptr<TFrmLogin> m_counter;
};

// 合计|整单折扣|应收|手动抹零金额|充值卡|银联卡|实收|找零, after each typed step.
TEST_F(CheckoutTest, EveryBoxRecalculatesByItsRule) {
    struct Step {
        const char* box;
        const char* text;
        const char* after;
    };
    struct Case {
        double total;
        std::vector<Step> steps;
    };
    // For 12.34 at 95, the due is 11.72, and rounding off 0.72 makes it 11.00, so 20 received
    // gives 9.00 change and an empty box gives -11.00. For 12.30 at 95, 1168.5 rounds up to 11.69.
    // For 10 with 4 of stored value, the change stays 4.00 through a 90 discount (9 + 4 - 9).
    const Case cases[] = {
        {12.34,
         {{"cxtxtdt1", "95", "12.34|95|11.72|0|0|0|11.72|0.00"},
          {"cxclcdt4", "0.72", "12.34|95|11.72|0.72|0|0|11.00|0.00"},
          {"cxclcdt2", "20", "12.34|95|11.72|0.72|0|0|20|9.00"},
          {"cxclcdt2", "", "12.34|95|11.72|0.72|0|0|0|-11.00"}}},
        {12.30, {{"cxtxtdt1", "95", "12.30|95|11.69|0|0|0|11.69|0.00"}}}, // 1168.5 rounds up
        // More than 100 reads as none while it is typed.
        {12.34, {{"cxtxtdt1", "150", "12.34|150|12.34|0|0|0|12.34|0.00"}}},
        // The change follows the stored-value part through a new discount instead of going stale.
        {10,
         {{"cxclcdt7", "4", "10.00|100|10.00|0|4|0|10.00|4.00"},
          {"cxclcdt3", "", "10.00|100|10.00|0|4|0|10.00|4.00"},
          {"cxtxtdt1", "90", "10.00|90|9|0|4|0|9|4.00"},
          {"cxtxtdt1", "", "10.00|100|10|0|4|0|10|4.00"}}},
    };
    for (const Case& c : cases) {
        db().execute("delete from t_sale");
        ring(1, c.total, 1);
        auto w = checkout();
        // On opening: the total with two decimals, no discount (100), received equal to the due,
        // change 0, and focus in the received box.
        EXPECT_EQ(boxes(w.get()), QString("%1|100|%1|0|0|0|%1|0").arg(c.total, 0, 'f', 2));
        EXPECT_EQ(w->focusWidget(), w->cxclcdt2);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(std::string(s.box) + " " + s.text);
            SetText(w.get(), s.box, s.text);
            EXPECT_EQ(boxes(w.get()), s.after);
        }
    }
}

TEST_F(CheckoutTest, LeavingTheDiscountPutsBackNoneForZeroOrMoreThanAHundred) {
    ring(1, 12.34, 1);
    // Return in the discount box with 0 or more than 100 puts 100 back and moves to the received
    // box.
    for (const char* typed : {"150", "0", "00"}) {
        SCOPED_TRACE(typed);
        auto w = checkout();
        SetText(w.get(), "cxtxtdt1", typed);
        PressKey(w.get(), "cxtxtdt1", Qt::Key_Return);
        EXPECT_EQ(w->focusWidget(), w->cxclcdt2);
        EXPECT_EQ(boxes(w.get()), "12.34|100|12.34|0|0|0|12.34|0.00");
    }
    auto w = checkout();
    // A letter is dropped, so the box keeps 100.
    PressKey(w.get(), "cxtxtdt1", Qt::Key_A);
    EXPECT_EQ(TextOf(w.get(), "cxtxtdt1"), "100");
}

TEST_F(CheckoutTest, EnterTwicePostsTheTicketAndTheCounterStartsAfresh) {
    // 6 × 2 + 0.5 = 12.50.
    ring(1, 6, 2);
    ring(2, 0.5, 1);
    TFrmLogin& c = counter();
    SetChecked(&c, "cxchckbx1", false);
    SetChecked(&c, "cxchckbx3", false);
    SetText(&c, "cxtxtdt1", "张三");
    c.cxtxtdt2->setText("常客");
    display.sends.clear();
    bool stayedOpen = false;
    modals.on<Tt_lsjs>([&](Tt_lsjs& w) {
        w.show();
        EXPECT_EQ(TextOf(&w, "cxclcdt6"), "12.50");
        // F2 leaves the window open.
        PressKey(&w, "cxclcdt2", Qt::Key_F2);
        stayedOpen = w.isVisible();
        // Return in the received box moves to the post button, and Return there posts and closes.
        PressKey(&w, "cxclcdt2", Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), w.btn1);
        PressKey(&w, "btn1", Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
    });
    Click(&c, "rzbtbtn1");
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(count("t_sale"), 0);
    // One header with 12.5 received, no change, the member's card and the note from cxtxtdt2.
    EXPECT_EQ(count("t_bill_header", "ssje=12.5 and zlje=0 and card='8001' and bz='常客'"), 1);
    EXPECT_EQ(count("t_bill_detail"), 2);
    // No stored value was used, so the balance stays 30.
    EXPECT_EQ(scalar("select dzqb from t_member").toDouble(), 30);
    for (const char* box : {"cxtxtdt1", "cxtxtdt7", "cxtxtdt6", "cxtxtdt2", "cxtxtdt5"})
        EXPECT_EQ(TextOf(&c, box), "") << box;
    EXPECT_EQ(TextOf(&c, "cxclcdt3"), "0");
    EXPECT_EQ(TextOf(&c, "cxtxtdt8"), "0");
    // After the post, lbl5 and lbl6 hold the last ticket's 12.50 and its 0.00 change.
    EXPECT_EQ(TextOf(&c, "lbl5"), "12.50");
    EXPECT_EQ(TextOf(&c, "lbl6"), "0.00");
    EXPECT_EQ(c.cxgrd1->view()->model()->rowCount(), 0);
    // Total on opening, received on leaving 实收, the change after the commit, idle on closing.
    EXPECT_EQ(display.sends, (QList<QByteArray>{"\x1Bs2", "\x1BQA12.50\r", "\x1Bs3", "\x1BQA12.50\r", "\x1Bs4",
                                                "\x1BQA0.00\r", "\x1Bs0", "\x1BQA0.00\r"}));
}

TEST_F(CheckoutTest, ARefusedPaymentKeepsTheWindowOpenAndWritesNothing) {
    ring(1, 12.34, 1);
    TFrmLogin& c = counter();
    struct Case {
        const char* box;
        const char* text;
        QString message;
        const char* focus;
        const char* putBack;
    };
    // Rounding off 0.34 makes the due 12.00. Each later case is refused with its message and
    // focus, then putBack restores its box.
    const Case cases[] = {
        {"cxclcdt4", "0.34", "", nullptr, nullptr}, // 实收 becomes 12.00
        {"cxclcdt2", "11.99", "应收金额:12.00,实收金额不足，请重新输入！", "cxclcdt2", "12"},
        {"cxclcdt2", "-1", "请输入有效【实收】", "cxclcdt2", "12"},
        {"cxclcdt3", "abc", "请输入有效【银联卡】", "cxclcdt3", "0"},
        {"cxclcdt7", "5", "您选择的的是会员充值卡付款,请回到销售窗口选择一个会员", "cxclcdt7", "0"},
    };
    modals.on<Tt_lsjs>([&](Tt_lsjs& w) {
        w.show();
        for (const Case& k : cases) {
            SCOPED_TRACE(k.text);
            SetText(&w, k.box, k.text);
            if (!k.focus) continue;
            msgs.clear();
            Click(&w, "btn1");
            EXPECT_EQ(msgs.texts(), QStringList{k.message});
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.focusWidget()->objectName(), k.focus);
            SetText(&w, k.box, k.putBack);
        }
        w.reject();
    });
    Click(&c, "rzbtbtn1");
    EXPECT_EQ(count("t_sale"), 1);
    // Rejecting the window writes no bill rows and keeps the line.
    EXPECT_EQ(count("t_bill_header") + count("t_bill_detail") + count("t_company_info"), 0);
    EXPECT_EQ(TextOf(&c, "cxtxtdt8"), "12.34");
}

// The drawer and the printer fail after the commit: each says so, the sale stays, and the next ticket starts
// without the last customer.
TEST_F(CheckoutTest, DeviceFailuresAfterTheCommitNeverUndoTheSale) {
    db().execute("insert into t_jbsz (BINGKOU,BINGKOUJIEKOU,QIANXIANGJIEKOUTWO,QIANXIANGJIEKOU,DANWEIMINGCHEN) "
                 "values (1,'LPT1',1,'LPT2','小店')");
    // Opening a device port fails with this error.
    devices.portError = "端口忙";
    ring(1, 5, 1);
    TFrmLogin& c = counter();
    SetChecked(&c, "cxchckbx1", true);
    SetChecked(&c, "cxchckbx3", true);
    SetText(&c, "cxtxtdt1", "张三");
    modals.on<Tt_lsjs>([&](Tt_lsjs& w) {
        w.show();
        // All 5 is paid from stored value, with nothing in cash.
        SetText(&w, "cxclcdt7", "5");
        SetText(&w, "cxclcdt2", "0");
        Click(&w, "btn1");
    });
    Click(&c, "rzbtbtn1");
    EXPECT_EQ(count("t_bill_header", "czje=5 and ssje=0"), 1);
    // 30 - 5 = 25 is drawn from the member's balance.
    EXPECT_EQ(scalar("select dzqb from t_member").toDouble(), 25);
    EXPECT_EQ(count("t_sale"), 0);
    // Each failing device shows one message.
    EXPECT_EQ(msgs.entries.size(), 2);
    EXPECT_EQ(TextOf(&c, "cxtxtdt1"), "");
    EXPECT_EQ(TextOf(&c, "lbl5"), "5.00");
}

} // namespace
