/*
 * Drives the staff dialog Tt_user_wh and the contact dialog Tt_user_fz through their widgets
 * against a seeded database, then checks the messages, focus and stored rows. Each test sets the
 * global mode (userwh_mode or userfz_mode) before building the dialog. Mode 1 adds a row. Mode 2
 * edits the row that t_dm->qryuserinfo or t_dm->qryuserfz stands on, so onUser or reopen must run
 * first. Widgets are reached by object name through the harness, and pickers opened modally are
 * answered by handlers registered on modals before the click that opens them.
 */
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_user_fz.h"
#include "masterdata/f_user_wh.h"
#include "platform/datebox.h"
#include "rules/password.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

// A composite control counts as focused when focus sits on one of its direct children, so the
// check holds whether the box itself or an inner editor takes the focus.
bool Focused(QWidget* box) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == box || f->parentWidget() == box);
}

class UserWhTest : public AppTest {
protected:
    // One row already exists: after these two inserts the table has three rows and a new user gets
    // userid 4. Reopening the shared query lets the dialogs see the inserted rows. Row 2 has a
    // hire date but no birth date, and row 3 the reverse. The plain pass values let the edit test
    // see that the password is left untouched.
    void SetUp() override {
        AppTest::SetUp();
        db().execute(
            "insert into t_user_info (userid, userbh, name, pass, pym, bm, sex, csrq, sgrq, jbgz) values "
            "(2,'002','张三','h2','zs','门店','男',null,'2020-05-01 00:00:00',2500.5), "
            "(3,'003','李四','h3','ls','门店','女','1990-02-03 00:00:00',null,0)");
        t_dm->qryuserinfo.reopen("select * from t_user_info order by userid");
    }
    // Mode 2 loads whatever row the shared query stands on, so this must run before the dialog is
    // built.
    void onUser(int id) { ASSERT_TRUE(t_dm->qryuserinfo.locate("userid", id)); }
    // The department goes in through setEditText because keys typed into cbb2 are dropped, as
    // TypingIntoTheDepartmentBoxIsIgnored shows.
    void fill(Tt_user_wh& w, const QString& name, const QString& bm, const QString& number) {
        SetText(&w, "cxtxtdt1", name);
        w.cbb2->setEditText(bm);
        SetText(&w, "cxtxtdt4", number);
    }
};

TEST_F(UserWhTest, RefusalsWriteNothingAndKeepWhatWasTyped) {
    struct Case {
        int mode;
        const char* name;
        const char* bm;
        const char* number;
        const char* message;
        const char* focus;
    } cases[] = {
        {1, " ", "门店", "009", "请输入员工姓名", "cxtxtdt1"},
        {1, "赵六", "", "009", "请输入员工部门", "cbb2"},
        {2, "赵六", "门店", "  ", "请输入员工编号", "cxtxtdt4"},
        {1, "张三", "门店", "009", "\"张三\"已经存在,请重新输入", "cxtxtdt1"},
        {2, "张三", "门店", "003", "\"张三\"已经存在,请重新输入", "cxtxtdt1"}, // 李四 renamed to 张三
        {1, "赵六", "门店", "002", "编号\"002\"已经存在,请重新输入", "cxtxtdt4"},
        {2, "李四", "门店", "001", "编号\"001\"已经存在,请重新输入", "cxtxtdt4"},
        {1, "系统管理员", "门店", "009", "\"系统管理员\"已经存在,请重新输入", "cxtxtdt1"},
        {2, "系统管理员", "门店", "003", "\"系统管理员\"已经存在,请重新输入", "cxtxtdt1"},
    };
    // Every case starts on user 3 with a fresh dialog, so mode 2 edits that row. Keeping its own
    // number 003 passes the number check. Taking user 2's name or the number 001 of the
    // preexisting row is refused, so an edit is compared only against other rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.name + " " + c.number);
        onUser(3);
        userwh_mode = c.mode;
        Tt_user_wh w;
        w.show();
        // Without an active window QApplication::focusWidget reports no widget, and the focus
        // check would fail for every case.
        QApplication::setActiveWindow(&w);
        fill(w, c.name, c.bm, c.number);
        SetText(&w, "cxtxtdt3", "备注一");
        // Cleared after construction so that only the messages raised by the save are compared.
        msgs.clear();
        Click(&w, "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_TRUE(Focused(FindControl(&w, c.focus)));
        EXPECT_EQ(w.cxtxtdt1->text(), c.name);
        EXPECT_EQ(w.cxtxtdt4->text(), c.number);
        // Three rows and no row carrying the remark show that no insert happened and user 3 was
        // not updated, whichever mode the case used.
        EXPECT_EQ(count("t_user_info"), 3);
        EXPECT_EQ(count("t_user_info", "bz='备注一'"), 0);
    }
}

TEST_F(UserWhTest, OnlyTheAdministratorRowMayBeNamedSystemAdministrator) {
    // Even when the administrator's row has lost the name, nobody else can take it.
    db().execute("update t_user_info set name='管理员' where userid=1");
    userwh_mode = 1;
    Tt_user_wh w;
    w.show();
    fill(w, "系统管理员", "门店", "009");
    Click(&w, "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"\"系统管理员\"已经存在,请重新输入"});
    EXPECT_EQ(count("t_user_info", "name='系统管理员'"), 0);
}

TEST_F(UserWhTest, ANewUserGetsTheDefaultPasswordAndTheDialogIsReadyForTheNext) {
    writeConfig("[CONFIG]\nMORENMIMA=456\n");
    userwh_mode = 1;
    Tt_user_wh w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "新增");
    EXPECT_EQ(w.lbl1->text(), "注意:新增用户默认密码是：“456”");
    // The padded text checks trimming: the stored name loses its outer spaces but keeps the inner
    // one, its pym ignores the space, and the number is stored as 009.
    fill(w, " 赵 六 ", "门店", " 009 ");
    SetText(&w, "cbb1", "男");
    SetText(&w, "cxclcdt1", "30");
    SetText(&w, "cxtxtdt2", "330102");
    SetText(&w, "cxdtdt1", "1994-06-07");
    w.cbb3->setEditText("店员");
    SetText(&w, "cxclcdt2", "3200.5");
    SetText(&w, "cxclcdt3", "100");
    SetText(&w, "cxtxtdt3", "新人");
    Click(&w, "btn1");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();

    // The jt box, typed as 100, reads back as 100.0, and the new user takes userid 4, one past the
    // highest seeded id.
    EXPECT_EQ(
        scalar(
            "select userid||'|'||userbh||'|'||name||'|'||pym||'|'||sex||'|'||age||'|'||sfz||'|'||csrq||'|'||"
            "bm||'|'||zw||'|'||jbgz||'|'||jt||'|'||bz from t_user_info where name='赵 六'")
            .toString(),
        "4|009|赵 六|zl|男|30|330102|1994-06-07 00:00:00|门店|店员|3200.5|100.0|新人");
    EXPECT_TRUE(scalar("select sgrq from t_user_info where userid=4").isNull());
    const QString pass = scalar("select pass from t_user_info where userid=4").toString();
    EXPECT_NE(pass, "456");
    EXPECT_TRUE(VerifyPassword("456", pass));
    EXPECT_EQ(t_dm->qryuserinfo.recordCount(), 4);

    // Department, number and remark stay for the next person; the rest starts anew.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.cxtxtdt1->text(), "");
    EXPECT_EQ(w.cbb1->currentText(), "");
    EXPECT_EQ(w.cxtxtdt2->text(), "");
    EXPECT_EQ(w.cxdtdt1->text().trimmed(), "");
    EXPECT_EQ(w.cbb3->currentText(), "");
    EXPECT_EQ(w.cxclcdt1->value(), 0);
    EXPECT_EQ(w.cxclcdt2->value(), 0);
    EXPECT_EQ(w.cbb2->currentText(), "门店");
    EXPECT_EQ(w.cxtxtdt4->text(), " 009 ");
    EXPECT_EQ(w.cxtxtdt3->text(), "新人");
}

TEST_F(UserWhTest, EditingKeepsIdAndPassword) {
    onUser(2);
    userwh_mode = 2;
    Tt_user_wh w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "修改");
    EXPECT_EQ(w.cxtxtdt1->text(), "张三");
    EXPECT_EQ(w.cbb1->currentText(), "男");
    EXPECT_EQ(w.cxclcdt2->text(), "2500.50");
    EXPECT_EQ(w.cxdtdt1->text().trimmed(), ""); // no birth date
    EXPECT_EQ(w.cxdtdt2->date(), QDate(2020, 5, 1));
    SetText(&w, "cxtxtdt1", "张三丰");
    SetText(&w, "cxtxtdt4", "002"); // its own number is no duplicate
    Click(&w, "btn1");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    // The pym is recomputed from the new name, while pass and sgrq keep their stored values.
    EXPECT_EQ(
        scalar("select userid||'|'||name||'|'||pym||'|'||pass||'|'||sgrq from t_user_info where userbh='002'")
            .toString(),
        "2|张三丰|zsf|h2|2020-05-01 00:00:00");
    EXPECT_TRUE(scalar("select csrq from t_user_info where userid=2").isNull());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(UserWhTest, TypingIntoTheDepartmentBoxIsIgnored) {
    userwh_mode = 1;
    Tt_user_wh w;
    w.show();
    PressKey(&w, "cbb2", Qt::Key_X);
    EXPECT_EQ(w.cbb2->currentText(), "");
    // The department picker's node lands in it.
    modals.on("Tt_flwh", [](QDialog& tree) {
        EXPECT_EQ(flwh_mode, 1);
        HandOver(&tree, NodePick{1, QStringLiteral("门店")});
    });
    Click(&w, "btn8");
    EXPECT_EQ(w.cbb2->currentText(), "门店");

    // Its arrow opens the same picker; the position is free text with nothing to drop down.
    modals.on("Tt_flwh", [](QDialog& tree) { HandOver(&tree, NodePick{1, QStringLiteral("仓库")}); });
    w.cbb2->showPopup();
    EXPECT_EQ(modals.opened, (QStringList{"Tt_flwh", "Tt_flwh"}));
    EXPECT_EQ(w.cbb2->currentText(), "仓库");
    // The position box opens no picker and holds no items, so the count of opened dialogs stays at
    // two.
    w.cbb3->showPopup();
    EXPECT_EQ(modals.opened.size(), 2);
    EXPECT_EQ(w.cbb3->count(), 0);
}

class UserFzTest : public UserWhTest {};

// Two saves give two rows, so add mode stays in add mode after a save; the owner comes from the
// current row of qryuserinfo.
TEST_F(UserFzTest, EachSaveOfANewContactAddsARowForTheStaffMember) {
    onUser(3);
    userfz_mode = 1;
    Tt_user_fz w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "新增");
    EXPECT_EQ(w.cxtxtdt8->text(), "李四");
    SetText(&w, "cxtxtdt2", "139");
    SetText(&w, "cbb2", "本科");
    Click(&w, "btn1");
    Click(&w, "btn1");
    EXPECT_EQ(count("t_user_fz", "userid=3 and name='李四' and yddh='139' and xl='本科'"), 2);
    EXPECT_EQ(t_dm->qryuserfz.sql(), "select * from t_user_fz");
    EXPECT_TRUE(w.isVisible());
}

TEST_F(UserFzTest, AModifyChangesTheContactButNotItsOwner) {
    db().execute("insert into t_user_fz (userid, name, bgdh, email) values (2,'张三','8801','a@b.c')");
    t_dm->qryuserfz.reopen("select * from t_user_fz where userid=2");
    userfz_mode = 2;
    Tt_user_fz w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "修改");
    EXPECT_EQ(w.cxtxtdt4->text(), "a@b.c");
    SetText(&w, "cxtxtdt1", "8809");
    SetText(&w, "cxtxtdt9", "3");
    Click(&w, "btn1");
    EXPECT_EQ(scalar("select userid||'|'||name||'|'||bgdh||'|'||email from t_user_fz").toString(),
              "2|张三|8809|a@b.c");
}

} // namespace
