/*
 * Tests the shared window bases. SampleDialog, built on Tt_base_1, shows the order in which keys
 * reach the window and its boxes, how a scripted modal run works, and how Escape rejects the
 * dialog. The tests also check that Tt_base has its named controls, help button and exits. They
 * check that the wait box keeps its last text and hides when a scoped wait ends through an
 * exception. DataGrid is tested for row numbering, footer sums, sorting tied to the data set's
 * current row, and date and check columns.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QFile>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "support/harness.h"
#include "ui/f_base.h"
#include "ui/f_base_1.h"
#include "ui/formwait.h"

namespace {

// A small dialog in the shape of every editor: a box whose Enter checks the input, F8 mapped to a button.
class SampleDialog : public Tt_base_1 {
public:
    SampleDialog() {
        setObjectName("t_sample");
        auto* layout = new QVBoxLayout(this);
        cxtxtdt1 = new QLineEdit(this);
        cxtxtdt1->setObjectName("cxtxtdt1");
        cxtxtdt2 = new QLineEdit(this);
        cxtxtdt2->setObjectName("cxtxtdt2");
        layout->addWidget(cxtxtdt1);
        layout->addWidget(cxtxtdt2);
        setEnterMovesFocus(true);
    }
    // The base handler runs first, and a handled key is set to 0 so nothing after it acts on it.
    // F8 is counted and consumed. Return in the empty first box is consumed with a message, which
    // keeps the focus there.
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override {
        Tt_base_1::FormKeyDown(key, shift);
        if (key == Qt::Key_F8) {
            key = 0;
            ++f8;
        }
        if ((key == Qt::Key_Return) && QApplication::focusWidget() == cxtxtdt1 && cxtxtdt1->text().isEmpty()) {
            key = 0;
            Msg().showMessage("请输入有效【编码】");
        }
    }
    QLineEdit* cxtxtdt1;
    QLineEdit* cxtxtdt2;
    int f8 = 0;
};

using BaseWindowTest = AppTest;

TEST_F(BaseWindowTest, KeysReachTheWindowFirstThenItsBoxes) {
    SampleDialog dlg;
    dlg.show();
    PressKey(&dlg, "cxtxtdt1", Qt::Key_Return);
    ASSERT_EQ(msgs.texts(), QStringList{"请输入有效【编码】"});
    // The consumed Return leaves the focus where it was.
    EXPECT_EQ(QApplication::focusWidget(), dlg.cxtxtdt1);

    SetText(&dlg, "cxtxtdt1", "A1");
    PressKey(&dlg, "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.cxtxtdt2); // Enter moves on
    EXPECT_EQ(msgs.entries.size(), 1);

    PressKey(&dlg, "cxtxtdt2", Qt::Key_F8);
    EXPECT_EQ(dlg.f8, 1); // exactly once, though the key passes the box and the window

    PressKey(&dlg, "cxtxtdt2", Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(BaseWindowTest, ModalWindowsRunTheirScript) {
    // The script is keyed by the dialog type and runs in place of a real modal loop. Its accept()
    // becomes ShowModal's result.
    modals.on<SampleDialog>([](SampleDialog& d) {
        SetText(&d, "cxtxtdt1", "x");
        d.accept();
    });
    SampleDialog dlg;
    EXPECT_EQ(ShowModal(dlg), QDialog::Accepted);
    EXPECT_EQ(dlg.cxtxtdt1->text(), "x");
    EXPECT_EQ(modals.opened.size(), 1);
}

TEST_F(BaseWindowTest, DocumentBaseHasItsLayoutAndClosesOnExitAndEsc) {
    Tt_base doc;
    for (const char* name : {"bvl1", "cxlbl5", "btn10", "pnl2", "cxlbl1", "cxtxtdt1", "btn2", "cxlbl3", "cxtxtdt3",
                             "btn3", "cxlbl2", "cxtxtdt2", "cbb1", "cxdtdt1", "pnl5", "btn5", "btn6", "btn7",
                             "btn8", "cxgrd1", "cxgrdbtblvwGrid1DBTableView1", "pnl6", "cxlbl6", "cxtxtdt4", "btn4",
                             "btn11", "cxchckbx1", "pnl4", "btn1"})
        EXPECT_NE(FindControl(&doc, name), nullptr) << name;
    EXPECT_EQ(TextOf(&doc, "cxchckbx1"), "打印票据");
    // Over an empty grid the count footer reads "记录:0" and the sum reads 0.00.
    EXPECT_EQ(Footer(&doc, "cxgrd1", "goods"), "记录:0");
    EXPECT_EQ(Footer(&doc, "cxgrd1", "total"), "0.00");
    // The home folder holds no help: the one shipped with the program opens.
    Click(&doc, "btn10");
    ASSERT_EQ(desktop.documents.size(), 1);
    EXPECT_TRUE(desktop.documents[0].endsWith("/help.html"));
    EXPECT_FALSE(desktop.documents[0].startsWith(dir()));
    EXPECT_TRUE(QFile::exists(desktop.documents[0]));
    doc.show();
    Click(&doc, "btn1");
    EXPECT_FALSE(doc.isVisible());
    doc.show();
    PressKey(&doc, "cxtxtdt4", Qt::Key_Escape);
    EXPECT_FALSE(doc.isVisible());
}

TEST_F(BaseWindowTest, WaitBoxShowsTheLastTextAndHidesOnEveryWayOut) {
    // An empty text creates the box but keeps it hidden.
    ShowWait(QString());
    ASSERT_NE(WaitBoxInstance(), nullptr);
    EXPECT_FALSE(WaitBoxInstance()->isVisible());
    ShowWait("正在备份数据库,请稍候...");
    ShowWait("正在查询数据！请稍候...");
    EXPECT_TRUE(WaitBoxInstance()->isVisible());
    EXPECT_EQ(WaitBoxInstance()->lbl1->text(), "正在查询数据！请稍候...");
    // The scoped WaitBox left by throwing must hide the box, even though the earlier ShowWait
    // calls had made it visible.
    try {
        WaitBox wait("正在升级数据库，请稍候...");
        throw AppError("failed");
    } catch (const AppError&) {
    }
    EXPECT_FALSE(WaitBoxInstance()->isVisible());
}

TEST_F(BaseWindowTest, GridNumbersRowsInTheirPresentOrderAndSumsFooters) {
    db().execute("insert into t_stock (goodsid,total,price,amount) values (1,2,1.5,3),(2,5,2,10),(3,1,4,4)");
    DataGrid grid("cxgrd1");
    grid.setColumns({{"goodsid", "代号", 40, {}}, {"total", "数量", 50, "0.00"}, {"amount", "金额", 60, "0.00"}});
    grid.setFooters({{"goodsid", GridFooter::Kind::Count, "记录:0"}, {"total"}, {"amount"}});
    EXPECT_EQ(grid.footerText("goodsid"), "记录:0");
    t_dm->stock.reopen("select * from t_stock order by goodsid");
    grid.setDataSet(&t_dm->stock);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.footerText("goodsid"), "记录:3");
    // The footers sum every row: total 2+5+1 = 8.00 and amount 3+10+4 = 17.00.
    EXPECT_EQ(grid.footerText("total"), "8.00");
    EXPECT_EQ(grid.footerText("amount"), "17.00");
    // price is in the data set but not among the grid's columns, so its cell text is empty.
    EXPECT_EQ(grid.cellText(0, "price"), ""); // not a column of the grid
    EXPECT_EQ(grid.cellText(1, "total"), "5.00");
    EXPECT_EQ(grid.view()->model()->headerData(0, Qt::Vertical).toInt(), 1);

    // Sorting changes the order of the rows, not the numbering; the current row follows the data set.
    grid.view()->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(grid.cellText(0, "goodsid"), "2");
    EXPECT_EQ(grid.view()->model()->headerData(0, Qt::Vertical).toInt(), 1);
    grid.setCurrentRow(0);
    EXPECT_EQ(t_dm->stock.field("goodsid").asInteger(), 2);
    // Data set index 2 is goodsid 3 in goodsid order, and the grid's current row must follow it.
    t_dm->stock.setCurrentIndex(2);
    EXPECT_EQ(grid.cellText(grid.currentRow(), "goodsid"), "3");

    // Painting the indicator cells: header and selected row.
    QImage image(60, 30, QImage::Format_ARGB32);
    QPainter p(&image);
    // The two calls draw a header cell (row -1) and a selected row 0. The test asserts nothing
    // about the pixels.
    DrawRowNumberIndicator(&p, QRect(0, 0, 30, 30), -1, false, nullptr);
    DrawRowNumberIndicator(&p, QRect(30, 0, 30, 30), 0, true, nullptr);
}

TEST_F(BaseWindowTest, GridShowsDatesAndYesNoColumns) {
    db().execute("insert into t_member (memberid,card,csrq,ty) values (1,'A','1990-05-01 00:00:00',1)");
    t_dm->member.reopen("select * from t_member");
    DataGrid grid("cxgrd1");
    grid.setColumns({{"csrq", "出生日期", 80, "date"}, {"ty", "停用", 40, "check"}});
    grid.setDataSet(&t_dm->member);
    // A date column drops the time part of the stored value.
    EXPECT_EQ(grid.cellText(0, "csrq"), "1990-05-01");
    // A check column shows no text and gives its value as a check state instead: ty = 1 reads as
    // Checked.
    EXPECT_EQ(grid.cellText(0, "ty"), "");
    const QModelIndex idx = grid.view()->model()->index(0, 1);
    EXPECT_EQ(grid.view()->model()->data(idx, Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

} // namespace
