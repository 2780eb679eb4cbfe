/*
 * Checks the stock report (Tt_stock) and the stock in/out/balance report (Tt_jxc) against a fixed
 * fixture: a four-class tree, six goods with limit columns, and one stock row each. StockTest
 * seeds the database and swaps the target opener for a recorder, so buttons that open other
 * windows only append the target name to `opened`. Each test drives widgets by object name through
 * harness helpers, then reads back grid rows, footers, the message log `msgs` and config.ini.
 * JxcTest reuses the same goods and adds t_jxc rows, so the jxc grid shows four of the six goods.
 */
#include <QCheckBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

#include "reports/f_jxc.h"
#include "reports/f_stock.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// 全部 > 食品 > 饮料, 全部 > 日用; goods 6 has no class.
class StockTest : public AppTest {
protected:
    // The class rows form the chain 全部 > 食品 > 饮料 plus 全部 > 日用. The class search in the tests
    // relies on parentname to find the classes below a class.
    void SetUp() override {
        AppTest::SetUp();
        db().execute("insert into t_goods_class (class,parentname,isbase) values ('全部','',1),('食品','全部',0),"
                     "('饮料','食品',0),('日用','全部',0)");
        // kcxx and kcsx are written to the t_goods_info columns of the same name. total becomes
        // the t_stock quantity, and the row comments read it against those two values.
        const struct {
            int id;
            const char* goods;
            const char* pym;
            const char* cls;
            double kcxx, kcsx, total;
        } goods[] = {
            {1, "可乐", "kl", "饮料", 5, 20, 5}, // at its lower limit
            {2, "雪碧", "xb", "饮料", 0, 0, 0},  // no limits, no stock
            {3, "苹果", "pg", "食品", 2, 10, 10}, // at its upper limit
            {4, "毛巾", "mj", "日用", 0, 0, 3},
            {5, "牙刷", "ys", "日用", 1, 8, 9}, // above its upper limit
            {6, "散货", "sh", nullptr, 0, 0, -1},
        };
        // Each goods gets one t_stock row at price 2 with amount = total*2. The quantities sum to
        // 5+0+10+3+9-1 = 26, which is the "26.00" total footer.
        for (const auto& g : goods) {
            db().execute("insert into t_goods_info (goodsid,goods,pym,class,kcxx,kcsx) values (:i,:g,:p,:c,:x,:s)",
                         {{"i", g.id},
                          {"g", g.goods},
                          {"p", g.pym},
                          {"c", g.cls ? QVariant(QString::fromUtf8(g.cls)) : QVariant()},
                          {"x", g.kcxx},
                          {"s", g.kcsx}});
            db().execute("insert into t_stock (goodsid,total,price,amount) values (:i,:t,2,:a)",
                         {{"i", g.id}, {"t", g.total}, {"a", g.total * 2}});
        }
        // Returning true reports the open as done, so no real window is built. The tests compare
        // `opened` against the one target they expect.
        SetTargetOpener([this](const QString& target, QWidget*) {
            opened << target;
            return true;
        });
    }
    void TearDown() override {
        // Clears the recorder before the fixture and its `opened` list go away, so a later test
        // cannot write into a destroyed object.
        SetTargetOpener(nullptr);
        AppTest::TearDown();
    }

    // Names are sorted so the comparison does not depend on the grid's row order. Expected lists
    // go through `sorted` for the same reason.
    static QStringList goods(ReportWindow& w) {
        QStringList out;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r) out << w.cxgrd1->cellText(r, "goods");
        std::sort(out.begin(), out.end());
        return out;
    }
    static QStringList sorted(QStringList l) {
        std::sort(l.begin(), l.end());
        return l;
    }

    QStringList opened;
};

TEST_F(StockTest, LimitListsWithAndWithoutTheZeroSwitches) {
    Tt_stock w;
    w.show();
    // On opening, all six goods are listed, including goods 6 with no class.
    EXPECT_EQ(w.cxgrd1->rowCount(), 6);
    EXPECT_EQ(Footer(&w, "cxgrd1", "goods"), "记录:6");
    EXPECT_EQ(Footer(&w, "cxgrd1", "total"), "26.00");
    // Without config.ini both boxes start unticked.
    EXPECT_FALSE(w.cxchckbx1->isChecked());
    EXPECT_FALSE(w.cxchckbx2->isChecked());

    // For btn2 the untick case lists 可乐 (5 <= 5), 雪碧 (0 <= 0) and 散货 (-1 <= 0). Ticking cxchckbx1
    // drops the goods whose lower limit is 0. For btn4, 毛巾 (3 > 0) and 牙刷 (9 > 8) are listed.
    // Ticking cxchckbx2 drops 毛巾, whose upper limit is 0.
    struct Case {
        const char* button;
        const char* box;
        bool ticked;
        QStringList goods;
    } cases[] = {
        // 0 >= 0 and 0 >= -1: goods without a lower limit are listed unless the box leaves them out.
        {"btn2", "cxchckbx1", false, {"可乐", "雪碧", "散货"}},
        {"btn2", "cxchckbx1", true, {"可乐"}},
        // At the upper limit is not above it.
        {"btn4", "cxchckbx2", false, {"毛巾", "牙刷"}},
        {"btn4", "cxchckbx2", true, {"牙刷"}},
    };
    // Each case toggles a box and then clicks a button. The row count is compared before the click
    // to show that a box change runs no query.
    for (const Case& c : cases) {
        const int before = w.cxgrd1->rowCount();
        SetChecked(&w, c.box, c.ticked);
        // A click on a box only remembers it.
        EXPECT_EQ(w.cxgrd1->rowCount(), before);
        Click(&w, c.button);
        EXPECT_EQ(goods(w), sorted(c.goods)) << c.button << ' ' << c.ticked;
    }
    EXPECT_TRUE(msgs.entries.isEmpty());

    // The boxes' states went to the settings file, which the next opening reads.
    SetChecked(&w, "cxchckbx1", false);
    // The last case left cxchckbx2 ticked and the line above unticks cxchckbx1. The defaults
    // passed to readBool are the opposite of the expected values, so a missing key would fail the
    // check.
    IniFile ini = ConfigIni();
    EXPECT_FALSE(ini.readBool("BAOJING", "XIAXIAN", true));
    EXPECT_TRUE(ini.readBool("BAOJING", "SHANGXIAN", false));
    // A second window reads the same keys on opening, so its boxes match what the first window
    // saved.
    Tt_stock again;
    again.show();
    EXPECT_FALSE(again.cxchckbx1->isChecked());
    EXPECT_TRUE(again.cxchckbx2->isChecked());
}

TEST_F(StockTest, ZeroSwitchesDefaultToTickedOnceTheSettingsFileExists) {
    // The file holds only the CHAXUN section. Its existence alone makes both boxes start ticked,
    // and the saved search field is restored into cbb2.
    writeConfig("[CHAXUN]\nSTOCKCHAXUN=按[商品名称]");
    Tt_stock w;
    w.show();
    EXPECT_TRUE(w.cxchckbx1->isChecked());
    EXPECT_TRUE(w.cxchckbx2->isChecked());
    EXPECT_EQ(TextOf(&w, "cbb2"), "按[商品名称]");
}

TEST_F(StockTest, SearchAndClassTree) {
    Tt_stock w;
    w.show();
    struct Case {
        QString field;
        bool exact;
        QString text;
        QStringList goods;
    } cases[] = {
        {"按[拼音码]", false, "k", {"可乐"}},
        {"按[代号]", false, "", {"可乐", "雪碧", "苹果", "毛巾", "牙刷", "散货"}},
        {"按[代号]", true, "", {}},
        {"按[代号]", true, "3", {"苹果"}},
        {"按[商品名称]", true, "牙刷", {"牙刷"}},
    };
    // rb2 selects exact matching and rb1 fuzzy. With the id field, an empty fuzzy text lists every
    // goods, an empty exact text lists none, and exact "3" finds goods 3 alone.
    for (const Case& c : cases) {
        SetText(&w, "cbb2", c.field);
        (c.exact ? w.rb2 : w.rb1)->setChecked(true);
        SetText(&w, "cxtxtdt1", c.text);
        Click(&w, "btn8");
        EXPECT_EQ(goods(w), sorted(c.goods)) << c.field.toStdString() << ' ' << c.text.toStdString();
    }
    // The field of the last case is the one saved under CHAXUN/STOCKCHAXUN.
    EXPECT_EQ(ConfigIni().readString("CHAXUN", "STOCKCHAXUN"), "按[商品名称]");

    // The tree ignores the search: a class lists its goods and those of every class below it.
    SetText(&w, "cxtxtdt1", "可乐");
    // The search box still holds 可乐, yet 食品 lists 苹果 and both 饮料 goods. edt11 and edt17 are filled
    // with the clicked class and its parentname.
    ClickTreeNode(w.tv1, "食品");
    EXPECT_EQ(goods(w), sorted({"可乐", "雪碧", "苹果"}));
    EXPECT_EQ(w.edt11->text(), "食品");
    EXPECT_EQ(w.edt17->text(), "全部");
    // The root lists all six goods, goods 6 included. Its parentname is '', so edt17 is emptied.
    ClickTreeNode(w.tv1, "全部");
    EXPECT_EQ(w.cxgrd1->rowCount(), 6);
    EXPECT_EQ(w.edt17->text(), "");
}

TEST_F(StockTest, ClassRenameAndMove) {
    Tt_stock w;
    w.show();
    EXPECT_FALSE(w.pnl19->isVisibleTo(&w));
    // btn11 reveals the class panel pnl19. Its name box stays read-only until btn18 switches to
    // edit mode.
    Click(&w, "btn11");
    EXPECT_TRUE(w.pnl19->isVisibleTo(&w));
    EXPECT_TRUE(w.edt11->isReadOnly());

    // A rename reaches the goods of the class and the classes below it.
    ClickTreeNode(w.tv1, "食品");
    // btn18 toggles between 修改 and 保存. The second click saves and switches back.
    Click(&w, "btn18");
    EXPECT_EQ(w.btn18->text(), "保存");
    EXPECT_FALSE(w.edt11->isReadOnly());
    SetText(&w, "edt11", "食物");
    Click(&w, "btn18");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(w.btn18->text(), "修改");
    // The rename updates three places: the class row, the parentname of its child 饮料, and the
    // class column of 苹果, the one goods filed directly under it.
    EXPECT_EQ(count("t_goods_class", "class='食品'"), 0);
    EXPECT_EQ(count("t_goods_class", "class='饮料' and parentname='食物'"), 1);
    EXPECT_EQ(count("t_goods_info", "class='食物'"), 1);
    // The whole opening again: panel hidden, boxes locked, tree rebuilt, full list.
    EXPECT_FALSE(w.pnl19->isVisibleTo(&w));
    EXPECT_TRUE(w.edt11->isReadOnly());
    EXPECT_EQ(w.tv1->findItems("食物", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    EXPECT_EQ(w.cxgrd1->rowCount(), 6);

    // A move under another class; the goods go with the tree.
    ClickTreeNode(w.tv1, "日用");
    Click(&w, "btn18");
    SetText(&w, "edt17", "饮料");
    Click(&w, "btn18");
    EXPECT_EQ(count("t_goods_class", "class='日用' and parentname='饮料' and isbase=0"), 1);
    ClickTreeNode(w.tv1, "食物");
    EXPECT_EQ(goods(w), sorted({"可乐", "雪碧", "苹果", "毛巾", "牙刷"}));

    // Refusals change nothing.
    struct Refusal {
        QString node, name, parent, message;
    } refusals[] = {
        {"食物", "食物", "日用", "不能修改自身为自身的子类！！"},
        {"日用", "饮料", "饮料", "所修改的类名称已经存在！"},
        {"日用", "日用", "家居", "所修改的上级不存在！！请查阅后重新输入"},
    };
    // Each refusal runs in a fresh window so the earlier edits do not carry over. In the first
    // case, 日用 now lies below 食物. In the second, 饮料 already exists. In the third, no class is
    // named 家居.
    for (const Refusal& r : refusals) {
        msgs.clear();
        Tt_stock v;
        v.show();
        ClickTreeNode(v.tv1, r.node);
        Click(&v, "btn18");
        SetText(&v, "edt11", r.name);
        SetText(&v, "edt17", r.parent);
        Click(&v, "btn18");
        EXPECT_EQ(msgs.texts(), QStringList{r.message});
    }
    // After the refused edits, the tree still matches the earlier move and rename.
    EXPECT_EQ(count("t_goods_class", "class='日用' and parentname='饮料'"), 1);
    EXPECT_EQ(count("t_goods_class", "class='食物' and parentname='全部'"), 1);
}

TEST_F(StockTest, OpenersCheckRowsAndRightsInTheirOrder) {
    // The clerk is created with no rights, while user 1 is logged in for the cases that need
    // rights.
    const int clerk = addUser("店员");
    struct Case {
        bool rows;
        bool rights;
        const char* button;
        QString opened;  // empty: nothing opens
        QString message; // empty: none
    } cases[] = {
        {true, true, "btn5", "Tt_goods_wh", ""},
        {true, true, "btn6", "Tt_store_fb", ""},
        {true, true, "btn7", "Tt_goods_price", ""},
        {true, true, "btn1", "Tt_kcfb", ""},
        {true, false, "btn5", "Tt_goods_wh", ""},
        {true, false, "btn6", "", "您没有[库存分布]权限，请联系系统管理赋予权限"},
        {true, false, "btn7", "", "您没有[价格维护]权限，请联系系统管理员赋予权限"},
        {true, false, "btn1", "", "您没有[商品跟踪]权限，请联系系统管理赋予权限"},
        {false, true, "btn5", "Tt_goods_wh", ""},
        {false, false, "btn6", "", ""}, // rows first
        {false, true, "btn7", "", ""},
        {false, false, "btn7", "", "您没有[价格维护]权限，请联系系统管理员赋予权限"}, // right first
        {false, true, "btn1", "Tt_kcfb", ""},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.button) + (c.rows ? " rows" : " empty") + (c.rights ? " right" : "");
        if (c.rights) logInAs(1);
        else logInAs(clerk);
        Tt_stock w;
        w.show();
        // Searching for a name no goods has empties the grid, which gives the "no rows" cases.
        if (!c.rows) {
            SetText(&w, "cxtxtdt1", "没有这种商品");
            Click(&w, "btn8");
        }
        // Both logs are cleared per case, so each check sees only the effect of this one click.
        opened.clear();
        msgs.clear();
        Click(&w, c.button);
        // btn5 opens in every case, with or without rows and rights. btn6 checks rows before the
        // right, so an empty list gives no message. btn7 checks the right first: with no right the
        // message appears even on an empty list. btn1 opens Tt_kcfb on an empty list when the
        // right is held.
        EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened}) << what;
        EXPECT_EQ(msgs.last(), c.message) << what;
    }
    // These mode variables hold the values the openers set for their targets, checked once after
    // all cases.
    EXPECT_EQ(goodswh_mode, 4);
    EXPECT_EQ(storefb_mode, 1);
    EXPECT_EQ(goodsprice_mode, 2);
    EXPECT_EQ(kcfb_mode, 1);
}

// Goods 1 and 3 sold at a loss overall; goods 4 has no retail.
class JxcTest : public StockTest {
protected:
    // Goods 5 and 6 get no t_jxc row, so the jxc grid has four rows. amount is computed in SQL as
    // total*2.
    void SetUp() override {
        StockTest::SetUp();
        const struct {
            int id;
            double amountls, lsml, total;
        } rows[] = {{1, 600, -50, 5}, {2, 0, 0, 0}, {3, 400, 18, 10}, {4, 0, 0, 3}};
        for (const auto& r : rows)
            db().execute("insert into t_jxc (goodsid,amountls,lsml,total,amount) values (:i,:a,:m,:t,:t*2)",
                         {{"i", r.id}, {"a", r.amountls}, {"m", r.lsml}, {"t", r.total}});
    }
};

TEST_F(JxcTest, MarginRateOfTheRowsShown) {
    Tt_jxc w;
    w.show();
    EXPECT_EQ(w.cxgrd1->rowCount(), 4);
    // The retail amounts sum to 600+400 = 1000. The margins sum to -50+18 = -32, so the rate is
    // -32/1000 = -3.20%.
    EXPECT_EQ(Footer(&w, "cxgrd1", "amountls"), "1000.00");
    Click(&w, "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"当前零售总毛利率统计：-3.20%"});
    // The first argument is the margin and the second the retail amount: 12.5/100 gives 12.50%.
    EXPECT_EQ(RetailMarginRateText(12.5, 100), "当前零售总毛利率统计：12.50%");

    // The rate follows the class: no retail, no message.
    msgs.clear();
    // 日用 shows only 毛巾, whose retail amount is 0, so btn1 reports nothing.
    ClickTreeNode(w.tv1, "日用");
    EXPECT_EQ(goods(w), QStringList{"毛巾"});
    Click(&w, "btn1");
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(JxcTest, SearchWithinTheClassAndTheEmptyIdBox) {
    Tt_jxc w;
    w.show();
    SetText(&w, "cbb2", "按[拼音码]");
    SetText(&w, "cxtxtdt1", "k");
    // The pinyin search is applied within the clicked class: 日用 has no goods matching "k", while
    // 食品 has 可乐.
    ClickTreeNode(w.tv1, "日用");
    EXPECT_TRUE(goods(w).isEmpty());
    ClickTreeNode(w.tv1, "食品");
    EXPECT_EQ(goods(w), QStringList{"可乐"});

    SetText(&w, "cbb2", "按[代号]");
    // On the tree an empty id box stays empty: fuzzy takes the class alone, exact looks for goods 0.
    ClickTreeNode(w.tv1, "全部");
    EXPECT_EQ(w.cxgrd1->rowCount(), 4);
    ClickTreeNode(w.tv1, "食品");
    EXPECT_EQ(goods(w), sorted({"可乐", "雪碧", "苹果"}));
    w.rb2->setChecked(true);
    ClickTreeNode(w.tv1, "全部");
    EXPECT_EQ(w.cxgrd1->rowCount(), 0);
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "");
    // "查询" puts 0 into the box.
    w.rb1->setChecked(true);
    // Unlike a tree click, btn8 writes "0" into the empty id box before searching.
    Click(&w, "btn8");
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "0");
    EXPECT_EQ(w.cxgrd1->rowCount(), 0);
    EXPECT_EQ(ConfigIni().readString("CHAXUN", "JXCCHAXUN"), "按[代号]");
}

TEST_F(JxcTest, StockCellsStandOutAndADoubleClickTracksTheGoods) {
    Tt_jxc w;
    w.show();
    const QList<GridColumn>& columns = w.cxgrd1->columns();
    for (int c = 0; c < columns.size(); ++c) {
        // Only the total and amount columns carry a background colour on row 0. Every other column
        // must return an invalid BackgroundRole.
        const QVariant back = w.cxgrd1->view()->model()->index(0, c).data(Qt::BackgroundRole);
        const bool styled = columns[c].field == "total" || columns[c].field == "amount";
        EXPECT_EQ(back.isValid(), styled) << columns[c].field.toStdString();
    }

    const int clerk = addUser("店员");
    logInAs(clerk);
    // The right is checked on double-click. Without it, the message appears. With user 1 and the
    // modal allowed, Tt_kcfb opens in mode 3.
    DoubleClickRow(w.cxgrd1, 0);
    EXPECT_EQ(msgs.last(), "您没有[商品跟踪]权限，请联系系统管理赋予权限");
    logInAs(1);
    modals.allow("Tt_kcfb");
    msgs.clear();
    DoubleClickRow(w.cxgrd1, 0);
    EXPECT_EQ(kcfb_mode, 3);
}

} // namespace
