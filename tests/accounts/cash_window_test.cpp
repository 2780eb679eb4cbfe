/*
 * Drives the five cash windows that the cases name 账户存取, 借入, 借出, 其它收入 and 其它支出 (Tt_yh_cq, Tt_dwjr,
 * Tt_dwjc, Tt_qtsr and Tt_qtzc) through their widgets against the fixture's database. Each test
 * builds a window and fills boxes either with SetText or through picker dialogs stubbed on modals.
 * It then clicks a named button and reads the message log msgs, the focus widget and the tables.
 * Every window is handled through the shared CashWindow type, whose rb2, accountLabel, amountBox
 * and saveButton the tests reach.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "accounts/cashwindow.h"
#include "data/f_dm.h"
#include "platform/datebox.h"
#include "support/document_fixture.h"
#include "ui/modes.h"

namespace {

class CashWindowTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Every test starts with one account, 工商银行, whose opening balance, income, spending and
        // balance are all zero, so any figure read back comes only from the saves under test.
        exec("insert into t_yh_detail (yhname,qcje,sr,zc,amount) values ('工商银行',0,0,0,0)");
    }
    // Joins income, spending and balance with slashes, for example "100.0/40.0/60.0" after a
    // deposit of 100 and a withdrawal of 40.
    QString account() { return text("select sr||'/'||zc||'/'||amount from t_yh_detail"); }
};

TEST_F(CashWindowTest, ADepositThenAWithdrawalThroughTheWindow) {
    // Books one entry through a fresh Tt_yh_cq, where rb2 turns it into a withdrawal. Every box
    // the save needs is filled, the date box last and emptied, before btn4 saves, and the dialog
    // must then close as accepted.
    const auto book = [&](bool withdraw, const char* amount) {
        Tt_yh_cq w;
        w.show();
        // The window opens with the focus on cxtxtdt2 and its date box on today, 2024-03-31.
        EXPECT_EQ(w.focusWidget(), w.cxtxtdt2);
        EXPECT_EQ(w.cxdtdt1->text(), "2024-03-31");
        if (withdraw) w.rb2->click();
        SetText(&w, "cxtxtdt2", "张三");
        SetText(&w, "cxtxtdt1", "工商银行");
        SetText(&w, "cxclcdt1", amount);
        SetText(&w, "cxtxtdt3", "  零用 ");
        SetText(&w, "cxtxtdt4", "票号9");
        SetText(&w, "cxdtdt1", "");
        Click(&w, "btn4");
        EXPECT_EQ(w.result(), QDialog::Accepted);
    };
    book(false, "100");
    book(true, "40");
    EXPECT_EQ(msgs.texts(), (QStringList{"操作成功", "操作成功"}));
    // A deposit of 100 and then a withdrawal of 40 leave income 100, spending 40 and a balance of
    // 100 - 40 = 60.
    EXPECT_EQ(account(), "100.0/40.0/60.0");
    // The partner row 账户往来 receives the same net 60 as both amountyf and yfyjs.
    EXPECT_EQ(text("select amountyf||'/'||yfyjs from t_company_info where companyinfo='账户往来'"), "60.0/60.0");
    // An emptied date box books today; the summary is trimmed; the ticket number goes nowhere.
    EXPECT_EQ(text("select group_concat(jslx||':'||fsrq||':'||bz) from t_js_detail"),
              "存入:2024-03-31 00:00:00:零用,取出:2024-03-31 00:00:00:零用");
    // Each save writes one t_sz_detail line that names the account in srzh for a deposit or in
    // zczh for a withdrawal; ifnull reads whichever of the two is set.
    EXPECT_EQ(text("select group_concat(szxm||':'||ifnull(srzh,zczh)) from t_sz_detail"),
              "账户存入:工商银行,账户取出:工商银行");
}

TEST_F(CashWindowTest, EachWindowChecksInItsOrderAndKeepsItsEntries) {
    struct Step {
        const char* box; // filled before the next save
        const char* value;
        QString message; // what the save then says
    };
    // Clears the log, saves, expects exactly the step's message and then fills the step's box.
    // Each message therefore answers the boxes filled by earlier steps, and the last step's value
    // is never saved. Afterwards the database must equal its snapshot and the window must still be
    // open.
    const auto run = [&](CashWindow& w, const QList<Step>& steps) {
        w.show();
        const auto before = snapshot();
        for (const Step& s : steps) {
            msgs.clear();
            Click(&w, w.saveButton->objectName());
            EXPECT_EQ(msgs.texts(), QStringList{s.message});
            SetText(&w, s.box, s.value);
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(w.isVisible());
    };
    {
        Tt_dwjr w;
        // The labels follow the radio buttons: with rb2 the account box reads 还款账户 and the amount
        // reads 还款金额.
        EXPECT_EQ(w.accountLabel->text(), "收款账户");
        w.rb2->click();
        EXPECT_EQ(w.accountLabel->text(), "还款账户");
        EXPECT_EQ(w.amountLabel->text(), "还款金额");
        // The checks run partner, handler, account, amount. An account name not in t_yh_detail
        // (已销户) gets the same refusal as an empty one. An empty amount gets 请输入操作金额, and text that
        // is no number gets the refusal that names 还款金额.
        run(w, {{"cxtxtdt1", "宏达批发", "请选择有效【对方单位】"},
                {"cxtxtdt2", "张三", "请选择有效【经办人】"},
                {"cxtxtdt5", "已销户", "请选择有效【账户】"},
                {"cxtxtdt5", "工商银行", "请选择有效【账户】"},
                {"cxclcdt3", "abc", "请输入操作金额"},
                {"cxclcdt3", "0", "请输入有效【还款金额】"}});
        // After the refusals the focus rests on the amount box, the box the last message named.
        EXPECT_EQ(w.focusWidget(), w.amountBox);
    }
    {
        Tt_yh_cq w;
        w.rb2->click();
        // In withdrawal mode the deposit window asks first for a handler, then for the 取出账户, then
        // for the amount.
        run(w, {{"cxtxtdt2", "张三", "请选择有效【经办人】"},
                {"cxtxtdt1", "工商银行", "请选择有效【取出账户】"},
                {"cxclcdt1", "0", "请输入取出金额"}});
    }
    {
        Tt_qtzc w;
        // Tt_qtzc hides rb1 and checks the handler before the partner, the reverse of Tt_dwjr's
        // order.
        EXPECT_FALSE(w.rb1->isVisible());
        run(w, {{"cxtxtdt2", "张三", "请选择有效【经办人】"},
                {"cxtxtdt1", "宏达批发", "请选择有效【对方单位】"},
                {"cxtxtdt5", "工商银行", "请选择有效【账户】"}});
    }
}

TEST_F(CashWindowTest, AFailedSaveSaysSoAndLeavesNothing) {
    // The trigger aborts every insert into t_sz_detail, so the save fails part way. The window
    // must report 操作失败, stay open and leave the database equal to its snapshot, so nothing written
    // earlier in the same save may remain.
    exec("create trigger refuse before insert on t_sz_detail begin select raise(abort, 'disk full'); end");
    const auto before = snapshot();
    Tt_qtsr w;
    w.show();
    SetText(&w, "cxtxtdt2", "张三");
    SetText(&w, "cxtxtdt1", "宏达批发");
    SetText(&w, "cxtxtdt5", "工商银行");
    SetText(&w, "cxclcdt3", "-20");
    Click(&w, "btn4");
    EXPECT_EQ(msgs.texts(), QStringList{"操作失败"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CashWindowTest, EnterWalksTheBoxesAndThePickersFillThem) {
    // Stubbed pickers: the partner list hands back partner 5, 宏达批发, and the account list hands
    // back 工商银行, each stamped with the mode the window opened it in.
    modals.on("Tt_company_info", [](QDialog& d) { HandOver(&d, PartnerPick{companyinfo_mode, 5, "宏达批发"}); });
    modals.on("Tt_yh_detail", [](QDialog& d) { HandOver(&d, AccountPick{yhdetail_mode, "工商银行"}); });
    Tt_dwjc w;
    w.show();
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt1);
    // Enter in the empty partner box opens the picker, which Tt_dwjc opens in mode 11. Enter again
    // in the now filled box opens nothing and only moves the focus on to the account box.
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(w.cxtxtdt1->text(), "宏达批发");
    EXPECT_EQ(companyinfo_mode, 11);
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt5);
    // Enter in the empty account box picks and then moves straight on to the amount box.
    PressKey(&w, "cxtxtdt5", Qt::Key_Return);
    EXPECT_EQ(w.cxtxtdt5->text(), "工商银行");
    EXPECT_EQ(w.focusWidget(), w.amountBox);
    // From the amount box Enter goes to cxtxtdt2, and from cxtxtdt3 it goes to the save button.
    PressKey(&w, "cxclcdt3", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt2);
    PressKey(&w, "cxtxtdt3", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.saveButton);
}

// Each window's pickers open in its modes; the handler's pick stays in its box, the account's moves on to the
// amount, the partner's leaves the focus where it was.
TEST_F(CashWindowTest, EachWindowsPickersFillTheirBoxes) {
    // One row per window, giving the mode its handler, partner and account pickers must open in. A
    // partner mode of 0 marks the deposit window, which has no partner picker and keeps its
    // account in cxtxtdt1 behind btn2 instead of cxtxtdt5 behind btn13.
    const struct {
        const char* name;
        std::function<CashWindow*()> make;
        int staff, partner, account;
    } cases[] = {
        {"账户存取", [] { return new Tt_yh_cq; }, 18, 0, 14},
        {"借入", [] { return new Tt_dwjr; }, 19, 10, 10},
        {"借出", [] { return new Tt_dwjc; }, 20, 11, 11},
        {"其它收入", [] { return new Tt_qtsr; }, 21, 12, 12},
        {"其它支出", [] { return new Tt_qtzc; }, 22, 13, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CashWindow> w(c.make());
        w->show();
        // The handlers capture c by reference and check the picker's mode at the moment it opens,
        // before they hand back the pick.
        modals.on("Tt_user_info", [&](QDialog& d) {
            EXPECT_EQ(userinfo_mode, c.staff);
            HandOver(&d, StaffPick{userinfo_mode, 1, "101", "张三"});
        });
        modals.on("Tt_company_info", [&](QDialog& d) {
            EXPECT_EQ(companyinfo_mode, c.partner);
            HandOver(&d, PartnerPick{companyinfo_mode, 5, "宏达批发"});
        });
        modals.on("Tt_yh_detail", [&](QDialog& d) {
            EXPECT_EQ(yhdetail_mode, c.account);
            HandOver(&d, AccountPick{yhdetail_mode, "工商银行"});
        });
        // The focus is parked on cxtxtdt3 before each pick, so where it ends up shows whether the
        // pick moved it.
        w->cxtxtdt3->setFocus();
        Click(w.get(), "btn3");
        EXPECT_EQ(w->cxtxtdt2->text(), "张三");
        EXPECT_EQ(w->focusWidget(), w->cxtxtdt2);
        if (c.partner) {
            w->cxtxtdt3->setFocus();
            Click(w.get(), "btn2");
            EXPECT_EQ(w->cxtxtdt1->text(), "宏达批发");
            EXPECT_EQ(w->focusWidget(), w->cxtxtdt3);
        }
        QLineEdit* account = c.partner ? w->cxtxtdt5 : w->cxtxtdt1;
        Click(w.get(), c.partner ? "btn13" : "btn2");
        EXPECT_EQ(account->text(), "工商银行");
        EXPECT_EQ(w->focusWidget(), w->amountBox);
        EXPECT_EQ(w->amountBox->objectName(), c.partner ? "cxclcdt3" : "cxclcdt1");
    }
}

TEST_F(CashWindowTest, HistoryOpensTheJournalOnlyForAFilledBox) {
    exec("insert into t_sz_detail (jsbseqid,szlb,szxm,companyid,sr,srzh,amount,fsrq) values "
         "(1,'收入','账户借入',5,70,'工商银行',70,'2024-03-01 00:00:00'),"
         "(2,'收入','账户借入',6,20,'工商银行',20,'2024-03-01 00:00:00')");
    // The journal lists the borrowing of the partner the window hands over.
    QStringList listed;
    modals.on("Tt_sz_detail", [&listed](QDialog& journal) {
        DataGrid* g = Grid(&journal, "cxgrd1");
        // The grouped grid mixes group header rows among the data rows, so only data rows are
        // collected, by settlement number.
        for (int r = 0; r < g->rowCount(); ++r)
            if (!g->isGroupRow(r)) listed << g->cellText(r, "jsbseqid");
    });
    Tt_dwjr w;
    w.show();
    logInAs(addUser("收银员"));
    // With the partner box empty the button does nothing, not even the rights message, so the box
    // is checked before the right.
    Click(&w, "rzbtbtn1");
    EXPECT_TRUE(msgs.texts().isEmpty());
    // The padded name still finds the partner, and a user without 收支一览表 is refused with the rights
    // message.
    SetText(&w, "cxtxtdt1", " 宏达批发 ");
    Click(&w, "rzbtbtn1");
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[收支一览表]权限，请联系系统管理赋予权限"});
    logInAs(addUser("会计", {"收支一览表"}));
    Click(&w, "rzbtbtn1");
    EXPECT_EQ(modals.opened, QStringList{"Tt_sz_detail"});
    // The journal opens in mode 4 and lists only jsbseqid 1, partner 5's line, leaving out partner
    // 6's line.
    EXPECT_EQ(szdetail_mode, 4);
    EXPECT_EQ(listed, QStringList{"1"});
}

} // namespace
