/*
 * Tests the goods window in its two roles: as a picker that a document window opens with a
 * GoodsPickRequest, and as the goods list opened with goodsinfo_mode set to 2. The fixture fills
 * an in-memory set of five goods, a category tree, prices, pack costs and store stock, and each
 * test builds a fresh window over that data. Picker tests drive setRequest, show and the pick
 * button and read the result through picked(). List tests drive the search box, category tree,
 * maintenance buttons and rights checks, reading messages and opened windows from the harness.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_goods_info.h"
#include "rules/settings.h"
#include "rules/trees.h"
#include "support/harness.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"

namespace {

// Stands in for a document window that opens the picker; the picker never writes into it.
using GoodsOpener = QDialog;

class GoodsInfoTest : public AppTest {
protected:
    // Each goods row is built to trip one rule: goods 2 and 4 have ty=1, goods 3 has spjx=1, goods
    // 4 has spjr=1, goods 5 has no barcode and goods 2 and 4 have an empty own code. Only goods 1
    // has a pack cost and a t_stock row, while goods 1 and 2 are in 总仓 and goods 3 only in 分仓.
    void SetUp() override {
        AppTest::SetUp();
        db().execute(
            "insert into t_goods_info (goodsid, goods, pym, class, tm, zbtm, unit, ty, spjx, spjr) values "
            "(1,'苹果','PG','水果','111','A1','个',0,0,0), (2,'香蕉','XJ','水果','222','','根',1,0,0), "
            "(3,'可乐','KL','饮料','333','B3','瓶',0,1,0), (4,'雪碧','XB','饮料','444','','瓶',1,0,1), "
            "(5,'毛巾','MJ','日用','','C5','条',0,0,0)");
        // The tree is 全部 at the root with 食品 and 日用 under it, and 水果 and 饮料 under 食品; only 食品
        // carries a note, so the editor fields can be checked against it.
        TreeTable t(GoodsCategoryTree(), db());
        t.add("全部", "", "");
        t.add("食品", "全部", "吃的");
        t.add("水果", "食品", "");
        t.add("饮料", "食品", "");
        t.add("日用", "全部", "");
        db().execute(
            "insert into t_goods_price (goodsid, jgcl, price) values (1,'零售价',12.5), (1,'批发价',10), "
            "(3,'零售价',3)");
        db().execute("insert into t_packno (goodsid, packno, zjjj) values (1, 3, 8.25)");
        db().execute(
            "insert into t_store (store, goodsid, total, price) values ('总仓',1,5,7.456), ('总仓',2,1,2), "
            "('分仓',3,9,1)");
        db().execute("insert into t_stock (goodsid, total, price, amount) values (1, 5, 7.456, 37.28)");
    }
    // The goods ids the grid lists, in ascending order.
    std::vector<int> listed(Tt_goods_info& w) {
        // Sorting makes the comparison independent of the order the grid shows, so expected ids
        // are always written ascending.
        std::vector<int> ids;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            ids.push_back(w.cxgrd1->cellText(r, "goodsid").toInt());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void clickCell(Tt_goods_info& w, int row) {
        // Column 3 is clicked only to land inside the row; the click must reach the viewport so
        // the grid's own cell-click handling runs.
        QTableView* view = w.cxgrd1->view();
        const QRect rect = view->visualRect(view->model()->index(row, 3));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void clickNode(Tt_goods_info& w, const QString& name) {
        // The match is recursive, so nested categories such as 饮料 are found. The handler is called
        // directly after setting the current item, because setting the item alone is not a click.
        const auto found = w.tv1->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        w.tv1->setCurrentItem(found.first());
        w.tv1Click(found.first());
    }
    // A window the list opens belongs to another module; until it exists the list says so.
    void expectOpened(const QString& className) {
        // With the window registered the harness records its opening by class name; otherwise the
        // list must show its placeholder message as the last one.
        if (HasWindow(className)) {
            EXPECT_TRUE(modals.opened.contains(className)) << className.toStdString();
        } else {
            EXPECT_EQ(msgs.last().toStdString(), "该功能窗口尚未提供");
        }
    }
    // Joining with '|' turns an expected empty string into "no message at all" and keeps several
    // messages comparable in one string.
    std::string messages() const { return msgs.texts().join('|').toStdString(); }
};

// --- the picker ---------------------------------------------------------------------------------------

// The picker as RunPicker opens it: with the opener's request; what it picked is its result.
std::optional<GoodsPick> Picked(const Tt_goods_info& w) {
    // An empty optional means the picker closed with no result; a result of another alternative is
    // also treated as no goods pick.
    if (!w.picked()) return std::nullopt;
    if (const auto* goods = std::get_if<GoodsPick>(&*w.picked())) return *goods;
    return std::nullopt;
}

GoodsPickRequest ById(int goods, QList<GoodsRefusal> refusals, GoodsPriceRule price = GoodsPriceRule::None) {
    GoodsPickRequest r;
    // Mode 4 is only carried through: the tests check that the pick comes back with the same mode
    // it was requested with.
    r.mode = 4;
    r.field = GoodsSearch::Id;
    r.code = QString::number(goods);
    r.refusals = std::move(refusals);
    r.price = price;
    return r;
}

struct PickCase {
    const char* what;
    GoodsPickRequest request;
    const char* refusal;
    // An empty refusal means the pick must succeed and close the picker; any other text is the
    // single message expected, and the picker must stay open.
    const char* price; // the price proposed; "x" = none, the opener's price box keeps its own
};

TEST_F(GoodsInfoTest, ThePickRefusesAsAskedAndProposesThePriceByTheRequestsRule) {
    using R = GoodsRefusal;
    using P = GoodsPriceRule;
    const auto strategy = [](int goods, QList<R> refusals, const char* name) {
        GoodsPickRequest r = ById(goods, std::move(refusals), P::Strategy);
        r.strategy = name;
        return r;
    };
    // Last-purchase pricing is tried with the store filter on 总仓; the ticked flag decides whether
    // the pack cost of 8.25 from t_packno is proposed or "0".
    const auto lastPurchase = [](int goods, bool ticked) {
        GoodsPickRequest r = ById(goods, {}, P::LastPurchase);
        r.storeOnly = true;
        r.store = "总仓";
        r.lastPurchase = ticked;
        return r;
    };
    // Every cost-basis request also refuses stopped goods, so all these cases use goods 1 and 5,
    // whose ty is 0.
    const auto costBasis = [](int goods, const char* store, CostBasis basis) {
        GoodsPickRequest r = ById(goods, {R::Stopped}, P::CostBasis);
        r.store = store;
        r.costBasis = basis;
        return r;
    };
    // Goods 4 is both purchase-forbidden and stopped, yet only 禁入 is reported, so one refusal
    // shows per pick. The average cost comes from the store row's price, 7.456, shown to two
    // places as 7.46. A goods item with no price under the rule gets "0", except last purchase
    // with no pack cost, which proposes no price.
    const PickCase cases[] = {
        // The purchase receipt's rules, then the other documents'.
        {"in", ById(1, {R::PurchaseForbidden, R::Stopped}), "", "x"},
        {"in, forbidden", ById(4, {R::PurchaseForbidden, R::Stopped}), "商品:雪碧已禁入", "x"},
        {"in, stopped", ById(2, {R::PurchaseForbidden, R::Stopped}), "商品:香蕉已停用", "x"},
        {"stopped allowed", ById(2, {}), "", "x"},
        {"last purchase, none yet", lastPurchase(2, true), "", "x"},
        {"last purchase", lastPurchase(1, true), "", "8.25"},
        {"last purchase unticked", lastPurchase(1, false), "", "0"},
        {"strategy, no price", strategy(2, {R::SaleForbidden}, "零售价"), "", "0"},
        {"strategy", strategy(1, {R::SaleForbidden}, "零售价"), "", "12.5"},
        {"sale forbidden", strategy(3, {R::SaleForbidden}, "零售价"), "商品:可乐已禁销", "x"},
        {"other strategy", strategy(1, {R::Stopped}, "批发价"), "", "10"},
        {"strategy, stopped", strategy(2, {R::Stopped}, "批发价"), "商品:香蕉已停用", "x"},
        {"average cost", costBasis(1, "总仓", CostBasis::MovingAverage), "", "7.46"},
        {"average cost, not in the store", costBasis(1, "分仓", CostBasis::MovingAverage), "", "0"},
        {"latest purchase", costBasis(1, "", CostBasis::LatestPurchase), "", "8.25"},
        {"latest purchase, none yet", costBasis(5, "", CostBasis::LatestPurchase), "", "0"},
        {"no basis chosen", costBasis(1, "总仓", CostBasis::None), "", "0"},
    };
    // Each case gets its own opener and picker so one case's pick or refusal cannot leak into the
    // next.
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        msgs.clear();
        QDialog opener;
        Tt_goods_info w(&opener);
        w.setRequest(c.request);
        w.show();
        // In picker mode the pick button shows, the category bar stays hidden and focus starts on
        // the grid, so Enter can pick at once.
        EXPECT_TRUE(w.btn21->isVisible());
        EXPECT_FALSE(w.pnl7->isVisible());
        EXPECT_EQ(w.focusWidget(), w.cxgrd1->view());
        // The Id search with the request's code must list exactly that goods item before the pick,
        // or the pick would be of another row.
        ASSERT_EQ(listed(w), std::vector<int>{c.request.code.toInt()});
        w.btn21->click();
        EXPECT_EQ(messages(), c.refusal);
        const std::optional<GoodsPick> pick = Picked(w);
        if (*c.refusal) {
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(pick);
            continue;
        }
        EXPECT_FALSE(w.isVisible());
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->mode, 4);
        EXPECT_EQ(pick->id, c.request.code.toInt());
        EXPECT_EQ(pick->price.value_or("x"), c.price);
    }
}

TEST_F(GoodsInfoTest, ThePickerRunsTheRequestsSearch) {
    struct SearchCase {
        GoodsSearch field;
        const char* code;
        const char* store; // with it the search keeps to the goods the store holds
        std::vector<int> ids;
        const char* message;
    };
    // The store cases keep to t_store rows: 总仓 holds goods 1 and 2, so barcode 333 of goods 3 is
    // not found there. An empty barcode matches goods 5, whose barcode is empty, while an empty id
    // reads as 0 and matches nothing. A non-numeric id is refused with a message, and
    // GoodsSearch::None lists nothing even with a code.
    const SearchCase cases[] = {
        {GoodsSearch::Barcode, "111", "", {1}, ""},
        {GoodsSearch::Pinyin, "g", "", {1}, ""},
        {GoodsSearch::Name, "果", "", {1}, ""},
        {GoodsSearch::OwnCode, "B3", "", {3}, ""},
        {GoodsSearch::Id, "3", "", {3}, ""},
        {GoodsSearch::Id, "", "", {}, ""}, // the id 0
        {GoodsSearch::Id, "abc", "", {}, "请输入正确的商品代号！"},
        {GoodsSearch::Barcode, "", "", {5}, ""},
        {GoodsSearch::Pinyin, "", "", {1, 2, 3, 4, 5}, ""},
        {GoodsSearch::Name, "", "总仓", {1, 2}, ""},
        {GoodsSearch::Barcode, "333", "总仓", {}, ""},
        {GoodsSearch::Pinyin, "", "分仓", {3}, ""},
        {GoodsSearch::None, "1", "", {}, ""},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.field) << " code " << c.code << " store " << c.store);
        msgs.clear();
        GoodsPickRequest r;
        r.field = c.field;
        r.code = c.code;
        r.store = c.store;
        // The store filter is switched on only when a store name is given, so the other cases
        // search all goods.
        r.storeOnly = *c.store;
        QDialog opener;
        Tt_goods_info w(&opener);
        w.setRequest(r);
        w.show();
        EXPECT_EQ(listed(w), c.ids);
        EXPECT_EQ(messages(), c.message);
    }
}

TEST_F(GoodsInfoTest, PickingFromAnEmptyListOrTheGoodsListDoesNothing) {
    // Barcode 999 matches no goods, so both the pick button and Enter on the empty grid must leave
    // the picker open without a result.
    GoodsOpener o;
    GoodsPickRequest r;
    r.field = GoodsSearch::Barcode;
    r.code = "999";
    Tt_goods_info w(&o);
    w.setRequest(r);
    w.show();
    w.btn21->click();
    PressKey(&w, "cxgrdbtblvw1", Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.picked());

    // The same window in list mode, with no request, hides the pick button; neither row activation
    // nor Enter picks, and Enter moves focus to the search box instead.
    goodsinfo_mode = 2;
    Tt_goods_info list(&o);
    list.show();
    EXPECT_FALSE(list.btn21->isVisible());
    emit list.cxgrd1->rowActivated(0);
    EXPECT_TRUE(list.isVisible());
    PressKey(&list, "cxgrdbtblvw1", Qt::Key_Return);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), list.cxtxtdt1);
    EXPECT_FALSE(list.picked());
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(GoodsInfoTest, EnterAndDoubleClickInThePickersGridPick) {
    // Enter and a row activation are two routes to one pick; both close the picker and return
    // goods 3 from grid row 2 of the full pinyin listing.
    for (bool enter : {true, false}) {
        GoodsPickRequest r;
        r.mode = 9;
        r.field = GoodsSearch::Pinyin;
        QDialog o;
        o.show();
        Tt_goods_info w(&o);
        w.setRequest(r);
        w.show();
        w.cxgrd1->setCurrentRow(2);
        if (enter)
            PressKey(&w, "cxgrdbtblvw1", Qt::Key_Return);
        else
            emit w.cxgrd1->rowActivated(2);
        EXPECT_FALSE(w.isVisible());
        ASSERT_TRUE(Picked(w));
        EXPECT_EQ(Picked(w)->id, 3);
    }
}

// RunPicker sets the mode value the opener names, opens the picker with the request and hands back the pick.
TEST_F(GoodsInfoTest, RunPickerHandsTheTypedGoodsBack) {
    // The handler runs when the picker is shown and checks that RunPicker has already set
    // goodsinfo_mode from the request's mode.
    modals.on<Tt_goods_info>([](Tt_goods_info& picker) {
        EXPECT_EQ(goodsinfo_mode, 4);
        picker.btn21->click();
    });
    GoodsPickRequest r;
    r.mode = 4;
    r.field = GoodsSearch::Name;
    // Name 果 in store 总仓 leaves only goods 1, whose 零售价 of 12.5 is proposed under the Strategy
    // rule.
    r.code = "果";
    r.storeOnly = true;
    r.store = "总仓";
    r.price = GoodsPriceRule::Strategy;
    r.strategy = "零售价";
    QDialog o;
    const std::optional<GoodsPick> goods = RunPicker(r, &o);
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->mode, 4);
    EXPECT_EQ(goods->id, 1);
    EXPECT_EQ(goods->name.toStdString(), "苹果");
    EXPECT_EQ(goods->price.value_or("none").toStdString(), "12.5");

    // Closed without a pick, nothing comes back.
    modals.allow("Tt_goods_info");
    // With no handler pressing the pick button the picker closes without a result, and RunPicker
    // returns an empty optional.
    EXPECT_FALSE(RunPicker(r, &o));
}

// --- the goods list ---------------------------------------------------------------------------------------

TEST_F(GoodsInfoTest, TheListShowsAllGoodsWithItsCategoryBar) {
    goodsinfo_mode = 2;
    Tt_goods_info w;
    w.show();
    EXPECT_EQ(listed(w), (std::vector<int>{1, 2, 3, 4, 5}));
    // The footer counts the records in the goods column; it reads "记录:5" for the five fixture
    // rows.
    EXPECT_EQ(Footer(&w, "cxgrd1", "goods").toStdString(), "记录:5");
    EXPECT_FALSE(w.btn21->isVisible());
    EXPECT_TRUE(w.pnl7->isVisible());
    EXPECT_FALSE(w.pnl19->isVisible());
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt1);
    EXPECT_EQ(w.cbb2->currentIndex(), 0);
    EXPECT_TRUE(w.rb1->isChecked());
    // The category editor panel toggles with btn11; its name field is read-only until an edit is
    // started.
    w.btn11->click();
    EXPECT_TRUE(w.pnl19->isVisible());
    EXPECT_TRUE(w.edt11->isReadOnly());
    w.btn11->click();
    EXPECT_FALSE(w.pnl19->isVisible());
}

TEST_F(GoodsInfoTest, TheListReadsTheRowsItShowsAndGivesThemBackOnClose) {
    {
        Transaction tx(db());
        // 600 extra rows, each with a 4096-byte photo, make a list big enough that reading all of
        // it would exceed the 128 cached rows allowed below.
        const QByteArray photo(4096, 'p');
        for (int id = 100; id < 700; ++id)
            db().execute("insert into t_goods_info (goodsid, goods, class, jpg) values (:a, :b, '日用', :c)",
                         {{"a", id}, {"b", QStringLiteral("货%1").arg(id)}, {"c", photo}});
        tx.commit();
    }
    goodsinfo_mode = 2;
    auto w = std::make_unique<Tt_goods_info>();
    w->resize(960, 600);
    w->show();
    const DataSet& goods = w->data();
    EXPECT_EQ(w->cxgrd1->rowCount(), 605);
    EXPECT_EQ(Footer(w.get(), "cxgrd1", "goods").toStdString(), "记录:605");
    // The row count covers all 605 rows while at most 128 have been read, so the grid counts rows
    // without fetching them.
    EXPECT_LE(goods.cachedRows(), 128);
    // A header click sorts every row, not only those read so far.
    const int idColumn = 2;
    w->cxgrd1->view()->sortByColumn(idColumn, Qt::DescendingOrder);
    EXPECT_EQ(w->cxgrd1->cellText(0, "goodsid").toStdString(), "699");
    EXPECT_EQ(w->cxgrd1->cellText(604, "goodsid").toStdString(), "1");
    EXPECT_LE(goods.cachedRows(), 128);
    // The current row's photo is there for the editor.
    w->cxgrd1->setCurrentRow(0);
    // Moving the current row loads that row's photo into the shared goodsinfo dataset, where the
    // maintenance window reads it.
    EXPECT_EQ(t_dm->goodsinfo.field("jpg").asBytes().size(), 4096);

    w->reject();
    // Closing the list must close the shared dataset and drop its paging and cache, so the next
    // user of t_dm->goodsinfo starts empty.
    EXPECT_FALSE(t_dm->goodsinfo.active());
    EXPECT_FALSE(t_dm->goodsinfo.paged());
    EXPECT_EQ(t_dm->goodsinfo.cachedRows(), 0);
}

TEST_F(GoodsInfoTest, ShownAgainTheListReadsItsRowsOnlyAfterAChange) {
    goodsinfo_mode = 2;
    Tt_goods_info w;
    w.show();
    w.cbb2->setCurrentIndex(2);
    SetText(&w, "cxtxtdt1", "可");
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    ASSERT_EQ(listed(w), std::vector<int>{3});
    // Showing again with no change keeps the filtered listing; after a new goods row is inserted,
    // showing again rereads the whole table, and the filter no longer applies.
    w.hide();
    w.show();
    EXPECT_EQ(listed(w), std::vector<int>{3});
    w.hide();
    db().execute("insert into t_goods_info (goodsid, goods, class) values (6, '牙刷', '日用')");
    w.show();
    EXPECT_EQ(listed(w), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(GoodsInfoTest, TheListsOwnSearch) {
    struct Case {
        int item;
        bool exact;
        const char* text;
        std::vector<int> ids;
    };
    // The expected ids fit item 0 matching pym, 1 goodsid, 2 the goods name, 3 the barcode and 4
    // the own code. rb2 asks for an exact match, ignoring case ("pg") and surrounding spaces (" 苹果
    // "). An exact empty text, or an empty text in any mode, lists every goods item.
    const Case cases[] = {
        {0, false, "j", {2, 5}},         {0, true, "pg", {1}},  {1, false, "3", {3}},
        {1, true, "", {1, 2, 3, 4, 5}},  {2, false, "可", {3}}, {2, true, "苹", {}},
        {2, true, " 苹果 ", {1}},        {3, false, "33", {3}}, {4, true, "A1", {1}},
        {4, false, "", {1, 2, 3, 4, 5}},
    };
    goodsinfo_mode = 2;
    Tt_goods_info w;
    w.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.text);
        w.cbb2->setCurrentIndex(c.item);
        SetChecked(&w, c.exact ? "rb2" : "rb1", true);
        SetText(&w, "cxtxtdt1", c.text);
        PressKey(&w, "cxtxtdt1", Qt::Key_Return);
        EXPECT_EQ(listed(w), c.ids);
    }
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(GoodsInfoTest, TheSearchFieldIsRememberedAndTheIdFieldTakesDigitsOnly) {
    goodsinfo_mode = 2;
    {
        Tt_goods_info w;
        w.show();
        SetText(&w, "cxtxtdt1", "abc");
        // Switching to the id field clears text that is not digits and then accepts only digits;
        // switching back to the name field accepts letters again.
        SetText(&w, "cbb2", "按[代号]");
        EXPECT_EQ(w.cxtxtdt1->text(), "");
        QTest::keyClicks(w.cxtxtdt1, "1a2");
        EXPECT_EQ(w.cxtxtdt1->text(), "12");
        SetText(&w, "cbb2", "按[商品名称]");
        QTest::keyClicks(w.cxtxtdt1, "a1");
        EXPECT_EQ(w.cxtxtdt1->text(), "a1");
    }
    // The chosen field is stored under CHAXUN/GOODSINFOCHAXUN when the window is destroyed, and a
    // new window starts on it without rewriting it.
    EXPECT_EQ(ConfigIni().readString("CHAXUN", "GOODSINFOCHAXUN").toStdString(), "按[商品名称]");
    Tt_goods_info again;
    again.show();
    EXPECT_EQ(again.cbb2->currentText().toStdString(), "按[商品名称]");
    EXPECT_EQ(ConfigIni().readString("CHAXUN", "GOODSINFOCHAXUN").toStdString(), "按[商品名称]");
}

TEST_F(GoodsInfoTest, ACategoryListsItsSubtreeInEveryMode) {
    // Run once as the list and once as a picker limited to 分仓: the category filter ignores the
    // store, so 食品 still lists goods 1 to 4.
    for (bool picker : {false, true}) {
        SCOPED_TRACE(picker);
        GoodsOpener o;
        GoodsPickRequest r;
        r.field = GoodsSearch::Pinyin;
        r.storeOnly = true;
        r.store = "分仓";
        goodsinfo_mode = 2;
        Tt_goods_info w(&o);
        if (picker) w.setRequest(r);
        w.show();
        clickNode(w, "食品");
        EXPECT_EQ(listed(w), (std::vector<int>{1, 2, 3, 4})); // the store of the caller plays no part
        // A node click fills the editor with the category's name, its parent and its note.
        EXPECT_EQ(w.edt11->text(), "食品");
        EXPECT_EQ(w.edt17->text(), "全部");
        EXPECT_EQ(w.edt18->text(), "吃的");
        clickNode(w, "饮料");
        EXPECT_EQ(listed(w), (std::vector<int>{3, 4}));
        EXPECT_EQ(w.edt17->text(), "食品");
        clickNode(w, "全部");
        EXPECT_EQ(listed(w), (std::vector<int>{1, 2, 3, 4, 5}));
    }
}

TEST_F(GoodsInfoTest, CategoryEditingReloadsTheWindowAndARenameFollowsIntoTheGoods) {
    goodsinfo_mode = 2;
    Tt_goods_info w;
    w.show();
    w.btn11->click();
    clickNode(w, "水果");
    EXPECT_EQ(listed(w), (std::vector<int>{1, 2}));
    // btn18 toggles between 修改 and 保存. Saving the rename hides the editor, reloads the tree and
    // the full list, and rewrites the class of both 水果 goods, so the new node lists them.
    w.btn18->click();
    EXPECT_EQ(w.btn18->text(), "保存");
    SetText(&w, "edt11", "鲜果");
    w.btn18->click();
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_EQ(w.btn18->text(), "修改");
    EXPECT_FALSE(w.pnl19->isVisible());
    EXPECT_EQ(listed(w), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(count("t_goods_info", "class='鲜果'"), 2);
    clickNode(w, "鲜果");
    EXPECT_EQ(listed(w), (std::vector<int>{1, 2}));

    w.btn11->click();
    // btn17 works the same way for adding: the first click opens the editor and the second saves
    // the new category under the parent typed in edt17.
    w.btn17->click();
    SetText(&w, "edt11", "零食");
    SetText(&w, "edt17", "食品");
    w.btn17->click();
    EXPECT_EQ(count("t_goods_class", "class='零食' and ParentName='食品'"), 1);
    EXPECT_FALSE(w.pnl19->isVisible());
    ASSERT_FALSE(w.tv1->findItems("零食", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());

    clickNode(w, "零食");
    w.btn19->click();
    // The success message starts with a carriage return, so the comparison includes it.
    EXPECT_EQ(messages(), "\r删除成功");
    EXPECT_EQ(count("t_goods_class", "class='零食'"), 0);
}

TEST_F(GoodsInfoTest, DeleteAsksAndRemovesOnlyTheGoodsRow) {
    goodsinfo_mode = 2;
    Tt_goods_info w;
    w.show();
    w.cxgrd1->setCurrentRow(0);
    // The first confirmation is answered no and the row must stay; the second is answered yes.
    msgs.answers = {false, true};
    w.btn7->click();
    EXPECT_EQ(count("t_goods_info", "goodsid=1"), 1);
    w.btn7->click();
    ASSERT_EQ(msgs.entries.size(), 2);
    EXPECT_EQ(msgs.entries[1].kind.toStdString(), "yesno");
    EXPECT_EQ(msgs.entries[1].caption.toStdString(), "小提示");
    EXPECT_EQ(msgs.entries[1].text.toStdString(),
              "确定删除商品\"苹果\"信息吗?其它窗口所有关于该商品的记录也将不再显示！");
    EXPECT_EQ(count("t_goods_info", "goodsid=1"), 0);
    // Only the t_goods_info row goes: the goods item's prices and store rows stay, which is what
    // the confirmation text warns about.
    EXPECT_EQ(count("t_goods_price", "goodsid=1"), 2);
    EXPECT_EQ(count("t_store", "goodsid=1"), 1);
    EXPECT_EQ(listed(w), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(Footer(&w, "cxgrd1", "goods").toStdString(), "记录:4");
}

TEST_F(GoodsInfoTest, APickersMaintenanceButtonsCheckTheGoodsRight) {
    // The user holds only 价格维护, so each maintenance button in a picker is refused for lacking 商品信息
    // and no goods row changes.
    logInAs(addUser("收银员", {"价格维护"}));
    GoodsOpener o;
    GoodsPickRequest r;
    r.field = GoodsSearch::Pinyin;
    Tt_goods_info picker(&o);
    picker.setRequest(r);
    picker.show();
    for (QPushButton* b : {picker.btn5, picker.btn6, picker.btn1, picker.btn7}) {
        msgs.clear();
        b->click();
        EXPECT_EQ(messages(), "您没有[商品信息]权限，请联系系统管理赋予权限")
            << b->objectName().toStdString();
    }
    EXPECT_EQ(count("t_goods_info"), 5);

    // The list was opened by the operation that checked the right already.
    modals.allow("Tt_goods_wh");
    goodsinfo_mode = 2;
    Tt_goods_info list;
    list.show();
    msgs.clear();
    list.btn5->click();
    expectOpened("Tt_goods_wh");
}

TEST_F(GoodsInfoTest, PriceAndStockButtonsCheckTheirRights) {
    logInAs(addUser("收银员"));
    goodsinfo_mode = 2;
    Tt_goods_info w;
    w.show();
    const std::pair<QPushButton*, const char*> cases[] = {
        {w.btn2, "您没有[价格维护]权限，请联系系统管理员赋予权限"},
        {w.btn3, "您没有[价格查询]权限，请联系系统管理赋予权限"},
        {w.btn4, "您没有[库存分布]权限，请联系系统管理赋予权限"},
    };
    for (const auto& [button, refusal] : cases) {
        msgs.clear();
        button->click();
        EXPECT_EQ(messages(), refusal);
    }
    // 库存分布 looks at the list first.
    SetText(&w, "cxtxtdt1", "没有这个");
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    msgs.clear();
    w.btn4->click();
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(GoodsInfoTest, TheDoorsSetTheirModesAndOpenTheirWindows) {
    struct Door {
        // A pointer to member lets one table drive every button on the same window; a null mode
        // marks a door with no mode value to set.
        QPushButton* Tt_goods_info::*button;
        const char* window;
        int* mode;
        int value;
    };
    const Door doors[] = {
        {&Tt_goods_info::btn5, "Tt_goods_wh", &goodswh_mode, 1},
        {&Tt_goods_info::btn6, "Tt_goods_wh", &goodswh_mode, 2},
        {&Tt_goods_info::btn1, "Tt_goods_wh", &goodswh_mode, 3},
        {&Tt_goods_info::btn2, "Tt_goods_price", &goodsprice_mode, 1},
        {&Tt_goods_info::btn3, "Tt_goods_price_detail", nullptr, 0},
        {&Tt_goods_info::btn4, "Tt_store_fb", &storefb_mode, 4},
    };
    for (const Door& d : doors)
        modals.allow(d.window);
    goodsinfo_mode = 2;
    Tt_goods_info w;
    w.show();
    for (const Door& d : doors) {
        SCOPED_TRACE(d.window);
        msgs.clear();
        // Each mode is zeroed first so the check proves the click set it rather than an earlier
        // one.
        if (d.mode) *d.mode = 0;
        (w.*d.button)->click();
        if (d.mode) {
            EXPECT_EQ(*d.mode, d.value);
        }
        expectOpened(d.window);
    }
    // Edit, copy and the price list want a current goods.
    SetText(&w, "cxtxtdt1", "没有这个");
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    goodswh_mode = goodsprice_mode = 0;
    msgs.clear();
    modals.opened.clear();
    for (QPushButton* b : {w.btn6, w.btn1, w.btn2})
        b->click();
    EXPECT_EQ(goodswh_mode + goodsprice_mode, 0);
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_TRUE(modals.opened.isEmpty());
}

TEST_F(GoodsInfoTest, ACellClickShowsTheStockAndStockInfoListsStockedGoods) {
    goodsinfo_mode = 2;
    Tt_goods_info w;
    w.show();
    clickCell(w, 0);
    // Goods 1 has 5 in 总仓, shown to two places with its unit; goods 5 has no store row.
    EXPECT_EQ(w.lblStock->text().toStdString(), "\"苹果\"库存综合数量:5.00个");
    clickCell(w, 4);
    EXPECT_EQ(w.lblStock->text().toStdString(), "\"毛巾\"无库存记录");
    // Only goods 1 is listed: it alone has a t_stock row, although goods 2 and 3 also have t_store
    // rows.
    w.btn15->click();
    EXPECT_EQ(listed(w), std::vector<int>{1});
}

TEST_F(GoodsInfoTest, ListButtonsOfTheReportPattern) {
    goodsinfo_mode = 2;
    Tt_goods_info w;
    w.show();
    // btn10 hands one document to the desktop; Escape in the search box and btn9 both close the
    // window.
    w.btn10->click();
    EXPECT_EQ(desktop.documents.size(), 1);
    PressKey(&w, "cxtxtdt1", Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    w.show();
    w.btn9->click();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
