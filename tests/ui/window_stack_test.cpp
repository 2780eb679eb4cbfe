#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "masterdata/f_company_info.h"
#include "masterdata/f_company_wh.h"
#include "masterdata/f_flwh.h"
#include "rules/trees.h"
#include "support/harness.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// The partner list opens the partner editor, which opens the class picker: the chain a shop walks on its
// first day.
class WindowChainTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Two classes under the root, each with one below it: name and parent.
        const char* const classes[][2] = {
            {"全部", ""}, {"供应商", "全部"}, {"本地", "供应商"}, {"销售商", "全部"}, {"外地", "销售商"}};
        TreeTable tree(PartnerClassTree(), db());
        for (const auto& [name, parent] : classes)
            tree.add(name, parent, "");
        main.show();
        companyinfo_mode = 2;
    }

    static QWindow* transientParent(QWidget* w) {
        return w && w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    }
    static QTreeWidgetItem* node(QTreeWidget* tree, const QString& name) {
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found.first() : nullptr;
    }

    QMainWindow main;
};

TEST_F(WindowChainTest, EachWindowStaysAboveTheWindowThatOpenedItAndIsActive) {
    QWidget* list = nullptr;
    QWidget* editor = nullptr;
    bool pickerChecked = false;
    modals.on<Tt_company_info>([&](Tt_company_info& w) {
        list = &w;
        EXPECT_EQ(transientParent(&w), main.windowHandle());
        Click(&w, "btn5");
    });
    modals.on<Tt_company_wh>([&](Tt_company_wh& w) {
        editor = &w;
        Click(&w, "btn8");
        // A window whose opener is given as a window further down, or not at all, still opens above this
        // one, or the user would not see it.
        QDialog stray;
        stray.setObjectName("stray");
        modals.allow("QDialog");
        ShowModal(stray);
        EXPECT_EQ(transientParent(&stray), w.windowHandle());
        flwh_mode = 3;
        modals.on<Tt_flwh>([&](Tt_flwh& picker) { EXPECT_EQ(transientParent(&picker), w.windowHandle()); });
        OpenWindow("Tt_flwh", &main);
    });
    modals.on<Tt_flwh>([&](Tt_flwh& w) {
        EXPECT_EQ(transientParent(&w), editor->windowHandle());
        EXPECT_EQ(transientParent(editor), list->windowHandle());
        EXPECT_EQ(QApplication::activeWindow(), &w);
        // Message boxes and file dialogs belong above the innermost window.
        EXPECT_EQ(TopWindow(), &w);
        pickerChecked = true;
    });
    OpenWindow("Tt_company_info", &main);
    EXPECT_TRUE(pickerChecked);
    EXPECT_EQ(modals.opened,
              (QStringList{"Tt_company_info", "Tt_company_wh", "Tt_flwh", "QDialog", "Tt_flwh"}));
    EXPECT_EQ(TopWindow(), &main);
}

TEST_F(WindowChainTest, AClassAddedOrRenamedInThePickerShowsInTheListBehindIt) {
    Tt_company_info list(&main);
    list.show();
    QTreeWidget* tree = list.tv1;
    tree->setCurrentItem(node(tree, "本地"));
    list.tv1Click(node(tree, "本地"));
    node(tree, "销售商")->setExpanded(false);
    const int rows = list.cxgrd2->rowCount();

    modals.on<Tt_flwh>([](Tt_flwh& w) {
        w.btn1->click();
        w.edt11->setText("批发商");
        w.edt17->setText("全部");
        w.btn1->click();
        // A renamed class keeps its place in the list's tree under its new name.
        const auto found = w.tv1->findItems("供应商", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        w.tv1->setCurrentItem(found.first());
        w.tv1Click(found.first());
        w.btn2->click();
        w.edt11->setText("供货商");
        w.btn2->click();
    });
    modals.on<Tt_company_wh>([](Tt_company_wh& w) { Click(&w, "btn8"); });
    Click(&list, "btn5");

    ASSERT_TRUE(node(tree, "批发商"));
    EXPECT_EQ(node(tree, "批发商")->parent(), node(tree, "全部"));
    EXPECT_FALSE(node(tree, "供应商"));
    ASSERT_TRUE(node(tree, "供货商"));
    EXPECT_TRUE(node(tree, "全部")->isExpanded());
    EXPECT_TRUE(node(tree, "供货商")->isExpanded());
    EXPECT_FALSE(node(tree, "销售商")->isExpanded());
    ASSERT_TRUE(tree->currentItem());
    EXPECT_EQ(tree->currentItem()->text(0), "本地");
    // The reload is no click: the list still shows what it showed.
    EXPECT_EQ(list.cxgrd2->rowCount(), rows);
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(WindowChainTest, ThePartnerEditorsComboArrowsOpenNoEmptyList) {
    companywh_mode = 1;
    Tt_company_wh w;
    w.show();
    modals.on<Tt_flwh>([](Tt_flwh& picker) {
        EXPECT_EQ(picker.windowTitle(), "类别维护");
        const auto found = picker.tv1->findItems("销售商", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        picker.tv1->setCurrentItem(found.first());
        picker.btn5->click();
    });
    // The class box's arrow opens the class picker, whose pick fills the box.
    w.cbb2->showPopup();
    EXPECT_EQ(modals.opened, QStringList{"Tt_flwh"});
    EXPECT_EQ(w.cbb2->currentText(), "销售商");
    // The province is free text: no arrow and nothing to drop down.
    w.cbb1->showPopup();
    EXPECT_EQ(modals.opened.size(), 1);
    EXPECT_EQ(w.cbb1->count(), 0);
    EXPECT_TRUE(w.cbb1->isEditable());
    // Its text takes the whole box, where the arrow would be.
    EXPECT_GE(w.cbb1->lineEdit()->geometry().right(), w.cbb1->width() - 6);
}

} // namespace
