/*
 * Tests the tree window Tt_flwh, which loads one of four trees (departments, warehouses, partner
 * classes, goods categories) and either edits it or hands a node back. A window is set up either
 * by flwh_mode before construction or by setRequest with a NodePickRequest, which carries a mode
 * number and a PickTree. A pick comes back as a NodePick read through PickedAs, and TreeOpener,
 * the window's parent, proves that nothing is written into the opener's boxes. The editing tests
 * drive btn1 (add), btn2 (modify) and btn3 (delete) as two-press buttons: the first press unlocks
 * the boxes and the second saves.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_flwh.h"
#include "rules/trees.h"
#include "support/harness.h"
#include "support/picking.h"
#include "ui/modes.h"
#include "ui/picks.h"

namespace {

// Stands in for the editors and documents that open the tree window: every box a mode writes or focuses.
class TreeOpener : public QDialog {
public:
    // Holds the boxes an opener has, then shows itself and moves focus to the plain button so that
    // no box starts focused.
    TreeOpener() {
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"cbb1", "cbb2"}) {
            auto* c = new QComboBox(this);
            c->setObjectName(name);
            c->setEditable(true);
            layout->addWidget(c);
        }
        for (const char* name : {"cxtxtdt1", "cxtxtdt2", "cxtxtdt3", "cxtxtdt4", "cxtxtdt10", "cxclcdt1"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(name);
            layout->addWidget(e);
        }
        layout->addWidget(new QPushButton("其它", this));
        show();
        findChild<QPushButton*>()->setFocus();
    }
    // "name=text" of every box of this window that holds text.
    std::string written() const {
        // Only boxes whose window() is this dialog are counted. This leaves out a Tt_flwh built as
        // its child, which is its own window.
        QStringList out;
        for (auto* c : findChildren<QComboBox*>())
            if (c->window() == this && !c->currentText().isEmpty())
                out << c->objectName() + "=" + c->currentText();
        // An editable combo's inner line edit is skipped here because its text was already counted
        // through the combo.
        for (auto* e : findChildren<QLineEdit*>())
            if (e->window() == this && !e->text().isEmpty() && !qobject_cast<QComboBox*>(e->parent()))
                out << e->objectName() + "=" + e->text();
        return out.join('|').toStdString();
    }
};

class FlwhTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Each of the four trees gets the root 全部 and one child whose remark is 备注 followed by the
        // child's name, for example 备注销售部.
        for (const auto& [kind, child] :
             {std::pair{&DepartmentTree(), "销售部"}, std::pair{&WarehouseTree(), "总仓"},
              std::pair{&PartnerClassTree(), "批发商"}, std::pair{&GoodsCategoryTree(), "食品"}}) {
            TreeTable t(*kind, db());
            t.add("全部", "", "");
            t.add(child, "全部", "备注" + QString(child));
        }
    }
    // Returns the first node anywhere in the tree whose text matches exactly, or nullptr.
    QTreeWidgetItem* node(Tt_flwh& w, const QString& name) {
        const auto found = w.tv1->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // setCurrentItem does not call tv1Click, so the handler is called directly, as a real click
    // would.
    void select(Tt_flwh& w, const QString& name) {
        QTreeWidgetItem* n = node(w, name);
        ASSERT_TRUE(n) << name.toStdString();
        w.tv1->setCurrentItem(n);
        w.tv1Click(n);
    }
};

// Each tree a request names: its caption and labels, and the node picked comes back by name. The openers
// write it into their own boxes (their tests).
TEST_F(FlwhTest, EachRequestLoadsItsTreeAndHandsTheNodeBack) {
    const struct {
        PickTree tree;
        const char* caption;
        const char* nameLabel;
        const char* node;
    } cases[] = {
        {PickTree::Departments, "部门维护", "部门名称", "销售部"},
        {PickTree::PartnerClasses, "类别维护", "类别名称", "批发商"},
        {PickTree::GoodsCategories, "类别维护", "类别名称", "食品"},
        {PickTree::Warehouses, "仓库维护", "仓库名称", "总仓"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TreeOpener opener;
        // Mode 0 alone loads no tree (see AModeOutsideTheTableLoadsNoTree), so the tree must come
        // from the request.
        flwh_mode = 0;
        Tt_flwh w(&opener);
        // The request's mode 6 must come back unchanged in pick->mode.
        w.setRequest(NodePickRequest{6, c.tree});
        w.show();
        EXPECT_EQ(w.windowTitle(), c.caption);
        EXPECT_EQ(w.lbl11->text(), c.nameLabel);
        // One top-level item: the root 全部, with the child below it.
        EXPECT_EQ(w.tv1->topLevelItemCount(), 1);
        select(w, c.node);
        w.btn5->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
        const std::optional<NodePick> pick = PickedAs<NodePick>(w);
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->mode, 6);
        EXPECT_EQ(pick->name.value_or("none"), c.node);
        // The picked name reaches the caller only through PickedAs, while the opener's boxes stay
        // empty.
        EXPECT_EQ(opener.written(), "");
    }
}

// In mode 2 neither btn5 nor a double click picks or closes.
TEST_F(FlwhTest, WarehouseMaintenanceNeverPicks) {
    TreeOpener opener;
    flwh_mode = 2;
    Tt_flwh w(&opener);
    w.show();
    EXPECT_EQ(w.windowTitle(), "仓库维护");
    EXPECT_EQ(w.lbl17->text(), "上级仓库名称");
    select(w, "总仓");
    w.btn5->click();
    emit w.tv1->itemDoubleClicked(node(w, "总仓"), 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(opener.written(), "");
}

// With no node chosen, the window still closes with a NodePick, but its name is empty.
TEST_F(FlwhTest, PickWithoutANodeClosesWithoutAName) {
    TreeOpener opener;
    Tt_flwh w(&opener);
    w.setRequest(NodePickRequest{16, PickTree::Warehouses});
    w.show();
    w.btn5->click();
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(PickedAs<NodePick>(w));
    EXPECT_FALSE(PickedAs<NodePick>(w)->name);
    EXPECT_EQ(opener.written(), "");
}

// Return and an ordinary letter both pick the current node and close the window.
TEST_F(FlwhTest, DoubleClickAndTypedKeysPick) {
    for (int key : {int(Qt::Key_Return), int(Qt::Key_A)}) {
        TreeOpener opener;
        Tt_flwh w(&opener);
        w.setRequest(NodePickRequest{6, PickTree::Warehouses});
        w.show();
        select(w, "总仓");
        PressKey(&w, "tv1", key);
        EXPECT_FALSE(w.isVisible()) << key;
        EXPECT_EQ(PickedAs<NodePick>(w).value_or(NodePick{}).name.value_or("none"), "总仓");
    }
    TreeOpener opener;
    Tt_flwh w(&opener);
    w.setRequest(NodePickRequest{5, PickTree::GoodsCategories});
    w.show();
    // A real double click is preceded by a click, so the node is selected before the signal is
    // emitted.
    select(w, "食品"); // the first click of the double click
    emit w.tv1->itemDoubleClicked(node(w, "食品"), 0);
    EXPECT_EQ(PickedAs<NodePick>(w).value_or(NodePick{}).name.value_or("none"), "食品");
}

// Modes 0 and 18 load no tree. Every button then does nothing: no message appears and the window
// stays open.
TEST_F(FlwhTest, AModeOutsideTheTableLoadsNoTree) {
    for (int mode : {0, 18}) {
        flwh_mode = mode;
        Tt_flwh w;
        w.show();
        EXPECT_EQ(w.tv1->topLevelItemCount(), 0);
        w.btn1->click();
        w.btn1->click();
        w.btn5->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(msgs.entries.isEmpty());
    }
}

TEST_F(FlwhTest, ANodeClickFillsTheBoxesAndTheBoxesUnlockOnlyForEditing) {
    Tt_flwh w;
    w.setRequest(NodePickRequest{1, PickTree::Departments});
    w.show();
    // Before a node is chosen, the caption label is hidden and the name box is read-only with the
    // #A6CAF0 background.
    EXPECT_FALSE(w.lbl1->isVisible());
    EXPECT_TRUE(w.edt11->isReadOnly());
    EXPECT_TRUE(w.edt11->styleSheet().contains("#A6CAF0", Qt::CaseInsensitive));
    select(w, "销售部");
    EXPECT_TRUE(w.lbl1->isVisible());
    EXPECT_EQ(w.lbl1->text(), "您当前操作的部门名称是:销售部");
    EXPECT_EQ(w.edt11->text(), "销售部");
    // The click fills the parent box with 全部 and the remark box with the seeded 备注销售部.
    EXPECT_EQ(w.edt17->text(), "全部");
    EXPECT_EQ(w.edt18->text(), "备注销售部");
    // The first press of add unlocks the name box and turns the button into a red 保存. Modify keeps
    // its caption.
    w.btn1->click();
    EXPECT_FALSE(w.edt11->isReadOnly());
    EXPECT_EQ(w.btn1->text(), "保存");
    EXPECT_TRUE(w.btn1->styleSheet().contains("red"));
    EXPECT_EQ(w.btn2->text(), "修改");
}

// The tree editing rules and their messages, on the goods categories (mode 5): 全部 > 食品 > 饮料 > 果汁.
enum class Op { Add, Modify, Delete };
// One editing scenario on the goods tree. A nullptr box keeps what the node click put there.
struct EditCase {
    const char* what;
    Op op;
    const char* select;  // node clicked first ("" = none)
    const char* name;    // name box before the second press (nullptr: as the click left it)
    const char* parent;  // parent box before the second press (nullptr: as the click left it)
    const char* message; // "" = none
    const char* caption; // the pressed button's caption afterwards
    const char* check;   // a condition that holds on some row of t_goods_class afterwards
};

// The caption afterwards shows whether the button went back to idle (新增/修改/删除) or stayed in
// editing (保存). A parent of 无 or of blanks makes a top node with a null ParentName and IsBase=1.
// Moving 食品 under 果汁 is refused because 果汁 lies below 食品, and renaming 饮料 to 饮品 carries its child
// 果汁 along.
const EditCase kEditCases[] = {
    {"add under a parent", Op::Add, "", "零食", "食品", "", "新增",
     "class='零食' and ParentName='食品' and IsBase=0"},
    {"add with 无 as parent", Op::Add, "", "日用", "无", "", "新增",
     "class='日用' and ParentName is null and IsBase=1"},
    {"add with blanks as parent", Op::Add, "", " 日用 ", "  ", "", "新增", "class='日用' and IsBase=1"},
    {"add without a name", Op::Add, "", "  ", "食品", "\r请输入类别名称！", "保存", "1=1"},
    {"add an existing name under a parent", Op::Add, "", "饮料", "全部", "\r该类已经存在", "新增",
     "class='饮料' and ParentName='食品'"},
    {"add under a missing parent", Op::Add, "", "零食", "无此类", "该上级不存在！！请查阅后重新输入", "新增",
     "(select count(*) from t_goods_class where class='零食')=0"},
    {"add an existing top name", Op::Add, "", "食品", "", "\r该类型已经存在！", "保存",
     "(select count(*) from t_goods_class where class='食品')=1"},
    {"modify without a name", Op::Modify, "饮料", "", nullptr, "请选择将要修改的分类!谢谢!!", "保存",
     "class='饮料'"},
    {"modify with nothing chosen", Op::Modify, "", "新类", "", "请选择将要修改的分类!谢谢!!", "保存",
     "(select count(*) from t_goods_class where class='新类')=0"},
    {"modify into itself", Op::Modify, "饮料", nullptr, "饮料", "不能修改自身为自身的子类！！", "保存",
     "class='饮料' and ParentName='食品'"},
    {"modify into its own descendant", Op::Modify, "食品", nullptr, "果汁", "不能修改自身为自身的子类！！",
     "保存", "class='食品' and ParentName='全部'"},
    {"rename to an existing name", Op::Modify, "果汁", "食品", "饮料", "所修改的类名称已经存在！", "修改",
     "class='果汁' and ParentName='饮料'"},
    {"rename to an existing name without a parent", Op::Modify, "果汁", "食品", "",
     "所修改的类名称已经存在！", "修改", "class='果汁'"},
    {"modify under a missing parent", Op::Modify, "果汁", nullptr, "无此类",
     "所修改的上级不存在！！请查阅后重新输入", "保存", "class='果汁' and ParentName='饮料'"},
    {"rename moves the children", Op::Modify, "饮料", "饮品", nullptr, "", "修改",
     "class='果汁' and ParentName='饮品'"},
    {"keeping the name moves the node", Op::Modify, "饮料", "饮料", "全部", "", "修改",
     "class='饮料' and ParentName='全部'"},
    {"clearing the parent makes a top node", Op::Modify, "果汁", nullptr, "", "", "修改",
     "class='果汁' and ParentName is null and IsBase=1"},
    {"delete with nothing chosen", Op::Delete, "", nullptr, nullptr, "\r请选择将要删除的分类！", "删除",
     "(select count(*) from t_goods_class)=4"},
    {"delete a node with children", Op::Delete, "饮料", nullptr, nullptr, "对不起! 不能删除含有子类的分类！",
     "删除", "class='饮料'"},
    {"delete a leaf", Op::Delete, "果汁", nullptr, nullptr, "\r删除成功", "删除",
     "(select count(*) from t_goods_class where class='果汁')=0"},
};

TEST_F(FlwhTest, EditingRulesAndMessages) {
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.what);
        // The table is emptied and rebuilt as 全部 > 食品 > 饮料 > 果汁, so each case starts from the same
        // tree.
        db().execute("delete from t_goods_class");
        TreeTable t(GoodsCategoryTree(), db());
        t.add("全部", "", "");
        t.add("食品", "全部", "");
        t.add("饮料", "食品", "");
        t.add("果汁", "饮料", "");
        msgs.clear();
        Tt_flwh w;
        w.setRequest(NodePickRequest{5, PickTree::GoodsCategories});
        w.show();
        // An empty select string means no node is clicked first.
        if (*c.select) select(w, c.select);
        QPushButton* button = c.op == Op::Add ? w.btn1 : c.op == Op::Modify ? w.btn2 : w.btn3;
        // Add and modify are pressed twice, with the boxes set in between. Delete is pressed once.
        if (c.op != Op::Delete) {
            button->click();
            if (c.name) SetText(&w, "edt11", c.name);
            if (c.parent) SetText(&w, "edt17", c.parent);
        }
        button->click();
        // The messages are joined with '|'. Some expected texts begin with \r.
        EXPECT_EQ(msgs.texts().join('|').toStdString(), c.message);
        EXPECT_EQ(button->text().toStdString(), c.caption);
        // The check must hold on at least one row, so "1=1" asks only that the table is not empty.
        EXPECT_GE(count("t_goods_class", c.check), 1);
    }
}

TEST_F(FlwhTest, TheFirstAddIntoAnEmptyTreeCreatesOnlyTheRoot) {
    db().execute("delete from t_goods_class");
    Tt_flwh w;
    w.setRequest(NodePickRequest{5, PickTree::GoodsCategories});
    w.show();
    // Two rounds of adding 食品 to an empty tree leave exactly two rows: 全部 and 食品, both with
    // IsBase=1.
    for (int i = 0; i < 2; ++i) {
        w.btn1->click();
        SetText(&w, "edt11", "食品");
        w.btn1->click();
    }
    EXPECT_EQ(count("t_goods_class"), 2);
    EXPECT_EQ(count("t_goods_class", "class='全部' and IsBase=1"), 1);
    EXPECT_EQ(count("t_goods_class", "class='食品' and IsBase=1"), 1);
    // After the save the tree is reloaded, which locks the name box again.
    EXPECT_TRUE(w.edt11->isReadOnly()); // reloaded
}

TEST_F(FlwhTest, DeleteRemovesTheChosenNodeNotAnEditedName) {
    TreeTable t(GoodsCategoryTree(), db());
    // 饮料 is added under the seeded 食品, which lies under 全部.
    t.add("饮料", "食品", "");
    Tt_flwh w;
    w.setRequest(NodePickRequest{5, PickTree::GoodsCategories});
    w.show();
    select(w, "饮料");
    w.btn2->click();
    SetText(&w, "edt11", "食品");
    // The rename to 食品 is refused as a duplicate. The delete that follows removes the clicked 饮料,
    // not the 食品 left in the name box.
    w.btn2->click();
    w.btn3->click();
    EXPECT_EQ(msgs.texts().join('|').toStdString(), "所修改的类名称已经存在！|\r删除成功");
    EXPECT_EQ(count("t_goods_class", "class='食品'"), 1);
    EXPECT_EQ(count("t_goods_class", "class='饮料'"), 0);
}

TEST_F(FlwhTest, DeletingTheRootIsRefused) {
    flwh_mode = 2;
    // Removing every other warehouse leaves the root with no children, so the refusal is for the
    // root itself.
    db().execute("delete from t_store_info where store<>'全部'");
    Tt_flwh w;
    w.show();
    select(w, "全部");
    w.btn3->click();
    EXPECT_EQ(msgs.texts(), QStringList{"对不起! 不能删除[全部]！"});
    EXPECT_EQ(count("t_store_info"), 1);
}

TEST_F(FlwhTest, EscapeAndExitClose) {
    flwh_mode = 2;
    Tt_flwh w;
    w.show();
    // Escape pressed in the tree closes the window, and btn4 closes it too.
    PressKey(&w, "tv1", Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    w.show();
    w.btn4->click();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
