/*
 * Tests the account list Tt_yh_detail and its edit dialog Tt_yh_wh over two accounts, 现金 and 工商银行.
 * With yhdetail_mode 1 the window is the plain list with its add, edit and delete buttons; given
 * an AccountPickRequest it becomes a picker that returns an AccountPick and leaves its parent's
 * boxes alone. Dialogs the window opens run through modals.on handlers, and msgs records each
 * message and feeds scripted answers. account reads a row as qcje/sr/zc/amount/bz, so one string
 * checks that amount stays qcje + sr − zc.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "accounts/f_yh_detail.h"
#include "accounts/f_yh_wh.h"
#include "data/f_dm.h"
#include "support/harness.h"
#include "support/picking.h"
#include "ui/modes.h"

namespace {

// Stands in for the windows that open the account picker: every box some mode writes into or focuses.
class AccountOpener : public QDialog {
public:
    // One empty QLineEdit per name, so filled() can show whether any of them got text.
    AccountOpener() {
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"cxtxtdt1", "cxtxtdt3", "cxtxtdt4", "cxtxtdt5", "cxclcdt1", "cxclcdt3"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(name));
            layout->addWidget(e);
            boxes << e;
        }
    }
    QString filled() const {
        QStringList parts;
        for (QLineEdit* e : boxes)
            if (!e->text().isEmpty()) parts << e->objectName() + "=" + e->text();
        // Only non-empty boxes appear, as name=text joined by commas; an empty result means
        // nothing was written.
        return parts.join(',');
    }
    QList<QLineEdit*> boxes;
};

class AccountsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Both rows keep the balance rule: 0 + 300 − 100 = 200 and 1000 + 0 − 250 = 750.
        db().execute("insert into t_yh_detail (yhname,qcje,sr,zc,amount,bz) values "
                     "('现金',0,300,100,200,''),('工商银行',1000,0,250,750,'基本户')");
    }
    QString account(const QString& name) {
        // ifnull turns a null sr or zc into an empty field, so a new account with opening 500
        // reads 500.0///500.0/ followed by its note.
        return scalar("select qcje||'/'||ifnull(sr,'')||'/'||ifnull(zc,'')||'/'||amount||'/'||bz from t_yh_detail "
                      "where yhname=:a",
                      {{"a", name}})
            .toString();
    }
    void choose(Tt_yh_detail& w, const QString& name) {
        // Each matching row is made current in turn, so the last match ends up current.
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            if (w.cxgrd1->cellText(r, "yhname") == name) w.cxgrd1->setCurrentRow(r);
    }
    void doubleClick(Tt_yh_detail& w) {
        QTableView* view = w.cxgrd1->view();
        const QPoint at = view->visualRect(view->model()->index(w.cxgrd1->currentRow(), 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(AccountsTest, TheListShowsEveryAccountWithItsFootersAndNoPeriod) {
    yhdetail_mode = 1;
    Tt_yh_detail w;
    w.show();
    EXPECT_EQ(w.cxgrd1->rowCount(), 2);
    // pnl3 stays hidden: the list has no period.
    EXPECT_FALSE(w.pnl3->isVisible());
    EXPECT_EQ(w.cxgrd1->footerText("yhname"), "2");
    EXPECT_EQ(w.cxgrd1->footerText("qcje"), "1000.00");
    // amount footer 200 + 750 = 950; the yhname footer counts the rows.
    EXPECT_EQ(w.cxgrd1->footerText("amount"), "950.00");
    EXPECT_EQ(w.focusWidget(), w.cxgrd1->view());
    for (QPushButton* b : {w.btn7, w.btn5, w.btn6, w.btn21})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
}

TEST_F(AccountsTest, AddingAndEditingKeepTheBalanceRule) {
    yhdetail_mode = 1;
    Tt_yh_detail w;
    w.show();
    modals.on<Tt_yh_wh>([&](Tt_yh_wh& d) {
        // A new account starts with an opening of 0.
        EXPECT_EQ(d.cxclcdt3->text(), "0");
        Click(&d, "btn1");
        // An empty name is refused before any case runs.
        EXPECT_EQ(msgs.texts(), QStringList{"请输入账户名称"});
        msgs.clear();
        struct Case {
            const char* name;
            const char* opening;
            const char* message; // empty: saved
        } cases[] = {
            {"  农业银行 ", "500", ""},
            {"建设银行", "", ""},
            {"现金", "10", "账户名称\"现金\"已存在，请换一个名称"},
            {"招商银行", "五百", "请输入有效【期初金额】"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            msgs.clear();
            // The name is trimmed and an empty opening saves as 0; a taken name or a non-numeric
            // opening is refused.
            SetText(&d, "cxtxtdt3", c.name);
            SetText(&d, "cxclcdt3", c.opening);
            d.mmo1->setPlainText("新开");
            Click(&d, "btn1");
            EXPECT_EQ(msgs.texts(), *c.message ? QStringList{c.message} : QStringList{});
            EXPECT_EQ(d.cxtxtdt3->text().isEmpty(), !*c.message); // the dialog stays for the next account
        }
        EXPECT_TRUE(d.isVisible());
    });
    Click(&w, "btn7");
    // A new account leaves sr and zc null and starts amount at its opening.
    EXPECT_EQ(account("农业银行"), "500.0///500.0/新开");
    EXPECT_EQ(account("建设银行"), "0.0///0.0/新开");
    EXPECT_EQ(count("t_yh_detail"), 4);
    EXPECT_EQ(w.cxgrd1->rowCount(), 4);
    // 200 + 750 + 500 + 0 = 1450.
    EXPECT_EQ(w.cxgrd1->footerText("amount"), "1450.00");

    // 250 paid out of 1000: an opening of 800 leaves 550; a second save changes nothing; a rename keeps it.
    choose(w, "工商银行");
    modals.on<Tt_yh_wh>([&](Tt_yh_wh& d) {
        EXPECT_EQ(d.cxtxtdt3->text(), "工商银行");
        EXPECT_EQ(d.cxclcdt3->text(), "1000");
        EXPECT_EQ(d.mmo1->toPlainText(), "基本户");
        SetText(&d, "cxclcdt3", "800");
        Click(&d, "btn1");
        Click(&d, "btn1");
        // amount is worked out again from the new opening, 800 + 0 − 250 = 550, and the repeated
        // save gives the same row.
        EXPECT_EQ(account("工商银行"), "800.0/0.0/250.0/550.0/基本户");
        SetText(&d, "cxtxtdt3", "工行");
        Click(&d, "btn1");
        SetText(&d, "cxtxtdt3", "现金");
        Click(&d, "btn1");
        // Renaming onto a name already in use gives the same taken-name message as adding.
        EXPECT_EQ(msgs.last(), "账户名称\"现金\"已存在，请换一个名称");
    });
    Click(&w, "btn5");
    EXPECT_EQ(account("工行"), "800.0/0.0/250.0/550.0/基本户");
    EXPECT_EQ(w.data().field("yhname").asString(), "工行");
    // The qcje footer after the rename is 0 + 800 + 500 + 0 = 1300.
    EXPECT_EQ(w.cxgrd1->footerText("qcje"), "1300.00");
}

// 期初金额 shows whole yuan unless it is being edited; a save keeps the amount as it was, not as shown.
TEST_F(AccountsTest, TheOpeningAmountShowsWholeYuanAndKeepsItsCents) {
    db().execute("update t_yh_detail set qcje=1234.56, amount=984.56 where yhname='工商银行'");
    yhdetail_mode = 1;
    Tt_yh_detail w;
    w.show();
    choose(w, "工商银行");
    modals.on<Tt_yh_wh>([&](Tt_yh_wh& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        // Unfocused, 1234.56 shows rounded to whole yuan.
        EXPECT_EQ(d.cxclcdt3->text(), "1235");
        d.cxclcdt3->setFocus();
        EXPECT_EQ(d.cxclcdt3->text(), "1234.56");
        d.cxtxtdt3->setFocus();
        EXPECT_EQ(d.cxclcdt3->text(), "1235");
        Click(&d, "btn1");
        EXPECT_EQ(d.cxclcdt3->text(), "1235");
    });
    Click(&w, "btn5");
    // The saved opening keeps its cents, so amount stays 1234.56 − 250 = 984.56.
    EXPECT_EQ(account("工商银行"), "1234.56/0.0/250.0/984.56/基本户");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(AccountsTest, CashCannotBeDeletedAndAnyOtherAccountGoesAfterOneQuestion) {
    yhdetail_mode = 1;
    Tt_yh_detail w;
    w.show();
    choose(w, "现金");
    Click(&w, "btn6");
    // 现金 is refused outright, with no question asked.
    EXPECT_EQ(msgs.texts(), QStringList{"\"现金\"账户不能删除"});
    EXPECT_EQ(count("t_yh_detail"), 2);

    msgs.clear();
    choose(w, "工商银行");
    // The first question is declined and leaves the row; the second is accepted.
    msgs.answers = {false, true};
    Click(&w, "btn6");
    EXPECT_EQ(count("t_yh_detail"), 2);
    Click(&w, "btn6");
    ASSERT_EQ(msgs.entries.size(), 2);
    // The clear above dropped the 现金 message, so entries[1] is the second question.
    EXPECT_EQ(msgs.entries[1].text, "确定删除账户\"工商银行\"信息吗?");
    EXPECT_EQ(msgs.entries[1].caption, "小提示");
    EXPECT_EQ(count("t_yh_detail"), 1);
    EXPECT_EQ(w.cxgrd1->rowCount(), 1);
}

// The account comes back to the opener, which writes its own box (the documents', the settlement's and the
// cash windows' tests); Enter, a double click and 账户选择 all pick.
TEST_F(AccountsTest, APickHandsTheAccountBack) {
    // Case 0 presses Return on the grid view, case 1 double clicks, and case 2 clicks btn21.
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        AccountOpener opener;
        opener.show();
        // Each pass builds a fresh opener and picker, so an earlier pick cannot show up in
        // filled().
        Tt_yh_detail w(&opener);
        w.setRequest(AccountPickRequest{6});
        w.show();
        choose(w, "工商银行");
        if (how == 0)
            PressKey(&w, "cxgrdbtblvwGrid1DBTableView1", Qt::Key_Return);
        else if (how == 1)
            doubleClick(w);
        else
            Click(&w, "btn21");
        const std::optional<AccountPick> pick = PickedAs<AccountPick>(w);
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->mode, 6);
        EXPECT_EQ(pick->name, "工商银行");
        EXPECT_EQ(opener.filled(), "");
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
}

TEST_F(AccountsTest, APickerWithoutTheRightHidesTheMaintenanceButStillPicks) {
    // This user holds only 应付结算.
    logInAs(addUser("收银员", {"应付结算"}));
    AccountOpener opener;
    Tt_yh_detail w(&opener);
    w.setRequest(AccountPickRequest{6});
    w.show();
    for (QPushButton* b : {w.btn7, w.btn5, w.btn6})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    choose(w, "现金");
    Click(&w, "btn21");
    // value_or gives an empty AccountPick, so a missing pick fails on the name.
    EXPECT_EQ(PickedAs<AccountPick>(w).value_or(AccountPick{}).name, "现金");
}

TEST_F(AccountsTest, AnEmptyPickerAndTheListPickNothing) {
    db().execute("delete from t_yh_detail");
    AccountOpener opener;
    Tt_yh_detail picker(&opener);
    picker.setRequest(AccountPickRequest{4});
    picker.show();
    Click(&picker, "btn21");
    PressKey(&picker, "cxgrdbtblvwGrid1DBTableView1", Qt::Key_Return);
    // With no rows, neither way of picking hands anything back, and the picker stays open.
    EXPECT_FALSE(picker.picked());
    EXPECT_TRUE(picker.isVisible());
    picker.reject();

    db().execute("insert into t_yh_detail (yhname,amount) values ('现金',0)");
    yhdetail_mode = 1;
    Tt_yh_detail list(&opener);
    list.show();
    choose(list, "现金");
    Click(&list, "btn21");
    PressKey(&list, "cxgrdbtblvwGrid1DBTableView1", Qt::Key_Return);
    // In the list mode btn21 and Return hand nothing back and open no window.
    EXPECT_EQ(opener.filled(), "");
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(modals.opened.isEmpty());
}

TEST_F(AccountsTest, ADoubleClickInTheListOpensThatAccountsJournalAfterTheRightCheck) {
    yhdetail_mode = 1;
    Tt_yh_detail w;
    w.show();
    choose(w, "工商银行");
    QString shownFor;
    // Records which account yhdetail points at when the journal opens.
    modals.on("Tt_sz_detail", [&](QDialog&) { shownFor = t_dm->yhdetail.field("yhname").asString(); });
    doubleClick(w);
    EXPECT_EQ(modals.opened, QStringList{"Tt_sz_detail"});
    // The journal is opened in its account mode.
    EXPECT_EQ(szdetail_mode, 2);
    EXPECT_EQ(shownFor, "工商银行");

    // With only 账户管理 the journal right is missing, so the second double click opens nothing.
    logInAs(addUser("收银员", {"账户管理"}));
    modals.opened.clear();
    doubleClick(w);
    EXPECT_TRUE(modals.opened.isEmpty());
    EXPECT_EQ(msgs.last(), "您没有[收支一览表]权限，请联系系统管理赋予权限");
}

} // namespace
