/*
 * Drives the retail counter window TFrmLogin through the test harness. SetUp fills goods, prices,
 * stock, member grades, members and the shop settings row, and writes a config with the
 * barcode-exact lookup mode and the third price strategy. The target opener is replaced, so
 * opening another window only records its name in opened. Tests that need real windows clear the
 * opener and script them through modals. Each test reads results back from the t_sale ticket
 * through line(), the messages in msgs, the frames in display.sends, and the counter's widgets.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "app/operations.h"
#include "data/f_dm.h"
#include "platform/clock.h"
#include "pos/login.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "support/picking.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// The two frames the customer display receives when a counter opens, as checked when the settings
// enable the display.
const QByteArray kIdle[] = {"\x1Bs0", "\x1BQA0.00\r"};

class CounterTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The three price strategies; any other strategy name typed at the counter is refused.
        db().execute("insert into t_price_cl (jgclid,jgcl) values (1,'零售价'),(2,'会员价'),(3,'批发价')");
        // spjx=1 makes goods 2 refused at the scanner. The bz of goods 12 is copied into a line
        // added through the lookup.
        db().execute("insert into t_goods_info (goodsid,goods,spec,unit,company,color,tm,spjx,bz) values "
                     "(1,'可口可乐','330ml','罐','可口可乐公司','红','6901',0,'饮料'),"
                     "(2,'奥利奥','100g','盒','卡夫','', '6902',1,''),"
                     "(3,'面包','','个','','','6903',0,''),"
                     "(12,'牙膏','120g','支','云南白药','','6912',0,'特价')");
        // Goods 1 and 12 have all three prices; the price of a line depends on the member's grade
        // or on the strategy.
        db().execute("insert into t_goods_price (goodsid,jgcl,price) values (1,'零售价',3.5),(1,'会员价',3),"
                     "(1,'批发价',3.2),(12,'零售价',12.34),(12,'会员价',11),(12,'批发价',10)");
        // Goods 3 has 0.5 in stock, below what a scan of one unit needs. Goods 12 is stocked in a
        // different store, which shows in the line's store column.
        db().execute("insert into t_store (store,goodsid,total) values ('总仓',1,10),('门店',12,2),('总仓',2,5),"
                     "('总仓',3,0.5)");
        // The grade with zkqy 1 prices at djzk percent of the retail price. The grade with zkqy 0
        // takes the member price.
        db().execute("insert into t_member_dj (hydj,djzk,zkqy) values ('金卡',85,1),('普通卡',90,0)");
        // Two members share one name, so looking up a name has to pick one of them.
        db().execute("insert into t_member (memberid,card,member,hydj,djzk,jf) values "
                     "(1,'8001','张三','金卡',85,120.5),(2,'8002','李四','普通卡',90,0),"
                     "(3,'8003','张三','普通卡',90,7)");
        // TIAOMAQIANG=1 lets the code box look barcodes up directly; with 0 the stock-by-store
        // window opens instead.
        db().execute("insert into t_jbsz (TIAOMAQIANG,DANWEIMINGCHEN) values (1,'')");
        writeConfig("[SALE]\nCHAXUN=按[条码]精确查询\nJIAGECELUE=批发价\n");
        // Any window the counter opens only adds its target name to opened and reports success.
        SetTargetOpener([this](const QString& target, QWidget*) {
            opened << target;
            return true;
        });
    }
    void TearDown() override {
        SetTargetOpener(nullptr);
        // The counter is destroyed before AppTest::TearDown runs.
        m_window.reset();
        AppTest::TearDown();
    }

    TFrmLogin& open() {
        // Each call destroys any earlier counter and returns a new, shown one.
        m_window = std::make_unique<TFrmLogin>();
        m_window->show();
        return *m_window;
    }
    void scan(TFrmLogin& w, const QString& code) {
        // cxtxtdt4 is the code box; a scan is the code typed there followed by Return.
        SetText(&w, "cxtxtdt4", code);
        PressKey(&w, "cxtxtdt4", Qt::Key_Return);
    }
    // The columns of a stored line, numbers in their shortest form, joined by "|".
    QString line(int row, const QString& columns) {
        DataSet q(&db());
        // rowid order gives the order in which lines were added; row is a 0-based offset.
        q.reopen("select " + columns + " from t_sale order by rowid limit 1 offset :a", {{"a", row}});
        QStringList values;
        for (int i = 0; i < q.fieldNames().size(); ++i)
            values << q.fieldAt(0, i).asString();
        return values.join('|');
    }
    // The last n frames sent to the customer display, oldest first.
    QList<QByteArray> lastSends(int n) const { return display.sends.mid(display.sends.size() - n); }

    QStringList opened;
    std::unique_ptr<TFrmLogin> m_window;
};

TEST_F(CounterTest, AScanPricesTheLineByTheMemberOrTheStrategyAndShowsThePrice) {
    TFrmLogin& w = open();
    // The strategy box starts with the strategy from the config.
    EXPECT_EQ(TextOf(&w, "cxtxtdt3"), "批发价");
    struct Case {
        QString member;
        QString card; // typed over the card box when set: a card no member holds
        QString code;
        QString price, bqj, bz, store;
        QByteArray shown;
    };
    // With no member, goods 12 takes the strategy price 10. The percent grade gives 85 × 12.34 /
    // 100 = 10.489, stored as 10.49, and the other grade gives its member price 11. The padded
    // code still matches. An unknown name, or a card typed that no member holds, falls back to the
    // strategy price.
    const Case cases[] = {
        {"", "", "6912", "10", "12.34", "批发价", "门店", "\x1BQA10\r"},
        {"张三", "", "6912", "10.49", "12.34", "会员85折扣", "门店", "\x1BQA10.49\r"}, // 85 × 12.34 / 100
        {"李四", "", "6912", "11", "12.34", "会员价", "门店", "\x1BQA11\r"},
        {"李四", "", " 6901 ", "3", "3.5", "会员价", "总仓", "\x1BQA3\r"},
        {"王五", "", "6901", "3.2", "3.5", "批发价", "总仓", "\x1BQA3.2\r"}, // no such member
        {"张三", "9999", "6912", "10", "12.34", "批发价", "门店", "\x1BQA10\r"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.member + " " + c.code).toStdString());
        SetText(&w, "cxtxtdt1", c.member);
        // The card is typed after the name, so the card box no longer belongs to the named member.
        if (!c.card.isEmpty()) w.cxtxtdt7->setText(c.card);
        scan(w, c.code);
        EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
        // Every scanned line has quantity 1, an amount equal to its price, and dpzk 100.
        EXPECT_EQ(line(row, "price,bqj,bz,store,total,amount,dpzk"),
                  c.price + "|" + c.bqj + "|" + c.bz + "|" + c.store + "|1|" + c.price + "|100");
        // Each successful scan ends with two frames on the display that carry the line's price.
        EXPECT_EQ(lastSends(2), (QList<QByteArray>{"\x1Bs1", c.shown}));
        EXPECT_EQ(TextOf(&w, "cxtxtdt4"), "");
        EXPECT_EQ(w.focusWidget(), w.cxtxtdt4);
        ++row;
    }
    // Row 0 is the first case's goods 12, whose empty color leaves the last field empty.
    EXPECT_EQ(line(0, "goodsid,goods,spec,unit,company,color"), "12|牙膏|120g|支|云南白药|");
    EXPECT_EQ(Cell(&w, "cxgrd1", 1, "price"), "10.49");
    EXPECT_EQ(Cell(&w, "cxgrd1", 1, "bz"), "会员85折扣");
    // The amounts sum to 10 + 10.49 + 11 + 3 + 3.2 + 10 = 47.69; cxtxtdt9 holds the summed
    // quantity of the six lines.
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "47.69");
    EXPECT_EQ(TextOf(&w, "cxtxtdt9"), "6.00");
    EXPECT_EQ(Footer(&w, "cxgrd1", "amount"), "47.69");
    EXPECT_EQ(Footer(&w, "cxgrd1", "goods"), "记录:6");
}

TEST_F(CounterTest, EveryRefusalOfTheScannerLeavesTheTicketAsItWas) {
    TFrmLogin& w = open();
    scan(w, "6901");
    // One line exists first, so each refusal can be seen to leave it untouched.
    ASSERT_EQ(count("t_sale"), 1);
    const int sends = display.sends.size();
    const QString notInStock = "该条码商品库存不存在,请检查\"条码输入\"或[商品信息]或库存数量是否充足!";
    struct Case {
        QString strategy;
        QString code;
        QString message;
        const char* focus;
        QString strategyAfter;
    };
    // A blank strategy is refused but kept. A name missing from t_price_cl is refused and cleared.
    // Low stock, an unknown code and banned goods are refused with focus back in the code box.
    const Case cases[] = {
        {"  ", "6901", "请选择准确的销售[价格策略]", "cxtxtdt3", "  "},
        {"特价", "6901", "不存在[特价],请选择准确的销售[价格策略]", "cxtxtdt3", ""},
        {"批发价", "6903", notInStock, "cxtxtdt4", "批发价"}, // stock below 1
        {"批发价", "0000", notInStock, "cxtxtdt4", "批发价"},
        {"批发价", "6902", "商品:奥利奥已禁销", "cxtxtdt4", "批发价"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        msgs.clear();
        w.cxtxtdt3->setText(c.strategy);
        scan(w, c.code);
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_EQ(count("t_sale"), 1);
        EXPECT_EQ(TextOf(&w, "cxtxtdt3"), c.strategyAfter);
        EXPECT_EQ(w.focusWidget(), FindControl(&w, c.focus));
        if (QLatin1String(c.focus) == QLatin1String("cxtxtdt4")) {
            // The refused code stays selected, so the next scan types over it.
            EXPECT_EQ(w.cxtxtdt4->selectedText(), c.code);
        }
    }
    // No refusal sends a frame to the display or opens a window.
    EXPECT_EQ(display.sends.size(), sends);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "3.20");

    // Without the scanner, or in another lookup mode, the stock-by-store window looks the code up.
    msgs.clear();
    w.cxtxtdt3->setText("批发价");
    // A fuzzy mode sends the scan to the stock window even with TIAOMAQIANG on; with it off,
    // barcode mode does too.
    SetText(&w, "cbb1", "按[拼音码]模糊查询");
    scan(w, "6901");
    db().execute("update t_jbsz set TIAOMAQIANG=0");
    SetText(&w, "cbb1", "按[条码]精确查询");
    scan(w, "6901");
    EXPECT_EQ(opened, (QStringList{"Tt_store_fb", "Tt_store_fb"}));
    // The mode value the stock window was opened with.
    EXPECT_EQ(storefb_mode, 3);
    EXPECT_EQ(count("t_sale"), 1);
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(CounterTest, TheAddButtonAppendsWhatTheLookupPicked) {
    TFrmLogin& w = open();
    // With nothing picked, the add button refuses and puts focus back in the code box.
    Click(&w, "rzbtbtn7");
    EXPECT_EQ(msgs.texts(), QStringList{"请重新选择商品信息！"});
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt4);

    // What a pick in the stock-by-store window leaves in the counter.
    const auto pick = [&](const QString& goodsid, const QString& price, const QString& quantity) {
        // A pick leaves the goods id, store, status text, price and quantity in these controls,
        // and the typed search text in the code box.
        w.lbl2->setText(goodsid);
        w.lbl3->setText("总仓");
        w.lbl4->setText("正在按\"批发价\"销售仓库[总仓]的商品：牙膏...");
        w.lbl4->show();
        w.cxclcdt2->setText(price);
        w.cxclcdt1->setText(quantity);
        w.cxtxtdt4->setText("ya");
    };
    msgs.clear();
    pick("12", "9.5", "0");
    Click(&w, "rzbtbtn7");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    // Quantity "0" is stored as 1. bqj is the retail price of goods 12, and bz is copied from that
    // goods.
    EXPECT_EQ(line(0, "goods,store,price,total,amount,bqj,dpzk,bz"), "牙膏|总仓|9.5|1|9.5|12.34|100|特价");
    EXPECT_EQ(lastSends(2), (QList<QByteArray>{"\x1Bs1", "\x1BQA9.5\r"}));
    // After a successful add, every pick control is emptied and the status label is hidden.
    for (const char* box : {"cxclcdt1", "cxclcdt2", "cxtxtdt4", "lbl2", "lbl3", "lbl4"})
        EXPECT_EQ(TextOf(&w, box), "") << box;
    EXPECT_FALSE(w.lbl4->isVisible());
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt4);

    // An empty price gives price 0 and amount 0. Return moves from quantity to price to the add
    // button, which then adds the line.
    pick("1", "", "2.5");
    PressKey(&w, "cxclcdt1", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.cxclcdt2);
    PressKey(&w, "cxclcdt2", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.rzbtbtn7);
    PressKey(&w, "rzbtbtn7", Qt::Key_Return);
    EXPECT_EQ(line(1, "price,total,amount,bqj"), "0|2.5|0|3.5");
    // The amounts are 9.5 + 0, and the quantities 1 + 2.5 = 3.50.
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "9.50");
    EXPECT_EQ(TextOf(&w, "cxtxtdt9"), "3.50");

    // A goods deleted meanwhile, and boxes that hold no number.
    pick("99", "1", "1");
    Click(&w, "rzbtbtn7");
    pick("1", "abc", "1");
    Click(&w, "rzbtbtn7");
    pick("1", "1e300", "1e300");
    Click(&w, "rzbtbtn7");
    EXPECT_EQ(msgs.texts(), (QStringList{"请检查商品信息后重新录入！", "请输入有效【单价】", "请输入有效【单价】"}));
    // Refused adds write nothing and keep the pick controls, so lbl2 still holds the last goods
    // id.
    EXPECT_EQ(count("t_sale"), 2);
    EXPECT_EQ(TextOf(&w, "lbl2"), "1");
}

TEST_F(CounterTest, DeleteVoidAndGiftChangeTheTicketAndItsTotals) {
    TFrmLogin& w = open();
    // Nothing to ask about, nothing to open on an empty ticket.
    for (int key : {Qt::Key_F8, Qt::Key_F9, Qt::Key_F10})
        PressKey(&w, "cxtxtdt4", key);
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    for (const char* code : {"6901", "6912", "6912"})
        scan(w, code);
    // The three lines sum to 3.2 + 10 + 10.
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "23.20");
    w.cxgrd1->setCurrentRow(1);
    // N6 turns the current line into a gift with price, amount and dpzk 0. Its quantity and retail
    // price stay, so the sum drops by 10 to 13.20 while the quantity stays 3.
    w.N6->trigger();
    EXPECT_EQ(line(1, "price,amount,dpzk,bz,total,bqj"), "0|0|0|赠品|1|12.34");
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "13.20");
    EXPECT_EQ(TextOf(&w, "cxtxtdt9"), "3.00");

    // The first confirmation is declined and the second accepted.
    msgs.answers = {false, true};
    w.cxgrd1->setCurrentRow(0);
    // The declined delete keeps all three lines.
    PressKey(&w, "cxtxtdt4", Qt::Key_F10);
    EXPECT_EQ(count("t_sale"), 3);
    PressKey(&w, "cxtxtdt4", Qt::Key_F10);
    ASSERT_EQ(msgs.entries.size(), 2);
    EXPECT_EQ(msgs.entries[1].text, "确定删除品种:可口可乐吗？");
    EXPECT_EQ(msgs.entries[1].caption, "小提示");
    // The delete on row 0 removes goods 1, leaving 10 + 0 = 10.00.
    EXPECT_EQ(count("t_sale", "goodsid=1"), 0);
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "10.00");

    SetText(&w, "cxtxtdt1", "张三");
    w.cxtxtdt5->setText("小王");
    msgs.clear();
    msgs.answers = {false, true};
    // Voiding is declined first, which leaves 2 lines, then accepted.
    PressKey(&w, "cxtxtdt4", Qt::Key_F11);
    EXPECT_EQ(count("t_sale"), 2);
    PressKey(&w, "cxtxtdt4", Qt::Key_F11);
    EXPECT_EQ(msgs.texts(), (QStringList{"确定作废本次零售单据吗？", "确定作废本次零售单据吗？"}));
    EXPECT_EQ(count("t_sale"), 0);
    // After a void, the totals read "0" rather than a two-decimal number.
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "0");
    EXPECT_EQ(TextOf(&w, "cxtxtdt9"), "0");
    EXPECT_EQ(Footer(&w, "cxgrd1", "goods"), "记录:0");
    // The next ticket keeps member, strategy and salesperson.
    EXPECT_EQ(TextOf(&w, "cxtxtdt7"), "8001");
    EXPECT_EQ(TextOf(&w, "cxtxtdt3"), "批发价");
    EXPECT_EQ(TextOf(&w, "cxtxtdt5"), "小王");
}

TEST_F(CounterTest, TheTicketOutlivesTheWindowAndTheHeldLinesAreCounted) {
    {
        TFrmLogin& w = open();
        EXPECT_EQ(TextOf(&w, "lbl4"), "");
        scan(w, "6901");
        scan(w, "6912");
        // Escape hides the counter and resets the display once; the lines stay in t_sale.
        PressKey(&w, "cxtxtdt4", Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(display.resets, 1);
    }
    // Three held lines, counted whatever their goods.
    db().execute("insert into t_sale_gdqd (fsrq,goodsid) values ('2024-03-30 09:00:00',1),"
                 "('2024-03-30 09:00:00',12),('2024-03-30 09:05:00',1)");
    TFrmLogin& w = open();
    // The new counter reads the two lines left in t_sale: 3.20 + 10 = 13.20.
    EXPECT_EQ(Grid(&w, "cxgrd1")->rowCount(), 2);
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "13.20");
    EXPECT_EQ(TextOf(&w, "lbl4"), "您有3条挂单商品,请即时销单！");
    // Enter on an empty code box reads the ticket again and moves to the checkout button.
    db().execute("insert into t_sale (goodsid,goods,total,amount) values (1,'可口可乐',1,3.2)");
    // A line added behind the window's back shows only after Return on the empty code box reloads
    // the ticket.
    PressKey(&w, "cxtxtdt4", Qt::Key_Return);
    EXPECT_EQ(Grid(&w, "cxgrd1")->rowCount(), 3);
    EXPECT_EQ(w.focusWidget(), w.rzbtbtn1);
    PressKey(&w, "rzbtbtn1", Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"Tt_lsjs"});
}

TEST_F(CounterTest, OpeningFollowsTheSettingsFileAndTheShopSettings) {
    // These settings enable the display on COM3 at 9600.
    db().execute("update t_jbsz set QIYONGGUXIAN=1, GUXIANJIEKOU='COM3', BOTELV='9600'");
    // Without a config file, the boxes, lookup mode and strategy take their empty defaults.
    QFile::remove(dir() + "/config.ini");
    {
        TFrmLogin& w = open();
        EXPECT_EQ(TextOf(&w, "cxlbl5"), "POS零售出库单");
        for (const char* box : {"cxchckbx1", "cxchckbx2", "cxchckbx3"})
            EXPECT_FALSE(Control<QCheckBox>(&w, box)->isChecked()) << box;
        EXPECT_EQ(w.cbb1->currentIndex(), -1);
        EXPECT_EQ(TextOf(&w, "cxtxtdt3"), "");
        // The date box starts at the harness clock's date.
        EXPECT_EQ(w.cxdtdt1->date(), QDate(2024, 3, 31));
        // The display is set up once, with port number 3 and the baud rate from the settings.
        EXPECT_EQ(display.inits, (QList<QPair<int, int>>{{3, 9600}}));
        EXPECT_EQ(display.sends, (QList<QByteArray>{kIdle[0], kIdle[1]}));
        EXPECT_EQ(w.focusWidget(), w.cxtxtdt4);
        w.close();
    }
    // Closing the counter resets the display.
    EXPECT_EQ(display.resets, 1);

    // PINTS=0 leaves the first box unchecked, and the lookup mode selects index 4. The unknown
    // strategy leaves the strategy box empty. The empty green part of YANSE reads as 255, giving
    // 10,255,30, and ZTYANSE colors the texts 0,200,0.
    writeConfig("[SALE]\nPINTS=0\nCHAXUN=按[商品代号]精确查询\nJIAGECELUE=已删策略\n"
                "[YANSE]\nHONGSE=10\nLVSE=\nLANGSE=30\n[ZTYANSE]\nLVSE=200\n");
    db().execute("update t_jbsz set GUXIANJIEKOU='COM7'");
    {
        TFrmLogin& w = open();
        EXPECT_EQ(TextOf(&w, "cxlbl5"), "您的单位名称-POS零售出库单");
        EXPECT_FALSE(w.cxchckbx1->isChecked());
        EXPECT_TRUE(w.cxchckbx2->isChecked());
        EXPECT_TRUE(w.cxchckbx3->isChecked());
        EXPECT_EQ(w.cbb1->currentIndex(), 4);
        EXPECT_EQ(TextOf(&w, "cxtxtdt3"), "");
        EXPECT_EQ(w.pnl2->palette().color(QPalette::Window), QColor(10, 255, 30));
        EXPECT_EQ(w.rzbtbtn13->palette().color(QPalette::ButtonText), QColor(0, 200, 0));
        EXPECT_EQ(w.cxlbl19->palette().color(QPalette::WindowText), QColor(0, 200, 0));
        // COM7 causes no second setup of the display.
        EXPECT_EQ(display.inits.size(), 1); // COM7 is no display port

        // The goods-id mode takes digits only.
        PressKey(&w, "cxtxtdt4", Qt::Key_A);
        PressKey(&w, "cxtxtdt4", Qt::Key_7);
        EXPECT_EQ(TextOf(&w, "cxtxtdt4"), "7");
        // Toggling the box and changing the mode are written to the config at once, and a mode
        // change empties the code box.
        w.cxchckbx1->click();
        SetText(&w, "cbb1", "按[商品名称]模糊查询");
        EXPECT_EQ(TextOf(&w, "cxtxtdt4"), "");
        PressKey(&w, "cxtxtdt4", Qt::Key_A);
        EXPECT_EQ(TextOf(&w, "cxtxtdt4"), "a");
        const IniFile ini = ConfigIni();
        EXPECT_EQ(ini.readString("SALE", "PINTS"), "1");
        EXPECT_EQ(ini.readString("SALE", "CHAXUN"), "按[商品名称]模糊查询");
        w.close();
    }

    db().execute("update t_jbsz set DANWEIMINGCHEN='好又多超市'");
    TFrmLogin& w = open();
    // With DANWEIMINGCHEN set, the title is that name alone.
    EXPECT_EQ(TextOf(&w, "cxlbl5"), "好又多超市");
    // The third counter reads back the mode saved above.
    EXPECT_EQ(w.cbb1->currentIndex(), 2);
}

TEST_F(CounterTest, TheMemberBoxShowsTheFirstMemberOfItsNameAndTakesNoTyping) {
    TFrmLogin& w = open();
    SetText(&w, "cxtxtdt1", "张三");
    // Setting the name shows the first member with that name: card, grade, points and discount.
    EXPECT_EQ(TextOf(&w, "cxtxtdt7") + "|" + TextOf(&w, "cxtxtdt6") + "|" + TextOf(&w, "cxclcdt3") + "|" +
                  TextOf(&w, "cxclcdt4"),
              "8001|金卡|120.5|85");
    // A pick of the other 张三 writes his boxes after the name.
    w.ShowCounterMember(MemberByCard(db(), "8003"));
    EXPECT_EQ(TextOf(&w, "cxtxtdt7") + "|" + TextOf(&w, "cxtxtdt6") + "|" + TextOf(&w, "cxclcdt3"), "8003|普通卡|7");

    // Typed characters are dropped. Backspace still edits and clears the card, points and discount
    // to empty and zeros.
    PressKey(&w, "cxtxtdt1", Qt::Key_X);
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "张三");
    PressKey(&w, "cxtxtdt1", Qt::Key_Backspace);
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "张");
    EXPECT_EQ(TextOf(&w, "cxtxtdt7") + "|" + TextOf(&w, "cxclcdt3") + "|" + TextOf(&w, "cxclcdt4"), "|0|0");

    // Enter opens the pickers where the box is empty (the member box always) and moves on where it is not.
    w.cxtxtdt3->clear();
    for (const char* box : {"cxtxtdt1", "cxtxtdt3", "cxtxtdt5"})
        PressKey(&w, box, Qt::Key_Return);
    EXPECT_EQ(opened, (QStringList{"Tt_member", "Tt_price_cl", "Tt_user_info"}));
    // The modes the member, strategy and user pickers were opened with.
    EXPECT_EQ(member_mode, 2);
    EXPECT_EQ(pricecl_mode, 3);
    EXPECT_EQ(userinfo_mode, 9);
    w.cxtxtdt5->setText("小王");
    PressKey(&w, "cxtxtdt5", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt4);
    // Return in cxtxtdt2 also moves to the code box.
    PressKey(&w, "cxtxtdt2", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt4);
}

TEST_F(CounterTest, ThePickersWriteTheCountersBoxes) {
    // The real opener is used, so the modals handlers below act in each picker.
    SetTargetOpener(nullptr);
    addUser("小王");
    // Each handler selects the row whose column holds the value and presses the given button; the
    // user picker names its grid as well.
    modals.on("Tt_member", [&](QDialog& d) { PickRow(d, "card", "8003", "btn21"); });
    modals.on("Tt_price_cl", [&](QDialog& d) { PickRow(d, "jgcl", "会员价", "btn1"); });
    modals.on("Tt_user_info", [&](QDialog& d) { PickRow(d, "name", "小王", "btn21", "cxgrd2"); });
    TFrmLogin& w = open();
    SetText(&w, "cxtxtdt1", "张三");
    // Return in the member box opens the picker even when it holds a name. The pick of card 8003
    // fills its grade, points and discount 90.
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(TextOf(&w, "cxtxtdt1") + "|" + TextOf(&w, "cxtxtdt7") + "|" + TextOf(&w, "cxtxtdt6") + "|" +
                  TextOf(&w, "cxclcdt3") + "|" + TextOf(&w, "cxclcdt4"),
              "张三|8003|普通卡|7|90");
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt4);
    Click(&w, "btn3");
    EXPECT_EQ(TextOf(&w, "cxtxtdt3"), "会员价");
    // The chosen strategy is saved to the config.
    EXPECT_EQ(ConfigIni().readString("SALE", "JIAGECELUE"), "会员价");
    Click(&w, "btn9");
    EXPECT_EQ(TextOf(&w, "cxtxtdt5"), "小王");
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt4);
    EXPECT_EQ(modals.opened, (QStringList{"Tt_member", "Tt_price_cl", "Tt_user_info"}));
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    scan(w, "6912");
    // The zkqy 0 grade takes the member price 11.
    EXPECT_EQ(line(0, "price,bz"), "11|会员价");
    // The gift redemption gets the ticket's card.
    modals.on("Tt_member_zp", [](QDialog& d) { EXPECT_EQ(TextOf(&d, "cxtxtdt2"), "8003"); });
    Click(&w, "rzbtbtn10");
    EXPECT_EQ(modals.opened.last(), "Tt_member_zp");
}

TEST_F(CounterTest, TheLineEditorChangesTheCurrentLineAndTheTotalsFollow) {
    SetTargetOpener(nullptr);
    TFrmLogin& w = open();
    scan(w, "6901");
    scan(w, "6912");
    // Row 1 is the goods 12 line.
    w.cxgrd1->setCurrentRow(1);
    modals.on("Tt_xg", [&](QDialog& d) {
        // Quantity 3 is saved once, which gives a single message, and then the editor is closed.
        SetText(&d, "cxclcdt7", "3");
        Click(&d, "btn1");
        d.reject();
    });
    PressKey(&w, "cxtxtdt4", Qt::Key_F9);
    EXPECT_EQ(modals.opened, QStringList{"Tt_xg"});
    EXPECT_EQ(msgs.texts(), QStringList{"修改成功！"});
    EXPECT_EQ(line(1, "total,amount"), "3|30");
    // 3.2 + 3 × 10 = 33.20; the quantity is 1 + 3.
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "33.20");
    EXPECT_EQ(TextOf(&w, "cxtxtdt9"), "4.00");
}

TEST_F(CounterTest, ButtonsCheckTheirRightsAndOpenTheirWindows) {
    TFrmLogin& w = open();
    scan(w, "6901");
    // A new user with no rights.
    logInAs(addUser("收银员"));
    // The shared tail of most refusal messages; the first case's text ends differently.
    const QString b = "]权限，请联系系统管理员赋予权限";
    struct Case {
        const char* control; // a button, or a key pressed in the code box
        int key;
        QString refusal;
        QString target;
        int* mode;
        int value;
    };
    // Without rights, the first five buttons refuse and the rest open their windows. mode points
    // at the value the opened window was given.
    const Case cases[] = {
        {"RzBitBtn5", Qt::Key_F5, "您没有[零售日统计]权限，请联系系统管理赋予权限", "Tt_rxs_ls_detail", nullptr, 0},
        {"RzBitBtn4", Qt::Key_F6, "您没有[零售退回" + b, "Tt_sale_ls_th", nullptr, 0},
        {"RzBitBtn6", 0, "您没有[票据查询" + b, "Tt_store_info", &storeinfo_mode, 2},
        {"rzbtbtn8", 0, "您没有[会员跟踪" + b, "Tt_member_gz", &membergz_mode, 2},
        {"rzbtbtn9", 0, "您没有[会员消费明细" + b, "Tt_member_xs_detail", &memberxsdetail_mode, 4},
        {"RzBitBtn2", Qt::Key_F3, "", "Tt_sale_gdqd", nullptr, 0},
        {"rzbtbtn1", Qt::Key_F8, "", "Tt_lsjs", nullptr, 0},
        {"rzbtbtn2", Qt::Key_F9, "", "Tt_xg", &xg_mode, 7},
        {"rzbtbtn10", 0, "", "Tt_member_zp", &memberzp_mode, 2},
        {"rzbtbtn11", 0, "", "Tt_mecx", nullptr, 0},
        {"rzbtbtn6", 0, "", "Tt_jcsz", nullptr, 0},
        {"rzbtbtn13", 0, "", "Tt_rc", &rc_mode, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        for (bool byKey : {false, true}) {
            // key 0 marks a control that has only a button.
            if (byKey && !c.key) continue;
            msgs.clear();
            opened.clear();
            // The mode is zeroed so that a value from an earlier case cannot pass.
            if (c.mode) *c.mode = 0;
            if (byKey)
                PressKey(&w, "cxtxtdt4", c.key);
            else
                Click(&w, c.control);
            if (c.refusal.isEmpty()) {
                EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
                EXPECT_EQ(opened, QStringList{c.target});
                if (c.mode) {
                    EXPECT_EQ(*c.mode, c.value);
                }
            } else {
                EXPECT_EQ(msgs.texts(), QStringList{c.refusal});
                EXPECT_TRUE(opened.isEmpty());
            }
        }
    }
    // As user 1, each of the five refused buttons opens its window.
    logInAs(1);
    for (const Case& c : cases) {
        if (c.refusal.isEmpty()) continue;
        opened.clear();
        Click(&w, c.control);
        EXPECT_EQ(opened, QStringList{c.target}) << c.control;
        if (c.mode) {
            EXPECT_EQ(*c.mode, c.value) << c.control;
        }
    }
    EXPECT_FALSE(w.rzbtbtn12->isVisibleTo(&w));

    // The real checkout window opens.
    SetTargetOpener(nullptr);
    msgs.clear();
    // The checkout window is allowed to open for real.
    modals.allow("Tt_lsjs");
    PressKey(&w, "cxtxtdt4", Qt::Key_F8);
    EXPECT_EQ(modals.opened.last(), "Tt_lsjs");
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(CounterTest, AReminderFiresOnceWhenItsSecondPassesWhileTheCounterIsOpen) {
    SetTargetOpener(nullptr);
    QDir(dir()).mkpath("sound");
    // An empty file is enough to play the sound by its name.
    QFile(dir() + "/sound/msg.wav").open(QIODevice::WriteOnly);
    // Entries before, at and after the opening second; two of them share 10:00:03.
    db().execute("insert into t_rc (txtime,bz) values ('2024-03-31 09:59:59','开门前'),"
                 "('2024-03-31 10:00:00','开门'),('2024-03-31 10:00:03','盘点'),"
                 "('2024-03-31 10:00:03','对账'),('2024-03-31 10:00:05','进货'),('2024-03-31 10:00:09','关门')");
    // Each reminder lists its entries; a tick may come while it is open, as the counter's timer keeps running.
    QStringList reminders;
    // A one-shot callback run from inside a reminder. std::exchange empties it before the call, so
    // a nested reminder does not run it again.
    std::function<void()> whileShown;
    modals.on("Tt_rc", [&](QDialog& d) {
        EXPECT_EQ(rc_mode, 2);
        QStringList entries;
        DataGrid* g = Grid(&d, "cxgrd1");
        for (int r = 0; r < g->rowCount(); ++r)
            entries << g->cellText(r, "bz");
        reminders << entries.join(',');
        if (auto f = std::exchange(whileShown, nullptr)) f();
    });
    TFrmLogin& w = open(); // at 10:00:00.000
    const auto tickAt = [&](int second, int ms = 0) {
        SetTestNow(QDateTime(QDate(2024, 3, 31), QTime(10, 0, second, ms)));
        // The timer slot is called directly after the test clock has been moved.
        w.tmr1Timer();
    };
    tickAt(1);
    // The entry before the opening never shows, and the 10:00:00 entry shows at the first tick
    // after.
    EXPECT_EQ(reminders, QStringList{"开门"});
    EXPECT_EQ(sound.playedNames(), QStringList{"msg.wav"});
    tickAt(2, 400);
    // The tick of 10:00:03 was missed; while its reminder is open 10:00:05 passes, and is shown after it.
    whileShown = [&] {
        // A tick while a reminder is open adds no reminder.
        tickAt(6);
        EXPECT_EQ(reminders.size(), 2);
    };
    tickAt(4, 900);
    EXPECT_EQ(reminders, (QStringList{"开门", "盘点,对账"}));
    tickAt(7);
    // The 10:00:05 entry is not lost; the next tick shows it.
    EXPECT_EQ(reminders, (QStringList{"开门", "盘点,对账", "进货"}));
    tickAt(7, 500);
    // A second tick within the same second shows nothing again.
    EXPECT_EQ(reminders.size(), 3);
    w.close();
    // Closing the counter stops its timer.
    EXPECT_FALSE(w.tmr1->isActive());
    // 10:00:09 passes while the counter is closed; a new counter starts from its own opening.
    SetTestNow(QDateTime(QDate(2024, 3, 31), QTime(10, 0, 10)));
    TFrmLogin& again = open();
    SetTestNow(QDateTime(QDate(2024, 3, 31), QTime(10, 0, 11)));
    // The new counter counts from its opening at 10:00:10, so the 10:00:09 entry never shows.
    again.tmr1Timer();
    EXPECT_EQ(reminders.size(), 3);
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(CounterTest, TheMainWindowsRetailSaleOperationOpensTheCounter) {
    SetTargetOpener(nullptr);
    bool shown = false;
    modals.on<TFrmLogin>([&](TFrmLogin& w) {
        shown = true;
        EXPECT_EQ(w.focusWidget(), w.cxtxtdt4);
    });
    // For a user with the right, the operation opens the counter and returns true.
    EXPECT_TRUE(RunOperation("N303Click", nullptr));
    EXPECT_TRUE(shown);
    logInAs(addUser("仓管"));
    // Without the right, it returns false and shows a message.
    EXPECT_FALSE(RunOperation("N303Click", nullptr));
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[零售出库]权限，请联系系统管理赋予权限"});
}

} // namespace
