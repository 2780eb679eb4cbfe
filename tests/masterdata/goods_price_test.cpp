/*
 * Drives the goods price list window, its add/change editor and the price overview through their
 * widgets, then checks both what the widgets show and what t_goods_price holds afterwards. The
 * fixture seeds four goods, three strategies and six prices. Each test sets a mode global
 * (goodsprice_mode, goodspricewh_mode) or narrows a shared t_dm data set before it constructs the
 * window. Nested dialogs are answered by modals.on handlers, which are registered before the click
 * that opens them. Confirmation questions are answered from msgs.answers, one answer per question,
 * in order.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_goods_price.h"
#include "masterdata/f_goods_price_detail.h"
#include "masterdata/f_goods_price_wh.h"
#include "masterdata/f_price_cl.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

// Shared helpers read t_goods_price and grid columns back as string lists, so each test compares
// whole lists instead of single cells.
class GoodsPriceTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        db().execute("insert into t_goods_info (goodsid,goods,pym,tm,zbtm) values (1,'苹果','PG','111','A1'),"
                     "(10,'梨','L','1010',''),(21,'葡萄','PT','2121',''),(3,'香蕉','XJ','333','')");
        db().execute("insert into t_price_cl (jgclid,jgcl) values (1,'零售价'),(2,'会员价'),(3,'批发价')");
        db().execute(
            "insert into t_goods_price (goodsid,jgclid,jgcl,price,bz) values (1,1,'零售价',10,''),"
            "(1,2,'会员价',9,'会员'),(10,1,'零售价',20,''),(21,1,'零售价',30,''),(21,2,'会员价',28,''),"
            "(3,1,'零售价',5,'')");
        // Only goods 1 has a t_packno row: zjjj 3.456 shows as 3.46 in the list's first cost
        // label. Goods 3 has stock but no cost row, which the mode-2 case relies on.
        db().execute("insert into t_packno (goodsid,zjjj,zdjj,zgjj,pjcb) values (1,3.456,2,4,2.5)");
        db().execute("insert into t_stock (goodsid,total) values (1,5),(3,2)");
        db().execute("insert into t_store (store,goodsid,total) values ('一号库',1,5),('一号库',3,2)");
    }

    // "goodsid:strategy:price:summary" of the stored prices.
    QStringList prices(const QString& where = "1=1") {
        QStringList rows;
        // Ordering by goodsid and then jgclid makes the list stable enough to compare with
        // literals. The where text is pasted into the SQL as it stands.
        DataSet q(&db(), "select * from t_goods_price where " + where + " order by goodsid, jgclid");
        q.open();
        for (q.first(); !q.eof(); q.next())
            rows << q.field("goodsid").asString() + ":" + q.field("jgcl").asString() + ":" +
                        q.field("price").asString() + ":" + q.field("bz").asString();
        return rows;
    }
    static QStringList column(DataGrid* grid, const QString& field) {
        QStringList cells;
        for (int row = 0; row < grid->rowCount(); ++row)
            cells << grid->cellText(row, field);
        return cells;
    }
    // Selects the first row whose cell equals text. If no row matches, the test is marked failed
    // but keeps running, so later expectations may fail as a result.
    static void choose(DataGrid* grid, const QString& field, const QString& text) {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->cellText(row, field) == text) {
                grid->setCurrentRow(row);
                return;
            }
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    // The list opened from the goods list on one goods item.
    void openOn(Tt_goods_price& w, int goodsid) {
        // In mode 1 the list takes its goods from the current row of t_dm->goodsinfo, so that data
        // set is narrowed to the one goods before show().
        goodsprice_mode = 1;
        t_dm->goodsinfo.reopen("select * from t_goods_info where goodsid=:a", {{"a", goodsid}});
        w.show();
    }
};

TEST_F(GoodsPriceTest, TheListShowsTheGoodsOfItsOpenersRow) {
    struct Case {
        int mode;
        DataSet* source;
        QString sql;
        QString name, id;
        QStringList strategies, stats;
    };
    // Each mode reads its goods from a different shared data set. Goods 3 has no t_packno row, so
    // its three cost labels read 无. Goods 1's labels show two decimals: 3.456 becomes 3.46, 2
    // becomes 2.00 and 2.5 becomes 2.50.
    const Case cases[] = {
        {1,
         &t_dm->goodsinfo,
         "select * from t_goods_info where goodsid=1",
         "苹果",
         "1",
         {"零售价", "会员价"},
         {"3.46", "2.00", "2.50"}},
        {2,
         &t_dm->stockdetail,
         "select * from t_stock_detail where goodsid=3",
         "香蕉",
         "3",
         {"零售价"},
         {"无", "无", "无"}},
        {3,
         &t_dm->storedetail,
         "select * from t_store_detail where goodsid=1",
         "苹果",
         "1",
         {"零售价", "会员价"},
         {"3.46", "2.00", "2.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        goodsprice_mode = c.mode;
        c.source->reopen(c.sql);
        Tt_goods_price w;
        w.show();
        EXPECT_EQ(TextOf(&w, "lbl1"), "商品信息:");
        EXPECT_EQ(TextOf(&w, "lbl2"), c.name);
        EXPECT_EQ(TextOf(&w, "lbl3"), c.id);
        // lbl3 holds the goods id but must stay hidden.
        EXPECT_FALSE(w.lbl3->isVisible());
        EXPECT_EQ(column(w.cxgrd1, "jgcl"), c.strategies);
        EXPECT_EQ(QStringList({TextOf(&w, "lbl4"), TextOf(&w, "lbl5"), TextOf(&w, "lbl6")}), c.stats);
    }
}

TEST_F(GoodsPriceTest, DeleteAsksAndRemovesThePriceOfThisGoodsOnly) {
    Tt_goods_price w;
    openOn(w, 1);
    choose(w.cxgrd1, "jgcl", "零售价");
    // The first click's question is declined, which leaves all six rows in place. The second
    // click's question is confirmed.
    msgs.answers = {false, true};
    Click(&w, "btn7");
    EXPECT_EQ(count("t_goods_price"), 6);
    Click(&w, "btn7");
    // The three entries are two confirmation questions and the success notice.
    ASSERT_EQ(msgs.entries.size(), 3);
    EXPECT_EQ(msgs.entries[0].text, "确定删除价格策略\"零售价\"信息吗?");
    EXPECT_EQ(msgs.entries[0].caption, "小提示");
    EXPECT_EQ(msgs.last(), "删除成功！");
    EXPECT_EQ(prices("goodsid=1"), QStringList({"1:会员价:9:会员"}));
    // Goods 10, 21 and 3 keep their 零售价 rows, so the delete is limited to both this goods and the
    // chosen strategy.
    EXPECT_EQ(count("t_goods_price", "jgcl='零售价'"), 3);
    EXPECT_EQ(column(w.cxgrd1, "jgcl"), QStringList({"会员价"}));
}

TEST_F(GoodsPriceTest, AnAddedPriceKeepsTheListOnTheSameGoods) {
    Tt_goods_price w;
    openOn(w, 1);
    // The picker opens from inside the editor, which is why modals.opened lists the editor before
    // Tt_price_cl.
    modals.on<Tt_price_cl>([&](Tt_price_cl& picker) {
        EXPECT_EQ(pricecl_mode, 1);
        choose(picker.cxgrd1, "jgcl", "批发价");
        Click(&picker, "btn1");
    });
    modals.on<Tt_goods_price_wh>([&](Tt_goods_price_wh& e) {
        EXPECT_EQ(e.windowTitle(), "新增");
        EXPECT_EQ(TextOf(&e, "cxtxtdt1"), "1");
        EXPECT_EQ(TextOf(&e, "cxtxtdt3"), "苹果");
        EXPECT_TRUE(e.btn8->isVisible());
        Click(&e, "btn5");
        // A save with no strategy is refused before any row is written.
        EXPECT_EQ(msgs.last(), "策略名称不能为空值！");
        // Enter in the empty strategy box opens the picker; with a strategy it moves on to the price.
        PressKey(&e, "cbb2", Qt::Key_Return);
        EXPECT_EQ(TextOf(&e, "cbb2"), "批发价");
        // Choosing 批发价 fills cxtxtdt4 with its jgclid 3 and leaves exactly one item in the
        // strategy box.
        EXPECT_EQ(TextOf(&e, "cxtxtdt4"), "3");
        EXPECT_EQ(e.cbb2->count(), 1);
        PressKey(&e, "cbb2", Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(e.cxclcdt1));
        PressKey(&e, "cxclcdt1", Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(e.cxtxtdt2));
        PressKey(&e, "cxtxtdt2", Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(e.btn5));
        SetText(&e, "cxclcdt1", "7.5");
        SetText(&e, "cxtxtdt2", " 批发 ");
        // The summary " 批发 " is stored trimmed as 批发, and the price is stored as 7.5.
        Click(&e, "btn5");
        EXPECT_EQ(msgs.last(), "新增成功");
        // Saving the same goods and strategy again from the same editor is refused.
        Click(&e, "btn5");
        EXPECT_EQ(msgs.last(), "价格策略重复！");
    });
    Click(&w, "btn5");
    EXPECT_EQ(modals.opened, QStringList({"Tt_goods_price_wh", "Tt_price_cl"}));
    EXPECT_EQ(goodspricewh_mode, 1);
    EXPECT_EQ(prices("goodsid=1"), QStringList({"1:零售价:10:", "1:会员价:9:会员", "1:批发价:7.5:批发"}));
    // The stored jgclid is the picked strategy's id from t_price_cl.
    EXPECT_EQ(scalar("select jgclid from t_goods_price where jgcl='批发价'").toInt(), 3);
    EXPECT_EQ(column(w.cxgrd1, "jgcl"), QStringList({"零售价", "会员价", "批发价"}));

    // The next delete acts on this goods' rows.
    choose(w.cxgrd1, "jgcl", "零售价");
    msgs.answers = {true};
    Click(&w, "btn7");
    EXPECT_EQ(prices("goodsid=1"), QStringList({"1:会员价:9:会员", "1:批发价:7.5:批发"}));
    // The other three goods still hold their 零售价 rows.
    EXPECT_EQ(count("t_goods_price", "jgcl='零售价'"), 3);
}

TEST_F(GoodsPriceTest, AChangeKeepsTheStrategyAndWritesPriceAndSummary) {
    Tt_goods_price w;
    openOn(w, 1);
    choose(w.cxgrd1, "jgcl", "会员价");
    // In change mode btn8 is hidden and the strategy box is disabled, so only the price and
    // summary can change. cxtxtdt4 shows the current row's jgclid, 2.
    modals.on<Tt_goods_price_wh>([&](Tt_goods_price_wh& e) {
        EXPECT_EQ(e.windowTitle(), "修改");
        EXPECT_FALSE(e.btn8->isVisible());
        EXPECT_FALSE(e.cbb2->isEnabled());
        EXPECT_EQ(TextOf(&e, "cbb2"), "会员价");
        EXPECT_EQ(TextOf(&e, "cxclcdt1"), "9");
        EXPECT_EQ(TextOf(&e, "cxtxtdt2"), "会员");
        EXPECT_EQ(TextOf(&e, "cxtxtdt4"), "2");
        SetText(&e, "cxclcdt1", "8.8");
        SetText(&e, "cxtxtdt2", "促销");
        Click(&e, "btn5");
        EXPECT_EQ(msgs.last(), "修改成功");
    });
    // Return on the grid's view opens the editor in change mode, goodspricewh_mode 2, on the
    // current row.
    PressKey(&w, "cxgrdbtblvw1", Qt::Key_Return);
    EXPECT_EQ(goodspricewh_mode, 2);
    // Goods 21's 会员价 stays at 28. The grid is re-read and shows the new price with two decimals,
    // 8.80.
    EXPECT_EQ(prices("jgcl='会员价'"), QStringList({"1:会员价:8.8:促销", "21:会员价:28:"}));
    EXPECT_EQ(w.cxgrd1->cellText(w.cxgrd1->currentRow(), "price"), "8.80");

    // Nothing to change on an empty list.
    db().execute("delete from t_goods_price where goodsid=1");
    Click(&w, "btn8");
    modals.opened.clear();
    Click(&w, "btn6");
    EXPECT_TRUE(modals.opened.isEmpty());
}

// A price written under the strategy's name by another window counts as taken, whatever its id.
TEST_F(GoodsPriceTest, AddingASecondPriceOfAStrategyIsRefused) {
    // This row has no jgclid, so it can only clash with a new price by its name.
    db().execute("insert into t_goods_price (goodsid,jgcl,price) values (3,'会员价',4)");
    QDialog list;
    struct Case {
        QString strategy, id, message;
    };
    const Case cases[] = {
        {"零售价", "1", "价格策略重复！"},
        {"会员价", "2", "价格策略重复！"},
        {"批发价", "3", "新增成功"},
    };
    goodspricewh_mode = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strategy.toStdString());
        // Each case builds a fresh editor parented to a plain dialog. The goods id 3 and the name
        // 香蕉 arrive through setRequest and land in cxtxtdt1 and cxtxtdt3.
        Tt_goods_price_wh e(&list);
        e.setRequest(PriceEditRequest{1, 3, "香蕉"});
        e.show();
        EXPECT_EQ(e.cxtxtdt1->text() + "|" + e.cxtxtdt3->text(), "3|香蕉");
        e.cbb2->addItem(c.strategy);
        SetText(&e, "cxtxtdt4", c.id);
        Click(&e, "btn5");
        EXPECT_EQ(msgs.last(), c.message);
    }
    // 零售价 is refused because of goods 3's seeded jgclid-1 row. 批发价 is saved with price 0, since no
    // price was typed. The row with a null jgclid sorts first under the jgclid order.
    EXPECT_EQ(prices("goodsid=3"), QStringList({"3:会员价:4:", "3:零售价:5:", "3:批发价:0:"}));
}

TEST_F(GoodsPriceTest, TheOverviewSearchesByTheChosenFieldAndStrategy) {
    // The CHAXUN entry preselects the search field. Fuzzy matching (rb1) is the initial style, and
    // all six price rows show before any search.
    writeConfig("[CHAXUN]\nGOODSPRICEDETAILCHAXUN=按[拼音码]\n");
    Tt_goods_price_detail w;
    w.show();
    EXPECT_EQ(TextOf(&w, "cbb1"), "按[拼音码]");
    EXPECT_TRUE(w.rb1->isChecked());
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.cxtxtdt1));
    EXPECT_EQ(w.cxgrd1->rowCount(), 6);
    EXPECT_EQ(Footer(&w, "cxgrd1", "goodsid"), "记录:6");

    // The strategy list is read when it drops down; empty means every strategy.
    w.cbb2DropDown();
    EXPECT_EQ(w.cbb2->count(), 3);
    EXPECT_EQ(w.cbb2->itemText(0), "零售价");
    EXPECT_EQ(TextOf(&w, "cbb2"), "");

    struct Case {
        int item;
        bool fuzzy;
        QString text, strategy;
        QString ids;
    };
    // item is the search field's index, which the expected ids show to be 0 barcode tm, 1 pym, 2
    // name, 3 zbtm and 4 goods id. Rows are prices, so a goods with two strategies appears twice.
    // Fuzzy matching with empty text matches every row, while exact matching with empty text
    // matches none. Fuzzy pym "p" finds both PG and PT.
    const Case cases[] = {
        {4, true, "1", "", "1 1 10 21 21"}, // every id whose digits hold a 1
        {4, false, "1", "", "1 1"},          {4, true, "", "会员价", "1 21"}, {4, false, "", "会员价", ""},
        {4, true, "", "", "1 1 3 10 21 21"}, {0, false, "111", "", "1 1"},    {0, true, "11", "零售价", "1"},
        {1, true, "p", "", "1 1 21 21"},     {1, false, "PG", "会员价", "1"}, {2, false, "香蕉", "", "3"},
        {2, true, "萄", "", "21 21"},        {3, true, "A", "", "1 1"},       {3, false, "A", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + (c.fuzzy ? " like " : " = ") + c.text.toStdString() + " " +
                     c.strategy.toStdString());
        w.cbb1->setCurrentIndex(c.item);
        SetChecked(&w, c.fuzzy ? "rb1" : "rb2", true);
        SetText(&w, "cxtxtdt1", c.text);
        w.cbb2->setCurrentIndex(w.cbb2->findText(c.strategy));
        PressKey(&w, "cxtxtdt1", Qt::Key_Return);
        QStringList ids = column(w.cxgrd1, "goodsid");
        // The grid's row order is not under test, so ids are sorted numerically before the
        // comparison.
        std::sort(ids.begin(), ids.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ(ids.join(' '), c.ids);
        EXPECT_EQ(Footer(&w, "cxgrd1", "goodsid"), QStringLiteral("记录:%1").arg(ids.size()));
    }
}

TEST_F(GoodsPriceTest, TheOverviewRemembersItsSearchFieldAndTakesDigitsForIds) {
    Tt_goods_price_detail w;
    w.show();
    // With no config file the search field starts on 按[条码], and showing the window writes no file.
    EXPECT_EQ(TextOf(&w, "cbb1"), "按[条码]");
    EXPECT_FALSE(ConfigIni().exists());
    SetText(&w, "cxtxtdt1", "abc");
    // Changing the field writes it under CHAXUN/GOODSPRICEDETAILCHAXUN at once and clears the
    // search text.
    SetText(&w, "cbb1", "按[商品代号]");
    EXPECT_EQ(ConfigIni().readString("CHAXUN", "GOODSPRICEDETAILCHAXUN"), "按[商品代号]");
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "");
    // While searching by 商品代号, only digits are taken. A and the period are dropped, which leaves
    // 21, and Backspace still edits.
    for (int key : {Qt::Key_A, Qt::Key_2, Qt::Key_Period, Qt::Key_1})
        PressKey(&w, "cxtxtdt1", key);
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "21");
    PressKey(&w, "cxtxtdt1", Qt::Key_Backspace);
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "2");
    // Searching by name takes letters again.
    SetText(&w, "cbb1", "按[商品名称]");
    PressKey(&w, "cxtxtdt1", Qt::Key_A);
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "a");
}

} // namespace
