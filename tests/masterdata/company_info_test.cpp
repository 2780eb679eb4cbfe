/*
 * Exercises the partner information window `Tt_company_info` with GoogleTest on top of the
 * `AppTest` harness, both as a plain list and as a picker opened for a document window. The
 * fixture seeds a class tree, four partners and three contacts. Its helpers read the grid's ids,
 * select a row as a click would, and click tree nodes. Each test sets the global
 * `companyinfo_mode` or a `PartnerPickRequest` before showing the window. Each then drives it
 * through clicks, keys and typed text, and checks the grids, the database rows, the recorded
 * messages and the modals opened.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_company_info.h"
#include "masterdata/f_company_wh.h"
#include "rules/trees.h"
#include "support/harness.h"
#include "support/picking.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"

namespace {

// Stands in for a document window that opens the partner picker.
class PartnerOpener : public QDialog {
public:
    // Builds one line edit for each of the two box names. The tests can then check that a pick
    // writes nothing into the opener's boxes.
    PartnerOpener() {
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"cxtxtdt1", "cxtxtdt13"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(name));
            layout->addWidget(e);
            boxes << e;
        }
    }
    QString text(const QString& name) const {
        for (QLineEdit* e : boxes)
            if (e->objectName() == name) return e->text();
        return QStringLiteral("<none>");
    }
    // The edits are children of the dialog, which deletes them. The list only lets `text` search
    // them.
    QList<QLineEdit*> boxes;
};

class CompanyInfoTest : public AppTest {
protected:
    // Tree: 全部 is the root, with 供应商 and 销售商 under it and 批发商 under 供应商. Partner 4's class 已删类别
    // has no node. Partner 2 has no bank and partner 3 no province. Partner 1 has two contacts,
    // partner 2 has one, and partners 3 and 4 have none.
    void SetUp() override {
        AppTest::SetUp();
        TreeTable t(PartnerClassTree(), db());
        t.add("全部", "", "");
        t.add("供应商", "全部", "");
        t.add("批发商", "供应商", "");
        t.add("销售商", "全部", "");
        db().execute("insert into t_company_info (companyid, companyinfo, pym, khmc, sf, khh) values "
                     "(1,'甲公司','JGS','供应商','浙江','工行'), (2,'乙公司','YGS','批发商','江苏',null), "
                     "(3,'丙商店','BSD','销售商',null,'农行'), (4,'丁工厂','DGC','已删类别','浙江','工行')");
        db().execute("insert into t_company_fz (companyid, company, bgdh) values (1,'甲公司','111'), "
                     "(1,'甲公司','112'), "
                     "(2,'乙公司','221')");
    }
    // Sorting makes the comparisons independent of the order the grid shows its rows in.
    std::vector<int> listed(Tt_company_info& w) {
        std::vector<int> ids;
        for (int r = 0; r < w.cxgrd2->rowCount(); ++r)
            ids.push_back(w.cxgrd2->cellText(r, "companyid").toInt());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Makes the partner with this id the current row, as a click on its row does.
    void choose(Tt_company_info& w, int id) {
        for (int r = 0; r < w.cxgrd2->rowCount(); ++r) {
            if (w.cxgrd2->cellText(r, "companyid").toInt() != id) continue;
            // Setting the current row alone would not run the window's click handling. The mouse
            // click on column 2 of the same row does that.
            w.cxgrd2->setCurrentRow(r);
            QTableView* view = w.cxgrd2->view();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(r, 2)).center());
            return;
        }
        // A non-fatal failure: the test goes on with the current row unchanged.
        ADD_FAILURE() << "partner " << id << " not listed";
    }
    // `ASSERT_FALSE` returns only from this helper when no node matches. `setCurrentItem` does not
    // emit a click, so the handler is called directly with the first exact match found anywhere in
    // the tree.
    void clickNode(Tt_company_info& w, const QString& name) {
        const auto found = w.tv1->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        w.tv1->setCurrentItem(found.first());
        w.tv1Click(found.first());
    }
};

// The openers write the name into their own boxes (their tests); no box of theirs is written here.
TEST_F(CompanyInfoTest, APickHandsThePartnerBackAndCloses) {
    // Each mode gets a fresh opener and window. The pick must carry the requested mode back
    // unchanged.
    for (int mode : {1, 7, 15}) {
        SCOPED_TRACE(mode);
        PartnerOpener opener;
        companyinfo_mode = 2;
        Tt_company_info w(&opener);
        w.setRequest(PartnerPickRequest{mode});
        w.show();
        EXPECT_EQ(w.windowTitle(), "客户选择");
        EXPECT_TRUE(w.btn21->isVisible());
        EXPECT_EQ(listed(w), (std::vector<int>{1, 2, 3, 4}));
        choose(w, 2);
        w.btn21Click();
        const std::optional<PartnerPick> pick = PickedAs<PartnerPick>(w);
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->mode, mode);
        EXPECT_EQ(pick->id, 2);
        EXPECT_EQ(pick->name, "乙公司");
        EXPECT_EQ(opener.text("cxtxtdt1") + opener.text("cxtxtdt13"), "");
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
}

// Return and double-click pick only when a request was set. In the plain list, Return moves focus
// to the search box, `btn21` is hidden, and clicking it neither writes to the opener nor closes
// the window.
TEST_F(CompanyInfoTest, EnterAndDoubleClickPickInAPickerAndNotInTheList) {
    {
        PartnerOpener opener;
        Tt_company_info w(&opener);
        w.setRequest(PartnerPickRequest{4});
        w.show();
        choose(w, 3);
        PressKey(&w, "cxgrdbtblvw2", Qt::Key_Return);
        EXPECT_EQ(PickedAs<PartnerPick>(w).value_or(PartnerPick{}).name, "丙商店");
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    {
        PartnerOpener opener;
        Tt_company_info w(&opener);
        w.setRequest(PartnerPickRequest{7});
        w.show();
        choose(w, 1);
        QTableView* view = w.cxgrd2->view();
        // Double-clicks the same cell `choose` clicked, in the current row.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(w.cxgrd2->currentRow(), 2)).center());
        EXPECT_EQ(PickedAs<PartnerPick>(w).value_or(PartnerPick{}).name, "甲公司");
    }
    PartnerOpener opener;
    companyinfo_mode = 2;
    Tt_company_info w(&opener);
    w.show();
    EXPECT_FALSE(w.btn21->isVisible());
    EXPECT_EQ(w.windowTitle(), "");
    choose(w, 1);
    PressKey(&w, "cxgrdbtblvw2", Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cxtxtdt1);
    w.btn21Click();
    EXPECT_EQ(opener.text("cxtxtdt1"), "");
    EXPECT_TRUE(w.isVisible());
}

TEST_F(CompanyInfoTest, SearchByEachFieldFuzzyAndExact) {
    // Fuzzy matching ignores case in these cases. "gs" finds JGS and YGS (1, 2), while exact "BS"
    // finds nothing because only BSD exists. An empty fuzzy code lists all four partners, while an
    // empty exact one lists none. Bank "行" matches 工行 and 农行 (1, 3, 4), but not partner 2's null.
    struct Case {
        const char* field;
        bool exact;
        const char* text;
        std::vector<int> ids;
    } cases[] = {
        {"按[拼音码]", false, "gs", {1, 2}},
        {"按[拼音码]", true, "BSD", {3}},
        {"按[拼音码]", true, "BS", {}},
        {"按[代号]", false, "", {1, 2, 3, 4}},
        {"按[代号]", true, "", {}},
        {"按[代号]", false, "3", {3}},
        {"按[代号]", true, "2", {2}},
        {"按[单位名称]", false, "公司", {1, 2}},
        {"按[单位名称]", true, "丁工厂", {4}},
        {"按[省份]", false, "", {1, 2, 4}}, // a partner without a province is not found by its column
        {"按[省份]", true, "浙江", {1, 4}},
        {"按[开户银行]", false, "行", {1, 3, 4}},
    };
    companyinfo_mode = 2;
    Tt_company_info w;
    w.show();
    // One window serves every case, so each case sets the field, then the mode (`rb1` fuzzy, `rb2`
    // exact), then the text, and searches with Return.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.exact ? " exact " : " fuzzy ") + c.text);
        SetText(&w, "cbb2", c.field);
        SetChecked(&w, c.exact ? "rb2" : "rb1", true);
        SetText(&w, "cxtxtdt1", c.text);
        PressKey(&w, "cxtxtdt1", Qt::Key_Return);
        EXPECT_EQ(listed(w), c.ids);
        // The footer of the companyinfo column counts the listed rows, for example "记录:2" for the
        // first case.
        EXPECT_EQ(Footer(&w, "cxgrd2", "companyinfo"), QString("记录:%1").arg(c.ids.size()));
    }
}

TEST_F(CompanyInfoTest, TheSearchFieldIsKeptInTheSettingsFile) {
    companyinfo_mode = 2;
    {
        // The default field is 按[拼音码]. Changing the field clears the typed text, and the window is
        // destroyed at the end of this block.
        Tt_company_info w;
        w.show();
        EXPECT_EQ(w.cbb2->currentText(), "按[拼音码]");
        SetText(&w, "cxtxtdt1", "abc");
        SetText(&w, "cbb2", "按[省份]");
        EXPECT_EQ(w.cxtxtdt1->text(), "");
    }
    // A new window must read back the field the first one chose.
    Tt_company_info again;
    again.show();
    EXPECT_EQ(again.cbb2->currentText(), "按[省份]");
}

TEST_F(CompanyInfoTest, AClassNodeListsItsPartnersAndThoseOfEveryClassBelowIt) {
    companyinfo_mode = 2;
    Tt_company_info w;
    w.show();
    // 供应商 lists partner 2 as well, because its class 批发商 is below it. The class editors show the
    // node's name and its parent.
    clickNode(w, "供应商");
    EXPECT_EQ(listed(w), (std::vector<int>{1, 2}));
    EXPECT_EQ(w.edt11->text(), "供应商");
    EXPECT_EQ(w.edt17->text(), "全部");
    clickNode(w, "全部");
    // The partner whose class names no node is found by no node.
    EXPECT_EQ(listed(w), (std::vector<int>{1, 2, 3}));
}

TEST_F(CompanyInfoTest, AClassAddedWithoutParentGoesUnderTheRoot) {
    companyinfo_mode = 2;
    Tt_company_info w;
    w.show();
    // `btn11` opens the class panel. `btn20` is clicked twice: once to begin the entry and again,
    // after the name is typed, to store it.
    Click(&w, "btn11");
    EXPECT_TRUE(w.pnl19->isVisible());
    Click(&w, "btn20");
    SetText(&w, "edt11", "零售客户");
    Click(&w, "btn20");
    // No parent was chosen, so the stored parent is the root 全部 and `IsBase` is 0.
    EXPECT_EQ(scalar("select ParentName||'/'||IsBase from t_kh_class where khmc='零售客户'").toString(),
              "全部/0");
    // The whole window is shown anew: the panel is hidden and the new class is in the tree.
    EXPECT_FALSE(w.pnl19->isVisible());
    EXPECT_FALSE(w.tv1->findItems("零售客户", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
}

TEST_F(CompanyInfoTest, DeletingAPartnerTakesItsContactsInOneTransaction) {
    companyinfo_mode = 2;
    Tt_company_info w;
    w.show();
    choose(w, 1);
    // The first confirmation is declined, so the partner stays.
    msgs.answers = {false};
    Click(&w, "btn7");
    EXPECT_EQ(msgs.entries.last().text, "确定删除\"甲公司\"信息吗?");
    EXPECT_EQ(msgs.entries.last().caption, "小提示");
    EXPECT_EQ(count("t_company_info", "companyid=1"), 1);

    // A failing delete keeps partner and contacts together and says so.
    db().execute(
        "create trigger refuse before delete on t_company_info begin select raise(abort, 'locked'); end");
    msgs.answers = {true};
    Click(&w, "btn7");
    EXPECT_TRUE(msgs.last().startsWith("删除失败")) << msgs.last().toStdString();
    EXPECT_EQ(count("t_company_info", "companyid=1"), 1);
    EXPECT_EQ(count("t_company_fz", "companyid=1"), 2);
    EXPECT_EQ(listed(w), (std::vector<int>{1, 2, 3, 4}));

    db().execute("drop trigger refuse");
    // Partner 1 is chosen again before the second delete. Only partner 2's single contact may
    // remain afterwards.
    choose(w, 1);
    msgs.answers = {true};
    Click(&w, "btn7");
    EXPECT_EQ(count("t_company_info", "companyid=1"), 0);
    EXPECT_EQ(count("t_company_fz", "companyid=1"), 0);
    EXPECT_EQ(count("t_company_fz"), 1);
    EXPECT_EQ(listed(w), (std::vector<int>{2, 3, 4}));
}

TEST_F(CompanyInfoTest, ContactsFollowTheClickedPartnerAndCanBeDeleted) {
    companyinfo_mode = 2;
    Tt_company_info w;
    w.show();
    // The label names the chosen partner, and the contact grid shows its two contacts. `btn3` adds
    // a row to that grid.
    choose(w, 1);
    EXPECT_EQ(w.lbl1->text(), "\"甲公司\"联系信息:");
    EXPECT_EQ(w.cxgrd1->rowCount(), 2);
    Click(&w, "btn3");
    EXPECT_EQ(w.cxgrd1->rowCount(), 3);
    choose(w, 2);
    // Partner 2's grid shows only its own single contact, not the row added for partner 1.
    ASSERT_EQ(w.cxgrd1->rowCount(), 1);
    msgs.answers = {true};
    // The confirmation names the partner. Afterwards partner 2 has no contact in the table or in
    // the grid.
    Click(&w, "btn17");
    EXPECT_EQ(msgs.entries.last().caption, "小提示");
    EXPECT_TRUE(msgs.entries.last().text.contains("乙公司"));
    EXPECT_EQ(count("t_company_fz", "companyid=2"), 0);
    EXPECT_EQ(w.cxgrd1->rowCount(), 0);
}

// The contacts are typed into in place, every column but the partner's id and the remark; a row's typed cells
// are written to its contact, trimmed, when the row is left: for another row, another grid or by closing.
TEST_F(CompanyInfoTest, ContactsAreTypedIntoInPlaceAndWrittenWhenTheRowIsLeft) {
    companyinfo_mode = 2;
    Tt_company_info w;
    w.show();
    // Focus changes, and with them leaving a row for another grid, only happen in an active
    // window.
    QApplication::setActiveWindow(&w);
    choose(w, 1);
    QTableView* view = w.cxgrd1->view();
    QAbstractItemModel* model = view->model();
    // Maps a field to its model column through the grid's column list, or -1 when absent.
    const auto column = [&](const QString& field) {
        for (int c = 0; c < model->columnCount(); ++c)
            if (w.cxgrd1->columns()[c].field == field) return c;
        return -1;
    };
    for (const char* field : {"companyid", "bz"})
        EXPECT_FALSE(model->flags(model->index(0, column(field))) & Qt::ItemIsEditable) << field;
    for (const char* field : {"bgdh", "czdh", "yddh", "zzdh", "bm", "zw"})
        EXPECT_TRUE(model->flags(model->index(0, column(field))) & Qt::ItemIsEditable) << field;
    // `view->edit` must open a `QLineEdit` as the cell's index widget, and Return commits the
    // text. The `ASSERT` returns only from this lambda.
    const auto type = [&](int row, const QString& field, const QString& text) {
        const QModelIndex at = model->index(row, column(field));
        view->setCurrentIndex(at);
        view->edit(at);
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(at));
        ASSERT_NE(editor, nullptr) << field.toStdString();
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
    };

    // The padded text appears trimmed in the cell right away, but is not yet written.
    type(0, "bgdh", "  0571-1234 ");
    type(0, "zw", "经理");
    EXPECT_EQ(w.cxgrd1->cellText(0, "bgdh"), "0571-1234");
    EXPECT_EQ(count("t_company_fz", "bgdh='111'"), 1); // not yet: the row is not left
    // Moving to row 1 leaves row 0, which writes both typed cells to the contact with company id
    // 1.
    view->setCurrentIndex(model->index(1, column("bgdh")));
    EXPECT_EQ(count("t_company_fz", "companyid=1 and company='甲公司' and bgdh='0571-1234' and zw='经理'"),
              1);
    EXPECT_EQ(count("t_company_fz", "bgdh='112'"), 1);

    // Another grid takes the focus: the row is left.
    type(1, "yddh", "13900001111");
    // Choosing partner 2 moves focus to the partner grid, which writes row 1.
    choose(w, 2);
    EXPECT_EQ(count("t_company_fz", "bgdh='112' and yddh='13900001111'"), 1);

    // Closing the window with a row typed into keeps it.
    type(0, "bm", "采购部");
    // Row 0 is now partner 2's contact 221. Closing writes it without showing a message.
    w.reject();
    EXPECT_EQ(count("t_company_fz", "bgdh='221' and bm='采购部'"), 1);
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(CompanyInfoTest, APickersMaintenanceButtonsCheckThePartnerRight) {
    // The user logs in before the window is built and holds no 客户管理 right.
    const int clerk = addUser("收银员");
    logInAs(clerk);
    PartnerOpener opener;
    Tt_company_info w(&opener);
    w.setRequest(PartnerPickRequest{1});
    w.show();
    choose(w, 1);
    const QString refusal = "您没有[客户管理]权限，请联系系统管理赋予权限";
    // Every maintenance button shows the same refusal, one message each.
    for (const char* button : {"btn5", "btn6", "btn1", "btn7", "btn4", "btn17"}) {
        SCOPED_TRACE(button);
        msgs.clear();
        Click(&w, button);
        EXPECT_EQ(msgs.texts(), QStringList{refusal});
    }
    Click(&w, "btn11");
    msgs.clear();
    // A refused add leaves `btn20` captioned 新增, opens no modal and adds no partner.
    Click(&w, "btn20");
    EXPECT_EQ(msgs.texts(), QStringList{refusal});
    EXPECT_EQ(w.btn20->text(), "新增");
    EXPECT_TRUE(modals.opened.isEmpty());
    EXPECT_EQ(count("t_company_info"), 4);

    // Granting the right in `t_user_qx` lets `btn5` open the partner editor, which must see mode
    // 1.
    db().execute("insert into t_user_qx (userid, qxmc) values (:a, '客户管理')", {{"a", clerk}});
    modals.allow("Tt_company_wh");
    msgs.clear();
    Click(&w, "btn5");
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(modals.opened, QStringList{"Tt_company_wh"});
    EXPECT_EQ(companywh_mode, 1);
}

TEST_F(CompanyInfoTest, EditorsOpenInTheirModesOnlyWhenTheirGridHasARow) {
    companyinfo_mode = 2;
    Tt_company_info w;
    w.show();
    // Every editor opened in this test must show the chosen partner 乙公司.
    modals.on<Tt_company_wh>([](Tt_company_wh& e) { EXPECT_EQ(e.cxtxtdt1->text(), "乙公司"); });
    choose(w, 2);
    Click(&w, "btn6");
    EXPECT_EQ(companywh_mode, 2);
    Click(&w, "btn1");
    EXPECT_EQ(companywh_mode, 3);
    EXPECT_EQ(modals.opened, (QStringList{"Tt_company_wh", "Tt_company_wh"}));

    // An exact name search for an unknown name empties the grid, so `btn6`, `btn1` and `btn4` open
    // nothing and the count stays at 2.
    SetText(&w, "cbb2", "按[单位名称]");
    SetChecked(&w, "rb2", true);
    SetText(&w, "cxtxtdt1", "无此单位");
    Click(&w, "btn8");
    Click(&w, "btn6");
    Click(&w, "btn1");
    Click(&w, "btn4");
    EXPECT_EQ(modals.opened.size(), 2);
}

TEST_F(CompanyInfoTest, ThePrintMenuOffersBothTemplates) {
    companyinfo_mode = 2;
    Tt_company_info w;
    w.show();
    QStringList items;
    // Separators are skipped. The remaining actions are compared by object name and text in menu
    // order.
    for (QAction* a : w.pm1->actions())
        if (!a->isSeparator()) items << a->objectName() + ":" + a->text();
    EXPECT_EQ(items, (QStringList{"N1:<客户信息表>设计", "N4:<客户联系表>设计", "N3:<客户信息表>打印",
                                  "N5:<客户联系表>打印"}));
}

} // namespace
