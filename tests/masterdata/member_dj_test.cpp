/*
 * Tests the member level list Tt_member_dj and its editor Tt_member_dj_wh: adding levels in mode
 * 0, with the defaults an empty box stands for and the input it refuses, then editing and deleting
 * from the maintenance list in mode 1. Both windows take their mode from globals set before
 * construction and work through t_dm->memberdj. The list opens the editor as a modal, and the body
 * registered with modals.on runs when it does.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_member_dj.h"
#include "masterdata/f_member_dj_wh.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

using MemberLevelTest = AppTest;

TEST_F(MemberLevelTest, EditorStoresLevelsAndAnEmptyDiscountMeansNone) {
    // The editor appends to t_dm->memberdj, so the dataset must be open before the window is
    // built.
    t_dm->memberdj.reopen("select * from t_member_dj");
    memberdjwh_mode = 0;
    Tt_member_dj_wh w;
    w.show();
    Click(&w, "btn1");
    // An empty name is refused before any other box is checked.
    EXPECT_EQ(msgs.texts(), QStringList{"请输入会员等级名称"});

    // Whole percents only; what is typed stays as typed, so that the save can refuse it.
    for (int key : {int(Qt::Key_Minus), int(Qt::Key_9), int(Qt::Key_Period), int(Qt::Key_5)})
        PressKey(&w, "cxtxtdt3", key);
    EXPECT_EQ(w.cxtxtdt3->text(), "-9.5");

    struct Case {
        QString name, points, discount;
        double storedDiscount, storedPoints;
    };
    // An empty discount is stored as 100 and empty points as 0. Each save clears the form,
    // unchecks cxchckbx1 and keeps the editor open for the next level.
    const Case cases[] = {
        {"银卡", "500", "95", 95, 500},
        {"普通卡", "", "", 100, 0},
        {"银卡", "1", "90", 90, 1}, // a second level of an existing name is stored
    };
    for (const Case& c : cases) {
        msgs.clear();
        SetText(&w, "cxtxtdt2", c.name);
        SetText(&w, "cxclcdt1", c.points);
        SetText(&w, "cxtxtdt3", c.discount);
        SetChecked(&w, "cxchckbx1", true);
        Click(&w, "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{"会员等级新增成功"});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.cxtxtdt2->text(), "");
        EXPECT_FALSE(w.cxchckbx1->isChecked());
        DataSet& q = t_dm->memberdj; // left on the appended row
        EXPECT_EQ(q.field("hydj").asString(), c.name);
        EXPECT_EQ(q.field("djzk").asFloat(), c.storedDiscount);
        EXPECT_EQ(q.field("djjf").asFloat(), c.storedPoints);
        EXPECT_TRUE(q.field("zkqy").asBoolean());
    }
    // Three rows, the duplicate name included.
    EXPECT_EQ(count("t_member_dj"), 3);

    msgs.clear();
    SetText(&w, "cxclcdt1", "many");
    SetText(&w, "cxtxtdt2", "钻石卡");
    Click(&w, "btn1");
    // Points that are no number are refused with a message built from the label, even though a
    // name is filled in, and nothing is stored.
    EXPECT_EQ(msgs.texts(), QStringList{"请输入有效【等级积分】"});
    EXPECT_EQ(count("t_member_dj"), 3);
}

TEST_F(MemberLevelTest, EditingAndDeletingALevelLeaveTheCardsAlone) {
    db().execute("insert into t_member_dj (hydj,djzk,zkqy,djjf,bz) values "
                 "('金卡',85,1,1000,'年卡'),('银卡',95,0,0,'')");
    // A001 holds its own copy of the level name and the discount 85.
    db().execute("insert into t_member (memberid,card,hydj,djzk) values (1,'A001','金卡',85)");
    memberdj_mode = 1;
    Tt_member_dj list;
    list.show();
    // btn8 is hidden in mode 1.
    EXPECT_TRUE(list.btn8->isHidden());
    EXPECT_EQ(list.cxgrd1->rowCount(), 2);
    PressKey(&list, "cxgrdbtblvw1", Qt::Key_Return); // the maintenance list picks nothing
    EXPECT_TRUE(modals.opened.isEmpty());
    EXPECT_TRUE(list.isVisible());

    // Runs when btn6 opens the editor; the editor must be filled from the grid's current row.
    modals.on<Tt_member_dj_wh>([this](Tt_member_dj_wh& e) {
        EXPECT_EQ(e.cxtxtdt2->text(), "金卡");
        EXPECT_EQ(e.cxtxtdt3->text(), "85");
        EXPECT_EQ(e.cxclcdt1->text(), "1000");
        EXPECT_TRUE(e.cxchckbx1->isChecked());
        SetText(&e, "cxtxtdt2", "黄金卡");
        SetText(&e, "cxtxtdt3", "80");
        Click(&e, "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{"会员等级修改成功"});
        EXPECT_TRUE(e.isVisible());
    });
    list.cxgrd1->setCurrentRow(0);
    Click(&list, "btn6");
    // Editing leaves memberdjwh_mode at 1, and the grid row shows the new name once the editor
    // closes.
    EXPECT_EQ(memberdjwh_mode, 1);
    EXPECT_EQ(list.cxgrd1->cellText(0, "hydj"), "黄金卡");
    EXPECT_EQ(scalar("select djzk from t_member_dj where hydj='黄金卡'").toDouble(), 80);

    msgs.clear();
    // Agrees to the delete confirmation.
    msgs.answers = {true};
    Click(&list, "btn7");
    EXPECT_EQ(msgs.entries[0].text, "确定删除会员等级\"黄金卡\"信息吗?");
    EXPECT_EQ(msgs.entries[0].caption, "小提示");
    EXPECT_EQ(msgs.last(), "删除成功！");
    EXPECT_EQ(count("t_member_dj"), 1);
    // The card keeps the old name and discount after both the rename and the delete, so level
    // changes are never carried into t_member.
    EXPECT_EQ(scalar("select hydj || '/' || djzk from t_member where card='A001'").toString(), "金卡/85.0");
}

} // namespace
