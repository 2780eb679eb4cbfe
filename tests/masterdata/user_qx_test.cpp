/*
 * Tests the rights window Tt_user_qx. PurviewTree holds the root 全部权限, then the 8 groups of
 * RightsTree() with their 81 rights, and PoliceTree lists users under 姓名 as "name[id]". Choosing a
 * user through PoliceTreeClick sets the check states from that user's rows in t_user_qx. btn1
 * writes the checked or partly checked nodes back as that user's rows, and changed() reports
 * whether the checks differ from what was loaded. stored() reads the rows in insertion order, so a
 * test can see the order in which a save writes them.
 */
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include "app/operations.h"
#include "data/f_dm.h"
#include "masterdata/f_user_qx.h"
#include "rules/rights_tree.h"
#include "support/harness.h"

namespace {

class UserQxTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        db().execute("insert into t_user_info (userid, userbh, name) values (2,'002','张三'), "
                     "(3,'003','sys'), (4,'004','李四')");
    }
    // rowid order is insertion order, so the expected lists show the save's order: root, then each
    // group followed by its rights.
    QStringList stored(int userid) {
        QStringList names;
        DataSet q(&db());
        q.reopen("select qxmc from t_user_qx where userid=:a order by rowid", {{"a", userid}});
        for (int r = 0; r < q.recordCount(); ++r)
            names << q.fieldAt(r, "qxmc").asString();
        return names;
    }
    // Partly checked nodes count as checked, which is how a group with only some rights appears.
    QStringList checked(Tt_user_qx& w) {
        QStringList names;
        for (QTreeWidgetItemIterator it(w.PurviewTree); *it; ++it)
            if ((*it)->checkState(0) != Qt::Unchecked) names << (*it)->text(0);
        return names;
    }
    // The assertion only leaves this helper, and the calling test goes on.
    void chooseUser(Tt_user_qx& w, const QString& text) {
        const auto found = w.PoliceTree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        w.PoliceTreeClick(found.first());
    }
};

TEST_F(UserQxTest, TheTreesAndTheUserShownFirst) {
    Tt_user_qx w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "权限设置");
    ASSERT_EQ(w.PurviewTree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = w.PurviewTree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "全部权限");
    ASSERT_EQ(root->childCount(), 8);
    int rights = 0;
    for (int g = 0; g < 8; ++g) {
        EXPECT_EQ(root->child(g)->text(0), RightsTree()[g].name);
        for (int r = 0; r < root->child(g)->childCount(); ++r)
            EXPECT_EQ(root->child(g)->child(r)->text(0), RightsTree()[g].rights[r]);
        rights += root->child(g)->childCount();
    }
    EXPECT_EQ(rights, 81);
    EXPECT_TRUE(root->isExpanded());

    // Users named "sys" are not listed; the last one listed is shown.
    QTreeWidgetItem* users = w.PoliceTree->topLevelItem(0);
    EXPECT_EQ(users->text(0), "姓名");
    QStringList listed;
    for (int i = 0; i < users->childCount(); ++i)
        listed << users->child(i)->text(0);
    EXPECT_EQ(listed, (QStringList{"系统管理员[1]", "张三[2]", "李四[4]"}));
    EXPECT_EQ(w.lbl1->text(), "\"李四[4]\":权限设置");
    EXPECT_EQ(w.shownUserId(), 4);
    EXPECT_TRUE(checked(w).isEmpty());

    chooseUser(w, "系统管理员[1]");
    // The administrator gets every node checked: 1 root, 8 groups and 81 rights, 90 in all.
    EXPECT_EQ(checked(w).size(), 1 + 8 + 81);
}

TEST_F(UserQxTest, CheckingRightsStoresThemWithTheirGroupAndTheRoot) {
    struct Case {
        const char* node;
        QStringList rows;
    } cases[] = {
        {"商品信息", {"全部权限", "信息维护", "商品信息"}},
        {"窗体编辑", {"全部权限", "窗体编辑", "[库存分布]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Tt_user_qx w;
        w.show();
        chooseUser(w, "张三[2]");
        w.rightNode(c.node)->setCheckState(0, Qt::Checked);
        EXPECT_TRUE(w.changed());
        Click(&w, "btn1");
        EXPECT_EQ(stored(2), c.rows);
        EXPECT_EQ(msgs.entries.last().text, "保存成功！");
        EXPECT_EQ(msgs.entries.last().caption, "提示");
        EXPECT_FALSE(w.changed());
        db().execute("delete from t_user_qx where userid=2");
    }
}

TEST_F(UserQxTest, OnlyStoredRightsAreCheckedWhenLoading) {
    // 信息维护 is stored without any right of its group, 应收结算 with padding, and 旧权限 is not in the
    // tree.
    db().execute("insert into t_user_qx (userid, qxmc) values (2,'全部权限'), (2,'信息维护'), "
                 "(2,'财务管理'), (2,' 应收结算 '), "
                 "(2,'旧权限')");
    Tt_user_qx w;
    w.show();
    chooseUser(w, "张三[2]");
    // Only stored rights check nodes. 应收结算 matches after trimming and checks its group 财务管理
    // partly. The group stored alone, 信息维护, stays unchecked, and 旧权限 is dropped.
    EXPECT_EQ(checked(w), (QStringList{"全部权限", "财务管理", "应收结算"}));
    EXPECT_EQ(w.rightNode("财务管理")->checkState(0), Qt::PartiallyChecked);
    EXPECT_FALSE(w.changed());
    // Saving without changes still rewrites the rows.
    Click(&w, "btn1");
    // Rows that name no right vanish at the next save.
    EXPECT_EQ(stored(2), (QStringList{"全部权限", "财务管理", "应收结算"}));
}

TEST_F(UserQxTest, RightsFollowTheUsersIdNotTheirName) {
    // Older files may hold two users of one name; each keeps its own rights.
    db().execute("insert into t_user_info (userid, userbh, name) values (5,'005','张三')");
    db().execute("insert into t_user_qx (userid, qxmc) values (2,'会员管理'), (5,'库存查询')");
    Tt_user_qx w;
    w.show();
    chooseUser(w, "张三[5]");
    EXPECT_EQ(w.lbl1->text(), "\"张三[5]\":权限设置");
    EXPECT_EQ(w.shownUserId(), 5);
    // 库存查询 brings its group 仓储业务 and the root.
    EXPECT_EQ(checked(w), (QStringList{"全部权限", "仓储业务", "库存查询"}));
    w.rightNode("采购订单")->setCheckState(0, Qt::Checked);
    Click(&w, "btn1");
    // Groups are written in tree order, each followed by its checked rights.
    EXPECT_EQ(stored(5), (QStringList{"全部权限", "采购业务", "采购订单", "仓储业务", "库存查询"}));
    EXPECT_EQ(stored(2), QStringList{"会员管理"});
}

TEST_F(UserQxTest, ChoosingAnotherUserAsksAboutUnsavedChanges) {
    Tt_user_qx w;
    w.show();
    chooseUser(w, "张三[2]");
    w.rightNode("会员管理")->setCheckState(0, Qt::Checked);
    // Answering no drops the unsaved check and still moves to 李四.
    msgs.answers = {false};
    chooseUser(w, "李四[4]");
    EXPECT_EQ(msgs.entries.last().text, "权限已改变，是否保存修改？");
    EXPECT_EQ(msgs.entries.last().caption, "提示");
    EXPECT_TRUE(stored(2).isEmpty());

    // The check is made on 李四 (id 4), and answering yes saves it to id 4 before 张三 is shown.
    w.rightNode("会员管理")->setCheckState(0, Qt::Checked);
    msgs.answers = {true};
    chooseUser(w, "张三[2]");
    EXPECT_EQ(stored(4), (QStringList{"全部权限", "信息维护", "会员管理"}));
    EXPECT_TRUE(checked(w).isEmpty()); // 张三's own rights are shown

    // No change: no question; the root node changes the heading only.
    msgs.clear();
    chooseUser(w, "李四[4]");
    // The root node is not a user, so shownUserId stays 4.
    chooseUser(w, "姓名");
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_EQ(w.lbl1->text(), "\"姓名\":权限设置");
    EXPECT_EQ(w.shownUserId(), 4);
}

TEST_F(UserQxTest, AFailedSaveKeepsTheRightsAsTheyWere) {
    db().execute(
        "insert into t_user_qx (userid, qxmc) values (4,'全部权限'), (4,'信息维护'), (4,'会员管理')");
    // The trigger aborts only the insert of 商品信息, partway through the save. The rows stored before
    // the save must remain as they were.
    db().execute("create trigger refuse before insert on t_user_qx when new.qxmc='商品信息' begin select "
                 "raise(abort, 'no'); end");
    Tt_user_qx w;
    w.show();
    // With no user chosen, the window works on 李四 (id 4), the user shown first.
    w.rightNode("商品信息")->setCheckState(0, Qt::Checked);
    Click(&w, "btn1");
    EXPECT_EQ(msgs.entries.last().caption, "错误！");
    EXPECT_EQ(stored(4), (QStringList{"全部权限", "信息维护", "会员管理"}));
    // The failed save leaves the unsaved changes pending.
    EXPECT_TRUE(w.changed());
}

TEST_F(UserQxTest, TheRightsOperationOpensItForTheAdministratorOrAHolderOfTheRight) {
    modals.allow("Tt_user_qx");
    // N112Click is the operation that opens the rights window. It opens for the administrator, who
    // is the logged-in user by default in this fixture, is refused for user 2, and opens again
    // once user 2 holds 权限管理.
    EXPECT_TRUE(RunOperation("N112Click", nullptr));
    logInAs(2);
    EXPECT_FALSE(RunOperation("N112Click", nullptr));
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[权限管理]权限，请联系系统管理赋予权限"});
    db().execute("insert into t_user_qx (userid, qxmc) values (2,'权限管理')");
    EXPECT_TRUE(RunOperation("N112Click", nullptr));
    EXPECT_EQ(modals.opened, (QStringList{"Tt_user_qx", "Tt_user_qx"}));
}

} // namespace
