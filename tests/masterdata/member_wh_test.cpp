/*
 * Exercises the card editor Tt_member_wh in add mode (memberwh_mode 1) and edit mode (mode 2)
 * against a fixture holding two levels and card A001. Each save goes through btn1 and is judged by
 * the message, whether the window stays visible and the stored row. The level comes from the
 * Tt_member_dj picker, which pickLevel scripts before the editor opens it. Edit mode works on the
 * row t_dm->member stands on, so tests reopen and locate that dataset before building the editor.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_member.h"
#include "masterdata/f_member_dj.h"
#include "masterdata/f_member_wh.h"
#include "platform/datebox.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

class MemberEditorTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Level 普通卡 has a 100 discount and 金卡 has 85; the editor fills its discount box from
        // whichever level is picked.
        db().execute("insert into t_member_dj (hydj,djzk,zkqy) values ('普通卡',100,0),('金卡',85,1)");
        // A001 carries a card date, points, wallet money and a visit count, so the tests can show
        // that edits leave them untouched.
        db().execute("insert into t_member (memberid,card,member,hydj,djzk,jdrq,jf,dzqb,xfcs) "
                     "values (1,'A001','张三','金卡',85,'2020-01-02 00:00:00',120,35.5,4)");
    }
    // The card editor's level picker, scripted to choose a level by name.
    void pickLevel(const QString& level) {
        // The handler is registered before the picker opens. It requires btn8 to be visible, moves
        // t_dm->memberdj onto the level by name and clicks btn8 to hand the level back. A level
        // missing from the dataset fails the assertion and nothing is picked.
        modals.on<Tt_member_dj>([level](Tt_member_dj& d) {
            EXPECT_FALSE(d.btn8->isHidden());
            DataSet& q = t_dm->memberdj;
            ASSERT_TRUE(q.locate("hydj", level));
            Click(&d, "btn8");
        });
    }
    QVariant column(const QString& card, const QString& name) {
        // The column name is spliced into the query text while the card is bound as a parameter;
        // only the fixed names these tests pass reach it.
        return scalar("select " + name + " from t_member where card=:a", {{"a", card}});
    }
};

TEST_F(MemberEditorTest, SaveRefusesWhatItCannotStore) {
    struct Case {
        QString card, level, age;
        int mode;
        QString message;
    };
    // A single space counts as empty once trimmed. 12.5 and abc fail the whole-number age. " a001
    // " clashes with A001 after trimming and regardless of case.
    const Case cases[] = {
        {"", "金卡", "", 1, "请选择输入会员卡号"},
        {" ", "金卡", "", 2, "请选择输入会员卡号"},
        {"B001", "", "", 1, "请选择输入会员等级名称"},
        {"B001", "金卡", "12.5", 1, "请输入有效【年龄】"},
        {"B001", "金卡", "abc", 2, "请输入有效【年龄】"},
        {"A001", "金卡", "", 1, "系统中存在相同的卡号，请重新输入新卡号"},
        {" a001 ", "金卡", "", 1, "系统中存在相同的卡号，请重新输入新卡号"},
    };
    // Each case builds a fresh editor on a reopened member list in the case's mode. A refusal must
    // keep the window open, add no row and leave A001's name unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE((c.card + "/" + c.level + "/" + c.age).toStdString());
        msgs.clear();
        t_dm->member.reopen("select * from t_member");
        memberwh_mode = c.mode;
        Tt_member_wh w;
        w.show();
        SetText(&w, "cxtxtdt1", "王五");
        SetText(&w, "cxtxtdt2", c.card);
        w.cbb2->setEditText(c.level);
        SetText(&w, "cxtxtdt5", c.age);
        Click(&w, "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(count("t_member"), 1);
        EXPECT_EQ(column("A001", "member").toString(), "张三");
    }
}

TEST_F(MemberEditorTest, AddingGivesTheNextIdAndTodayAsCardDateButNoBirthDate) {
    memberwh_mode = 1;
    Tt_member_wh w;
    w.show();
    // A new card starts with age 0 and a 0 discount until a level is picked.
    EXPECT_EQ(w.cxtxtdt5->text(), "0");
    EXPECT_EQ(w.cxclcdt4->text(), "0");
    SetText(&w, "cxtxtdt1", " 王小五 ");
    SetText(&w, "cxtxtdt2", " B002 ");
    pickLevel("金卡");
    // btn8 opens the level picker, which pickLevel has scripted to return 金卡 and its 85 discount.
    Click(&w, "btn8");
    EXPECT_EQ(w.cbb2->currentText(), "金卡");
    EXPECT_EQ(w.cxclcdt4->text(), "85");
    // An emptied age box is saved as 0.
    SetText(&w, "cxtxtdt5", "");
    SetText(&w, "cxtxtdt6", "13900000009");
    Click(&w, "btn1");

    EXPECT_EQ(msgs.texts(), QStringList{"会员王小五新增成功"});
    EXPECT_TRUE(w.isVisible()); // ready for the next card
    EXPECT_EQ(w.cxtxtdt2->text(), "");
    EXPECT_EQ(w.cbb2->currentText(), "");
    DataSet row(&db());
    row.reopen("select * from t_member where card='B002'");
    ASSERT_EQ(row.recordCount(), 1);
    // memberid is max+1 over the one existing row. The name is stored trimmed, pym holds its
    // initials, csrq stays NULL and jdrq is the harness's today at midnight.
    EXPECT_EQ(row.field("memberid").asInteger(), 2);
    EXPECT_EQ(row.field("member").asString(), "王小五");
    EXPECT_EQ(row.field("pym").asString(), "wxw");
    EXPECT_EQ(row.field("hydj").asString(), "金卡");
    EXPECT_EQ(row.field("djzk").asFloat(), 85);
    EXPECT_EQ(row.field("age").asInteger(), 0);
    EXPECT_TRUE(row.field("csrq").isNull());
    EXPECT_EQ(row.field("jdrq").asString(), "2024-03-31 00:00:00");
    EXPECT_EQ(row.field("sj").asString(), "13900000009");
    EXPECT_EQ(row.field("jf").asFloat(), 0);
    EXPECT_EQ(t_dm->member.recordCount(), 2); // the list holds all cards again
}

TEST_F(MemberEditorTest, EditingKeepsTheCardDateAndTheBalancesAndRefusesAnotherCardsNumber) {
    db().execute("insert into t_member (memberid,card,member,hydj) values (2,'A002','李四','普通卡')");
    // Mode 2 edits the row the member list stands on, so A001 is located first.
    t_dm->member.reopen("select * from t_member");
    ASSERT_TRUE(t_dm->member.locate("card", "A001"));
    memberwh_mode = 2;
    {
        Tt_member_wh w;
        w.show();
        EXPECT_EQ(w.cxtxtdt9->text(), "1");
        // The stored 120 points and 35.5 wallet are shown as loaded.
        EXPECT_EQ(w.cxclcdt7->text(), "120");
        EXPECT_EQ(w.cxclcdt2->text(), "35.5");
        EXPECT_EQ(w.cbb2->currentText(), "金卡");
        // a002 is A002's number in another case, and it is refused as a clash with another card.
        SetText(&w, "cxtxtdt2", "a002");
        Click(&w, "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{"系统中存在相同的卡号，请重新输入新卡号"});
        EXPECT_TRUE(w.isVisible());

        // The card's own number is accepted back. Birth date, remark and cxchckbx1 end up in csrq,
        // bz and ty, and a successful edit closes the window.
        SetText(&w, "cxtxtdt2", "A001");
        SetText(&w, "cxdtdt1", "1990-05-01");
        SetText(&w, "cxtxtdt3", "老客户");
        SetChecked(&w, "cxchckbx1", true);
        Click(&w, "btn1");
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(column("A001", "bz").toString(), "老客户");
    EXPECT_EQ(column("A001", "csrq").toString(), "1990-05-01 00:00:00");
    EXPECT_EQ(column("A001", "ty").toInt(), 1);
    // The card date, balances and visit count survive the edit.
    EXPECT_EQ(column("A001", "jdrq").toString(), "2020-01-02 00:00:00");
    EXPECT_EQ(column("A001", "jf").toDouble(), 120);
    EXPECT_EQ(column("A001", "dzqb").toDouble(), 35.5);
    EXPECT_EQ(column("A001", "xfcs").toInt(), 4);
}

TEST_F(MemberEditorTest, KeysOfTheCardAndLevelBoxes) {
    memberwh_mode = 1;
    Tt_member_wh w;
    w.show();
    // Return on an empty card box prompts and keeps the focus there.
    PressKey(&w, "cxtxtdt2", Qt::Key_Return);
    EXPECT_EQ(msgs.texts(), QStringList{"请输入会员卡号"});
    EXPECT_EQ(QApplication::focusWidget(), w.cxtxtdt2);

    SetText(&w, "cxtxtdt2", "B9");
    PressKey(&w, "cxtxtdt2", Qt::Key_Return);
    // The combo is editable, so focus may land on it or on its line edit.
    EXPECT_TRUE(QApplication::focusWidget() == w.cbb2 || QApplication::focusWidget() == w.cbb2->lineEdit());
    PressKey(&w, "cbb2", Qt::Key_X); // the level is picked, not typed
    EXPECT_EQ(w.cbb2->currentText(), "");

    pickLevel("普通卡");
    PressKey(&w, "cbb2", Qt::Key_Return); // empty: the picker
    EXPECT_EQ(modals.opened, QStringList{"Tt_member_dj"});
    // The picker opens with memberdj_mode 2. Its choice fills the level and 普通卡's 100 discount,
    // then focus moves on to cxtxtdt6.
    EXPECT_EQ(memberdj_mode, 2);
    EXPECT_EQ(w.cbb2->currentText(), "普通卡");
    EXPECT_EQ(w.cxclcdt4->text(), "100");
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt6); // the picker has closed; the editor gets its focus back

    PressKey(&w, "cbb2", Qt::Key_Return); // filled: on to the mobile
    // No second picker was opened.
    EXPECT_EQ(modals.opened.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.cxtxtdt6);
    PressKey(&w, "cxtxtdt3", Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.btn1);

    SetText(&w, "cxdtdt1", "1990-05-01");
    PressKey(&w, "cxdtdt1", Qt::Key_Delete); // the birth date can be emptied again
    EXPECT_FALSE(w.cxdtdt1->date().isValid());
    // Return on the date box moves on to cxtxtdt6.
    PressKey(&w, "cxdtdt1", Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cxtxtdt6);
}

} // namespace
