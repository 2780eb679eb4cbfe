/*
 * Drives the cash-book journal window Tt_sz_detail over six fixed journal rows: rows 1 to 3 on the
 * tests' today, row 4 earlier in the same month, and rows 5 and 6 in an earlier month, spread over
 * partners 5, 6 and 0 and over the cash and bank accounts. Each test sets szdetail_mode before
 * building the window, and partner openers also pass a CashJournalRequest before show(). listed
 * reads the data rows back past the group heads and footers, and doubleClickOn clicks through the
 * real view so the window's own handlers run.
 */
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "accounts/f_sz_detail.h"
#include "data/f_dm.h"
#include "support/harness.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

class JournalTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Partners 5 and 6 carry the pinyin codes the fuzzy search matches; only row 1 has a
        // document number (bseqid 11), and each row fills only its sr side or its zc side.
        db().execute("insert into t_company_info (companyid,companyinfo,pym) values (5,'宏达批发','hdpf'),"
                     "(6,'利民超市','lmcs')");
        // Today is 2024-03-31 in the tests.
        db().execute(
            "insert into t_sz_detail (jsbseqid,bseqid,szlb,szxm,companyid,sr,srzh,zc,zczh,amount,fsrq) values "
            "(1,11,'收入','收销售款',6,100,'现金',null,null,120,'2024-03-31 00:00:00'),"
            "(2,null,'支出','账户借出',5,null,null,30,'工商银行',30,'2024-03-31 00:00:00'),"
            "(3,null,'收入','账户存入',0,50,'工商银行',null,null,50,'2024-03-31 00:00:00'),"
            "(4,null,'收入','账户借入',5,70,'工商银行',null,null,70,'2024-03-01 00:00:00'),"
            "(5,null,'支出','账户还款',5,null,null,20,'现金',20,'2024-02-01 00:00:00'),"
            "(6,null,'支出','账户还款',6,null,null,10,'现金',10,'2024-02-01 00:00:00')");
    }
    // The data rows as their cash-book numbers, in the grid's order.
    QStringList listed(Tt_sz_detail& w) {
        QStringList numbers;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            if (!w.cxgrd1->isGroupRow(r)) numbers << w.cxgrd1->cellText(r, "jsbseqid");
        // Sorted, so expectations compare sets of rows whatever order the grouping gives them.
        numbers.sort();
        return numbers;
    }
    void doubleClickOn(Tt_sz_detail& w, const QString& number) {
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r) {
            // Group rows have no journal number and are skipped; the first data row with the
            // number is used.
            if (w.cxgrd1->isGroupRow(r) || w.cxgrd1->cellText(r, "jsbseqid") != number) continue;
            QTableView* view = w.cxgrd1->view();
            const QPoint at = view->visualRect(view->model()->index(r, 0)).center();
            // A single click comes first, as a user's would, so the row is current before the
            // double click.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            return;
        }
        ADD_FAILURE() << "no row " << number.toStdString();
    }
};

TEST_F(JournalTest, FromTheMenuTodaysRowsFallIntoIncomeAndExpenseWithTheirSums) {
    szdetail_mode = 1;
    Tt_sz_detail w;
    w.show();
    EXPECT_EQ(listed(w), (QStringList{"1", "2", "3"}));
    DataGrid* g = w.cxgrd1;
    // 收入: head, two rows, footer; 支出: head, one row, footer.
    ASSERT_EQ(g->rowCount(), 7);
    // The head holds its own group's sums: income 100 from row 1 plus 50 from row 3, and no
    // expense.
    EXPECT_EQ(g->cellText(0, "szxm"), "收支类别 : 收入  收入:150.00  支出:0.00");
    EXPECT_EQ(g->cellText(3, "sr"), "150.00");
    EXPECT_EQ(g->cellText(3, "zc"), "0.00");
    EXPECT_EQ(g->cellText(4, "szxm"), "收支类别 : 支出  收入:0.00  支出:30.00");
    EXPECT_EQ(g->cellText(5, "zczh"), "工商银行");
    EXPECT_EQ(g->cellText(6, "zc"), "30.00");
    EXPECT_EQ(g->footerText("companyinfo"), "记录:3");
    // amount sums every listed row whatever its side: 120 + 30 + 50 = 200.
    EXPECT_EQ(g->footerText("amount"), "200.00");
    EXPECT_EQ(g->footerText("sr"), "150.00");
    EXPECT_EQ(g->footerText("zc"), "30.00");
    // Group rows are not rows of the journal: the numbers count the journal's rows only.
    EXPECT_EQ(g->view()->model()->headerData(0, Qt::Vertical).toInt(), 0);
    // Row 0 is the income head, numbered 0; row 5 is the lone expense row and the third journal
    // row, so it is numbered 3.
    EXPECT_EQ(g->view()->model()->headerData(5, Qt::Vertical).toInt(), 3);
    QStringList merged;
    for (const GridColumn& c : g->columns())
        if (c.merge) merged << c.field;
    EXPECT_EQ(merged, (QStringList{"srzh", "zczh"}));
    EXPECT_EQ(TextOf(&w, "lbl5"), "查询方式:");
}

TEST_F(JournalTest, EachOpenerSeesItsOwnRowsAndQueryThenSearchesThePeriod) {
    db().execute("insert into t_yh_detail (yhname) values ('现金'),('工商银行')");
    t_dm->yhdetail.reopen("select * from t_yh_detail");
    // Mode 2 lists the account current in yhdetail, so the bank account is located before any
    // window opens.
    t_dm->yhdetail.locate("yhname", "工商银行");
    const struct {
        int mode;
        const char* partner;
        QStringList rows;
    } cases[] = {
        {2, "", {"2", "3", "4"}},    // the account, every date
        {3, "", {"3"}},              // deposits and withdrawals of every account
        {4, "宏达批发", {"4", "5"}}, // the partner's borrowing and repayment
        {5, "宏达批发", {"2"}},
        {6, "宏达批发", {}},
        {0, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The cash operations hand over their partner.
        szdetail_mode = c.mode;
        Tt_sz_detail w;
        // Only partner openers pass a request; the other cases rely on the mode alone.
        if (*c.partner) w.setRequest(CashJournalRequest{c.mode, c.partner});
        w.show();
        EXPECT_EQ(listed(w), c.rows);
    }
    // From the first query on, the search bar's period query; an empty fuzzy id search has no condition.
    szdetail_mode = 2;
    Tt_sz_detail w;
    w.show();
    SetText(&w, "cbb2", "按[代号]");
    Click(&w, "btn8");
    // The search replaces the opener's account condition: row 4, on the account but earlier, drops
    // out, and cash row 1 comes in.
    EXPECT_EQ(listed(w), (QStringList{"1", "2", "3"}));
}

TEST_F(JournalTest, TheIdSearchWithAnEmptyBoxListsAllOrOnlyPartnerZero) {
    szdetail_mode = 1;
    Tt_sz_detail w;
    w.show();
    SetText(&w, "cbb2", "按[代号]");
    Click(&w, "btn8");
    EXPECT_EQ(listed(w), (QStringList{"1", "2", "3"}));
    SetChecked(&w, "rb2", true);
    Click(&w, "btn8");
    // With rb2 checked, the empty box matches only partner 0, leaving deposit row 3.
    EXPECT_EQ(listed(w), QStringList{"3"});
    SetText(&w, "cxtxtdt1", "5");
    Click(&w, "btn8");
    // Code 5 finds its partner's row of today; that partner's older rows 4 and 5 fall outside the
    // period.
    EXPECT_EQ(listed(w), QStringList{"2"});
    SetText(&w, "cbb2", "按[拼音码]");
    SetChecked(&w, "rb1", true);
    SetText(&w, "cxtxtdt1", "lm");
    Click(&w, "btn8");
    // lm matches partner 6's code lmcs, whose only row today is row 1.
    EXPECT_EQ(listed(w), QStringList{"1"});
}

TEST_F(JournalTest, OnlyADocumentRowOpensTheRegisterForItsDocument) {
    QList<int> opened; // the document each register was opened for
    // Records the document the data module points at when the register opens.
    modals.on("Tt_store_info", [&](QDialog&) { opened << t_dm->szdetaildetail.field("bseqid").asInteger(); });
    szdetail_mode = 1;
    Tt_sz_detail w;
    w.show();
    doubleClickOn(w, "3"); // a deposit
    // Row 3 has no bseqid, so no register opens.
    EXPECT_TRUE(opened.isEmpty());
    doubleClickOn(w, "1");
    EXPECT_EQ(opened, QList<int>{11});
    EXPECT_EQ(storeinfo_mode, 6);

    // This user holds only the journal's own right and not 单据目录, so the double click gives the
    // message and opens nothing.
    logInAs(addUser("收银员", {"收支一览表"}));
    doubleClickOn(w, "1");
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(msgs.last(), "您没有[单据目录]权限，请联系系统管理赋予权限");
}

} // namespace
