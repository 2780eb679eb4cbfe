/*
 * Tests the stock-by-store window Tt_store_fb in several roles: as the counter's lookup, as a
 * RunPicker request, as a stock listing in other storefb_mode values, and as the upkeep screen for
 * the warehouse tree. SetUp seeds goods, strategy prices, a four-node warehouse tree, stock rows,
 * members and the sale strategy, and every test reads its expected rows and prices from that data.
 * The window opens modally from the counter, so lookUp registers its check with the modal handler
 * before clicking. rows flattens the grid into sorted store:goodsid strings, so the expectations
 * do not depend on grid order.
 */
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

#include "data/f_dm.h"
#include "pos/f_store_fb.h"
#include "pos/login.h"
#include "rules/settings.h"
#include "rules/trees.h"
#include "support/counter_fixture.h"
#include "ui/modes.h"

namespace {

class StoreFbTest : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        db().execute("insert into t_price_cl (jgclid,jgcl) values (1,'零售价'),(2,'会员价'),(3,'批发价')");
        db().execute("insert into t_goods_info (goodsid,goods,tm,zbtm,pym,bz) values "
                     "(1,'可口可乐','6901','KL01','kkkl','饮料'),(2,'奥利奥','6902','AL02','aly',''),"
                     "(12,'牙膏','6912','YG12','yg','特价')");
        // Goods 1 has all three strategy prices and goods 12 has only the first one. Goods 2 has
        // none, so a pick that needs a missing price shows 0.
        db().execute("insert into t_goods_price (goodsid,jgcl,price) values (1,'零售价',3.5),(1,'会员价',3),"
                     "(1,'批发价',3.2),(12,'零售价',12.34)");
        // The base node 全部 has 总仓 and 门店 under it, and 东区 sits under 总仓, so a click on 总仓 covers
        // both 总仓 and 东区.
        db().execute("insert into t_store_info (store,ParentName,IsBase) values ('全部','',1),('总仓','全部',0),"
                     "('东区','总仓',0),('门店','全部',0)");
        // 东区 holds -2 of goods 1 and 门店 holds 0 of goods 12, so the lookups must find rows
        // whatever their quantity. The amounts sum to 20 - 4 + 0 + 20 = 36, the footer checked
        // later.
        db().execute("insert into t_store (store,goodsid,total,price,amount) values ('总仓',1,10,2,20),"
                     "('东区',1,-2,2,-4),('门店',12,0,8,0),('门店',2,5,4,20)");
        // 金卡 gives 85 with zkqy 1 and 普通卡 gives 90 with zkqy 0. The pick cases show that 张三 (金卡)
        // is priced at 85% of the retail price and 李四 at the 会员价.
        db().execute("insert into t_member_dj (hydj,djzk,zkqy) values ('金卡',85,1),('普通卡',90,0)");
        db().execute("insert into t_member (memberid,card,member,hydj) values (1,'8001','张三','金卡'),"
                     "(2,'8002','李四','普通卡')");
        // With no member on the counter, a pick is priced at 批发价, so goods 1 comes back at 3.20.
        writeConfig("[SALE]\nJIAGECELUE=批发价\n");
    }

    // The lookup from the counter's search button, with what the stock-by-store window shows handed to check.
    void lookUp(TFrmLogin& c, const QString& mode, const QString& code, std::function<void(Tt_store_fb&)> check) {
        // The handler must be registered before the click, because the click blocks until the
        // modal window closes.
        modals.on<Tt_store_fb>(check);
        SetText(&c, "cbb1", mode);
        SetText(&c, "cxtxtdt4", code);
        Click(&c, "btn4");
    }
    // "store:goodsid" of every row of the grid, in order.
    static QStringList rows(QWidget* w) {
        QStringList out;
        DataGrid* g = Grid(w, "cxgrd1");
        for (int r = 0; r < g->rowCount(); ++r) out << g->cellText(r, "store") + ":" + g->cellText(r, "goodsid");
        out.sort();
        return out;
    }
    static void clickNode(Tt_store_fb& w, const QString& name) {
        // Searches the whole tree for the exact text. Both setting the current item and emitting
        // itemClicked are needed, because the window reacts to the click signal.
        const auto found = w.tv1->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        w.tv1->setCurrentItem(found.first());
        emit w.tv1->itemClicked(found.first(), 0);
    }

};

TEST_F(StoreFbTest, TheCountersLookupSearchesByItsModeAndFindsStockOfAnyQuantity) {
    TFrmLogin& c = openCounter();
    struct Case {
        QString mode;
        QString code;
        QStringList found;
    };
    // The barcode " 6901 " is trimmed before it is matched. An exact self-code search with "AL0"
    // finds nothing, and an empty goods-id code lists every stock row.
    const Case cases[] = {
        {"按[条码]精确查询", " 6901 ", {"东区:1", "总仓:1"}},
        {"按[拼音码]模糊查询", "k", {"东区:1", "总仓:1"}},
        {"按[商品名称]模糊查询", "膏", {"门店:12"}},
        {"按[自编码]精确查询", "AL02", {"门店:2"}},
        {"按[自编码]精确查询", "AL0", {}},
        {"按[商品代号]精确查询", "12", {"门店:12"}},
        {"按[商品代号]精确查询", "", {"东区:1", "总仓:1", "门店:12", "门店:2"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.mode + " " + k.code).toStdString());
        bool shown = false;
        lookUp(c, k.mode, k.code, [&](Tt_store_fb& w) {
            shown = true;
            EXPECT_EQ(w.cxlbl5->text(), "商品信息");
            EXPECT_FALSE(w.btn11->isVisible());
            EXPECT_EQ(rows(&w), k.found);
            EXPECT_EQ(w.focusWidget(), w.cxgrd1->view());
        });
        EXPECT_TRUE(shown);
    }
    // A lookup alone shows no message and writes no sale line.
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(count("t_sale"), 0);
}

// Opened through RunPicker with the counter's input as a request, the lookup hands the priced goods back.
TEST_F(StoreFbTest, ALookupRequestGetsThePricedGoodsBack) {
    modals.on<Tt_store_fb>([](Tt_store_fb& w) {
        EXPECT_EQ(w.cxlbl5->text(), "商品信息");
        EXPECT_EQ(rows(&w), QStringList{"门店:12"});
        Click(&w, "btn1");
    });
    StockLookupRequest r;
    r.mode = 3;
    r.lookupMode = "按[商品名称]模糊查询";
    r.code = "膏";
    r.strategy = "批发价";
    r.card = "8001";
    QDialog opener;
    const std::optional<StockLookupPick> pick = RunPicker(r, &opener);
    ASSERT_TRUE(pick);
    // The request's mode becomes storefb_mode for the window it opens.
    EXPECT_EQ(storefb_mode, 3);
    EXPECT_EQ(pick->goodsid, 12);
    EXPECT_EQ(pick->store, "门店");
    // The gold card gives 85% of the retail price 12.34: 12.34 × 0.85 = 10.489, which shows as
    // 10.49.
    EXPECT_EQ(pick->price, "10.49");
    EXPECT_EQ(pick->message, "正在按\"会员85折扣\"销售仓库[门店]的商品：牙膏...");
}

TEST_F(StoreFbTest, APickPricesTheGoodsForTheCounterAndTheAddButtonSellsIt) {
    TFrmLogin& c = openCounter();
    struct Case {
        QString member;
        QString code; // goods id
        QString price;
        QString message;
    };
    // Worked prices: with no member, goods 1 at 批发价 is 3.20. 张三 gets 12.34 × 0.85 = 10.49. 李四 gets
    // the 会员价 3.00 for goods 1 and 0 for goods 12, which has no such price. Goods 2 has no 批发价, so
    // it shows 0.
    const Case cases[] = {
        {"", "1", "3.20", "正在按\"批发价\"销售仓库[总仓]的商品：可口可乐..."},
        {"张三", "12", "10.49", "正在按\"会员85折扣\"销售仓库[门店]的商品：牙膏..."},
        {"李四", "1", "3.00", "正在按\"会员价\"销售仓库[总仓]的商品：可口可乐..."},
        {"李四", "12", "0", "正在按\"会员价\"销售仓库[门店]的商品：牙膏..."}, // no member price
        {"", "2", "0", "正在按\"批发价\"销售仓库[门店]的商品：奥利奥..."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.member + " " + k.code).toStdString());
        SetText(&c, "cxtxtdt1", k.member);
        lookUp(c, "按[商品代号]精确查询", k.code, [&](Tt_store_fb& w) {
            DataGrid* g = Grid(&w, "cxgrd1");
            // Makes the last row outside 东区 current, which leaves goods 1 picked from 总仓.
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->cellText(r, "store") != "东区") g->setCurrentRow(r);
            // The A key on the grid picks the current row and closes the window.
            PressKey(&w, "cxgrdbtblvwGrid1DBTableView1", Qt::Key_A);
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(TextOf(&c, "lbl2"), k.code);
        EXPECT_EQ(TextOf(&c, "cxclcdt2"), k.price);
        EXPECT_EQ(TextOf(&c, "lbl4"), k.message);
        EXPECT_TRUE(c.lbl4->isVisible());
        EXPECT_EQ(TextOf(&c, "cxclcdt1"), "1");
        EXPECT_EQ(c.cxclcdt1->selectedText(), "1");
        EXPECT_EQ(c.focusWidget(), c.cxclcdt1);
    }
    // The last pick, sold with the price typed over and its quantity "0" taken as 1.
    SetText(&c, "cxclcdt2", "4.5");
    SetText(&c, "cxclcdt1", "0");
    Click(&c, "rzbtbtn7");
    DataSet q(&db());
    q.reopen("select goodsid, store, price, total, amount, bqj, bz from t_sale");
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("store").asString(), "门店");
    EXPECT_EQ(q.field("amount").asFloat(), 4.5);
    EXPECT_EQ(q.field("total").asFloat(), 1.0);
    EXPECT_EQ(TextOf(&c, "cxtxtdt8"), "4.50");

    // An empty result picks nothing; the other modes never pick.
    msgs.clear();
    // The barcode 0000 matches nothing, so the pick button only warns, keeps the window open and
    // puts focus back in the search box.
    lookUp(c, "按[条码]精确查询", "0000", [&](Tt_store_fb& w) {
        Click(&w, "btn1");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.focusWidget(), w.cxtxtdt1);
    });
    EXPECT_EQ(msgs.texts(), QStringList{"请选择有效商品！"});
    EXPECT_EQ(TextOf(&c, "lbl2"), "");
    // In mode 2 the same button leaves the window open and sends nothing to the counter.
    storefb_mode = 2;
    Tt_store_fb list(&c);
    list.show();
    Click(&list, "btn1");
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(TextOf(&c, "lbl2"), "");
}

// Each mode fills the grid differently from the data seeded here. Mode 4 follows the goods-info
// query narrowed to goods 1, mode 2 lists all stock, and mode 1 finds only goods 12, the one row
// put in t_stock.
TEST_F(StoreFbTest, TheOtherModesListTheirGoodsAndTheTreeAndSearchNarrowThem) {
    db().execute("insert into t_stock (goodsid,total) values (12,0)");
    t_dm->stockdetail.reopen("select * from t_stock_detail");
    t_dm->goodsinfo.reopen("select * from t_goods_info where goodsid=1");
    const QStringList all{"东区:1", "总仓:1", "门店:12", "门店:2"};
    for (const auto& [mode, found] : {std::pair{1, QStringList{"门店:12"}}, std::pair{2, all},
                                      std::pair{4, QStringList{"东区:1", "总仓:1"}}}) {
        SCOPED_TRACE(mode);
        storefb_mode = mode;
        Tt_store_fb w;
        w.show();
        EXPECT_EQ(rows(&w), found);
        EXPECT_EQ(w.cxlbl5->text(), "库存分布");
        EXPECT_TRUE(w.btn11->isVisible());
        EXPECT_EQ(w.focusWidget(), w.cxtxtdt1);
    }

    storefb_mode = 2;
    Tt_store_fb w;
    w.show();
    // Four stock rows, and their amounts sum to 36.00.
    EXPECT_EQ(Footer(&w, "cxgrd1", "goods"), "记录:4");
    EXPECT_EQ(Footer(&w, "cxgrd1", "amount"), "36.00");
    // Children stand in the reverse of the order they were read.
    QTreeWidgetItem* root = w.tv1->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), "门店");
    clickNode(w, "总仓");
    EXPECT_EQ(rows(&w), (QStringList{"东区:1", "总仓:1"}));
    // The upkeep boxes take the clicked node and its parent.
    EXPECT_EQ(TextOf(&w, "edt11") + "|" + TextOf(&w, "edt17"), "总仓|全部");

    // The search covers every warehouse; a click on the tree ignores the search box.
    struct Search {
        QString field;
        QString text;
        bool exact;
        QStringList found;
    };
    // Fuzzy pinyin "y" matches both yg and aly, while an exact "y" matches neither. An empty code
    // matches everything when fuzzy and nothing when exact. Fuzzy barcode "690" matches 6901 and
    // 6902 but not 6912.
    const Search searches[] = {
        {"按[拼音码]", "y", false, {"门店:12", "门店:2"}},
        {"按[拼音码]", "y", true, {}},
        {"按[代号]", "", false, all},
        {"按[代号]", "", true, {}},
        {"按[代号]", "12", false, {"门店:12"}},
        {"按[商品名称]", "奥利奥", true, {"门店:2"}},
        {"按[条码]", "690", false, {"东区:1", "总仓:1", "门店:2"}},
        {"按[自编码]", "YG12", true, {"门店:12"}},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE((s.field + " " + s.text).toStdString());
        SetText(&w, "cbb2", s.field);
        SetText(&w, "cxtxtdt1", s.text);
        (s.exact ? w.rb2 : w.rb1)->setChecked(true);
        PressKey(&w, "cxtxtdt1", Qt::Key_Return);
        EXPECT_EQ(rows(&w), s.found);
    }
    // The field of the last search is written to the config.
    EXPECT_EQ(ConfigIni().readString("CHAXUN", "STOREFBCHAXUN"), "按[自编码]");
    // A click on the root shows all rows, even though the search box still holds YG12.
    clickNode(w, "全部");
    EXPECT_EQ(rows(&w), all);
}

TEST_F(StoreFbTest, TheWarehouseUpkeepRefusesLoopsAndDuplicatesAndARenameCarriesTheStock) {
    storefb_mode = 2;
    Tt_store_fb w;
    w.show();
    EXPECT_FALSE(w.pnl1->isVisible());
    Click(&w, "btn11");
    ASSERT_TRUE(w.pnl1->isVisible());
    EXPECT_TRUE(w.edt11->isReadOnly());

    // The first press of btn18 starts the edit. The second tries to put 总仓 under its own child 东区,
    // and the third tries to rename it to the existing 门店. The two refusals leave the parent
    // unchanged.
    clickNode(w, "总仓");
    Click(&w, "btn18");
    SetText(&w, "edt17", "东区");
    Click(&w, "btn18");
    SetText(&w, "edt17", "全部");
    SetText(&w, "edt11", "门店");
    Click(&w, "btn18");
    EXPECT_EQ(msgs.texts(), (QStringList{"不能修改自身为自身的子类！！", "所修改的类名称已经存在！"}));
    EXPECT_EQ(scalar("select ParentName from t_store_info where store='总仓'").toString(), "全部");

    msgs.clear();
    clickNode(w, "总仓");
    // A rename moves the warehouse's stock rows and its children's parent to the new name.
    Click(&w, "btn18");
    SetText(&w, "edt11", "中心仓");
    Click(&w, "btn18");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(count("t_store", "store='中心仓'"), 1);
    EXPECT_EQ(scalar("select ParentName from t_store_info where store='东区'").toString(), "中心仓");
    // The window opened afresh: the panel is hidden again and the grid shows the new name.
    EXPECT_FALSE(w.pnl1->isVisible());
    EXPECT_EQ(rows(&w), (QStringList{"东区:1", "中心仓:1", "门店:12", "门店:2"}));

    Click(&w, "btn11");
    // Adding a node whose name already exists is refused, and the node count stays at 4.
    Click(&w, "btn17");
    SetText(&w, "edt11", "东区");
    SetText(&w, "edt17", "门店");
    Click(&w, "btn17");
    EXPECT_EQ(msgs.texts(), QStringList{"\r该类已经存在"});
    EXPECT_EQ(count("t_store_info"), 4);
}

TEST_F(StoreFbTest, TheGridKeepsTheUsersColumnLayoutAndOnlyTheRightLetsColumnsBeHidden) {
    storefb_mode = 2;
    {
        Tt_store_fb w;
        w.show();
        // The seeded default user has the right that shows the column chooser.
        EXPECT_TRUE(w.cxgrd1->columnChooser());
        QAction* spec = w.cxgrd1->columnMenu()->findChild<QAction*>("spec");
        ASSERT_TRUE(spec);
        // Hiding a column through the chooser menu writes the layout file.
        spec->trigger();
        EXPECT_TRUE(w.cxgrd1->view()->isColumnHidden(3));
        ASSERT_TRUE(QFile::exists(Tt_store_fb::LayoutFile()));
        w.cxgrd1->view()->horizontalHeader()->moveSection(0, 2);
        w.close();
    }
    // A query keeps the layout, as does the next opening.
    Tt_store_fb w;
    w.show();
    // Both a new query and the next opening keep the hidden column and the moved section.
    Click(&w, "btn8");
    EXPECT_TRUE(w.cxgrd1->view()->isColumnHidden(3));
    EXPECT_EQ(w.cxgrd1->view()->horizontalHeader()->visualIndex(0), 2);
    w.close();

    // A user holding only the 库存分布 right gets no column chooser and is refused by btn7, which
    // needs 价格维护.
    logInAs(addUser("小王", {"库存分布"}));
    Tt_store_fb other;
    other.show();
    EXPECT_FALSE(other.cxgrd1->columnChooser());
    Click(&other, "btn7");
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[价格维护]权限，请联系系统管理员赋予权限"});
}

} // namespace
