/*
 * Exercises the receivable settlement window Tt_ysjs_detail against three open items of partner 5
 * in t_ysjs_detail, with Tt_yfjs_detail used for the amount-box and empty-grid checks. A
 * settlement needs a clicked row, an account, a handler and a positive amount no larger than the
 * row's open amount; btn8, or F8 in the amount box, posts it. Clicking a row proposes its open
 * amount as a positive figure, and posting lowers the item's wjs, removing the item once nothing
 * stays open. The helpers seed one item, type in the account and handler, click a grid row, and
 * stub the pickers while logging the mode each opened in.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "accounts/settlementwindow.h"
#include "data/f_dm.h"
#include "platform/datebox.h"
#include "support/document_fixture.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

class SettlementWindowTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        exec("insert into t_yh_detail (yhname,qcje,sr,zc,amount) values ('工商银行',0,0,0,0)");
        // Item 31 is a sale of 100 wholly open, item 32 a return of -200 wholly open, and item 33
        // a sale of 50 with 12.5 settled, leaving 37.5. The open amounts come to 100 - 200 + 37.5
        // = -62.5.
        exec("insert into t_ysjs_detail (ywlx,bseqid,companyid,companyinfo,amount,yhje,yjs,wjs,fsrq) values "
             "('销售出库',31,5,'宏达批发',100,0,0,100,'2024-03-01 00:00:00'),"
             "('销售退回',32,5,'宏达批发',-200,0,0,-200,'2024-03-02 00:00:00'),"
             "('销售出库',33,5,'宏达批发',50,0,12.5,37.5,'2024-03-03 00:00:00')");
    }
    // One open item of this kind and amount in place of the others.
    void onlyOpenItem(const char* kind, double amount) {
        // Item 40 becomes the only open item, with amount and wjs both set to the given figure, so
        // row 0 is always that item.
        exec("delete from t_ysjs_detail");
        exec("insert into t_ysjs_detail (ywlx,bseqid,companyid,companyinfo,amount,yhje,yjs,wjs,fsrq) values "
             "(:k,40,5,'宏达批发',:a,0,0,:a,'2024-03-01 00:00:00')",
             {{"k", kind}, {"a", amount}});
    }
    // The account and handler a settlement needs, typed in.
    void payThroughTheBank(SettlementWindow& w) {
        SetText(&w, "cxtxtdt5", "工商银行");
        SetText(&w, "cxtxtdt3", "张三");
    }
    void click(SettlementWindow& w, int row) {
        // Clicks the centre of the row's first cell through the viewport, so the row is chosen by
        // the same mouse handling a user's click goes through.
        QTableView* view = w.cxgrd1->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    }
    // The account and handler pickers answer with these picks.
    void pickersAnswer(const QString& account, const QString& handler) {
        // Each stub logs "account N" or "staff N" with the mode the picker opened in, so a test
        // can tell which pickers opened and how often.
        modals.on("Tt_yh_detail", [this, account](QDialog& d) {
            picked << QString("account %1").arg(yhdetail_mode);
            HandOver(&d, AccountPick{yhdetail_mode, account});
        });
        modals.on("Tt_user_info", [this, handler](QDialog& d) {
            picked << QString("staff %1").arg(userinfo_mode);
            HandOver(&d, StaffPick{userinfo_mode, 1, "101", handler});
        });
    }
    QStringList picked;
};

TEST_F(SettlementWindowTest, OpensOnTheItemsWithTheAccountBoxFirstAndRefusesAtOnce) {
    Tt_ysjs_detail w;
    w.show();
    EXPECT_EQ(w.cxgrd1->rowCount(), 3);
    EXPECT_EQ(w.cxgrd1->footerText("companyinfo"), "记录:3");
    // The 未结算 sum ends in a line break: the footer stands two lines high.
    EXPECT_EQ(w.cxgrd1->footerText("wjs"), "-62.50\n");
    auto* footer = w.findChild<QWidget*>("cxgrd1Footer");
    ASSERT_NE(footer, nullptr);
    // The footer must be at least two text lines high so that the trailing break shows.
    EXPECT_GE(footer->height(), 2 * footer->fontMetrics().height());
    EXPECT_TRUE(w.cxgrd1->columns().first().merge); // 单据类型
    // The account box takes the focus first, the date is today and the amount starts at 0.
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt5);
    EXPECT_EQ(w.cxdtdt1->text(), "2024-03-31");
    EXPECT_EQ(w.cxclcdt3->text(), "0");
    // F8 with no row, account or handler chosen stops at the first check, the account's.
    PressKey(&w, "cxtxtdt5", Qt::Key_F8);
    EXPECT_EQ(msgs.texts(), QStringList{"请选择有效【应收账户】"});
}

TEST_F(SettlementWindowTest, EachRefusalFocusesTheBoxItNames) {
    Tt_ysjs_detail w;
    w.show();
    // Row 0 is selected first so that each case fails only on the box it names.
    click(w, 0);
    const struct {
        const char* account;
        const char* amount;
        const char* handler;
        const char* message;
        QLineEdit* SettlementWindow::*box;
    } cases[] = {
        {"", "10", "张三", "请选择有效【应收账户】", &SettlementWindow::cxtxtdt5},
        {"工商银行", "0", "张三", "请输入有效结算金额,(提示:请输入正数)", &SettlementWindow::cxclcdt3},
        {"工商银行", "10", "李四", "请选择有效【经办人】", &SettlementWindow::cxtxtdt3},
    };
    // The checks run account, then amount, then handler: 0 is refused as not positive, and 李四 is
    // refused while 张三 passes. The focus is parked on cxtxtdt2 before each save, so landing on the
    // named box shows that the window moved it there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        msgs.clear();
        SetText(&w, "cxtxtdt5", c.account);
        SetText(&w, "cxclcdt3", c.amount);
        SetText(&w, "cxtxtdt3", c.handler);
        w.cxtxtdt2->setFocus();
        Click(&w, "btn8");
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_EQ(w.focusWidget(), w.*c.box);
    }
}

TEST_F(SettlementWindowTest, PickerBoxesTakeNoTypingAndEnterOpensOrMovesOn) {
    pickersAnswer("工商银行", "张三");
    Tt_ysjs_detail w;
    w.show();
    // The account box ignores typed characters, so only a picker can fill it.
    QTest::keyClicks(w.cxtxtdt5, "abc");
    EXPECT_EQ(w.cxtxtdt5->text(), "");
    // Enter in the empty account box opens the account picker and then moves on to the handler
    // box, whose Enter likewise picks and moves on to the amount.
    PressKey(&w, "cxtxtdt5", Qt::Key_Return);
    EXPECT_EQ(w.cxtxtdt5->text(), "工商银行");
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt3);
    PressKey(&w, "cxtxtdt3", Qt::Key_Return);
    EXPECT_EQ(w.cxtxtdt3->text(), "张三");
    EXPECT_EQ(w.focusWidget(), w.cxclcdt3);
    // Filled boxes move on without a picker.
    PressKey(&w, "cxtxtdt5", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt3);
    // Enter in the amount box moves the focus on to cxtxtdt7.
    PressKey(&w, "cxclcdt3", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt7);
    // Only two picks happened, the account in mode 7 and the staff in mode 12; the later Enter in
    // the filled account box opened nothing.
    EXPECT_EQ(picked, (QStringList{"account 7", "staff 12"}));
}

TEST_F(SettlementWindowTest, AClickTakesTheOpenAmountAndF8SettlesTheRowAgainAndAgain) {
    Tt_ysjs_detail w;
    w.show();
    // Return item 32, open at -200, is proposed as 200, and item 33 proposes its remaining 37.5.
    click(w, 1);
    EXPECT_EQ(w.cxclcdt3->text(), "200");
    click(w, 2);
    EXPECT_EQ(w.cxclcdt3->text(), "37.5");

    payThroughTheBank(w);
    click(w, 0);
    SetText(&w, "cxclcdt3", "30");
    // Two F8 presses on item 31 each settle 30. The open amount drops to 100 - 60 = 40, the amount
    // box keeps 30 for another press, and the bank's income rises to 60.
    PressKey(&w, "cxclcdt3", Qt::Key_F8);
    PressKey(&w, "cxclcdt3", Qt::Key_F8);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(w.cxgrd1->cellText(0, "wjs"), "40.00");
    EXPECT_EQ(w.cxclcdt3->text(), "30");
    EXPECT_EQ(scalar("select sr from t_yh_detail").toDouble(), 60);

    // Settled in full, the item goes and the grid stands on its neighbour, untouched.
    SetText(&w, "cxclcdt3", "40");
    // Paying the remaining 40 closes item 31. The grid drops it, and row 0 is now item 32, whose
    // wjs is still -200.
    Click(&w, "btn8");
    EXPECT_EQ(w.cxgrd1->rowCount(), 2);
    EXPECT_EQ(w.cxgrd1->currentRow(), 0);
    EXPECT_EQ(w.cxgrd1->cellText(0, "bseqid"), "32");
    EXPECT_EQ(w.cxgrd1->cellText(0, "wjs"), "-200.00");
    // 200.5 is more than item 32's open 200, so it is refused and the focus returns to the amount
    // box.
    SetText(&w, "cxclcdt3", "200.5");
    Click(&w, "btn8");
    EXPECT_EQ(msgs.last(), "结算金额超出票据未结算金额，请重新输入结算金额");
    EXPECT_EQ(w.focusWidget(), w.cxclcdt3);
}

// A remainder built up by partial settlements lies just under the figure the window proposes for it
// (30.879999999999995 for "30.88"): settling the proposal in full is accepted and closes the item.
TEST_F(SettlementWindowTest, TheProposedRemainderSettlesTheItemInFull) {
    // Each case pays its parts, clicks the row again and expects the proposal's text. For the
    // return, 10.01 + 20.02 + 30.03 = 60.06 leaves -99.99 + 60.06 = -39.93, which is proposed as
    // 39.93.
    const struct {
        const char* kind;
        double amount;
        QList<double> parts;
        const char* proposed;
    } cases[] = {
        {"销售出库", 100, {12.34, 56.78}, "30.88"},
        {"销售出库", 1000, {0.1, 0.2}, "999.7"},
        {"销售出库", 1000, {33.33, 33.33}, "933.34"},
        {"销售退回", -99.99, {10.01, 20.02, 30.03}, "39.93"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed);
        onlyOpenItem(c.kind, c.amount);
        msgs.clear();
        Tt_ysjs_detail w;
        w.show();
        payThroughTheBank(w);
        click(w, 0);
        for (const double part : c.parts) {
            SetText(&w, "cxclcdt3", QString::number(part));
            Click(&w, "btn8");
        }
        click(w, 0);
        EXPECT_EQ(w.cxclcdt3->text(), c.proposed);
        // Posting the proposal untouched must not be refused as above the open amount, and the
        // item must leave both the grid and the table.
        Click(&w, "btn8");
        EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.last().toStdString();
        EXPECT_EQ(w.cxgrd1->rowCount(), 0);
        EXPECT_EQ(count("t_ysjs_detail"), 0);
    }
}

// Whatever its digits, an open amount is proposed as plain decimal text the amount box reads; taken
// untouched it posts and closes the item, the books moving by the figure shown.
TEST_F(SettlementWindowTest, TheProposalOfAnyOpenAmountSettlesItInFull) {
    // The proposal becomes plain decimal text: 31704.05999999999 shows as 31704.06, 0.1 + 0.2 as
    // 0.3, 100 / 3 as 33.333333, and 1234567890.1234567 as 1234567890.12345, fifteen significant
    // digits. A return's negative open amount is shown as a positive figure.
    const struct {
        const char* kind;
        double wjs;
        const char* proposed;
    } cases[] = {
        {"销售出库", 100, "100"},
        {"销售出库", 31704.05999999999, "31704.06"},
        {"销售出库", 0.1 + 0.2, "0.3"},
        {"销售出库", 100.0 / 3, "33.333333"},
        {"销售出库", 0.004, "0.004"},
        {"销售出库", 123456789.123456, "123456789.123456"},
        {"销售出库", 1234567890.1234567, "1234567890.12345"},
        {"销售退回", -1234567890.1234567, "1234567890.12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed);
        // The journal, the ledger and the bank totals are cleared for each case, so the reads
        // below see only this case's posting.
        exec("delete from t_js_detail");
        exec("delete from t_sz_detail");
        exec("update t_yh_detail set sr=0,zc=0,amount=0");
        onlyOpenItem(c.kind, c.wjs);
        msgs.clear();
        Tt_ysjs_detail w;
        w.show();
        payThroughTheBank(w);
        click(w, 0);
        EXPECT_EQ(w.cxclcdt3->text(), QString(c.proposed));
        PressKey(&w, "cxclcdt3", Qt::Key_F8);
        EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.last().toStdString();
        EXPECT_EQ(w.cxgrd1->rowCount(), 0);
        EXPECT_EQ(count("t_ysjs_detail"), 0);
        // x is the figure shown, not the stored open amount, so the books move by 31704.06 and not
        // by 31704.05999999999. A return posts a negative jsamount and bank movement and books x
        // as spending (zc); a sale books x as income (sr).
        const double x = QString(c.proposed).toDouble();
        const bool back = c.wjs < 0;
        EXPECT_EQ(num("select jsamount from t_js_detail"), back ? -x : x);
        EXPECT_EQ(num(back ? "select zc from t_sz_detail" : "select sr from t_sz_detail"), x);
        EXPECT_EQ(num("select amount from t_yh_detail"), back ? -x : x);
    }
}

TEST_F(SettlementWindowTest, AFigureAboveTheOpenAmountIsRefused) {
    Tt_ysjs_detail w;
    w.show();
    payThroughTheBank(w);
    click(w, 0);
    // One cent over item 31's open 100 is refused. The open amount stays at 100 and no journal
    // line is written.
    SetText(&w, "cxclcdt3", "100.01");
    Click(&w, "btn8");
    EXPECT_EQ(msgs.texts(), QStringList{"结算金额超出票据未结算金额，请重新输入结算金额"});
    EXPECT_EQ(w.focusWidget(), w.cxclcdt3);
    EXPECT_EQ(num("select wjs from t_ysjs_detail where bseqid=31"), 100);
    EXPECT_EQ(count("t_js_detail"), 0);
}

TEST_F(SettlementWindowTest, LeavingTheAmountBoxWantsAPositiveNumber) {
    Tt_yfjs_detail w;
    w.show();
    SetText(&w, "cxclcdt3", " ");
    // Leaving a blank amount box writes 0 back into it. Leaving it at a negative number warns and
    // keeps the focus in the box.
    w.cxclcdt3Exit();
    EXPECT_EQ(w.cxclcdt3->text(), "0");
    SetText(&w, "cxclcdt3", "-5");
    w.cxclcdt3Exit();
    EXPECT_EQ(msgs.texts(), QStringList{"结算金额输入正数即可"});
    EXPECT_EQ(w.focusWidget(), w.cxclcdt3);
}

TEST_F(SettlementWindowTest, TheDocumentHistoryAndDesignOpenAfterTheirRights) {
    {
        Tt_yfjs_detail empty;
        empty.show();
        // With no row to click, btn5 asks for a document to be chosen.
        Click(&empty, "btn5");
        EXPECT_EQ(msgs.texts(), QStringList{"请单击选择一张需要查询明细的单据"});
    }
    msgs.clear();
    int registerMode = 0;
    QString document;
    // Records the register's mode and the document current in t_dm->ysjsdetail at the moment the
    // register opens.
    modals.on("Tt_store_info", [&](QDialog&) {
        registerMode = storeinfo_mode;
        document = t_dm->ysjsdetail.field("bseqid").asString();
    });
    modals.allow("Tt_ys_detail");
    modals.allow("ReportDesignWindow");
    Tt_ysjs_detail w;
    w.show();
    // Clicking row 1 makes item 32 current. btn5 then opens the register in mode 9 for document
    // 32, btn7 opens the receivable history in mode 3, and btn12 opens the report design window.
    click(w, 1);
    Click(&w, "btn5");
    EXPECT_EQ(registerMode, 9);
    EXPECT_EQ(document, "32");
    Click(&w, "btn7");
    EXPECT_EQ(ysdetail_mode, 3);
    EXPECT_TRUE(modals.opened.contains("Tt_ys_detail"));
    Click(&w, "btn12");
    EXPECT_TRUE(modals.opened.contains("ReportDesignWindow"));

    msgs.clear();
    // A user with no rights gets one rights message per button, 单据目录 for btn5 and then 应收明细 for
    // btn7, in click order.
    logInAs(addUser("收银员"));
    Click(&w, "btn5");
    Click(&w, "btn7");
    EXPECT_EQ(msgs.texts(), (QStringList{"您没有[单据目录]权限，请联系系统管理赋予权限",
                                         "您没有[应收明细]权限，请联系系统管理赋予权限"}));
}

} // namespace
