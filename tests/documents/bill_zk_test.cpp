/*
 * Drives the price adjustment window Tt_bill_zk through its controls; modal dialogs are answered
 * by handlers registered on modals before the action that opens them, and messages are collected
 * in msgs. A line is chosen either in the Tt_buy_detail picker opened from the code box or by
 * handing over a PurchaseLinePick. btn11 adds the chosen line to t_buy_tj, btn2 and btn3 pick the
 * partner and the handler, and btn8 posts the bill. The setup gives the goods pinyin codes sp1 and
 * sp2 and three bill lines: two receipts and one return of goods 1.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "app/operations.h"
#include "documents/f_bill_zk.h"
#include "reports/f_buy_detail.h"
#include "support/document_fixture.h"
#include "ui/modes.h"
#include "ui/picks.h"

namespace {

// The price adjustment picks its lines from the posted purchase receipts: two receipts of goods 1 and 2 and a
// return of goods 1, which the picker never lists.
class BillZkTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Codes sp1 and sp2 let the pinyin search "p1" match only goods 1, as a substring.
        exec("update t_goods_info set pym='sp'||goodsid");
        exec("insert into t_bill_detail (bseqid,ywlx,fsrq,goodsid,companyid,total,price,amount,store) values "
             "(1,'购进入库','2023-11-05 00:00:00',1,5,2.5,4,10,'总仓'),"
             "(2,'购进入库','2024-03-31 00:00:00',2,5,6,1,6,'分店'),"
             "(3,'购进退货','2024-03-31 00:00:00',1,5,-1,4,-4,'总仓')");
    }
    std::unique_ptr<Tt_bill_zk> open() {
        // Showing and activating the window makes focus changes real, which focused() relies on.
        auto w = std::make_unique<Tt_bill_zk>();
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // Searches from the code box; the picker, as it opens, lists the lines found and then runs `then`.
    QStringList search(QWidget* w, const QString& mode, const QString& code,
                       const std::function<void(Tt_buy_detail&)>& then) {
        QStringList listed;
        SetText(w, "cbb3", mode);
        SetText(w, "cxtxtdt4", code);
        // Registered before Return opens the picker; while the picker is open it checks mode 8 and
        // the caption, collects each listed bseqid, then runs then.
        modals.on<Tt_buy_detail>([&](Tt_buy_detail& picker) {
            EXPECT_EQ(buydetail_mode, 8);
            EXPECT_EQ(picker.cxlbl5->text(), "调价商品");
            EXPECT_TRUE(FindControl(&picker, "btn1")->isVisible());
            for (int r = 0; r < picker.cxgrd1->rowCount(); ++r) listed << picker.cxgrd1->cellText(r, "bseqid");
            then(picker);
        });
        PressKey(w, "cxtxtdt4", Qt::Key_Return);
        return listed;
    }
    // The picker hands back a line of goods 1 in 总仓.
    void pickLine(QWidget* w, double quantity = 2.5) {
        // Answers the next Tt_buy_detail dialog with a line of the given quantity; btn4 opens it.
        modals.on("Tt_buy_detail", [quantity](QDialog& d) {
            HandOver(&d, PurchaseLinePick{8, 1, "商品1", "总仓", quantity});
        });
        Click(w, "btn4");
    }
    // The partner and handler pickers hand back these names.
    void pickNames(QWidget* w, const QString& partner, const QString& handler) {
        modals.on("Tt_company_info", [partner](QDialog& d) { HandOver(&d, PartnerPick{14, 0, partner}); });
        modals.on("Tt_user_info", [handler](QDialog& d) { HandOver(&d, StaffPick{23, 0, {}, handler}); });
        Click(w, "btn2");
        Click(w, "btn3");
    }
    bool focused(QWidget* w, const QString& name) { return w->focusWidget() == FindControl(w, name); }
};

TEST_F(BillZkTest, ThePickerListsReceiptLinesByTheSearchAndWritesTheChosenOne) {
    auto w = open();
    const auto none = [](Tt_buy_detail&) {};
    // An empty code lists receipts of every date; the return, bseqid 3, is never listed.
    EXPECT_EQ(search(w.get(), "按[商品代号]精确查询", "", none), (QStringList{"1", "2"})); // every date
    EXPECT_EQ(search(w.get(), "按[商品代号]精确查询", "2", none), QStringList{"2"});
    EXPECT_EQ(search(w.get(), "按[拼音码]模糊查询", "p1", none), QStringList{"1"});
    EXPECT_EQ(search(w.get(), "按[商品名称]模糊查询", "商品", none), (QStringList{"1", "2"}));
    // The barcode search with an empty code lists nothing, unlike the goods code search.
    EXPECT_EQ(search(w.get(), "按[条码]精确查询", "", none), QStringList{});

    // Nothing listed: the choice is refused and the picker stays open.
    search(w.get(), "按[商品名称]模糊查询", "无此商品", [this](Tt_buy_detail& picker) {
        Click(&picker, "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{"请选择有效调价商品！"});
        EXPECT_EQ(picker.result(), 0);
        picker.reject();
    });
    EXPECT_EQ(TextOf(w.get(), "lbl2"), "");

    search(w.get(), "按[商品代号]精确查询", "", [](Tt_buy_detail& picker) {
        for (int r = 0; r < picker.cxgrd1->rowCount(); ++r)
            if (picker.cxgrd1->cellText(r, "bseqid") == "1") picker.cxgrd1->setCurrentRow(r);
        // Double-clicking chooses the current row, as the choose button would.
        picker.cxgrdbtblvwGrid1DBTableView1DblClick();
    });
    EXPECT_EQ(TextOf(w.get(), "lbl2"), "1");
    EXPECT_EQ(TextOf(w.get(), "lbl3"), "总仓");
    EXPECT_EQ(TextOf(w.get(), "lbl4"), "正在调整仓库[总仓]的商品：商品1...");
    EXPECT_TRUE(FindControl(w.get(), "lbl4")->isVisible());
    // The picked line's quantity, 2.5, fills the quantity box as "2.50", and focus moves on to the
    // difference box.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt1"), "2.50");
    EXPECT_TRUE(focused(w.get(), "cxclcdt2"));

    // A lowering: the line keeps the picked line's warehouse; 结算金额 takes the total without its sign.
    SetText(w.get(), "cxclcdt2", "-2");
    Click(w.get(), "btn11");
    // Quantity 2.5 times difference -2 gives the amount -5.0, stored with the picked warehouse.
    EXPECT_EQ(text("select goodsid||'/'||total||'/'||price||'/'||amount||'/'||store||'/'||bz from t_buy_tj"),
              "1/2.5/-2.0/-5.0/总仓/备注1");
    EXPECT_EQ(Footer(w.get(), "cxgrd1", "amount"), "-5.00");
    EXPECT_EQ(Footer(w.get(), "cxgrd1", "goodsid"), "记录:1");
    // The settlement box shows 5, the line total without its sign.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "5");
    for (const char* box : {"lbl2", "lbl3", "lbl4", "cxtxtdt4", "cxclcdt1", "cxclcdt2"})
        EXPECT_EQ(TextOf(w.get(), box), "") << box;
    EXPECT_FALSE(FindControl(w.get(), "lbl4")->isVisible());
    // The only message is the one left from the empty search above, since msgs was not cleared;
    // adding the line raised none.
    EXPECT_EQ(msgs.texts(), QStringList{"请选择有效调价商品！"});
}

TEST_F(BillZkTest, AddingRefusesALineWithNothingToAdjust) {
    auto w = open();
    // Each case says whether a line is picked first, what the two boxes hold, and which message
    // and focus are expected.
    const struct {
        bool picked;
        const char* quantity;
        const char* difference;
        const char* message;
        const char* focus;
    } cases[] = {
        {false, "1", "1", "请重新选择商品信息！", "cxtxtdt4"},
        {true, "0", "1", "调整数量为0,该商品不需要进行调价操作！", "cxclcdt1"},
        {true, " ", "1", "调整数量为0,该商品不需要进行调价操作！", "cxclcdt1"},
        {true, "1", "", "差价为0,该商品不需要进行调价操作！", "cxclcdt2"},
        {true, "1", "0", "差价为0,该商品不需要进行调价操作！", "cxclcdt2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        msgs.clear();
        if (c.picked) pickLine(w.get());
        SetText(w.get(), "cxclcdt1", c.quantity);
        SetText(w.get(), "cxclcdt2", c.difference);
        Click(w.get(), "btn11");
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_TRUE(focused(w.get(), c.focus));
        EXPECT_EQ(count("t_buy_tj"), 0);
    }
    // The last case picked goods 1, so the chosen line now names goods that no longer exist, and
    // adding it is refused.
    exec("delete from t_goods_info where goodsid=1");
    msgs.clear();
    SetText(w.get(), "cxclcdt1", "1");
    SetText(w.get(), "cxclcdt2", "1");
    Click(w.get(), "btn11");
    EXPECT_EQ(msgs.texts(), QStringList{"请检查商品信息后重新录入！"});
    EXPECT_EQ(count("t_buy_tj"), 0);
}

TEST_F(BillZkTest, PostsALoweringWithItsDiscountAndRefusesMoreThanTheTotal) {
    auto w = open();
    // Quantity 10 and difference -3 give a total of -30, so settlement starts at 30.
    pickLine(w.get(), 10);
    SetText(w.get(), "cxclcdt2", "-3");
    Click(w.get(), "btn11");
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "30");
    SetText(w.get(), "cxclcdt4", "5");
    // Entering a discount of 5 recomputes the settlement as 30 - 5, shown with two decimals.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "25.00");
    pickNames(w.get(), "宏达批发", "张三");

    // 25.01 exceeds the 25 left after the discount, so posting is refused and nothing is written.
    SetText(w.get(), "cxclcdt3", "25.01");
    Click(w.get(), "btn8");
    EXPECT_EQ(msgs.texts(), QStringList{"结算金额大于入库金额,请重新收入"});
    EXPECT_TRUE(focused(w.get(), "cxclcdt3"));
    EXPECT_EQ(count("t_bill_header"), 0);

    msgs.clear();
    SetText(w.get(), "cxclcdt3", "25");
    Click(w.get(), "btn8");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    // The header keeps the signed figures: amount and yjs -30, wjs 0, discount -5; the cash row
    // records zc -25 and amount 25.
    EXPECT_EQ(count("t_bill_header", "ywlx='购进调价' and amount=-30 and yjs=-30 and wjs=0 and yhje=-5"), 1);
    EXPECT_EQ(count("t_yh_detail", "yhname='现金' and zc=-25 and amount=25"), 1);
    // Posting empties t_buy_tj and the grid.
    EXPECT_EQ(count("t_buy_tj"), 0);
    EXPECT_EQ(Grid(w.get(), "cxgrd1")->rowCount(), 0);
}

// The two amounts are unsigned: leaving one with a negative amount says so and keeps the focus in it; an
// empty one becomes "0" and the focus moves on.
TEST_F(BillZkTest, LeavingAnAmountBoxWithANegativeAmountSaysSoAndStays) {
    auto w = open();
    const struct {
        const char* box;
        const char* next;
        const char* message;
    } cases[] = {{"cxclcdt3", "cxclcdt4", "结算金额输入正数即可"},
                 {"cxclcdt4", "cxtxtdt5", "优惠金额输入正数即可"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        msgs.clear();
        SetText(w.get(), c.box, "-5");
        PressKey(w.get(), c.box, Qt::Key_Return);
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_TRUE(focused(w.get(), c.box));
        EXPECT_EQ(TextOf(w.get(), c.box), "-5");
        // Return on the unchanged box repeats the message, and the focus still stays.
        PressKey(w.get(), c.box, Qt::Key_Return); // again, unchanged
        EXPECT_EQ(msgs.texts(), (QStringList{c.message, c.message}));
        EXPECT_TRUE(focused(w.get(), c.box));

        msgs.clear();
        SetText(w.get(), c.box, "");
        PressKey(w.get(), c.box, Qt::Key_Return);
        EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
        // An empty box becomes "0" and the focus moves to the next box.
        EXPECT_EQ(TextOf(w.get(), c.box), "0");
        EXPECT_TRUE(focused(w.get(), c.next));
    }
}

TEST_F(BillZkTest, TheMainWindowOpensItAfterItsRightCheck) {
    SetTargetOpener(nullptr);
    modals.on<Tt_bill_zk>([](Tt_bill_zk& w) {
        EXPECT_EQ(w.cxlbl5->text(), "采购调价");
        EXPECT_EQ(w.btn8->text(), "调价审核(F8)");
    });
    // The first call, before logInAs, opens the window; for the new user the same operation
    // returns false, shows the rights message and opens nothing more.
    EXPECT_TRUE(RunOperation("N206Click", nullptr));
    logInAs(addUser("店员"));
    EXPECT_FALSE(RunOperation("N206Click", nullptr));
    EXPECT_EQ(modals.opened, QStringList{"Tt_bill_zk"});
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[采购调价]权限，请联系系统管理员赋予权限"});
}

} // namespace
