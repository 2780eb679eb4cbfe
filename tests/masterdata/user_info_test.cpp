/*
 * Tests the staff window Tt_user_info in its picking and list modes. SetUp adds a department tree
 * and three staff beside the administrator (id 1), plus contacts in t_user_fz and rights in
 * t_user_qx. The mode comes either from setRequest with a StaffPickRequest or from the global
 * userinfo_mode. StaffOpener plays the opening window, and its filled() shows whether the picker
 * wrote into it. The listed and choose helpers link grid rows to user ids through the userbh
 * column. The tests cover which controls each opener's mode shows, search, filtering by
 * department, the administrator's protection, deleting in one transaction, rights checks, and the
 * modes the editors open in.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <gtest/gtest.h>

#include "app/f_login.h"
#include "data/f_dm.h"
#include "masterdata/f_user_info.h"
#include "rules/trees.h"
#include "support/harness.h"
#include "support/picking.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"

namespace {

// Stands in for the windows that open the staff picker: every box some mode writes into.
class StaffOpener : public QDialog {
public:
    // The boxes are kept in creation order, so filled() reports them in a fixed order.
    StaffOpener() {
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"cxtxtdt1", "cxtxtdt2", "cxtxtdt3", "cxtxtdt4", "cxtxtdt5", "cxclcdt3"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(name));
            layout->addWidget(e);
            boxes << e;
        }
        lbl3 = new QLabel(this);
        lbl3->setObjectName("lbl3");
        layout->addWidget(lbl3);
    }
    // Gives names and texts of non-empty boxes, such as "cxtxtdt1=李四", joined by commas. It
    // returns "" when nothing was written, which is what the pick tests expect.
    QString filled() const {
        QStringList parts;
        for (QLineEdit* e : boxes)
            if (!e->text().isEmpty()) parts << e->objectName() + "=" + e->text();
        if (!lbl3->text().isEmpty()) parts << "lbl3=" + lbl3->text();
        return parts.join(',');
    }
    QList<QLineEdit*> boxes;
    QLabel* lbl3;
};

class UserInfoTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The parent names give the tree 全部 > 门店 > 收银组 and 全部 > 仓库.
        TreeTable t(DepartmentTree(), db());
        t.add("全部", "", "");
        t.add("门店", "全部", "");
        t.add("收银组", "门店", "");
        t.add("仓库", "全部", "");
        // The department 旧部门 of 王五 (id 4) is not in the tree.
        db().execute("insert into t_user_info (userid, userbh, name, pym, bm, jbgz) values "
                     "(2,'002','张三','zs','门店',2000), (3,'003','李四','ls','收银组',3000), "
                     "(4,'004','王五','ww','旧部门',0)");
        db().execute("insert into t_user_fz (userid, name, bgdh) values (2,'张三','8801'), "
                     "(2,'张三','8802'), (3,'李四','8803')");
        db().execute("insert into t_user_qx (userid, qxmc) values (2,'商品信息'), (2,'信息维护')");
    }
    // Maps each shown userbh back to its userid and sorts the ids, so the comparisons ignore the
    // grid's order.
    std::vector<int> listed(Tt_user_info& w) {
        std::vector<int> ids;
        for (int r = 0; r < w.cxgrd2->rowCount(); ++r) {
            const int id = scalar("select userid from t_user_info where userbh=:a",
                                  {{"a", w.cxgrd2->cellText(r, "userbh")}})
                               .toInt();
            ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Finds the row by the user's number, then clicks column 2 with the mouse so that the window's
    // own click handling runs, not only setCurrentRow. The contacts test relies on that to load
    // the contact grid.
    void choose(Tt_user_info& w, int id) {
        const QString number =
            scalar("select userbh from t_user_info where userid=:a", {{"a", id}}).toString();
        for (int r = 0; r < w.cxgrd2->rowCount(); ++r) {
            if (w.cxgrd2->cellText(r, "userbh") != number) continue;
            w.cxgrd2->setCurrentRow(r);
            QTableView* view = w.cxgrd2->view();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(r, 2)).center());
            return;
        }
        ADD_FAILURE() << "user " << id << " not listed";
    }
};

// The openers write the name (the log-in dialog the number too) into their own boxes (their tests).
TEST_F(UserInfoTest, APickHandsTheStaffMemberBackAndCloses) {
    for (const StaffPickRequest& r : {StaffPickRequest{1}, StaffPickRequest{8}}) {
        SCOPED_TRACE(r.mode);
        StaffOpener opener;
        Tt_user_info w(&opener);
        w.setRequest(r);
        w.show();
        EXPECT_EQ(w.windowTitle(), "员工选择");
        EXPECT_TRUE(w.btn21->isVisible());
        // Id 1, the administrator, is listed although SetUp does not insert it.
        EXPECT_EQ(listed(w), (std::vector<int>{1, 2, 3, 4}));
        choose(w, 3);
        // Calls the pick button's handler directly.
        w.btn21Click();
        const std::optional<StaffPick> pick = PickedAs<StaffPick>(w);
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->mode, r.mode);
        EXPECT_EQ(pick->id, 3);
        EXPECT_EQ(pick->number, "003");
        EXPECT_EQ(pick->name, "李四");
        // The picker hands the pick back and writes into none of the opener's boxes.
        EXPECT_EQ(opener.filled(), "");
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
}

// Every mode the staff window is opened in, from its real opener: the documents of modes 1 and 3 to 7 keep the
// upkeep beside the list, every later opener picks from the list alone, the main menu's list (2) shows wages.
TEST_F(UserInfoTest, WhatEachOpenerSees) {
    struct Case {
        int mode;
        const char* opener; // the window, or none for the main menu's list
        const char* button; // that opens the picker
    } cases[] = {
        {1, "Tt_buy_rk", "btn3"},      {2, nullptr, nullptr},          {3, "Tt_buy_th", "btn3"},
        {4, "Tt_sale_ck", "btn3"},     {5, "Tt_sale_th", "btn3"},      {6, "Tt_check_ck", "btn3"},
        {7, "Tt_check_rk", "btn3"},    {8, "Tt_login", "btn4"},        {9, "TFrmLogin", "btn9"},
        {10, "Tt_sale_ls_th", "btn9"}, {11, "Tt_yfjs_detail", "btn3"}, {12, "Tt_ysjs_detail", "btn3"},
        {13, "Tt_store_yd", "btn3"},   {14, "Tt_sale_dd", "btn3"},     {15, "Tt_buy_dd", "btn3"},
        {16, "Tt_yd_rk", "btn3"},      {17, "Tt_yd_ck", "btn3"},       {18, "Tt_yh_cq", "btn3"},
        {19, "Tt_dwjr", "btn3"},       {20, "Tt_dwjc", "btn3"},        {21, "Tt_qtsr", "btn3"},
        {22, "Tt_qtzc", "btn3"},       {23, "Tt_bill_zk", "btn3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // For example, mode 2 has upkeep and no picking, mode 5 has both, and mode 8 picks without
        // upkeep.
        const bool upkeep = c.mode <= 7;
        const bool picks = c.mode != 2;
        bool seen = false;
        // Runs when the staff window opens from the opener's button. seen proves it ran, and
        // reject() closes the window so that the opener's click can return.
        auto check = [&](Tt_user_info& w) {
            seen = true;
            w.show();
            EXPECT_EQ(userinfo_mode, c.mode);
            EXPECT_EQ(w.windowTitle() == "员工选择", picks);
            for (QWidget* b :
                 std::initializer_list<QWidget*>{w.btn2, w.btn5, w.btn6, w.btn7, w.btn4, w.btn16, w.btn17,
                                                 w.btn12, w.btn13, w.btn14, w.pnlLeft, w.tv1})
                EXPECT_EQ(b->isVisible(), upkeep) << b->objectName().toStdString();
            EXPECT_TRUE(w.btn3->isVisible());
            EXPECT_EQ(w.btn21->isVisible(), picks);
            // Columns 8 and 9 (wage and allowance) show only in the list mode, 2.
            EXPECT_EQ(!w.cxgrd2->view()->isColumnHidden(8), !picks); // 工资
            EXPECT_EQ(!w.cxgrd2->view()->isColumnHidden(9), !picks); // 津贴
            w.reject();
        };
        if (!c.opener) {
            userinfo_mode = c.mode;
            Tt_user_info w;
            check(w);
        } else {
            // Registers check for the staff window that the opener's button is expected to open.
            modals.on<Tt_user_info>(check);
            // The log-in dialog is made by the program's start, not by name.
            std::unique_ptr<QDialog> opener =
                c.mode == 8 ? std::make_unique<Tt_login>() : CreateWindow(c.opener, nullptr);
            ASSERT_TRUE(opener);
            opener->show();
            Click(opener.get(), c.button);
        }
        EXPECT_TRUE(seen);
    }
}

TEST_F(UserInfoTest, PickingFromAnEmptyListOrFromTheListDoesNothing) {
    StaffOpener opener;
    Tt_user_info w(&opener);
    w.setRequest(StaffPickRequest{8});
    w.show();
    // A name that matches no one empties the grid. btn21 then picks nothing and the window stays
    // open.
    SetText(&w, "cbb2", "按[姓名]");
    SetText(&w, "cxtxtdt1", "无此人");
    Click(&w, "btn8");
    EXPECT_EQ(w.cxgrd2->rowCount(), 0);
    Click(&w, "btn21");
    EXPECT_FALSE(w.picked());
    EXPECT_TRUE(w.isVisible());

    // In the list mode, mode 2, a double-click writes nothing into the opener and does not close
    // the window.
    userinfo_mode = 2;
    Tt_user_info list(&opener);
    list.show();
    choose(list, 2);
    QTableView* view = list.cxgrd2->view();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->visualRect(view->model()->index(list.cxgrd2->currentRow(), 2)).center());
    EXPECT_EQ(opener.filled(), "");
    EXPECT_TRUE(list.isVisible());
}

TEST_F(UserInfoTest, SearchByEachFieldFuzzyAndExact) {
    struct Case {
        const char* field;
        bool exact;
        const char* text;
        std::vector<int> ids;
    } cases[] = {
        {"按[拼音码]", false, "s", {2, 3}},    {"按[拼音码]", true, "ZS", {2}},
        {"按[代号]", false, "", {1, 2, 3, 4}}, {"按[代号]", true, "", {}},
        {"按[代号]", false, "3", {3}},         {"按[代号]", true, "4", {4}},
        {"按[姓名]", false, "四", {3}},        {"按[姓名]", true, "王五", {4}},
        {"按[姓名]", true, "王", {}},
    };
    userinfo_mode = 2;
    Tt_user_info w;
    w.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.exact ? " exact " : " fuzzy ") + c.text);
        SetText(&w, "cbb2", c.field);
        // rb1 selects a fuzzy search, rb2 an exact one.
        SetChecked(&w, c.exact ? "rb2" : "rb1", true);
        SetText(&w, "cxtxtdt1", c.text);
        // Return in the search box runs the search.
        PressKey(&w, "cxtxtdt1", Qt::Key_Return);
        EXPECT_EQ(listed(w), c.ids);
    }
}

TEST_F(UserInfoTest, ADepartmentNodeListsItsStaffAndThoseOfEveryDepartmentBelow) {
    userinfo_mode = 2;
    Tt_user_info w;
    w.show();
    // Finds the node anywhere in the tree, makes it current, and calls the click handler directly.
    const auto node = [&](const QString& name) {
        QTreeWidgetItem* n = w.tv1->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        w.tv1->setCurrentItem(n);
        w.tv1Click(n);
    };
    node("门店");
    // 门店 lists 张三 and also 李四, who belongs to 收银组 beneath it. edt11 takes the node's name.
    EXPECT_EQ(listed(w), (std::vector<int>{2, 3}));
    EXPECT_EQ(w.edt11->text(), "门店");
    node("全部");
    // The root lists only 2 and 3, not the administrator or 王五.
    EXPECT_EQ(listed(w), (std::vector<int>{2, 3}));
}

TEST_F(UserInfoTest, TheAdministratorIsListedButNeitherChangedNorDeleted) {
    userinfo_mode = 2;
    Tt_user_info w;
    w.show();
    choose(w, 1);
    // Both the change and the delete are refused for id 1, and no editor is opened.
    Click(&w, "btn6");
    Click(&w, "btn7");
    EXPECT_EQ(msgs.texts(),
              (QStringList{"【系统管理员】不能进行修改操作", "【系统管理员】不能进行删除操作"}));
    EXPECT_TRUE(modals.opened.isEmpty());
    EXPECT_EQ(count("t_user_info", "userid=1"), 1);
}

TEST_F(UserInfoTest, DeletingAStaffMemberTakesContactsAndRightsInOneTransaction) {
    userinfo_mode = 2;
    Tt_user_info w;
    w.show();
    choose(w, 2);
    // Answering no to the question deletes nothing.
    msgs.answers = {false};
    Click(&w, "btn7");
    EXPECT_EQ(msgs.entries.last().text, "确定删除员工\"张三\"信息吗?");
    EXPECT_EQ(msgs.entries.last().caption, "小提示");

    // The trigger aborts the delete of the staff row. The contacts and rights, removed in the same
    // transaction, must come back.
    db().execute(
        "create trigger refuse before delete on t_user_info begin select raise(abort, 'locked'); end");
    msgs.answers = {true};
    Click(&w, "btn7");
    EXPECT_TRUE(msgs.last().startsWith("删除失败")) << msgs.last().toStdString();
    EXPECT_EQ(count("t_user_fz", "userid=2"), 2);
    EXPECT_EQ(count("t_user_qx", "userid=2"), 2);
    EXPECT_EQ(count("t_user_info", "userid=2"), 1);

    db().execute("drop trigger refuse");
    choose(w, 2);
    msgs.answers = {true};
    Click(&w, "btn7");
    EXPECT_EQ(count("t_user_info", "userid=2"), 0);
    EXPECT_EQ(count("t_user_fz", "userid=2"), 0);
    EXPECT_EQ(count("t_user_qx", "userid=2"), 0);
    // The administrator's rights are untouched: 1 root, 8 groups and 81 rights, as in the rights
    // tree.
    EXPECT_EQ(count("t_user_qx", "userid=1"), 1 + 8 + 81);
    EXPECT_EQ(listed(w), (std::vector<int>{1, 3, 4}));
}

TEST_F(UserInfoTest, TheRightsButtonOpensForTheAdministratorAndForHoldersOfTheRight) {
    // Allowing Tt_user_qx lets it open, and each opening is recorded in modals.opened.
    modals.allow("Tt_user_qx");
    userinfo_mode = 2;
    {
        Tt_user_info w;
        w.show();
        choose(w, 3);
        Click(&w, "btn2");
        EXPECT_EQ(modals.opened, QStringList{"Tt_user_qx"});
    }
    // The new user has 用户维护 but not 权限管理, the right the button needs.
    const int clerk = addUser("店长", {"用户维护"});
    logInAs(clerk);
    {
        Tt_user_info w;
        w.show();
        choose(w, 3);
        Click(&w, "btn2");
        EXPECT_EQ(msgs.texts(), QStringList{"您没有[权限管理]权限，请联系系统管理赋予权限"});
        EXPECT_EQ(modals.opened.size(), 1);
        // The right is granted while the window is open. The next click opens the editor, so the
        // right is checked on each click.
        db().execute("insert into t_user_qx (userid, qxmc) values (:a, '权限管理')", {{"a", clerk}});
        Click(&w, "btn2");
        EXPECT_EQ(modals.opened.size(), 2);
    }
}

TEST_F(UserInfoTest, APickersMaintenanceButtonsCheckTheStaffRight) {
    // A user with no rights. Mode 3 keeps the upkeep buttons, and each of them gives the 用户维护
    // refusal.
    logInAs(addUser("收银员"));
    StaffOpener opener;
    Tt_user_info w(&opener);
    w.setRequest(StaffPickRequest{3});
    w.show();
    choose(w, 2);
    const QString refusal = "您没有[用户维护]权限，请联系系统管理赋予权限";
    for (const char* button : {"btn5", "btn6", "btn7", "btn4", "btn16", "btn17"}) {
        SCOPED_TRACE(button);
        msgs.clear();
        Click(&w, button);
        EXPECT_EQ(msgs.texts(), QStringList{refusal});
    }
    // btn11 is clicked before btn1, and btn1 then gives the same refusal.
    Click(&w, "btn11");
    msgs.clear();
    Click(&w, "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{refusal});
    EXPECT_TRUE(modals.opened.isEmpty());
    // The three seeded contacts remain, so no refused button changed anything.
    EXPECT_EQ(count("t_user_fz"), 3);
}

TEST_F(UserInfoTest, ContactsOfTheClickedStaffMember) {
    userinfo_mode = 2;
    Tt_user_info w;
    w.show();
    // Choosing a user loads that user's two contacts and the heading.
    choose(w, 2);
    EXPECT_EQ(w.lbl1->text(), "\"张三\"联系信息:");
    EXPECT_EQ(w.cxgrd1->rowCount(), 2);
    // btn3 shows three rows, the total count of contacts in t_user_fz.
    Click(&w, "btn3");
    EXPECT_EQ(w.cxgrd1->rowCount(), 3);
    choose(w, 3);
    msgs.answers = {true};
    // Confirmed, btn17 removes the chosen user's contacts.
    Click(&w, "btn17");
    EXPECT_EQ(msgs.entries.last().text, "确定删除员工\"李四\"通讯信息吗?");
    EXPECT_EQ(count("t_user_fz", "userid=3"), 0);
}

TEST_F(UserInfoTest, EditorsOpenInTheirModes) {
    modals.allow("Tt_user_wh");
    modals.allow("Tt_user_fz");
    userinfo_mode = 2;
    Tt_user_info w;
    w.show();
    choose(w, 2);
    // btn5 and btn6 open the staff editor in modes 1 and 2. btn4 and btn16 open the contact editor
    // in modes 1 and 2.
    Click(&w, "btn5");
    EXPECT_EQ(userwh_mode, 1);
    Click(&w, "btn6");
    EXPECT_EQ(userwh_mode, 2);
    Click(&w, "btn4");
    EXPECT_EQ(userfz_mode, 1);
    Click(&w, "btn16");
    EXPECT_EQ(userfz_mode, 2);
    EXPECT_EQ(modals.opened, (QStringList{"Tt_user_wh", "Tt_user_wh", "Tt_user_fz", "Tt_user_fz"}));
}

} // namespace
