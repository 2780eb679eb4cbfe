/*
 * Drives the goods maintenance window through modes 1 (新增), 2 (修改), 3 (复制新增), 4 and 5 (采购入库), and
 * an unlisted mode 7. It then checks the rows left in the goods, price, strategy, stock,
 * warehouse, partner, bill, settlement, cash and journal tables. Every window is opened through
 * open(), which sets goodswh_mode first. Change and copy also need the shared t_dm->goodsinfo
 * positioned on the source goods beforehand. Tree pickers and the partner list are answered by
 * modals.on handlers, messages collect in msgs, and the harness clock supplies the bill dates. The
 * helpers return single values or group_concat lists in insertion order, so whole tables compare
 * as strings.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

#include "data/f_dm.h"
#include "masterdata/f_company_info.h"
#include "masterdata/f_flwh.h"
#include "masterdata/f_goods_wh.h"
#include "platform/clock.h"
#include "rules/trees.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

// The box has the window's focus (also while a picker that just closed still holds the application's).
bool Focused(QWidget* box) {
    // Reads the window's own focus widget rather than the application's. It also accepts a child
    // of box, such as an editable combo box's line edit, or a widget whose focus proxy is box.
    QWidget* f = box->window()->focusWidget();
    return f && (f == box || f->parentWidget() == box || f->focusProxy() == box);
}

class GoodsWhTest : public AppTest {
protected:
    std::unique_ptr<Tt_goods_wh> open(int mode) {
        // The mode is set before construction because each mode lays the window out differently.
        // Activating the window lets setFocus take effect, so Focused checks are meaningful.
        goodswh_mode = mode;
        auto w = std::make_unique<Tt_goods_wh>();
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // The list's current row is the input of an edit or a copy.
    void onGoods(int goodsid) {
        // An ordered reopen followed by locate puts the shared data set's current row on goodsid.
        // A failed ASSERT here ends only this helper, not the calling test.
        t_dm->goodsinfo.reopen("select * from t_goods_info order by goodsid");
        ASSERT_TRUE(t_dm->goodsinfo.locate("goodsid", goodsid));
    }
    void addStrategies() {
        db().execute("insert into t_price_cl (jgclid, jgcl) values (1,'零售价'), (2,'会员价'), (3,'批发价')");
    }
    // Goods 1 with every column, a "零售价" price and no "会员价" price.
    void addCola() {
        addStrategies();
        // ckjj 1.234 later shows as 1.23 and cksj 3 as 3.00. There is no 会员价 row, so the member
        // price box shows 0.00.
        db().execute(
            "insert into t_goods_info (goodsid, goods, pym, class, spec, unit, company, color, tm, zbtm, "
            "gtbh, "
            "kcsx, kcxx, ckjj, cksj, jjtc, dpjfqy, dpjf, spjx, spjr, fkc, bz) values (1,'可乐','kl','饮料',"
            "'330ml','罐','太古','红','690','K1','A-1',100,5,1.234,3,0.5,1,2,0,1,1,'冷藏')");
        db().execute("insert into t_goods_price (goodsid, jgclid, jgcl, price) values (1,1,'零售价',3.5)");
    }
    void fillGoods(Tt_goods_wh& w, const QString& name, const QString& category) {
        SetText(&w, "cxtxtdt1", name);
        // The category is set as edit text, so it does not have to be one of the combo box's
        // items.
        w.cbb2->setEditText(category);
    }
    // A stock-in's boxes: goods, warehouse, supplier, purchase price and quantity.
    void fillStockIn(Tt_goods_wh& w, const QString& supplier, const QString& price, const QString& quantity) {
        // Retail 3.5 and member 3 are the two prices a first stock-in stores for a new goods. The
        // warehouse box is filled with setText rather than the typing helper.
        SetText(&w, "cxtxtdt6", "6901");
        fillGoods(w, "矿泉水", "饮料");
        SetText(&w, "cxtxtdt2", "550ml");
        SetText(&w, "cxtxtdt4", "瓶");
        SetText(&w, "cxtxtdt5", "农夫");
        w.cxtxtdt10->setText("总仓");
        SetText(&w, "cxtxtdt13", supplier);
        SetText(&w, "cxclcdt6", price);
        SetText(&w, "cxclcdt7", quantity);
        SetText(&w, "cxclcdt1", "3.5");
        SetText(&w, "cxclcdt2", "3");
    }
    QString row(const QString& sql) { return scalar(sql).toString(); }
    // One value per row, in the order the rows were written.
    QString rows(const QString& expr, const QString& from, const QString& separator = ",") {
        // The inner order by rowid fixes the group_concat order, and the separator is bound as a
        // parameter. When no row matches, group_concat yields NULL, which toString turns into an
        // empty string.
        return scalar("select group_concat(v, :s) from (select " + expr + " as v from " + from +
                          " order by rowid)",
                      {{"s", separator}})
            .toString();
    }
};

TEST_F(GoodsWhTest, EachModeLaysOutItsWindow) {
    struct Case {
        int mode;
        const char* caption;
        bool code;
        const char* purchaseLabel;
        const char* quantityLabel;
        bool stockIn;
        const char* priceGroup;
        // code means the id box cxtxtdt9 is visible. points is the points box text: 2 (the goods'
        // dpjf) for change and copy, 0 for a blank form, and empty for mode 7.
        const char* points;
    } cases[] = {
        {1, "新增", false, "参考进价", "参考售价", false, "参考价格与基础价格策略设置", "0"},
        {2, "修改", true, "参考进价", "参考售价", false, "参考价格与基础价格策略设置", "2"},
        {3, "复制新增", false, "参考进价", "参考售价", false, "参考价格与基础价格策略设置", "2"},
        {4, "采购入库", false, "初始进价", "库存数量", true, "库存新增与定价", "0"},
        {5, "采购入库", false, "初始进价", "库存数量", true, "库存新增与定价", "0"},
        {7, "", false, "参考进价", "参考售价", false, "参考价格与基础价格策略设置", ""},
    };
    addCola();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        onGoods(1);
        auto w = open(c.mode);
        EXPECT_EQ(w->windowTitle(), c.caption);
        // Every mode opens on the first page with focus in the barcode box, and cxchckbx3 is
        // hidden in all of them.
        EXPECT_EQ(w->rzpgcntrl1->currentIndex(), 0);
        EXPECT_TRUE(Focused(w->cxtxtdt6));
        EXPECT_EQ(w->cxtxtdt9->isVisible(), c.code);
        EXPECT_EQ(w->lbl6->text(), c.purchaseLabel);
        EXPECT_EQ(w->lbl7->text(), c.quantityLabel);
        EXPECT_EQ(w->cxtxtdt10->isVisible(), c.stockIn);
        EXPECT_EQ(w->lbl10->isVisible(), c.stockIn);
        EXPECT_EQ(w->btn4->isVisible(), c.stockIn);
        EXPECT_EQ(w->rzgrpbx2->title(), c.priceGroup);
        EXPECT_EQ(w->cxtxtdt12->text(), c.points);
        EXPECT_FALSE(w->cxchckbx3->isVisible());
    }
    // A window opened with another mode saves nothing but the basic strategies.
    db().execute("delete from t_price_cl");
    auto w = open(7);
    fillGoods(*w, "雪碧", "饮料");
    Click(w.get(), "btn1");
    // Mode 7 shows no message at all, neither success nor refusal.
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_EQ(rows("jgcl", "t_price_cl"), "零售价,会员价");
    EXPECT_EQ(count("t_goods_info"), 1);
}

TEST_F(GoodsWhTest, EditAndCopyShowTheCurrentGoodsWithItsPrices) {
    addCola();
    for (int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        onGoods(1);
        auto w = open(mode);
        // The boxes are listed in the order of the expected values: barcode, name, spec, unit,
        // color, maker, category, zbtm, purchase, sale, retail, member, commission, upper and
        // lower stock limit, points, gtbh, remark and id.
        const QStringList shown{
            w->cxtxtdt6->text(),  w->cxtxtdt1->text(), w->cxtxtdt2->text(),    w->cxtxtdt4->text(),
            w->cxtxtdt8->text(),  w->cxtxtdt5->text(), w->cbb2->currentText(), w->cxtxtdt7->text(),
            w->cxclcdt6->text(),  w->cxclcdt7->text(), w->cxclcdt1->text(),    w->cxclcdt2->text(),
            w->cxclcdt3->text(),  w->cxclcdt4->text(), w->cxclcdt5->text(),    w->cxtxtdt12->text(),
            w->cxtxtdt11->text(), w->cxtxtdt3->text(), w->cxtxtdt9->text()};
        // Money boxes show two decimals, so ckjj 1.234 reads 1.23, and the missing 会员价 row reads
        // 0.00.
        EXPECT_EQ(shown,
                  (QStringList{"690", "可乐", "330ml", "罐", "红", "太古", "饮料", "K1", "1.23", "3.00",
                               "3.50", "0.00", "0.50", "100.00", "5.00", "2", "A-1", "冷藏", "1"}));
        EXPECT_TRUE(w->cxchckbx4->isChecked());
        EXPECT_TRUE(w->cxchckbx1->isChecked());
        EXPECT_FALSE(w->cxchckbx2->isChecked());
        EXPECT_TRUE(w->cxchckbx3->isChecked());
    }
}

TEST_F(GoodsWhTest, ChecksRefuseWithTheirMessageOnTheFirstPageAndWriteOnlyTheBasicStrategies) {
    // box names the single field spoiled in each case; all other input is valid. Each case expects
    // exactly its message, a return to page 0, focus on the named box, and nothing written except
    // the basic strategies.
    struct Case {
        int mode;
        const char* name;
        const char* category;
        const char* box; // a box given another text
        const char* text;
        const char* message;
        const char* focus;
    } cases[] = {
        {1, "   ", "饮料", "cxclcdt3", "1", "请输入商品名称", "cxtxtdt1"},
        {1, "可乐", " ", "cxclcdt3", "1", "请输入商品分类", "cbb2"},
        {1, "可乐", "饮料", "cxclcdt3", "", "请输入有效【提成奖金】", "cxclcdt3"},
        {3, "可乐", "饮料", "cxclcdt1", "3,5", "请输入有效【零售价格】", "cxclcdt1"},
        {2, "可乐", "饮料", "cxclcdt5", "1x", "请输入有效【库存下限】", "cxclcdt5"},
        {2, "可乐", "饮料", "cxtxtdt12", "99999999999", "请输入有效【单品积分比例】", "cxtxtdt12"},
        {5, " ", "饮料", "cxclcdt7", "5", "请输入商品名称", "cxtxtdt1"},
        {5, "矿泉水", "", "cxclcdt7", "5", "请输入商品分类", "cbb2"},
        {5, "矿泉水", "饮料", "cxtxtdt10", "", "请输入存放仓库", "cxtxtdt10"},
        {5, "矿泉水", "饮料", "cxclcdt6", "abc", "请输入有效【初始进价】", "cxclcdt6"},
        {4, "矿泉水", "饮料", "cxclcdt7", "0", "请输入增加数量", "cxclcdt7"},
        {4, "矿泉水", "饮料", "cxclcdt7", "", "请输入增加数量", "cxclcdt7"}, // empty reads "0"
    };
    db().execute("insert into t_goods_info (goodsid, goods, class, tm) values (1,'可乐','饮料','690')");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.message);
        db().execute("delete from t_price_cl");
        onGoods(1);
        auto w = open(c.mode);
        fillGoods(*w, c.name, c.category);
        w->cxtxtdt10->setText("总仓");
        SetText(w.get(), "cxclcdt7", "5");
        if (QString(c.box) == "cxtxtdt10")
            w->cxtxtdt10->setText(c.text);
        else
            SetText(w.get(), c.box, c.text);
        // Leaving the form on page 1 checks that a refusal switches back to the page holding the
        // offending box.
        w->rzpgcntrl1->setCurrentIndex(1);
        msgs.clear();
        Click(w.get(), "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_EQ(w->rzpgcntrl1->currentIndex(), 0);
        EXPECT_TRUE(Focused(FindControl(w.get(), c.focus)));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->cxtxtdt1->text(), c.name);
        EXPECT_EQ(rows("jgclid||jgcl", "t_price_cl"), "1零售价,2会员价");
        EXPECT_EQ(rows("goodsid||goods", "t_goods_info"), "1可乐");
        // A refused save leaves no price, stock, bill or partner row behind.
        EXPECT_EQ(
            count("t_goods_price") + count("t_stock") + count("t_bill_header") + count("t_company_info"), 0);
    }
}

TEST_F(GoodsWhTest, NewGoodsAreStoredTrimmedWithTheirTwoPricesAndTheNextKeepsTheSharedBoxes) {
    addStrategies();
    auto w = open(1);
    fillGoods(*w, " 可口 可乐 ", " 饮料 ");
    SetText(w.get(), "cxtxtdt6", " 690 ");
    SetText(w.get(), "cxtxtdt2", "330ml");
    SetText(w.get(), "cxtxtdt4", "罐");
    SetText(w.get(), "cxtxtdt8", "红");
    SetText(w.get(), "cxtxtdt5", "太古");
    SetText(w.get(), "cxtxtdt7", "K1");
    SetText(w.get(), "cxclcdt6", "1.5");
    SetText(w.get(), "cxclcdt7", "3");
    // The retail price is stored rounded to six decimals, 3.123457, while the box keeps the typed
    // text.
    SetText(w.get(), "cxclcdt1", "3.1234567");
    SetText(w.get(), "cxclcdt2", "2.8");
    SetText(w.get(), "cxclcdt3", "0.2");
    SetText(w.get(), "cxclcdt4", "100");
    SetText(w.get(), "cxclcdt5", "5");
    // An empty points box is stored as dpjf 0.
    SetText(w.get(), "cxtxtdt12", "");
    SetText(w.get(), "cxtxtdt11", "A-1");
    SetText(w.get(), "cxtxtdt3", "冷藏");
    SetChecked(w.get(), "cxchckbx1", true);
    SetChecked(w.get(), "cxchckbx2", true);
    Click(w.get(), "btn1");

    EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
    EXPECT_EQ(w->windowTitle(), "新增商品");
    // Name and category are trimmed, but the inner space is kept. pym kkkl is derived from the
    // name. Limits, costs and commission are stored as reals: 100.0, 1.5, 0.2.
    EXPECT_EQ(
        row("select goodsid||'|'||goods||'|'||pym||'|'||class||'|'||spec||'|'||unit||'|'||company||'|'||"
            "color||'|'||tm||'|'||zbtm||'|'||gtbh||'|'||kcsx||'|'||kcxx||'|'||ckjj||'|'||cksj||'|'||jjtc||"
            "'|'||dpjfqy||'|'||dpjf||'|'||spjr||'|'||spjx||'|'||fkc||'|'||bz from t_goods_info"),
        "1|可口 可乐|kkkl|饮料|330ml|罐|太古|红|690|K1|A-1|100.0|5.0|1.5|3.0|0.2|1|0|1|1|0|冷藏");
    // A new goods stores no picture, and its ty is 0 or null.
    EXPECT_TRUE(scalar("select jpg from t_goods_info").isNull());
    EXPECT_EQ(count("t_goods_info", "coalesce(ty,0)=0"), 1);
    // The two prices refer to jgclid 1 and 2 of the basic strategies.
    EXPECT_EQ(rows("goodsid||jgclid||jgcl||price", "t_goods_price"), "11零售价3.123457,12会员价2.8");
    // The list holds every goods item, on the new one.
    EXPECT_EQ(t_dm->goodsinfo.field("goodsid").asInteger(), 1);

    // Ready for the next item of the same kind.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Focused(w->cxtxtdt1));
    for (QLineEdit* cleared : {w->cxtxtdt1, w->cxtxtdt2, w->cxtxtdt3, w->cxtxtdt4, w->cxtxtdt5, w->cxtxtdt6})
        EXPECT_EQ(cleared->text(), "") << cleared->objectName().toStdString();
    EXPECT_EQ(w->cbb2->currentText(), "");
    EXPECT_EQ(w->cxclcdt6->text(), "0");
    EXPECT_EQ(w->cxclcdt7->text(), "0");
    EXPECT_FALSE(w->cxchckbx1->isChecked() || w->cxchckbx2->isChecked());
    // zbtm and the retail price stay in the form for the next item.
    EXPECT_EQ(w->cxtxtdt7->text(), "K1");
    EXPECT_EQ(w->cxclcdt1->text(), "3.1234567");

    fillGoods(*w, "雪碧", "饮料");
    msgs.clear();
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
    // Goods 2 carries over zbtm K1, color 红, gtbh A-1, kcsx 100.0, jjtc 0.2 and dpjf 0 from the
    // previous form. Its ckjj is 0.0 because the purchase box was reset after the first save.
    EXPECT_EQ(
        row("select goodsid||zbtm||color||gtbh||kcsx||jjtc||dpjf||ckjj from t_goods_info where goods='雪碧'"),
        "2K1红A-1100.00.200.0");
    // The second goods also gets both basic prices.
    EXPECT_EQ(count("t_goods_price", "goodsid=2"), 2);
}

TEST_F(GoodsWhTest, ANewGoodsJoinsTheListWithoutReadingTheWholeTable) {
    addCola();
    db().execute("insert into t_goods_info (goodsid, goods, class) values (2,'雪碧','饮料'), (3,'毛巾','日用')");
    DataSet& list = t_dm->goodsinfo;
    PagedHold hold(&list);
    // The list is filtered to 饮料, so it holds two of the three goods.
    list.reopen("select * from t_goods_info where class=:a", {{"a", "饮料"}});
    ASSERT_EQ(list.recordCount(), 2);
    auto w = open(1);
    fillGoods(*w, "芬达", "饮料");
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
    // The list's two rows and the new one, on the new one; 毛巾 stays out.
    EXPECT_EQ(list.recordCount(), 3);
    EXPECT_EQ(list.field("goods").asString(), "芬达");
    EXPECT_EQ(list.fieldAt(0, "goods").asString(), "可乐");
    EXPECT_EQ(count("t_goods_info", "1=1"), 4);
}

TEST_F(GoodsWhTest, TheFirstSaveCreatesTheBasicStrategiesItsPricesReferTo) {
    auto w = open(1);
    fillGoods(*w, "可乐", "饮料");
    SetText(w.get(), "cxclcdt1", "3");
    SetText(w.get(), "cxclcdt2", "2.5");
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
    EXPECT_EQ(rows("jgclid||jgcl", "t_price_cl"), "1零售价,2会员价");
    // The prices refer to jgclid 1 and 2, the strategies this same save created. The typed 3 is
    // stored as 3.0.
    EXPECT_EQ(rows("goodsid||jgclid||jgcl||price", "t_goods_price"), "11零售价3.0,12会员价2.5");
}

TEST_F(GoodsWhTest, AnEditRewritesTheGoodsKeepsItsHiddenFlagAndAddsTheMissingPrice) {
    addCola();
    // A picture and its jpgbs are set so the edit can be shown to leave them alone.
    db().execute("update t_goods_info set jpg=x'ffd8', jpgbs='9'");
    db().execute("insert into t_goods_info (goodsid, goods, class) values (2,'雪碧','饮料')");
    onGoods(1);
    auto w = open(2);
    SetText(w.get(), "cxtxtdt1", "可口可乐 ");
    SetText(w.get(), "cxclcdt1", "4");
    SetText(w.get(), "cxclcdt2", "3.8");
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
    EXPECT_EQ(w->windowTitle(), "修改商品");
    EXPECT_TRUE(w->isVisible());
    // The box keeps the untrimmed text; only the stored name is trimmed.
    EXPECT_EQ(w->cxtxtdt1->text(), "可口可乐 ");
    // The expected string breaks down as: name trimmed to 可口可乐, pym recomputed as kkkl, fkc 1 and
    // spjr 1 kept, ckjj 1.23 (the box's two-decimal text rather than 1.234), cksj 3.0, and the
    // picture FFD8 with jpgbs 9 unchanged.
    EXPECT_EQ(
        row("select goods||pym||fkc||spjr||ckjj||cksj||hex(jpg)||jpgbs from t_goods_info where goodsid=1"),
        "可口可乐kkkl111.233.0FFD89");
    EXPECT_EQ(row("select goods from t_goods_info where goodsid=2"), "雪碧");
    // The existing 零售价 row is rewritten to 4.0, and the missing 会员价 row is added with jgclid 2.
    EXPECT_EQ(rows("jgclid||jgcl||price", "t_goods_price where goodsid=1"), "1零售价4.0,2会员价3.8");
}

TEST_F(GoodsWhTest, ACopyIsANewGoodsItemAndClosesTheWindow) {
    addCola();
    db().execute("update t_goods_info set jpg=x'ffd8', jpgbs='9'");
    db().execute("insert into t_goods_price (goodsid, jgclid, jgcl, price) values (1,2,'会员价',3.2)");
    onGoods(1);
    auto w = open(3);
    SetText(w.get(), "cxtxtdt2", "500ml");
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
    // Unlike add and change, a copy closes the dialog with Accepted.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // The copy becomes goodsid 2 with the edited spec and carries over fkc, spjr and zbtm; goods 1
    // keeps 330ml.
    EXPECT_EQ(row("select goods||spec||fkc||spjr||zbtm from t_goods_info where goodsid=2"), "可乐500ml11K1");
    EXPECT_EQ(row("select spec from t_goods_info where goodsid=1"), "330ml");
    // Both prices of goods 1 are copied.
    EXPECT_EQ(rows("jgcl||price", "t_goods_price where goodsid=2"), "零售价3.5,会员价3.2");
}

TEST_F(GoodsWhTest, AFailedSaveRollsBackAndNamesTheOperation) {
    addCola();
    db().execute(
        "create trigger t_fail before insert on t_goods_price begin select raise(abort, 'disk'); end");
    const struct {
        int mode;
        const char* message;
    } cases[] = {{1, "新增失败！"}, {2, "初始化新增失败！"}, {3, "新增失败！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        onGoods(1);
        auto w = open(c.mode);
        fillGoods(*w, "百事", "饮料");
        SetText(w.get(), "cxclcdt2", "3");
        msgs.clear();
        Click(w.get(), "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->cxtxtdt1->text(), "百事");
        EXPECT_EQ(rows("goodsid||goods", "t_goods_info"), "1可乐");
        // The list shows what the database holds.
        EXPECT_EQ(t_dm->goodsinfo.recordCount(), 1);
        EXPECT_EQ(t_dm->goodsinfo.field("goods").asString(), "可乐");
    }
}

TEST_F(GoodsWhTest, PickersFillTheirBoxesAndKeysFollowTheBoxes) {
    // Each tree gets a root 全部 and a single child, so the picker finds exactly one node by name.
    TreeTable(GoodsCategoryTree(), db()).add("全部", "", "");
    TreeTable(GoodsCategoryTree(), db()).add("饮料", "全部", "");
    TreeTable(WarehouseTree(), db()).add("全部", "", "");
    TreeTable(WarehouseTree(), db()).add("总仓", "全部", "");
    // Builds a handler that selects the named node and confirms with btn5. A failed ASSERT stops
    // only the handler.
    const auto pick = [](const QString& node) {
        return [node](Tt_flwh& f) {
            const auto found = f.tv1->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1);
            f.tv1->setCurrentItem(found.first());
            Click(&f, "btn5");
        };
    };
    auto w = open(5);
    modals.on<Tt_flwh>(pick("饮料"));
    PressKey(w.get(), "cbb2", Qt::Key_Return); // empty: opens the category picker
    // The category picker runs with flwh_mode 5, and the warehouse picker below runs with 8.
    EXPECT_EQ(flwh_mode, 5);
    EXPECT_EQ(w->cbb2->currentText(), "饮料");
    // A letter typed into a filled category box is ignored, while Backspace clears the box.
    PressKey(w.get(), "cbb2", Qt::Key_A);
    EXPECT_EQ(w->cbb2->currentText(), "饮料");
    PressKey(w.get(), "cbb2", Qt::Key_Return); // filled: moves on
    EXPECT_TRUE(Focused(w->cxtxtdt7));
    PressKey(w.get(), "cbb2", Qt::Key_Backspace);
    EXPECT_EQ(w->cbb2->currentText(), "");

    modals.on<Tt_flwh>(pick("总仓"));
    Click(w.get(), "btn3");
    EXPECT_EQ(flwh_mode, 8);
    EXPECT_EQ(w->cxtxtdt10->text(), "总仓");
    EXPECT_TRUE(Focused(w->cxclcdt1));
    // Return in the warehouse box also moves focus to the retail price box.
    PressKey(w.get(), "cxtxtdt10", Qt::Key_Return);
    EXPECT_TRUE(Focused(w->cxclcdt1));

    modals.on<Tt_company_info>([](Tt_company_info& partners) {
        // The partner list opens with companyinfo_mode 15. HandOver delivers the pick, and only
        // its name is checked afterwards.
        EXPECT_EQ(companyinfo_mode, 15);
        HandOver(&partners, PartnerPick{15, 9, "远方供应商"});
    });
    Click(w.get(), "btn5");
    EXPECT_EQ(modals.opened, (QStringList{"Tt_flwh", "Tt_flwh", "Tt_company_info"}));
    EXPECT_EQ(w->cxtxtdt13->text(), "远方供应商");

    // Return moves focus from supplier to purchase price, from commission to the save button, and
    // from retail to member price.
    PressKey(w.get(), "cxtxtdt13", Qt::Key_Return);
    EXPECT_TRUE(Focused(w->cxclcdt6));
    PressKey(w.get(), "cxclcdt3", Qt::Key_Return);
    EXPECT_TRUE(Focused(w->btn1));
    PressKey(w.get(), "cxclcdt1", Qt::Key_Return);
    EXPECT_TRUE(Focused(w->cxclcdt2));
    w->cxtxtdt12->clear();
    w->cxtxtdt12->setFocus();
    // Only digits enter the points box; a, - and . are dropped.
    QTest::keyClicks(w->cxtxtdt12, "a1-2.");
    EXPECT_EQ(w->cxtxtdt12->text(), "12");
}

TEST_F(GoodsWhTest, TheBarcodeCheckFillsTheWindowFromAStoredGoodsItem) {
    addCola();
    db().execute("update t_goods_info set jpg=x'ffd8', jpgbs='9'");
    // Goods 2 is stored with an empty barcode.
    db().execute(
        "insert into t_goods_info (goodsid, goods, class, tm, ckjj) values (2,'无码货','杂货','',2)");
    auto w = open(4);
    SetText(w.get(), "cxclcdt7", "12");

    SetText(w.get(), "cxtxtdt6", "777");
    PressKey(w.get(), "cxtxtdt6", Qt::Key_Tab); // leaving the box checks it
    // An unknown barcode only retitles the window for a new goods; nothing is filled.
    EXPECT_EQ(w->windowTitle(), "新品采购入库");
    EXPECT_EQ(w->cxtxtdt1->text(), "");

    SetText(w.get(), "cxtxtdt6", " 690");
    // btn4 runs the same check, and the barcode is trimmed first, so " 690" finds 可乐. The typed
    // quantity 12 survives the fill. Prices come from t_goods_price: 3.50, and 0.00 for the
    // missing 会员价. The stored picture is not loaded.
    Click(w.get(), "btn4");
    EXPECT_EQ(w->windowTitle(), "库存新增");
    EXPECT_EQ(w->cxtxtdt1->text(), "可乐");
    EXPECT_EQ(w->cbb2->currentText(), "饮料");
    EXPECT_EQ(w->cxclcdt6->text(), "1.23");
    EXPECT_EQ(w->cxclcdt7->text(), "12");
    EXPECT_EQ(w->cxclcdt1->text(), "3.50");
    EXPECT_EQ(w->cxclcdt2->text(), "0.00");
    EXPECT_EQ(w->cxtxtdt12->text(), "2");
    EXPECT_EQ(w->cxtxtdt9->text(), "1");
    EXPECT_FALSE(w->cxtxtdt9->isVisible());
    EXPECT_TRUE(w->picture().isNull());
    EXPECT_EQ(w->rzgrpbx2->title(), "库存新增与定价");

    // An empty barcode finds the goods stored without one.
    w->cxtxtdt6->setFocus();
    SetText(w.get(), "cxtxtdt6", "");
    // Focus arriving with a tab reason is what starts the check here, and it finds goods 2 without
    // showing any message.
    w->cxtxtdt1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->cxtxtdt1->text(), "无码货");
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(GoodsWhTest, AFirstAndASecondStockInOfADayBuildOneDocument) {
    auto w = open(5);
    fillStockIn(*w, "", "2.5", "10");
    SetText(w.get(), "cxtxtdt3", " 首批 ");
    // This is the day's first stock-in: 10 units at 2.5 with no supplier given.
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
    EXPECT_EQ(w->windowTitle(), "采购入库");

    // The goods is created from the form along with its two prices. The amount 10 × 2.5 = 25.0
    // goes into stock, the warehouse row and t_jxc.
    EXPECT_EQ(row("select goodsid||goods||pym||tm||ckjj||cksj||bz from t_goods_info"),
              "1矿泉水kqs69012.53.5首批");
    EXPECT_EQ(rows("jgcl||price", "t_goods_price where goodsid=1"), "零售价3.5,会员价3.0");
    EXPECT_EQ(row("select total||'|'||amount||'|'||price from t_stock where goodsid=1"), "10.0|25.0|2.5");
    EXPECT_EQ(row("select store||'|'||total||'|'||amount||'|'||price from t_store"), "总仓|10.0|25.0|2.5");
    // With no supplier given, a temporary supplier is created under class 供应商, and that class is
    // itself created under the root 全部.
    EXPECT_EQ(rows("khmc||'<'||coalesce(ParentName,'')||IsBase", "t_kh_class"), "全部<1,供应商<全部0");
    // The supplier owes 25.0 and has 25.0 paid, so nothing is left unpaid.
    EXPECT_EQ(
        row("select companyid||companyinfo||khmc||pym||bz||amountyf||'|'||yfyjs||'|'||coalesce(yfwjs,'-') "
            "from t_company_info"),
        "1临时供应商供应商lsgys系统默认临时账号25.0|25.0|-");
    EXPECT_EQ(row("select totalcg||'|'||amountcg||'|'||total||'|'||amount from t_jxc where goodsid=1"),
              "10.0|25.0|10.0|25.0");
    EXPECT_EQ(row("select packno||'|'||zjjj||'|'||zdjj||'|'||zgjj||'|'||pjcb from t_packno where goodsid=1"),
              "1|2.5|2.5|2.5|2.5");
    // The header and detail rows carry the day at midnight as fsrq and the clock time as czrq. The
    // detail also holds the month in tjyf and the trimmed remark.
    EXPECT_EQ(
        row("select bseqid||ywlx||companyid||'|'||amount||'|'||userid||jbrid||'|'||fsrq||'|'||czrq||'|'||"
            "coalesce(yjs,'-') from t_bill_header"),
        "1购进入库1|25.0|11|2024-03-31 00:00:00|2024-03-31 10:00:00|-");
    EXPECT_EQ(
        row("select bseqid||goodsid||ywlx||companyid||'|'||price||'|'||total||'|'||amount||'|'||userid||"
            "jbrid||store||'|'||fsrq||'|'||czrq||'|'||tjyf||bz from t_bill_detail"),
        "11购进入库1|2.5|10.0|25.0|11总仓|2024-03-31 00:00:00|2024-03-31 10:00:00|2024-03首批");
    // The settlement row records the payable 25.0 as fully paid: yjs 25.0, wjs 0.0.
    EXPECT_EQ(
        row("select jsbseqid||jslx||ywlx||bseqid||companyid||companyinfo||'|'||amount||'|'||jsamount||'|'||"
            "yjs||'|'||wjs||'|'||userid||jbrid||'|'||fsrq||'|'||czrq from t_js_detail"),
        "1应付购进入库11临时供应商|25.0|25.0|25.0|0.0|11|2024-03-31 00:00:00|2024-03-31 10:00:00");
    // The cash payment appears in t_sz_detail as an expense through 现金 and in t_yh_detail as
    // -25.0.
    EXPECT_EQ(
        row("select szlb||szxm||jsbseqid||companyid||'|'||zc||zczh||'|'||jsfs||'|'||jbrid||'|'||amount||"
            "'|'||bseqid||'|'||yhje||'|'||userid||'|'||fsrq||'|'||kprq||'|'||bz from t_sz_detail"),
        "支出支付货款11|25.0现金||1|25.0|1|0.0|1|2024-03-31 00:00:00|2024-03-31 00:00:00|首批");
    EXPECT_EQ(row("select yhname||'|'||zc||'|'||amount from t_yh_detail"), "现金|25.0|-25.0");

    // Ready for the next stock-in: the warehouse and supplier stay.
    EXPECT_TRUE(Focused(w->cxtxtdt1));
    EXPECT_EQ(w->cxtxtdt1->text() + w->cxtxtdt6->text() + w->cbb2->currentText(), "");
    EXPECT_EQ(w->cxclcdt6->text() + w->cxclcdt7->text(), "00");
    EXPECT_EQ(w->cxtxtdt10->text(), "总仓");

    // The same goods again, later the same day and at another price: the item and its prices stay as they
    // are.
    SetTestNow(QDateTime(QDate(2024, 3, 31), QTime(15, 30, 0)));
    // 10 more units at 3 add 30.0.
    fillStockIn(*w, "", "3", "10");
    SetText(w.get(), "cxclcdt1", "9.9");
    msgs.clear();
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
    EXPECT_EQ(count("t_goods_info"), 1);
    EXPECT_EQ(rows("jgcl||price", "t_goods_price where goodsid=1"), "零售价3.5,会员价3.0");
    // 10 + 10 = 20 units worth 25 + 30 = 55.0 give an average price of 55 / 20 = 2.75.
    EXPECT_EQ(row("select total||'|'||amount||'|'||price from t_stock"), "20.0|55.0|2.75");
    EXPECT_EQ(row("select total||'|'||amount||'|'||price from t_store"), "20.0|55.0|2.75");
    EXPECT_EQ(row("select amountyf||'|'||yfyjs from t_company_info"), "55.0|55.0");
    EXPECT_EQ(row("select totalcg||'|'||amountcg||'|'||total||'|'||amount from t_jxc"),
              "20.0|55.0|20.0|55.0");
    // Pack 2 records the latest cost 3.0, the lowest 2.5, the highest 3.0 and the average 2.75.
    EXPECT_EQ(row("select packno||'|'||zjjj||'|'||zdjj||'|'||zgjj||'|'||pjcb from t_packno"),
              "2|3.0|2.5|3.0|2.75");
    // There is still one header for the day, grown to 55.0. Each stock-in keeps its own detail row
    // with its own time, while the single settlement, expense and cash rows grow to 55.0.
    EXPECT_EQ(rows("bseqid||'|'||amount||'|'||fsrq||'|'||czrq", "t_bill_header"),
              "1|55.0|2024-03-31 00:00:00|2024-03-31 00:00:00");
    EXPECT_EQ(rows("bseqid||'|'||amount||'|'||czrq", "t_bill_detail", ";"),
              "1|25.0|2024-03-31 10:00:00;1|30.0|2024-03-31 15:30:00");
    EXPECT_EQ(rows("jsbseqid||'|'||amount||'|'||jsamount||'|'||yjs||'|'||czrq", "t_js_detail"),
              "1|55.0|55.0|55.0|2024-03-31 15:30:00");
    EXPECT_EQ(rows("jsbseqid||'|'||zc||'|'||amount||'|'||kprq", "t_sz_detail"),
              "1|55.0|55.0|2024-03-31 00:00:00");
    EXPECT_EQ(row("select zc||'|'||amount from t_yh_detail"), "55.0|-55.0");
}

TEST_F(GoodsWhTest, TheStockInArithmetic) {
    // Goods 1 is stocked already; a stock-in finds it by barcode, name, specification, unit and maker.
    struct Case {
        const char* price;
        const char* quantity;
        const char* stockBefore; // total, amount; empty: no stock row
        const char* stock;
        const char* money; // header amount | partner payable | cash balance
    } cases[] = {
        {"3", "10", "10,20.004", "20.0|50.0|2.5", "30.0|30.0|-30.0"},
        {"5", "-2", "", "-2.0|-10.0|5.0", "-10.0|-10.0|10.0"},
        {"5", "-2", "2,10", "0.0|0.0|0.0", "-10.0|-10.0|10.0"},
        {"0.333333", "3", "", "3.0|0.999999|0.333333", "0.999999|0.999999|-0.999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " x " + c.quantity);
        // Every table a stock-in touches is emptied, so each case starts from the goods row alone.
        for (const char* table :
             {"t_goods_info", "t_stock", "t_store", "t_company_info", "t_bill_header", "t_bill_detail",
              "t_js_detail", "t_sz_detail", "t_yh_detail", "t_jxc", "t_packno"})
            db().execute(QString("delete from ") + table);
        db().execute("insert into t_goods_info (goodsid, goods, class, tm, spec, unit, company) values "
                     "(1,'矿泉水','饮料','6901','550ml','瓶','农夫')");
        if (*c.stockBefore) {
            const QStringList v = QString(c.stockBefore).split(',');
            db().execute("insert into t_stock (goodsid, total, amount, price) values (1,:t,:a,2)",
                         {{"t", v[0].toDouble()}, {"a", v[1].toDouble()}});
            db().execute(
                "insert into t_store (store, goodsid, total, amount, price) values ('总仓',1,:t,:a,2)",
                {{"t", v[0].toDouble()}, {"a", v[1].toDouble()}});
        }
        auto w = open(5);
        fillStockIn(*w, "", c.price, c.quantity);
        msgs.clear();
        Click(w.get(), "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
        EXPECT_EQ(count("t_goods_info"), 1);
        EXPECT_EQ(row("select total||'|'||amount||'|'||price from t_stock"), c.stock);
        EXPECT_EQ(row("select total||'|'||amount||'|'||price from t_store"), c.stock);
        // The stock's average price matches the pack's pjcb.
        EXPECT_EQ(row("select price from t_stock"), row("select pjcb from t_packno"));
        // Each of the three tables holds one row, so the cross join yields exactly one line.
        EXPECT_EQ(
            row("select h.amount||'|'||c.amountyf||'|'||y.amount from t_bill_header h, t_company_info c, "
                "t_yh_detail y"),
            c.money);
    }
}

TEST_F(GoodsWhTest, AStockInOnlyGrowsTheDaysPurchaseReceiptAndKeepsTheCashBookWithTheAccount) {
    db().execute("insert into t_company_info (companyid, companyinfo, khmc, amountyf, yfyjs) values "
                 "(4,'甲公司','供应商',100,0)");
    // The day's documents of this supplier: a purchase return, and a purchase receipt posted unpaid.
    db().execute("insert into t_bill_header (bseqid, ywlx, companyid, amount, fsrq) values "
                 "(6,'购进退货',4,-5,'2024-03-31 00:00:00'), (7,'购进入库',4,100,'2024-03-31 00:00:00')");
    auto w = open(5);
    // The supplier name is trimmed before it is matched to supplier 4.
    fillStockIn(*w, " 甲公司 ", "2", "10");
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
    // The stock-in of 20.0 grows receipt 7 from 100 to 120 and leaves return 6 unchanged.
    EXPECT_EQ(rows("bseqid||ywlx||amount", "t_bill_header"), "6购进退货-5.0,7购进入库120.0");
    EXPECT_EQ(row("select bseqid||companyid from t_bill_detail"), "74");
    // The payment settles only the new 20.0 against receipt 7. The payable becomes 120.0 with 20.0
    // paid, so the earlier 100 stays unpaid.
    EXPECT_EQ(row("select jsbseqid||'|'||bseqid||companyinfo||'|'||amount from t_js_detail"),
              "1|7甲公司|20.0");
    EXPECT_EQ(row("select jsbseqid||'|'||bseqid||'|'||zc||'|'||amount from t_sz_detail"), "1|7|20.0|20.0");
    EXPECT_EQ(row("select zc||'|'||amount from t_yh_detail"), "20.0|-20.0");
    EXPECT_EQ(row("select amountyf||'|'||yfyjs from t_company_info"), "120.0|20.0");

    // Another day starts another document.
    SetTestNow(QDateTime(QDate(2024, 4, 1), QTime(9, 0, 0)));
    // One unit at 2 on the next day opens header 8 and a second settlement row.
    fillStockIn(*w, "甲公司", "2", "1");
    Click(w.get(), "btn1");
    EXPECT_EQ(rows("bseqid||'|'||amount||'|'||fsrq", "t_bill_header where bseqid>7"),
              "8|2.0|2024-04-01 00:00:00");
    EXPECT_EQ(rows("jsbseqid||'|'||bseqid", "t_js_detail"), "1|7,2|8");
}

TEST_F(GoodsWhTest, ATypedSupplierIsCreatedUnderItsClassAndNamedInTheJournal) {
    TreeTable(PartnerClassTree(), db()).add("全部", "", "");
    auto w = open(4);
    // Only the root class exists beforehand. The stock-in adds class 供应商 under it, plus a supplier
    // named exactly as typed, with its inner space kept and pym ysx.
    fillStockIn(*w, "乙 商行", "1", "1");
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"保存成功！"});
    EXPECT_EQ(row("select companyid||companyinfo||khmc||pym||coalesce(bz,'-') from t_company_info"),
              "1乙 商行供应商ysx-");
    EXPECT_EQ(rows("khmc", "t_kh_class"), "全部,供应商");
    EXPECT_EQ(row("select companyinfo from t_js_detail"), "乙 商行");
}

TEST_F(GoodsWhTest, AFailedStockInLeavesNoTraceButTheStrategies) {
    const struct {
        const char* name;
        const char* setup;
    } cases[] = {
        {"a failing write",
         "create trigger t_fail before insert on t_yh_detail begin select raise(abort,'x'); end"},
        // A check that only the commit makes: the success message must not come first.
        {"a failing commit", "create trigger t_fail after insert on t_bill_detail begin insert into t_child "
                             "values (99); end"},
    };
    // With foreign keys on, the deferred reference lets an insert into t_child pass until commit,
    // where the missing parent 99 makes the commit fail.
    db().execute("pragma foreign_keys=on");
    db().execute("create table t_parent (id integer primary key)");
    db().execute("create table t_child (pid integer references t_parent(id) deferrable initially deferred)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute("drop trigger if exists t_fail");
        db().execute(c.setup);
        auto w = open(5);
        fillStockIn(*w, "", "2.5", "10");
        msgs.clear();
        Click(w.get(), "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{"入库失败！"});
        // In both cases the transaction is ended and every touched table is empty. Only the two
        // basic strategies remain. The form keeps what was typed, and the list matches the empty
        // goods table.
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(count("t_price_cl"), 2);
        for (const char* table :
             {"t_goods_info", "t_goods_price", "t_stock", "t_store", "t_company_info", "t_kh_class", "t_jxc",
              "t_packno", "t_bill_header", "t_bill_detail", "t_js_detail", "t_sz_detail", "t_yh_detail"})
            EXPECT_EQ(count(table), 0) << table;
        EXPECT_EQ(w->cxtxtdt1->text(), "矿泉水");
        EXPECT_EQ(w->cxclcdt7->text(), "10");
        EXPECT_EQ(t_dm->goodsinfo.recordCount(), 0);
    }
}

} // namespace
