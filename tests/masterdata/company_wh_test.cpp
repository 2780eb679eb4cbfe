/*
 * Tests the partner editor Tt_company_wh and the contact editor Tt_company_fz through the shared
 * harness. The fixture seeds a partner-class tree, two partners and their rows in t_ysjs_detail,
 * t_yfjs_detail and t_js_detail, then opens t_dm->qrycompanyinfo on the partners. Both editors
 * take their input from that query's current row, so each test moves the row with onPartner and
 * sets companywh_mode or companyfz_mode before it constructs the window. Saves are driven by
 * clicking btn1. Results are checked through the captured message boxes in msgs, row counts and
 * scalar queries.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_company_fz.h"
#include "masterdata/f_company_wh.h"
#include "masterdata/f_flwh.h"
#include "rules/trees.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

// Also accepts a direct child of the box, so a box whose focus lands on an inner widget, such as
// an editable combo box's line edit, still counts as focused.
bool Focused(QWidget* box) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == box || f->parentWidget() == box);
}

class CompanyWhTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Gives the class picker a 供应商 node under the root 全部, which TheClassComesFromThePicker
        // selects.
        TreeTable t(PartnerClassTree(), db());
        t.add("全部", "", "");
        t.add("供应商", "全部", "");
        // Partner 1 carries amountys 50, which the rename test expects to survive unchanged as
        // 50.0.
        db().execute(
            "insert into t_company_info (companyid, companyinfo, pym, khmc, address, amountys) values "
            "(1,'甲公司','JGS','供应商','杭州',50), (2,'乙公司','YGS','供应商','南京',0)");
        // The open items belong to both partners, so the rename test can show that only partner
        // 1's rows take the new name.
        db().execute(
            "insert into t_ysjs_detail (bseqid, companyid, companyinfo, amount) values (10,1,'甲公司',50), "
            "(11,2,'乙公司',8)");
        db().execute(
            "insert into t_yfjs_detail (bseqid, companyid, companyinfo, amount) values (12,1,'甲公司',7)");
        // Partner 1's t_js_detail row is expected to keep the old name after a rename.
        db().execute(
            "insert into t_js_detail (jsbseqid, companyid, companyinfo, amount) values (1,1,'甲公司',5)");
        // The list's current row is the editor's input.
        t_dm->qrycompanyinfo.reopen("select * from t_company_info order by companyid");
    }
    // ASSERT_TRUE ends the test if no partner has this id, so a test never runs on the wrong row.
    void onPartner(int id) { ASSERT_TRUE(t_dm->qrycompanyinfo.locate("companyid", id)); }
    // The name goes through the harness by object name, and the class is written straight into the
    // combo's edit text.
    void fill(Tt_company_wh& w, const QString& name, const QString& kind) {
        SetText(&w, "cxtxtdt1", name);
        w.cbb2->setEditText(kind);
    }
};

// Mode 1 is add, mode 2 is modify and mode 3 is copy, going by the window titles checked below.
// Each case names the expected message and the box that must hold focus afterwards. Every
// iteration builds a fresh window on partner 1.
TEST_F(CompanyWhTest, RefusalsWriteNothingAndKeepWhatWasTyped) {
    struct Case {
        int mode;
        const char* name;
        const char* kind;
        const char* message;
        const char* focus;
    } cases[] = {
        {1, "  ", "供应商", "请输入单位名称", "cxtxtdt1"},
        {1, "丙公司", "", "请输入客户类别", "cbb2"},
        {1, " 甲公司 ", "供应商", "\"甲公司\"已经存在,请重新输入", "cxtxtdt1"},
        {2, "乙公司", "供应商", "\"乙公司\"已经存在,请重新输入",
         "cxtxtdt1"}, // modify partner 1 to another's name
        {3, "甲公司", "供应商", "\"甲公司\"已经存在,请重新输入", "cxtxtdt1"}, // copy without a new name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.name);
        onPartner(1);
        companywh_mode = c.mode;
        Tt_company_wh w;
        w.show();
        // Activating the window lets QApplication::focusWidget report the box the refusal focused.
        QApplication::setActiveWindow(&w);
        fill(w, c.name, c.kind);
        SetText(&w, "cxtxtdt2", "上海路1号");
        msgs.clear();
        Click(&w, "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_TRUE(Focused(FindControl(&w, c.focus)));
        // The third case typed " 甲公司 " with blanks. It still matched 甲公司 as a duplicate, yet the
        // box keeps the blanks, so trimming applies only to the comparison.
        EXPECT_EQ(w.cxtxtdt1->text(), c.name);
        EXPECT_EQ(w.cxtxtdt2->text(), "上海路1号");
        EXPECT_TRUE(w.isVisible());
        // Two rows and no row with the typed address prove the refusal wrote nothing.
        EXPECT_EQ(count("t_company_info"), 2);
        EXPECT_EQ(count("t_company_info", "address='上海路1号'"), 0);
    }
}

TEST_F(CompanyWhTest, AddingStoresTheTrimmedPartnerAndReadiesTheNext) {
    companywh_mode = 1;
    Tt_company_wh w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "新增");
    // Only the outer blanks are trimmed: the stored name is "丙 商店". Its pym is stored in lower
    // case as "bsd", unlike the upper-case pym of the seeded rows.
    fill(w, " 丙 商店 ", "供应商");
    SetText(&w, "cxtxtdt2", " 北京 ");
    SetText(&w, "cbb1", "北京");
    SetText(&w, "cxtxtdt4", "工行");
    SetText(&w, "cxtxtdt5", "6222");
    SetText(&w, "cxtxtdt6", "丙");
    SetText(&w, "cxtxtdt7", "91110");
    SetText(&w, "cxtxtdt3", "新客户");
    Click(&w, "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"操作成功！"});
    // The new partner gets companyid 3, one past the seeded maximum of 2.
    EXPECT_EQ(
        scalar(
            "select companyid||'|'||companyinfo||'|'||pym||'|'||khmc||'|'||address||'|'||sf||'|'||khh||'|'||"
            "zh||'|'||khxm||'|'||sh||'|'||bz from t_company_info where companyid=3")
            .toString(),
        "3|丙 商店|bsd|供应商|北京|北京|工行|6222|丙|91110|新客户");
    // A new partner has no amountys, not zero.
    EXPECT_TRUE(scalar("select amountys from t_company_info where companyid=3").isNull());
    // The list holds every partner, positioned on the new one.
    EXPECT_EQ(t_dm->qrycompanyinfo.recordCount(), 3);
    EXPECT_EQ(t_dm->qrycompanyinfo.field("companyid").asInteger(), 3);
    // Ready for the next partner of the same class.
    EXPECT_TRUE(w.isVisible());
    // The window stays open with the boxes cleared, except the class box, which keeps 供应商 for the
    // next entry.
    EXPECT_EQ(w.cxtxtdt1->text(), "");
    EXPECT_EQ(w.cxtxtdt2->text(), "");
    EXPECT_EQ(w.cbb1->currentText(), "");
    EXPECT_EQ(w.cbb2->currentText(), "供应商");
}

TEST_F(CompanyWhTest, ARenameIsCarriedIntoTheOpenItemsButNotIntoTheJournal) {
    onPartner(1);
    companywh_mode = 2;
    Tt_company_wh w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "修改");
    EXPECT_EQ(w.cxtxtdt1->text(), "甲公司");
    EXPECT_EQ(w.cbb2->currentText(), "供应商");
    EXPECT_EQ(w.cxtxtdt2->text(), "杭州");
    SetText(&w, "cxtxtdt1", "甲集团");
    Click(&w, "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"操作成功！"});
    // The pym is rebuilt from the new name as "jjt". amountys keeps 50 and prints as 50.0 when
    // concatenated.
    EXPECT_EQ(scalar("select companyinfo||'|'||pym||'|'||amountys from t_company_info where companyid=1")
                  .toString(),
              "甲集团|jjt|50.0");
    EXPECT_EQ(scalar("select companyinfo from t_ysjs_detail where bseqid=10").toString(), "甲集团");
    EXPECT_EQ(scalar("select companyinfo from t_yfjs_detail where bseqid=12").toString(), "甲集团");
    // Partner 2's item keeps its name.
    EXPECT_EQ(scalar("select companyinfo from t_ysjs_detail where bseqid=11").toString(), "乙公司");
    EXPECT_EQ(scalar("select companyinfo from t_js_detail").toString(), "甲公司");
    EXPECT_TRUE(w.isVisible());

    // Saving again under its own name is no duplicate.
    msgs.clear();
    // The duplicate check must skip the partner's own row, or this second save of an unchanged
    // name would be refused.
    Click(&w, "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"操作成功！"});
}

TEST_F(CompanyWhTest, AFailingRenameChangesNeitherThePartnerNorItsItems) {
    // The trigger aborts any update of t_yfjs_detail, so the rename fails after other tables may
    // already have been written. The checks below show the partner row, the t_ysjs_detail row and
    // the query's current row all keep 甲公司.
    db().execute(
        "create trigger refuse before update on t_yfjs_detail begin select raise(abort, 'locked'); end");
    onPartner(1);
    companywh_mode = 2;
    Tt_company_wh w;
    w.show();
    SetText(&w, "cxtxtdt1", "甲集团");
    Click(&w, "btn1");
    // Exactly one message, with the caption 错误！.
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_EQ(msgs.entries[0].caption, "错误！");
    EXPECT_EQ(scalar("select companyinfo from t_company_info where companyid=1").toString(), "甲公司");
    EXPECT_EQ(scalar("select companyinfo from t_ysjs_detail where bseqid=10").toString(), "甲公司");
    EXPECT_EQ(t_dm->qrycompanyinfo.field("companyinfo").asString(), "甲公司");
}

TEST_F(CompanyWhTest, ACopyBecomesANewPartnerAndCloses) {
    onPartner(1);
    companywh_mode = 3;
    Tt_company_wh w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "复制新增");
    SetText(&w, "cxtxtdt1", "甲公司二部");
    Click(&w, "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"操作成功！"});
    // The copy starts from partner 1's fields and becomes companyid 3 with the same address and
    // class.
    EXPECT_EQ(
        scalar("select companyid||'|'||address||'|'||khmc from t_company_info where companyinfo='甲公司二部'")
            .toString(),
        "3|杭州|供应商");
    // Unlike add and modify, a copy closes the dialog as accepted.
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(CompanyWhTest, TheClassComesFromThePicker) {
    companywh_mode = 1;
    Tt_company_wh w;
    w.show();
    // Typing a letter leaves the class box empty, so a class can only come from the picker.
    PressKey(&w, "cbb2", Qt::Key_A);
    EXPECT_EQ(w.cbb2->currentText(), "");
    // The handler runs when Tt_flwh opens modally. It checks that the picker was opened in mode 3,
    // then selects 供应商 and confirms with btn5Click.
    modals.on<Tt_flwh>([](Tt_flwh& f) {
        EXPECT_EQ(flwh_mode, 3);
        const auto found = f.tv1->findItems("供应商", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        f.tv1->setCurrentItem(found.first());
        f.btn5Click();
    });
    // Enter in the empty class box opens the picker.
    PressKey(&w, "cbb2", Qt::Key_Return);
    // Exactly one picker was opened.
    EXPECT_EQ(modals.opened, QStringList{"Tt_flwh"});
    EXPECT_EQ(w.cbb2->currentText(), "供应商");
}

// The contact tests reuse the partner fixture's seed data.
class CompanyFzTest : public CompanyWhTest {};

TEST_F(CompanyFzTest, EachSaveOfANewContactAddsARowForThePartner) {
    onPartner(2);
    companyfz_mode = 1;
    Tt_company_fz w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "新增");
    // The partner name is filled in from the current row of qrycompanyinfo, here partner 2.
    EXPECT_EQ(w.cxtxtdt8->text(), "乙公司");
    SetText(&w, "cxtxtdt10", "王经理");
    // The surrounding blanks are stored trimmed as '025-1'.
    SetText(&w, "cxtxtdt1", " 025-1 ");
    w.cbb2->setEditText("采购部");
    Click(&w, "btn1");
    Click(&w, "btn1");
    // Two saves raise no message and store two identical rows. A new contact has no duplicate
    // check, and the window stays in add mode.
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_EQ(count("t_company_fz",
                    "companyid=2 and company='乙公司' and name='王经理' and bgdh='025-1' and bm='采购部'"),
              2);
    // The contacts then show every contact of every partner.
    EXPECT_EQ(t_dm->companyfz.sql(), "select * from t_company_fz");
    EXPECT_TRUE(w.isVisible());
}

TEST_F(CompanyFzTest, TheDepartmentComesFromThePicker) {
    onPartner(2);
    companyfz_mode = 1;
    Tt_company_fz w;
    w.show();
    // The handler is matched by class name. HandOver returns a NodePick in mode 4 carrying the
    // department's name.
    modals.on("Tt_flwh", [](QDialog& tree) {
        EXPECT_EQ(flwh_mode, 4);
        HandOver(&tree, NodePick{4, QStringLiteral("采购部")});
    });
    Click(&w, "btn8");
    EXPECT_EQ(w.cbb2->currentText(), "采购部");

    // The department box's arrow opens the same picker; the position is free text with nothing to drop down.
    modals.on("Tt_flwh", [](QDialog& tree) { HandOver(&tree, NodePick{4, QStringLiteral("销售部")}); });
    // Opening the popup of the department box opens the picker instead of a list.
    w.cbb2->showPopup();
    EXPECT_EQ(modals.opened, (QStringList{"Tt_flwh", "Tt_flwh"}));
    EXPECT_EQ(w.cbb2->currentText(), "销售部");
    // The position box opens nothing. It stays editable with no items, and its line edit reaches
    // within 6 pixels of the right edge, leaving no room for an arrow.
    w.cbb3->showPopup();
    EXPECT_EQ(modals.opened.size(), 2);
    EXPECT_EQ(w.cbb3->count(), 0);
    EXPECT_TRUE(w.cbb3->isEditable());
    EXPECT_GE(w.cbb3->lineEdit()->geometry().right(), w.cbb3->width() - 6);
}

TEST_F(CompanyFzTest, AModifyChangesTheContactButNotItsPartner) {
    db().execute("insert into t_company_fz (companyid, company, bgdh, zw) values (1,'甲公司','0571','经理')");
    // The query holds just this one contact, and in mode 2 its current row is what the editor
    // loads.
    t_dm->companyfz.reopen("select * from t_company_fz where companyid=1");
    companyfz_mode = 2;
    Tt_company_fz w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "修改");
    EXPECT_EQ(w.cxtxtdt1->text(), "0571");
    EXPECT_EQ(w.cbb3->currentText(), "经理");
    // The partner box is edited, yet the stored row keeps companyid 1 and 甲公司. Only the phone
    // fields change.
    SetText(&w, "cxtxtdt8", "别的公司");
    SetText(&w, "cxtxtdt2", "139");
    Click(&w, "btn1");
    EXPECT_EQ(scalar("select companyid||'|'||company||'|'||bgdh||'|'||yddh from t_company_fz").toString(),
              "1|甲公司|0571|139");
}

} // namespace
