/*
 * Tests the price-strategy window Tt_price_cl against a database that SetUp seeds with three
 * strategies in t_price_cl and four price rows in t_goods_price. Each test opens the window with a
 * StrategyPickRequest and drives it through the harness helpers (choose, SetText, Click,
 * PressKey). It then compares the stored rows through strategies() and prices(), and the dialogs
 * recorded in msgs, whose yes/no questions are answered from msgs.answers. The cases cover
 * refusals, adding, renaming together with the price rows, deleting after a confirmation, and
 * picks. A pick is handed back to an opener, and a selling window's request also records the
 * chosen name in config.ini.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_price_cl.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "support/picking.h"
#include "ui/modes.h"
#include "ui/picks.h"

namespace {

// The price editor's request: the strategies with their upkeep panel.
const StrategyPickRequest kPriceEditor{1, true};

// Stands in for the windows that pick a strategy: boxes of the names theirs have, which the picker leaves
// alone.
class StrategyOpener : public QDialog {
public:
    // Every widget is parented to the dialog. The pick test reads cbb2 and cxtxtdt3 afterwards to
    // prove that picking leaves the opener's boxes empty.
    StrategyOpener() {
        auto* layout = new QVBoxLayout(this);
        auto* combo = new QComboBox(this);
        combo->setObjectName("cbb2");
        layout->addWidget(combo);
        for (const char* name : {"cxtxtdt3", "cxtxtdt4"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(name);
            layout->addWidget(e);
        }
    }
};

class PriceClTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Ids 1 and 2 carry the summary 基本 and are the strategies the refusal messages call basic.
        // Strategy 3 is used by two price rows, one for goods 1 and one for goods 2.
        db().execute("insert into t_price_cl (jgclid,jgcl,bz) values (1,'零售价','基本'),(2,'会员价','基本'),"
                     "(3,'批发价','')");
        db().execute("insert into t_goods_price (goodsid,jgclid,jgcl,price) values (1,1,'零售价',10),"
                     "(1,3,'批发价',8),(2,3,'批发价',7),(2,2,'会员价',9)");
    }

    // The strategies as stored, in order: "id:name:summary".
    QStringList strategies() {
        // Rows are sorted by jgclid so that two reads can be compared. An empty summary leaves a
        // trailing colon, as in "3:批发价:".
        QStringList rows;
        DataSet q(&db(), "select * from t_price_cl order by jgclid");
        q.open();
        for (q.first(); !q.eof(); q.next())
            rows << q.field("jgclid").asString() + ":" + q.field("jgcl").asString() + ":" +
                        q.field("bz").asString();
        return rows;
    }
    QStringList prices() {
        // Rows are sorted by goodsid, then jgclid. A row stored without a jgclid shows an empty
        // middle field, as in "3::批发二价" in the rename test.
        QStringList rows;
        DataSet q(&db(), "select * from t_goods_price order by goodsid, jgclid");
        q.open();
        for (q.first(); !q.eof(); q.next())
            rows << q.field("goodsid").asString() + ":" + q.field("jgclid").asString() + ":" +
                        q.field("jgcl").asString();
        return rows;
    }
    // Matches on the jgcl text and only moves the current row. No click handler runs, so the edit
    // boxes keep their earlier contents. A missing name records a non-fatal failure and leaves the
    // grid where it was.
    static void choose(Tt_price_cl& w, const QString& name) {
        for (int row = 0; row < w.cxgrd1->rowCount(); ++row)
            if (w.cxgrd1->cellText(row, "jgcl") == name) {
                w.cxgrd1->setCurrentRow(row);
                return;
            }
        ADD_FAILURE() << "no strategy " << name.toStdString();
    }
};

TEST_F(PriceClTest, RefusalsSayWhyAndChangeNothing) {
    struct Case {
        const char* button;
        QString row;  // chosen in the grid
        QString name; // typed into the name box
        QString setup;
        QStringList texts;
    };
    // Each case expects exactly the listed message texts. The last case's delete question is
    // answered no, so even that case must change nothing.
    const Case cases[] = {
        {"btn5", "批发价", "  ", "", {"请输入价格策略名称"}},
        {"btn5", "批发价", " 批发价 ", "", {"\"批发价\"已经存在,请重新输入"}},
        {"btn5", "批发价", "零售价", "", {"\"零售价\"已经存在,请重新输入"}},
        {"btn6", "批发价", "", "", {"请输入价格策略名称"}},
        {"btn6", "批发价", "会员价", "", {"\"会员价\"是基本的价格策略名称,请重新输入"}},
        // Also when the basic strategy has been renamed away.
        {"btn6",
         "批发价",
         "零售价",
         "update t_price_cl set jgcl='标准价' where jgclid=1",
         {"\"零售价\"是基本的价格策略名称,请重新输入"}},
        {"btn6", "会员价", "批发价", "", {"\"批发价\"已经存在,请重新输入"}},
        {"btn7", "零售价", "", "", {"零售价和会员价是基本的价格策略,不能删除"}},
        {"btn7", "会员价", "", "", {"零售价和会员价是基本的价格策略,不能删除"}},
        {"btn7",
         "批发价",
         "",
         "",
         {"确定删除价格策略\"批发价\"信息吗?所有已有该策略的价格信息将同时删除"}}, // answered no
    };
    // Each case builds a fresh window. A case's setup statement is undone at the end of its pass,
    // so the next case starts from the seeded rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.row.toStdString() + " " + c.name.toStdString());
        if (!c.setup.isEmpty()) db().execute(c.setup);
        const QStringList before = strategies(), pricesBefore = prices();
        msgs.clear();
        // A single "no" answers the one question any case asks, the delete confirmation.
        msgs.answers = {false};
        Tt_price_cl w;
        w.setRequest(kPriceEditor);
        w.show();
        choose(w, c.row);
        SetText(&w, "cbb1", c.name);
        Click(&w, c.button);
        EXPECT_EQ(msgs.texts(), c.texts);
        EXPECT_EQ(strategies(), before);
        EXPECT_EQ(prices(), pricesBefore);
        // Puts back the name of id 1 that the rename-away case changed.
        if (!c.setup.isEmpty()) db().execute("update t_price_cl set jgcl='零售价' where jgclid=1");
    }
}

TEST_F(PriceClTest, AddStoresTheTrimmedNameUnderTheNextId) {
    // The extra id 7 makes the next id 8, the largest id plus one, rather than the row count plus
    // one, which would be 5.
    db().execute("insert into t_price_cl (jgclid,jgcl) values (7,'旧价')");
    Tt_price_cl w;
    w.setRequest(kPriceEditor);
    w.show();
    SetText(&w, "cbb1", " 团购价 ");
    SetText(&w, "cxtxtdt1", " 周末 ");
    Click(&w, "btn5");
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_EQ(strategies().last(), "8:团购价:周末");
    EXPECT_EQ(count("t_goods_price", "jgcl='团购价'"), 0);
    // There are five rows: the three seeded, id 7, and the new one.
    EXPECT_EQ(w.cxgrd1->rowCount(), 5);
    EXPECT_EQ(TextOf(&w, "cbb1"), "");
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "");
}

TEST_F(PriceClTest, RenameChangesTheChosenRowAndItsPricesTogether) {
    // This row has no jgclid, yet it is renamed too, which shows that the prices follow the
    // strategy by name.
    db().execute(
        "insert into t_goods_price (goodsid,jgcl,price) values (3,'批发价',6)"); // written without an id
    Tt_price_cl w;
    w.setRequest(kPriceEditor);
    w.show();
    // A click fills the boxes from the row; moving on without a click leaves the id box on the old row.
    choose(w, "零售价");
    // Calls the click handler directly. It fills the name, summary and id boxes from the current
    // row, and cxtxtdt2 holds the id.
    w.cxgrd1CellClick();
    EXPECT_EQ(TextOf(&w, "cbb1"), "零售价");
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "基本");
    EXPECT_EQ(TextOf(&w, "cxtxtdt2"), "1");
    // No click here, so cxtxtdt2 still says 1. The rename still changes id 3, which shows that the
    // row comes from the grid's current row and not from the id box.
    choose(w, "批发价");
    SetText(&w, "cbb1", "批发二价");
    SetText(&w, "cxtxtdt1", "二批");
    Click(&w, "btn6");
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_EQ(strategies(), QStringList({"1:零售价:基本", "2:会员价:基本", "3:批发二价:二批"}));
    EXPECT_EQ(prices(),
              QStringList({"1:1:零售价", "1:3:批发二价", "2:2:会员价", "2:3:批发二价", "3::批发二价"}));
    EXPECT_EQ(TextOf(&w, "cbb1"), "");
    EXPECT_EQ(TextOf(&w, "cxtxtdt2"), "1");

    // Keeping its own name, a strategy changes its summary only; the basic ones too.
    choose(w, "会员价");
    SetText(&w, "cbb1", "会员价");
    SetText(&w, "cxtxtdt1", "会员专享");
    Click(&w, "btn6");
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_EQ(strategies()[1], "2:会员价:会员专享");

    // A failure while the prices follow leaves the strategy as it was, in the table and on screen.
    db().execute("create trigger no_price_update before update on t_goods_price begin "
                 "select raise(abort, '价格表只读'); end");
    choose(w, "批发二价");
    SetText(&w, "cbb1", "批发三价");
    Click(&w, "btn6");
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_EQ(msgs.entries[0].caption, "错误！");
    EXPECT_EQ(strategies()[2], "3:批发二价:二批");
    // The three rows are the two seeded under id 3 and the id-less one, all still under the old
    // name.
    EXPECT_EQ(count("t_goods_price", "jgcl='批发二价'"), 3);
    EXPECT_EQ(w.cxgrd1->cellText(w.cxgrd1->currentRow(), "jgcl"), "批发二价");
}

TEST_F(PriceClTest, DeleteRemovesTheStrategyWithItsPricesOrNothing) {
    db().execute("insert into t_price_cl (jgclid,jgcl) values (4,'团购价')");
    db().execute("insert into t_goods_price (goodsid,jgclid,jgcl,price) values (3,4,'团购价',5)");
    // The trigger refuses to delete only this strategy's row, so its price row can show whether
    // the two deletions stand or fall together.
    db().execute("create trigger keep_group before delete on t_price_cl when old.jgcl='团购价' begin "
                 "select raise(abort, '不能删除'); end");
    Tt_price_cl w;
    w.setRequest(kPriceEditor);
    w.show();
    // The first answer confirms the refused delete. The second confirms the later delete of 批发价.
    msgs.answers = {true, true};
    choose(w, "团购价");
    Click(&w, "btn7");
    // The price row survives and the grid keeps four rows, so the failed delete removed nothing.
    EXPECT_EQ(msgs.last(), "删除价格策略失败");
    EXPECT_EQ(count("t_goods_price", "jgcl='团购价'"), 1);
    EXPECT_EQ(w.cxgrd1->rowCount(), 4);

    choose(w, "批发价");
    Click(&w, "btn7");
    EXPECT_EQ(msgs.entries.last().kind, "yesno");
    EXPECT_EQ(msgs.entries.last().caption, "小提示");
    EXPECT_EQ(strategies(), QStringList({"1:零售价:基本", "2:会员价:基本", "4:团购价:"}));
    // Both price rows under id 3 have gone with the strategy. The other strategies keep theirs.
    EXPECT_EQ(prices(), QStringList({"1:1:零售价", "2:2:会员价", "3:4:团购价"}));
    EXPECT_EQ(w.cxgrd1->rowCount(), 3);
}

// The pick comes back to the opener (which writes its own box); a selling window has it kept as its default.
TEST_F(PriceClTest, APickHandsTheStrategyBackAndKeepsTheSellingWindowsDefault) {
    struct Case {
        StrategyPickRequest request;
        bool enter;
    };
    // A request holds the mode, whether the upkeep panel shows, and the config section and key.
    // The editor's request has no section, so nothing is stored for it.
    const Case cases[] = {
        {kPriceEditor, false},
        {{2, false, "SALECK", "JIAGECELUE"}, true},
        {{5, false, "SALE", "XSTHJIAGECELUE"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.mode);
        // Removing config.ini makes exists() below reflect only this pick.
        QFile::remove(dir() + "/config.ini");
        StrategyOpener opener;
        Tt_price_cl w(&opener);
        w.setRequest(c.request);
        w.show();
        // pnl1 shows whenever a request is set. pnl2, the upkeep panel, follows the request's
        // upkeep flag.
        EXPECT_TRUE(w.pnl1->isVisible());
        EXPECT_EQ(w.pnl2->isVisible(), c.request.upkeep);
        choose(w, "批发价");
        // Return in the grid view and the btn1 click both pick the current row and hide the
        // window.
        if (c.enter)
            PressKey(&w, "cxgrdbtblvw1", Qt::Key_Return);
        else
            Click(&w, "btn1");
        EXPECT_FALSE(w.isVisible());
        const std::optional<StrategyPick> pick = PickedAs<StrategyPick>(w);
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->name, "批发价");
        EXPECT_EQ(pick->id, 3);
        EXPECT_EQ(TextOf(&opener, "cbb2") + TextOf(&opener, "cxtxtdt3"), "");
        // The file is written only for requests that name a section, here modes 2 and 5.
        EXPECT_EQ(ConfigIni().exists(), !c.request.section.isEmpty());
        if (!c.request.section.isEmpty()) {
            EXPECT_EQ(ConfigIni().readString(c.request.section, c.request.key), "批发价");
        }
    }

    // Opened with no request and another mode it picks nothing and stays open.
    pricecl_mode = 0;
    StrategyOpener opener;
    Tt_price_cl w(&opener);
    w.show();
    EXPECT_FALSE(w.pnl1->isVisible());
    Click(&w, "btn1");
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.picked());
}

TEST_F(PriceClTest, AnEmptyPickHandsBackTheEmptyNameAndKeepsItAsTheDefault) {
    // With the table empty there is no row to pick, so the pick carries the name "" and id 0.
    db().execute("delete from t_price_cl");
    // The price editor gets an empty pick (id 0) and keeps nothing.
    writeConfig("[SALE]\nJIAGECELUE=会员价\n");
    StrategyOpener editor;
    Tt_price_cl w(&editor);
    w.setRequest(kPriceEditor);
    w.show();
    Click(&w, "btn1");
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(PickedAs<StrategyPick>(w));
    EXPECT_EQ(PickedAs<StrategyPick>(w)->name, "");
    EXPECT_EQ(PickedAs<StrategyPick>(w)->id, 0);
    EXPECT_EQ(ConfigIni().readString("SALE", "JIAGECELUE"), "会员价");

    // Every selling window's remembered strategy becomes the empty name, its key kept in place.
    const StrategyPickRequest selling[] = {
        {2, false, "SALECK", "JIAGECELUE"},
        {3, false, "SALE", "JIAGECELUE"},
        {4, false, "SALE", "THJIAGECELUE"},
        {5, false, "SALE", "XSTHJIAGECELUE"},
    };
    for (const StrategyPickRequest& request : selling) {
        SCOPED_TRACE(request.mode);
        // The file is rewritten before each request, so each key starts as 会员价.
        writeConfig("[SALE]\nJIAGECELUE=会员价\nTHJIAGECELUE=会员价\nXSTHJIAGECELUE=会员价\n"
                    "[SALECK]\nJIAGECELUE=会员价\n");
        StrategyOpener opener;
        Tt_price_cl c(&opener);
        c.setRequest(request);
        c.show();
        Click(&c, "btn1");
        EXPECT_FALSE(c.isVisible());
        ASSERT_TRUE(PickedAs<StrategyPick>(c));
        EXPECT_EQ(PickedAs<StrategyPick>(c)->name, "");
        EXPECT_TRUE(ConfigIni().hasKey(request.section, request.key));
        // The "?" default would come back if the key were missing, so "" proves the key is present
        // and emptied.
        EXPECT_EQ(ConfigIni().readString(request.section, request.key, "?"), "");
        // The remaining keys, including the same key name in the other section, keep 会员价.
        for (const StrategyPickRequest& other : selling) {
            if (other.section != request.section || other.key != request.key) {
                EXPECT_EQ(ConfigIni().readString(other.section, other.key), "会员价");
            }
        }
    }
}

} // namespace
