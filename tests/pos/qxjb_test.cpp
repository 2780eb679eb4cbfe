/*
 * Exercises the cash-drawer settlement window. It checks how the window sums the tickets and
 * returns not yet settled, and how a withdrawal and a deposit give the closing balance. It checks
 * what a successful settlement writes and carries forward, and that every kind of failure leaves
 * the database as it was with the window still open. The history window is checked for its rights
 * and for opening the documents a settlement covered. The fixture owns at most one settlement
 * window: window() replaces it and TearDown destroys it before the base teardown runs.
 */
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "data/f_dm.h"
#include "pos/f_qxjb.h"
#include "pos/f_qxjb_detail.h"
#include "rules/retailsale.h"
#include "support/document_fixture.h"
#include "support/fulldisk.h"
#include "ui/modes.h"

namespace {

class DrawerSettlementTest : public DocumentTest {
protected:
    void TearDown() override {
        m_window.reset();
        DocumentTest::TearDown();
    }
    Tt_qxjb& window() {
        m_window = std::make_unique<Tt_qxjb>();
        m_window->show();
        return *m_window;
    }
    // A sale of 30 paid 50 in cash and 5 by card with 0.5 rounded off, then a return of 10.
    void saleAndReturn() {
        exec("insert into t_sale (goodsid,goods,store,price,total,amount) values (1,'商品1','总仓',10,3,30)");
        // The cash takings come to 30 − 0.5 rounded off − 5 by card − 10 returned = 14.5, which
        // the settlement boxes read back.
        RetailPayment pay;
        pay.total = pay.due = 30;
        pay.rounding = 0.5;
        pay.bankCard = 5;
        pay.received = 50;
        pay.change = 25.5;
        ASSERT_TRUE(PostRetailSale(db(), pay, {}).posted());
        exec("insert into t_sale_ls_th (goodsid,goods,price,total,amount) values (1,'商品1',10,1,10)");
        ASSERT_TRUE(PostRetailReturn(db(), {"总仓", {}, {}, {}}).posted());
    }
    // 钱箱金额|现金收益|银联|充值|客单|优惠|抹零|实收|找零|上次结余|截止流水|本次出款|本次入款|钱箱结余
    QString boxes(QWidget* w) {
        QStringList texts;
        for (const char* b : {"cxclcdt1", "cxclcdt2", "cxclcdt12", "cxclcdt11", "cxclcdt7", "cxclcdt8", "cxclcdt9",
                              "cxclcdt10", "cxclcdt13", "cxclcdt3", "cxtxtdt1", "cxclcdt4", "cxclcdt5", "cxclcdt6"})
            texts << TextOf(w, b);
        return texts.join('|');
    }

    std::unique_ptr<Tt_qxjb> m_window;
};

TEST_F(DrawerSettlementTest, SettlesTheTicketsAndReturnsAndCarriesTheBalanceToTheNextOpening) {
    exec("insert into t_jbsz (QIANXIANGYUE,JZBSEQID) values (200,0)");
    saleAndReturn();
    Tt_qxjb& w = window();
    // The drawer amount is the previous balance 200 plus the takings 14.50, which gives 214.50. 实收
    // 40.00 matches the 50 received less the 10 returned. Only the sale counts as a customer
    // ticket, the cut-off is the second document, and the withdrawal box starts at the whole
    // drawer amount.
    EXPECT_EQ(boxes(&w), "214.50|14.50|5.00|0.00|1|0.00|0.50|40.00|25.50|200.00|2|214.50|0|0");
    SetText(&w, "cxclcdt4", "100");
    // Clearing the deposit box turns it back to 0.
    SetText(&w, "cxclcdt5", "");
    EXPECT_EQ(TextOf(&w, "cxclcdt5"), "0");
    SetText(&w, "cxclcdt5", "20.5");
    // The closing balance is 214.50 − 100 withdrawn + 20.5 deposited = 135.00.
    EXPECT_EQ(TextOf(&w, "cxclcdt6"), "135.00");
    SetText(&w, "cxtxtdt8", "交班");
    Click(&w, "rzbtbtn1");
    EXPECT_EQ(msgs.texts(), QStringList{"结算成功"});
    EXPECT_FALSE(w.isVisible());
    // The stored row keeps amountck as deposit minus withdrawal, 20.5 − 100 = −79.5, next to the
    // previous balance 200 and the new balance 135.
    EXPECT_EQ(text("select fsrq||'/'||amountsy||'/'||scjy||'/'||amountck||'/'||bcjy||'/'||yhje||'/'||mlje||'/'||"
                   "ylje||'/'||czje||'/'||ssje||'/'||zlje||'/'||jzbseqid||'/'||kdl||'/'||userid||'/'||bz from t_qxjb"),
              "2024-03-31 10:00:00/14.5/200.0/-79.5/135.0/0.0/0.5/5.0/0.0/40.0/25.5/2/1/1/交班");
    // Both documents, the sale and the return, are marked settled with the settlement's time. The
    // settings row carries the new balance and the cut-off forward to the next opening.
    EXPECT_EQ(count("t_bill_header", "qxjb=1 and qxfsrq='2024-03-31 10:00:00'"), 2);
    EXPECT_EQ(text("select QIANXIANGYUE||'/'||JZBSEQID from t_jbsz"), "135.0/2");

    // Nothing left unsettled: the balance and the cut-off come from the settlement.
    Tt_qxjb& again = window();
    EXPECT_EQ(boxes(&again), "135.00|0.00|0.00|0.00|0|0.00|0.00|0.00|0.00|135.00|2|135.00|0|0");
}

TEST_F(DrawerSettlementTest, AFailedSettlementLeavesEverythingAndTheWindowOpen) {
    saleAndReturn();
    Tt_qxjb& w = window();
    // No settings row: the takings as they are and no previous balance.
    EXPECT_EQ(boxes(&w), "14.5|14.50|5.00|0.00|1|0.00|0.50|40.00|25.50|0|2|14.5|0|0");
    // A withdrawal that is not a number is refused with a single message, and no settlement row is
    // written.
    SetText(&w, "cxclcdt4", "1x");
    Click(&w, "rzbtbtn1");
    EXPECT_EQ(count("t_qxjb"), 0);
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_NE(msgs.last(), "结算成功");

    SetText(&w, "cxclcdt4", "10");
    // Aborting the insert into the settings row has to undo the whole settlement: the snapshot of
    // every table is unchanged and the window stays open.
    exec("create trigger fail before insert on t_jbsz begin select raise(abort,'模拟故障'); end");
    const QMap<QString, QStringList> before = snapshot();
    Click(&w, "rzbtbtn1");
    EXPECT_EQ(msgs.last(), "结算失败");
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(w.isVisible());

    exec("drop trigger fail");
    msgs.clear();
    Click(&w, "rzbtbtn1");
    EXPECT_EQ(msgs.texts(), QStringList{"结算成功"});
    // The new balance is 14.5 − 10 withdrawn + 0 deposited = 4.5. It is inserted into a settings
    // row that did not exist before.
    EXPECT_EQ(text("select QIANXIANGYUE||'/'||JZBSEQID from t_jbsz"), "4.5/2");
}

// A full disk or a busy file is named, nothing is written and the window stays for another try.
TEST_F(DrawerSettlementTest, AFullDiskOrABusyFileIsNamedAndWritesNothing) {
    saleAndReturn();
    Tt_qxjb& w = window();
    // A zero busy timeout makes a locked file fail at once instead of waiting.
    db().setBusyTimeout(0);
    const struct {
        const char* message;
        std::function<void(const std::function<void()>&)> around;
    } cases[] = {
        {"结算失败：磁盘空间不足或文件无法写入",
         [](const std::function<void()>& settle) { OnAFullDisk(settle); }},
        {"数据库正忙，请稍后重试",
         [this](const std::function<void()>& settle) {
             Connection other;
             other.open(dbPath());
             const Transaction holding(other); // another program writes to the file
             settle();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        msgs.clear();
        const QMap<QString, QStringList> before = snapshot();
        // Each case wraps the same click. Each failure must show its own message and leave every
        // table and the window as they were.
        c.around([&] { Click(&w, "rzbtbtn1"); });
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(w.isVisible());
    }
    msgs.clear();
    // With the disk and the file free again, the same window settles and writes exactly one row.
    Click(&w, "rzbtbtn1");
    EXPECT_EQ(msgs.texts(), QStringList{"结算成功"});
    EXPECT_EQ(count("t_qxjb"), 1);
}

TEST_F(DrawerSettlementTest, TheHistoryListsEverySettlementAndOpensTheDocumentsItSettled) {
    saleAndReturn();
    // Marking every document with the first settlement's time ties them to that history row.
    exec("update t_bill_header set qxjb=1, qxfsrq='2024-01-05 18:00:00'");
    exec("insert into t_qxjb (fsrq,amountsy,amountck,jzbseqid,userid) values "
         "('2024-01-05 18:00:00',14.5,-10,2,1),('2024-02-01 09:00:00',0,5,2,1)");
    // The clerk may move cash but lacks the history right, so the history button is refused and
    // opens no dialog.
    const int clerk = addUser("李四", {"钱箱款出入"});
    logInAs(clerk);
    Tt_qxjb& w = window();
    Click(&w, "rzbtbtn3");
    EXPECT_EQ(msgs.last(), "您没有[钱箱出入款历史]权限，请联系系统管理员赋予权限");
    EXPECT_TRUE(modals.opened.isEmpty());

    Tt_qxjb_detail history;
    history.show();
    // Built directly, the history window lists both settlements. Its footers count the rows and
    // sum the withdrawals as −10 + 5 = −5.00.
    EXPECT_EQ(Grid(&history, "cxgrd1")->rowCount(), 2); // both, though the period is today
    EXPECT_EQ(Footer(&history, "cxgrd1", "fsrq"), "2");
    EXPECT_EQ(Footer(&history, "cxgrd1", "amountck"), "-5.00");
    DoubleClickRow(Grid(&history, "cxgrd1"), 0);
    EXPECT_EQ(msgs.last(), "您没有[单据目录]权限，请联系系统管理赋予权限");

    logInAs(addUser("王五", {"单据目录"}));
    int rows = -1;
    // With the document-directory right, the double-click opens the store-info dialog in mode 10,
    // whose grid shows two rows.
    modals.on("Tt_store_info", [&](QDialog& d) {
        d.show();
        EXPECT_EQ(storeinfo_mode, 10);
        rows = Grid(&d, "cxgrd1")->rowCount();
    });
    DoubleClickRow(Grid(&history, "cxgrd1"), 0);
    EXPECT_EQ(rows, 2);
}

} // namespace
