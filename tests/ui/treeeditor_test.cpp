#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "masterdata/f_company_info.h"
#include "masterdata/f_flwh.h"
#include "masterdata/f_goods_info.h"
#include "masterdata/f_user_info.h"
#include "pos/f_store_fb.h"
#include "reports/f_stock.h"
#include "rules/trees.h"
#include "support/harness.h"
#include "ui/modes.h"
#include "ui/picks.h"

namespace {

// A node saved in a tree editor can be seen at once: in the editor's own tree and in every tree of the same
// table behind it, however closed those trees were.
class TreeEditorTest : public AppTest {
protected:
    // 全部 with 甲 below it and 乙 below 甲; 戊 with 己 beside 甲.
    void seed(const TreeKind& kind) {
        TreeTable t(kind, db());
        t.add("全部", "", "");
        t.add("甲", "全部", "");
        t.add("乙", "甲", "");
        t.add("戊", "全部", "");
        t.add("己", "戊", "");
    }
    static QTreeWidgetItem* node(QTreeWidget* tree, const QString& name) {
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found.first() : nullptr;
    }
    // On screen: every node above it is open.
    static bool seen(QTreeWidget* tree, const QString& name) {
        QTreeWidgetItem* n = node(tree, name);
        return n && !tree->visualItemRect(n).isEmpty();
    }
};

// Every window with a tree editor of its own, the new node typed under a parent whose parents are all closed.
TEST_F(TreeEditorTest, ANodeAddedUnderClosedNodesIsSeenInTheWindowsOwnTree) {
    struct Case {
        const char* window;
        const TreeKind& (*kind)();
        std::function<QDialog*()> open;
        const char* toggle; // 分类操作, where the panel starts hidden
        const char* add;
        const char* parent;
        const char* under; // where the node lands
    };
    const Case cases[] = {
        {"goods list", &GoodsCategoryTree,
         [] {
             goodsinfo_mode = 2;
             return new Tt_goods_info;
         },
         "btn11", "btn17", "甲", "甲"},
        {"goods list, under the root", &GoodsCategoryTree,
         [] {
             goodsinfo_mode = 2;
             return new Tt_goods_info;
         },
         "btn11", "btn17", "全部", "全部"},
        {"partner list, no parent", &PartnerClassTree,
         [] {
             companyinfo_mode = 2;
             return new Tt_company_info;
         },
         "btn11", "btn20", "", "全部"},
        {"staff list", &DepartmentTree,
         [] {
             userinfo_mode = 2;
             return new Tt_user_info;
         },
         "btn11", "btn1", "甲", "甲"},
        {"stock status", &GoodsCategoryTree, [] { return new Tt_stock; }, "btn11", "btn17", "甲", "甲"},
        {"stock by store", &WarehouseTree,
         [] {
             storefb_mode = 2;
             return new Tt_store_fb;
         },
         "btn11", "btn17", "甲", "甲"},
        {"tree window", &GoodsCategoryTree,
         [] {
             auto* w = new Tt_flwh;
             w->setRequest(NodePickRequest{5, PickTree::GoodsCategories});
             return w;
         },
         nullptr, "btn1", "甲", "甲"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const TreeKind& kind = c.kind();
        db().execute("delete from " + kind.table);
        seed(kind);
        msgs.clear();
        std::unique_ptr<QDialog> w(c.open());
        w->show();
        auto* tree = w->findChild<QTreeWidget*>("tv1");
        ASSERT_TRUE(tree);
        tree->collapseAll();
        ASSERT_FALSE(seen(tree, "甲"));
        if (c.toggle) Click(w.get(), c.toggle);
        Click(w.get(), c.add);
        SetText(w.get(), "edt11", "丙");
        SetText(w.get(), "edt17", c.parent);
        Click(w.get(), c.add);
        EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
        EXPECT_EQ(count(kind.table, kind.column + "='丙' and ParentName='" + c.under + "'"), 1);
        ASSERT_TRUE(node(tree, "丙"));
        EXPECT_EQ(node(tree, "丙")->parent()->text(0), c.under);
        EXPECT_TRUE(seen(tree, "丙"));
    }
}

// The class picker adds a class under a closed root: the goods list and the stock status behind it show it,
// and keep their selection and the other closed nodes.
TEST_F(TreeEditorTest, ANodeAddedOrMovedInThePickerIsSeenInTheTreesBehindIt) {
    seed(GoodsCategoryTree());
    goodsinfo_mode = 2;
    Tt_goods_info list;
    list.show();
    Tt_stock stock;
    stock.show();
    for (QTreeWidget* tree : {list.tv1, stock.tv1}) {
        tree->collapseAll();
        tree->setCurrentItem(node(tree, "全部"));
    }

    Tt_flwh picker;
    picker.setRequest(NodePickRequest{5, PickTree::GoodsCategories});
    picker.show();
    Click(&picker, "btn1");
    SetText(&picker, "edt11", "丙");
    SetText(&picker, "edt17", "乙");
    Click(&picker, "btn1");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    for (QTreeWidget* tree : {list.tv1, stock.tv1}) {
        SCOPED_TRACE(tree->window()->objectName().toStdString());
        EXPECT_TRUE(seen(tree, "丙"));
        EXPECT_FALSE(node(tree, "戊")->isExpanded());
        ASSERT_TRUE(tree->currentItem());
        EXPECT_EQ(tree->currentItem()->text(0), "全部");
    }

    // A class moved under a closed one, renamed on the way, is seen there too.
    node(list.tv1, "乙")->setExpanded(false);
    node(list.tv1, "甲")->setExpanded(false);
    picker.tv1->setCurrentItem(node(picker.tv1, "己"));
    picker.tv1Click(node(picker.tv1, "己"));
    Click(&picker, "btn2");
    SetText(&picker, "edt11", "庚");
    SetText(&picker, "edt17", "丙");
    Click(&picker, "btn2");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    ASSERT_TRUE(node(list.tv1, "庚"));
    EXPECT_EQ(node(list.tv1, "庚")->parent()->text(0), "丙");
    EXPECT_TRUE(seen(list.tv1, "庚"));
    EXPECT_EQ(list.tv1->currentItem()->text(0), "全部");
}

} // namespace
