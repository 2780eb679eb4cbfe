/*
 * Tests for the tree tables and their widgets: loading a table into a QTreeWidget, collecting a
 * node's subtree, building a bound filter from it, renaming a node together with every row that
 * refers to it, refusing moves into a node's own subtree, and the editor panel's add and delete
 * buttons. Each test seeds rows through TreeTable or raw SQL, then reads back either the widget,
 * through shown and node, or the database, through count and scalar. The rename test runs once for
 * each tree kind, with the columns that name that kind's nodes.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "ui/treeeditor.h"
#include "support/harness.h"
#include "ui/treeview.h"

namespace {

class TreesTest : public AppTest {
protected:
    // Rows in insertion order: {name, parent}; an empty parent makes a top node.
    void seed(const TreeKind& kind, const QList<QPair<QString, QString>>& rows) {
        TreeTable table(kind, db());
        for (const auto& [name, parent] : rows)
            table.add(name, parent, {});
    }
    // Flattens the widget in the pre-order that QTreeWidgetItemIterator walks, prefixing one dot
    // per ancestor, so a child of a top node reads ".食品" and sibling order shows directly in the
    // list.
    QStringList shown(QTreeWidget& tree) {
        QStringList out;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            QString indent;
            for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
                indent += QLatin1Char('.');
            out << indent + (*it)->text(0);
        }
        return out;
    }
    // Returns the first item anywhere in the tree whose first column matches exactly, or null when
    // there is none; with duplicate names only the first is returned.
    QTreeWidgetItem* node(QTreeWidget& tree, const QString& name) {
        const auto found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_F(TreesTest, ChildrenLoadInReverseOrderTopNodesInOrderAndTheFilterCoversTheSubtree) {
    seed(GoodsCategoryTree(), {{"全部", ""},
                               {"其它", ""},
                               {"食品", "全部"},
                               {"日用", "全部"},
                               {"饮料", "食品"},
                               {"零食", "食品"},
                               {"果汁", "饮料"}});
    QTreeWidget tree;
    LoadTree(&tree, GoodsCategoryTree());
    // 食品 was added before 日用 under 全部 yet is listed after it, while the top nodes 全部 and 其它 keep
    // their insertion order.
    EXPECT_EQ(shown(tree), (QStringList{"全部", ".日用", ".食品", "..零食", "..饮料", "...果汁", "其它"}));
    EXPECT_EQ(ReadChilTree(node(tree, "食品")), (QStringList{"食品", "零食", "饮料", "果汁"}));

    // Names are bound, so a quote or SQL in a name is just text.
    db().execute("insert into t_goods_info (goodsid, goods, class) values (1,'a','果汁'),(2,'b','日用'),"
                 "(3,'c','食品'),(4,'d','x\" or 1=1 --')");
    SqlParams params;
    // The subtree of 食品 covers 果汁 and 食品 but not 日用, so goods 1 and 3 match while goods 2 and 4 do
    // not.
    const QString where = NodeFilter("class", ReadChilTree(node(tree, "食品")), params);
    DataSet q(&db());
    q.reopen("select * from t_goods_info where " + where + " order by goodsid", params);
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldAt(0, "goodsid").asInteger(), 1);
    EXPECT_EQ(q.fieldAt(1, "goodsid").asInteger(), 3);
    params.clear();
    // Filtering on the odd name itself matches only goods 4, because the name is compared as a
    // value.
    q.reopen("select * from t_goods_info where " + NodeFilter("class", {"x\" or 1=1 --"}, params), params);
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_F(TreesTest, ALoopInAnOldFileLoadsOnce) {
    db().execute("insert into t_bmfl (bmmc, ParentName, IsBase) values ('全部', null, 1), ('甲', '全部', 0), "
                 "('乙', '甲', 0), ('甲', '乙', 0)");
    QTreeWidget tree;
    LoadTree(&tree, DepartmentTree());
    // The second 甲 row appears once under 乙 and loading stops there, so the cycle 甲, 乙, 甲 ends
    // after three levels.
    EXPECT_EQ(shown(tree), (QStringList{"全部", ".甲", "..乙", "...甲"}));
    // The check must end despite the cycle, and it finds 全部 outside 甲's subtree.
    EXPECT_FALSE(TreeTable(DepartmentTree(), db()).isWithin("全部", "甲"));
}

// Every row that names a node follows its new name, in the one transaction of the change.
struct RenameCase {
    const TreeKind& (*kind)();
    QStringList referrers; // "table.column"
};

// Test names use the table without its first two characters, so t_goods_class becomes goods_class.
std::string GetParamName(const RenameCase& c) {
    return c.kind().table.mid(2).toStdString();
}
// Lets gtest print a case by its full table name instead of as raw bytes.
void PrintTo(const RenameCase& c, std::ostream* os) {
    *os << c.kind().table.toStdString();
}

class TreeRenameTest : public TreesTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(TreeRenameTest, RenameCarriesIntoChildrenAndReferringRows) {
    const TreeKind& kind = GetParam().kind();
    seed(kind, {{"全部", ""}, {"旧名", "全部"}, {"子", "旧名"}, {"别的", "全部"}});
    for (const QString& ref : GetParam().referrers) {
        const QStringList tc = ref.split('.');
        // Each referring column gets one row naming the node to be renamed and one naming an
        // untouched node, so the test can see that only matching rows change.
        db().execute("insert into " + tc[0] + " (" + tc[1] + ") values ('旧名'), ('别的')");
    }
    // Renames 旧名 to 新名 and keeps its parent 全部, setting the remark to 说明.
    TreeTable(kind, db()).change("旧名", "新名", "全部", "说明");

    const QString t = kind.table, c = kind.column;
    EXPECT_EQ(count(t, c + "='旧名'"), 0);
    EXPECT_EQ(scalar("select bz from " + t + " where " + c + "='新名'").toString(), "说明");
    EXPECT_EQ(scalar("select ParentName from " + t + " where " + c + "='子'").toString(), "新名");
    for (const QString& ref : GetParam().referrers) {
        const QStringList tc = ref.split('.');
        EXPECT_EQ(count(tc[0], tc[1] + "='新名'"), 1) << ref.toStdString();
        EXPECT_EQ(count(tc[0], tc[1] + "='别的'"), 1) << ref.toStdString();
    }
    // The case must list as many distinct columns as TreeReferrers reports for the kind, so a
    // referrer added without a matching case fails here.
    EXPECT_EQ(QSet<QString>(GetParam().referrers.begin(), GetParam().referrers.end()).size(),
              TreeReferrers(kind).size());
}

INSTANTIATE_TEST_SUITE_P(
    AllTrees, TreeRenameTest,
    ::testing::Values(RenameCase{&GoodsCategoryTree, {"t_goods_info.class"}},
                      RenameCase{&PartnerClassTree, {"t_company_info.khmc"}},
                      RenameCase{&DepartmentTree, {"t_user_info.bm", "t_company_fz.bm"}},
                      RenameCase{&WarehouseTree,
                                 {"t_store.store", "t_bill_header.store", "t_bill_detail.store",
                                  "t_sale.store", "t_sale_gdqd.store", "t_buy_tj.store"}}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return GetParamName(info.param); });

TEST_F(TreesTest, AChangeThatFailsHalfwayLeavesEverythingAsItWas) {
    seed(WarehouseTree(), {{"全部", ""}, {"一号库", "全部"}, {"货架", "一号库"}});
    db().execute("insert into t_store (store, goodsid) values ('一号库', 1)");
    db().execute("insert into t_bill_detail (store, goodsid) values ('一号库', 1)");
    // The trigger aborts once the rename reaches t_bill_detail, after earlier updates in the same
    // change may already have run.
    db().execute("create trigger refuse before update on t_bill_detail begin select raise(abort, 'no'); end");
    EXPECT_THROW(TreeTable(WarehouseTree(), db()).change("一号库", "总仓", "全部", ""), DbError);
    // The node, its child's parent link and the t_store row all still carry the old name, so every
    // earlier update was undone.
    EXPECT_EQ(count("t_store_info", "store='一号库'"), 1);
    EXPECT_EQ(count("t_store_info", "ParentName='一号库'"), 1);
    EXPECT_EQ(count("t_store", "store='一号库'"), 1);
}

TEST_F(TreesTest, ANodeCannotMoveIntoItsOwnSubtree) {
    seed(GoodsCategoryTree(), {{"全部", ""}, {"食品", "全部"}, {"饮料", "食品"}, {"果汁", "饮料"}});
    TreeTable table(GoodsCategoryTree(), db());
    EXPECT_TRUE(table.isWithin("果汁", "食品"));
    EXPECT_TRUE(table.isWithin("食品", "食品"));
    EXPECT_FALSE(table.isWithin("食品", "饮料"));
    // Moving 食品 under its own descendant 果汁 throws AppError, and the parent of 食品 stays 全部.
    EXPECT_THROW(table.change("食品", "食品", "果汁", ""), AppError);
    EXPECT_EQ(scalar("select ParentName from t_goods_class where class='食品'").toString(), "全部");
}

// The panel that list windows carry, with the two variants some of them use.
class EditorPanel {
public:
    EditorPanel() : editor(&tree, &name, &parent, &remark, &add, &modify, &remove) {
        add.setText("新增");
        modify.setText("修改");
        remove.setText("删除");
    }
    void select(const QString& text) {
        const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        // In a void helper this assertion returns from the helper only; the calling test carries
        // on.
        ASSERT_FALSE(found.isEmpty());
        tree.setCurrentItem(found.first());
        // Makes the item current and lets the editor load it, so the following button clicks act
        // on that node.
        editor.showNode(found.first());
    }
    QTreeWidget tree;
    QLineEdit name, parent, remark;
    QPushButton add, modify, remove;
    // Declared last, so it is destroyed before the widgets it was given.
    TreeEditor editor;
};

TEST_F(TreesTest, PartnerVariantPutsATopClassUnderTheRootAndStockVariantMayDeleteTheRoot) {
    seed(PartnerClassTree(), {{"全部", ""}});
    EditorPanel p;
    p.editor.setKind(PartnerClassTree());
    p.editor.setOptions({.topUnderRoot = true, .refuseDeleteRoot = true});
    // The row is written by the click made after the boxes are filled; with topUnderRoot a parent
    // of 无 places the class under 全部, with IsBase 0.
    p.add.click();
    p.name.setText("批发商");
    p.parent.setText("无");
    p.add.click();
    EXPECT_EQ(scalar("select ParentName from t_kh_class where khmc='批发商'").toString(), "全部");
    EXPECT_EQ(scalar("select IsBase from t_kh_class where khmc='批发商'").toInt(), 0);

    // After reloading, 全部 has the new class as a child, which makes the delete below refused.
    LoadTree(&p.tree, PartnerClassTree());
    p.select("全部");
    p.remove.click();
    EXPECT_EQ(msgs.last(), "对不起! 不能删除含有子类的分类！");

    seed(WarehouseTree(), {{"全部", ""}});
    // With refuseDeleteRoot the lone root is kept and a refusal shown; without it the childless
    // root is deleted from both the table and the widget.
    for (bool refuse : {true, false}) {
        msgs.clear();
        EditorPanel s;
        s.editor.setKind(WarehouseTree());
        s.editor.setOptions({.topUnderRoot = false, .refuseDeleteRoot = refuse});
        LoadTree(&s.tree, WarehouseTree());
        s.select("全部");
        s.remove.click();
        EXPECT_EQ(msgs.texts(), QStringList{refuse ? "对不起! 不能删除[全部]！" : "\r删除成功"});
        EXPECT_EQ(count("t_store_info"), refuse ? 1 : 0);
        EXPECT_EQ(s.tree.topLevelItemCount(), refuse ? 1 : 0);
    }
}

} // namespace
