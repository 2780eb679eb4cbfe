/*
 * Exercises the retail return window. It covers adding lines from the goods picker, settling a
 * return to a warehouse, and the drawer and receipt steps after the commit. It also covers the
 * window's own [SALE] settings, the Enter walk through its boxes, the pickers it opens and the
 * rights on its report buttons. Pickers are answered by handlers registered before the button that
 * opens them, so the window sees only the values handed back. boxes() reads the member,
 * salesperson and totals boxes as one string, and the fixture holds at most one window, which
 * window() replaces.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

#include "data/f_dm.h"
#include "pos/f_sale_ls_th.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "support/picking.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"

namespace {

class RetailReturnWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        db().execute("insert into t_store_info (store,ParentName,IsBase) values ('全部','',1),('总仓','全部',0)");
        db().execute("insert into t_goods_info (goodsid,goods,spec,unit,company,color,bz,dpjfqy,dpjf) values "
                     "(1,'牙膏','120g','支','白猫','白','含氟',0,0),(2,'毛巾','大','条','','','',0,0)");
        db().execute("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,40,4)");
        db().execute("insert into t_member (memberid,card,member,hydj,djzk,jf) values (1,'8001','张三','金卡',95,20)");
    }
    void TearDown() override {
        // One test installs an opener that captures its own locals. Resetting it here keeps that
        // opener from reaching later tests.
        SetTargetOpener(nullptr);
        m_window.reset();
        AppTest::TearDown();
    }
    Tt_sale_ls_th& window() {
        m_window = std::make_unique<Tt_sale_ls_th>();
        m_window->show();
        return *m_window;
    }
    // The goods picker hands this back in the return's mode.
    void pick(Tt_sale_ls_th& w, qint64 goodsid, const QString& price) {
        // The pick carries the name 货, which only the progress label shows. The stored line takes
        // its name and details from t_goods_info.
        handOver("Tt_goods_info", GoodsPick{8, goodsid, QStringLiteral("货"), price});
        Click(&w, "btn4");
    }
    // The member picker hands this back.
    void pickMember(Tt_sale_ls_th& w, const MemberPick& member) {
        handOver("Tt_member", member);
        Click(&w, "btn2");
    }
    // The warehouse tree hands this node back.
    void pickWarehouse(Tt_sale_ls_th& w, const QString& store) {
        handOver("Tt_flwh", NodePick{13, store});
        Click(&w, "btn5");
    }
    void handOver(const QString& picker, const Pick& pick) {
        // The pick is captured by value, so the handler still holds it when the dialog opens after
        // this call returns.
        modals.on(picker, [pick](QDialog& d) { HandOver(&d, pick); });
    }
    // 会员|积分|折扣|等级|卡号|销售员|共计|品规
    static QString boxes(Tt_sale_ls_th& w) {
        QStringList texts;
        for (const char* box :
             {"cxtxtdt1", "cxclcdt3", "cxclcdt4", "cxtxtdt6", "cxtxtdt7", "cxtxtdt5", "cxtxtdt8", "cxtxtdt9"})
            texts << TextOf(&w, box);
        return texts.join('|');
    }
    void add(Tt_sale_ls_th& w, qint64 goodsid, const QString& price, const QString& quantity) {
        pick(w, goodsid, price);
        SetText(&w, "cxclcdt1", quantity);
        Click(&w, "rzbtbtn7");
    }

    std::unique_ptr<Tt_sale_ls_th> m_window;
};

TEST_F(RetailReturnWindowTest, LinesAreAddedFromThePickAndSurviveClosingTheWindow) {
    Tt_sale_ls_th& w = window();
    // Adding before any pick is refused.
    Click(&w, "rzbtbtn7");
    EXPECT_EQ(msgs.last(), "请重新选择商品信息！");

    pick(w, 1, "6.5");
    EXPECT_EQ(TextOf(&w, "lbl2"), "正在入库商品：[1]货...");
    EXPECT_TRUE(Control<QLabel>(&w, "lbl2")->isVisible());
    Click(&w, "rzbtbtn7"); // an empty quantity takes back one
    add(w, 2, "", "3");    // no price: 0
    // Line details come from t_goods_info, not from the pick. Missing text fields are stored
    // empty, and quantities, prices and amounts as reals.
    EXPECT_EQ(scalar("select group_concat(goodsid||'/'||goods||'/'||spec||'/'||unit||'/'||company||'/'||"
                            "color||'/'||price||'/'||total||'/'||amount||'/'||bz, '|') from t_sale_ls_th")
                  .toString(),
              "1/牙膏/120g/支/白猫/白/6.5/1.0/6.5/含氟|2/毛巾/大/条///0.0/3.0/0.0/");
    // The total sums the amounts, 6.5 + 0, and the count sums the quantities, 1 + 3. After a line
    // is added, the picked id is cleared and the progress label is hidden.
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "6.50");
    EXPECT_EQ(TextOf(&w, "cxtxtdt9"), "4.00");
    EXPECT_EQ(TextOf(&w, "lbl3"), "");
    EXPECT_FALSE(Control<QLabel>(&w, "lbl2")->isVisible());

    // A pick whose goods is gone from t_goods_info is refused and adds no line.
    db().execute("delete from t_goods_info where goodsid=2");
    add(w, 2, "1", "1");
    EXPECT_EQ(msgs.last(), "请检查商品信息后重新录入！");
    EXPECT_EQ(count("t_sale_ls_th"), 2);

    // The lines live in t_sale_ls_th, so a new window shows them again. Clearing asks first, and
    // the single queued answer accepts.
    Tt_sale_ls_th& again = window();
    EXPECT_EQ(Grid(&again, "cxgrd1")->rowCount(), 2);
    EXPECT_EQ(TextOf(&again, "cxtxtdt8"), "6.50");
    msgs.answers = {true};
    Click(&again, "rzbtbtn4");
    EXPECT_EQ(msgs.entries.last().caption, "小提示");
    EXPECT_EQ(count("t_sale_ls_th"), 0);
    EXPECT_EQ(TextOf(&again, "cxtxtdt8"), "0");
}

// The return is final at its commit: a failing drawer says so on its own and the receipt still prints; then
// the window is ready for the next return with the member's name, points and discount kept, its card gone.
TEST_F(RetailReturnWindowTest, SettlingRefusesAnUnknownWarehouseThenPostsWhateverTheDrawerDoes) {
    db().execute("insert into t_jbsz (USBKOU,QIANXIANGJIEKOUTWO,QIANXIANGJIEKOU,DANWEIMINGCHEN) "
                 "values (1,1,'LPT2','小店')");
    // The settings row points the drawer at LPT2, and the port is made to fail.
    devices.portError = "端口忙";
    Tt_sale_ls_th& w = window();
    SetChecked(&w, "cxchckbx1", true);
    SetChecked(&w, "cxchckbx3", true);
    // Two at 6 make 12, which the return books as −12.
    add(w, 1, "6", "2");
    pickMember(w, MemberPick{3, 1, "8001", "张三", "金卡", 20, 95});
    EXPECT_EQ(TextOf(&w, "cxtxtdt7"), "8001");
    w.cxtxtdt5->setText("小王");

    // F8 before a warehouse is chosen is refused. It puts the cursor in the warehouse box and
    // writes no document.
    PressKey(&w, "cxtxtdt4", Qt::Key_F8);
    EXPECT_EQ(msgs.last(), "请选择有效【退回仓库】");
    EXPECT_EQ(QApplication::focusWidget(), FindControl(&w, "cbb2"));
    EXPECT_EQ(count("t_bill_header"), 0);

    pickWarehouse(w, QStringLiteral("总仓"));
    EXPECT_EQ(TextOf(&w, "cbb2"), "总仓");
    msgs.clear();
    // With a warehouse chosen, F8 from the salesperson box posts the return. The header carries
    // −12 in cash with the card, and the stock of goods 1 rises from 10 to 12. The lines are
    // cleared, the drawer failure gives one message of its own, and the receipt is still printed
    // after it.
    PressKey(&w, "cxtxtdt5", Qt::Key_F8);
    EXPECT_EQ(count("t_bill_header", "ywlx='零售退回' and amount=-12 and xjje=-12 and card='8001' and store='总仓'"),
              1);
    EXPECT_EQ(scalar("select total from t_store where goodsid=1").toDouble(), 12);
    EXPECT_EQ(count("t_sale_ls_th"), 0);
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_TRUE(msgs.entries[0].text.contains("开钱箱出错")) << msgs.entries[0].text.toStdString();
    EXPECT_EQ(devices.calls, QStringList({"port:LPT2", "text"}));
    // After posting, the member's name, 20 points and 95 discount stay, while level, card,
    // salesperson and totals are cleared. The warehouse stays chosen.
    EXPECT_EQ(boxes(w), "张三|20|95||||0|0");
    EXPECT_EQ(QApplication::focusWidget(), w.cxtxtdt4);
    EXPECT_EQ(TextOf(&w, "cbb2"), "总仓");

    // The next return books no member, although the name still shows.
    add(w, 1, "6", "1");
    Click(&w, "rzbtbtn1");
    EXPECT_EQ(count("t_bill_header", "card=''"), 1);
    EXPECT_EQ(scalar("select jf from t_member").toDouble(), 20);
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "张三");
}

// A receipt that fails to print leaves the return posted and the window as it was at the commit: the totals,
// the salesperson, the member's boxes and the cursor.
TEST_F(RetailReturnWindowTest, AFailedReceiptKeepsTheReturnAndTheWindowAsTheyWere) {
    // Only the text receipt is switched on, and the printer is made to fail.
    db().execute("insert into t_jbsz (USBKOU) values (1)");
    devices.textPrinterError = "打印机缺纸";
    Tt_sale_ls_th& w = window();
    SetChecked(&w, "cxchckbx1", true);
    add(w, 1, "6", "2");
    pickMember(w, MemberPick{3, 1, "8001", "张三", "金卡", 20, 95});
    pickWarehouse(w, QStringLiteral("总仓"));
    w.cxtxtdt5->setText("小王");
    PressKey(&w, "cxtxtdt5", Qt::Key_F8);
    // The failure comes after the commit: the document exists and the lines are gone. Every box,
    // including totals 12.00 and quantity 2.00, keeps its value, and the cursor stays put.
    EXPECT_EQ(count("t_bill_header", "ywlx='零售退回' and card='8001'"), 1);
    EXPECT_EQ(count("t_sale_ls_th"), 0);
    EXPECT_EQ(devices.calls, QStringList{"text"});
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_TRUE(msgs.last().contains("打印机缺纸")) << msgs.last().toStdString();
    EXPECT_EQ(boxes(w), "张三|20|95|金卡|8001|小王|12.00|2.00");
    // The only device call is the text receipt, and the cursor stays in the salesperson box where
    // F8 was pressed.
    EXPECT_EQ(QApplication::focusWidget(), w.cxtxtdt5);
}

// The warehouse is checked before the lines: settling an empty return without one is refused, with one it
// does nothing.
TEST_F(RetailReturnWindowTest, AnEmptyReturnIsRefusedWithoutAWarehouseAndIgnoredWithOne) {
    Tt_sale_ls_th& w = window();
    const struct {
        const char* store;
        QStringList messages;
    } cases[] = {{"", {"请选择有效【退回仓库】"}}, {"旧仓", {"请选择有效【退回仓库】"}}, {"总仓", {}}};
    // An empty or unknown warehouse is refused, with the cursor put in the warehouse box. 总仓
    // exists in t_store_info, so the empty return passes the check, does nothing and leaves the
    // cursor in the code box.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        msgs.clear();
        pickWarehouse(w, QString::fromUtf8(c.store));
        PressKey(&w, "cxtxtdt4", Qt::Key_F8);
        EXPECT_EQ(msgs.texts(), c.messages);
        EXPECT_EQ(QApplication::focusWidget(), FindControl(&w, c.messages.isEmpty() ? "cxtxtdt4" : "cbb2"));
    }
    EXPECT_EQ(count("t_bill_header"), 0);
}

// The return remembers its own [SALE] keys, apart from the counter's, and walks its own boxes on Enter.
TEST_F(RetailReturnWindowTest, TheReturnKeepsItsOwnSettingsAndEnterWalksItsBoxes) {
    db().execute("insert into t_price_cl (jgclid,jgcl) values (1,'零售价')");
    db().execute("insert into t_jbsz (QIANXIANGJIEKOUTWO,QIANXIANGJIEKOU) values (1,'LPT2')");
    // The TH keys belong to the return and the others to the counter. The window reads its print
    // box, lookup mode and price strategy from the TH keys only.
    writeConfig("[SALE]\nTHPINTS=0\nTHCHAXUN=按[商品代号]精确查询\nTHJIAGECELUE=零售价\n"
                "PINTS=1\nCHAXUN=按[拼音码]模糊查询\nJIAGECELUE=\n");
    QStringList opened;
    // The opener records each picker the window asks for and reports it as opened, so no picker
    // dialog runs.
    SetTargetOpener([&](const QString& target, QWidget*) {
        opened << target;
        return true;
    });
    Tt_sale_ls_th& w = window();
    EXPECT_FALSE(Control<QCheckBox>(&w, "cxchckbx1")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(&w, "cxchckbx3")->isChecked());
    // THCHAXUN selects entry 4 of the lookup list, and THJIAGECELUE fills the strategy box.
    EXPECT_EQ(Control<QComboBox>(&w, "cbb1")->currentIndex(), 4);
    EXPECT_EQ(TextOf(&w, "cxtxtdt3"), "零售价");
    // Changing the print box and the lookup mode writes THPINTS and THCHAXUN at once. The
    // counter's CHAXUN keeps its value.
    Control<QCheckBox>(&w, "cxchckbx1")->click();
    SetText(&w, "cbb1", "按[商品名称]模糊查询");
    const IniFile ini = ConfigIni();
    EXPECT_EQ(ini.readString("SALE", "THPINTS"), "1");
    EXPECT_EQ(ini.readString("SALE", "THCHAXUN"), "按[商品名称]模糊查询");
    EXPECT_EQ(ini.readString("SALE", "CHAXUN"), "按[拼音码]模糊查询");

    // Filled boxes move on: 销售员 to 价格策略, 价格策略 to 退回仓库; empty ones open their pickers.
    w.cxtxtdt5->setText("小王");
    PressKey(&w, "cxtxtdt5", Qt::Key_Return);
    // A filled salesperson box moves on to the strategy box, and a filled strategy box to the
    // warehouse box, without opening a picker.
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt3);
    PressKey(&w, "cxtxtdt3", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), FindControl(&w, "cbb2"));
    EXPECT_TRUE(opened.isEmpty());
    w.cxtxtdt5->clear();
    w.cxtxtdt3->clear();
    // Enter on each empty box opens its picker, and Enter with a code in the goods box opens the
    // goods picker. Each picker's mode variable is set to the return's request.
    for (const char* box : {"cxtxtdt1", "cxtxtdt3", "cbb2", "cxtxtdt5"})
        PressKey(&w, box, Qt::Key_Return);
    SetText(&w, "cxtxtdt4", "牙");
    PressKey(&w, "cxtxtdt4", Qt::Key_Return);
    EXPECT_EQ(opened, (QStringList{"Tt_member", "Tt_price_cl", "Tt_flwh", "Tt_user_info", "Tt_goods_info"}));
    EXPECT_EQ(member_mode, 3);
    EXPECT_EQ(pricecl_mode, 4);
    EXPECT_EQ(flwh_mode, 13);
    EXPECT_EQ(userinfo_mode, 10);
    EXPECT_EQ(goodsinfo_mode, 8);
    // The drawer and day-report keys are the counter's only.
    opened.clear();
    // F4 and F5 open nothing and reach no device here, while RzBitBtn3 opens the drawer port LPT2
    // from the settings row.
    for (int key : {Qt::Key_F4, Qt::Key_F5})
        PressKey(&w, "cxtxtdt4", key);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(devices.calls.isEmpty());
    Click(&w, "RzBitBtn3");
    EXPECT_EQ(devices.calls, QStringList{"port:LPT2"});
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

// The pickers go by the return's own requests; what they pick lands in the return's boxes, and the cursor
// moves on as the return walks its boxes.
TEST_F(RetailReturnWindowTest, ThePickersFillTheReturnsBoxes) {
    addUser("小王");
    db().execute("insert into t_price_cl (jgclid,jgcl) values (1,'零售价'),(2,'批发价')");
    // Goods 1 is priced 5.5 wholesale and 7 retail, and goods 2 is marked stopped through ty.
    db().execute("insert into t_goods_price (goodsid,jgcl,price) values (1,'批发价',5.5),(1,'零售价',7)");
    db().execute("update t_goods_info set ty=1 where goodsid=2");
    // Each handler selects the row holding the given value in a column and presses that picker's
    // confirm button.
    modals.on("Tt_member", [&](QDialog& d) { PickRow(d, "card", "8001", "btn21"); });
    modals.on("Tt_price_cl", [&](QDialog& d) { PickRow(d, "jgcl", "批发价", "btn1"); });
    modals.on("Tt_user_info", [&](QDialog& d) { PickRow(d, "name", "小王", "btn21", "cxgrd2"); });
    modals.on("Tt_flwh", [](QDialog& d) {
        auto* tree = Control<QTreeWidget>(&d, "tv1");
        tree->setCurrentItem(tree->findItems("总仓", Qt::MatchExactly | Qt::MatchRecursive).value(0));
        Click(&d, "btn5");
    });
    Tt_sale_ls_th& w = window();

    SetText(&w, "cxtxtdt1", "张");
    // Enter on part of a name picks the member with card 8001. It fills name, card, level, 20
    // points and 95 discount, then moves the cursor to the code box.
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(TextOf(&w, "cxtxtdt1") + "|" + TextOf(&w, "cxtxtdt7") + "|" + TextOf(&w, "cxtxtdt6") + "|" +
                  TextOf(&w, "cxclcdt3") + "|" + TextOf(&w, "cxclcdt4"),
              "张三|8001|金卡|20|95");
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt4);
    // The picked strategy is saved under THJIAGECELUE only, and the counter's JIAGECELUE stays
    // empty.
    Click(&w, "btn3");
    EXPECT_EQ(TextOf(&w, "cxtxtdt3"), "批发价");
    EXPECT_EQ(ConfigIni().readString("SALE", "THJIAGECELUE"), "批发价");
    EXPECT_EQ(ConfigIni().readString("SALE", "JIAGECELUE"), "");
    // After the salesperson is picked, the cursor goes on to the strategy box as Enter would.
    // After the warehouse it goes to the code box.
    Click(&w, "btn9");
    EXPECT_EQ(TextOf(&w, "cxtxtdt5"), "小王");
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt3);
    Click(&w, "btn5");
    EXPECT_EQ(TextOf(&w, "cbb2"), "总仓");
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt4);
    EXPECT_EQ(modals.opened, (QStringList{"Tt_member", "Tt_price_cl", "Tt_user_info", "Tt_flwh"}));

    // The goods picker searches by the lookup mode and the code, refuses a stopped goods and proposes the
    // price under the return's strategy. An id search with an empty code searches the id 0.
    QList<int> listed;
    // The handler records how many goods each search lists and confirms only when exactly one is
    // shown.
    modals.on("Tt_goods_info", [&](QDialog& d) {
        listed << Grid(&d, "cxgrd1")->rowCount();
        if (listed.last() == 1) Click(&d, "btn21");
    });
    SetText(&w, "cbb1", "按[商品代号]精确查询");
    // With an empty code, the id search fills the code box with 0 and lists no goods.
    Click(&w, "btn4");
    EXPECT_EQ(TextOf(&w, "cxtxtdt4"), "0");
    for (const char* code : {"2", "1"}) {
        SetText(&w, "cxtxtdt4", code);
        PressKey(&w, "cxtxtdt4", Qt::Key_Return);
    }
    // Code 2 lists goods 2, which is refused as stopped. Code 1 lists goods 1, which is taken at
    // the wholesale 5.5 rather than the retail 7, and the cursor goes to the quantity box.
    EXPECT_EQ(listed, (QList<int>{0, 1, 1}));
    EXPECT_EQ(msgs.texts(), QStringList{"商品:毛巾已停用"});
    EXPECT_EQ(TextOf(&w, "lbl2"), "正在入库商品：[1]牙膏...");
    EXPECT_EQ(TextOf(&w, "lbl3"), "1");
    EXPECT_EQ(TextOf(&w, "cxclcdt2"), "5.5");
    EXPECT_EQ(w.focusWidget(), w.cxclcdt1);
}

// The line editor edits the return's current line and the return's totals follow.
TEST_F(RetailReturnWindowTest, TheLineEditorChangesTheCurrentLine) {
    Tt_sale_ls_th& w = window();
    add(w, 1, "6", "2");
    // The editor's label reads 备注. Setting 3 and pressing btn1 changes the current line's
    // quantity, and reject then closes the dialog.
    modals.on("Tt_xg", [](QDialog& d) {
        EXPECT_EQ(TextOf(&d, "lbl2"), "备注");
        SetText(&d, "cxclcdt7", "3");
        Click(&d, "btn1");
        d.reject();
    });
    PressKey(&w, "cxtxtdt4", Qt::Key_F9);
    EXPECT_EQ(modals.opened.last(), "Tt_xg");
    EXPECT_EQ(xg_mode, 8);
    // The amount follows the new quantity at the line's price: 3 × 6 = 18.
    EXPECT_EQ(scalar("select total||'/'||amount from t_sale_ls_th").toString(), "3.0/18.0");
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "18.00");
    EXPECT_EQ(TextOf(&w, "cxtxtdt9"), "3.00");
}

TEST_F(RetailReturnWindowTest, ReportButtonsCheckTheirRights) {
    logInAs(addUser("李四"));
    Tt_sale_ls_th& w = window();
    // A user with no rights is refused by each report button with its own message, and no dialog
    // opens.
    const std::pair<const char*, const char*> cases[] = {
        {"RzBitBtn5", "您没有[零售日统计]权限，请联系系统管理赋予权限"},
        {"RzBitBtn6", "您没有[票据查询]权限，请联系系统管理员赋予权限"},
        {"rzbtbtn8", "您没有[会员跟踪]权限，请联系系统管理员赋予权限"},
        {"rzbtbtn9", "您没有[会员消费明细]权限，请联系系统管理员赋予权限"},
    };
    for (const auto& [button, refusal] : cases) {
        Click(&w, button);
        EXPECT_EQ(msgs.last(), refusal);
    }
    EXPECT_TRUE(modals.opened.isEmpty());
}

} // namespace
