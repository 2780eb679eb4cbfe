#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "reports/stockmoves.h"
#include "rules/settings.h"
#include "support/report_fixture.h"
#include "ui/modes.h"

namespace {

class StockMovesTest : public ReportTest {
protected:
    // Goods ids 12 and 120 share a prefix, and the exact "12" searches must tell them apart.
    void SetUp() override {
        ReportTest::SetUp();
        db().execute("insert into t_goods_class (class,parentname,isbase) values ('全部','',1),('食品','全部',0),"
                     "('饮料','食品',0)");
        db().execute("insert into t_goods_info (goodsid,goods,pym,class) values (12,'可乐','kl','饮料'),"
                     "(120,'雪碧','xb','饮料'),(7,'苹果','pg','食品')");
        // The memo names the line, so every list shows which lines it holds.
        const struct {
            int line;
            const char* ywlx;
            const char* day;
            int goodsid;
            const char* store;
            double total, price;
        } lines[] = {
            {1, "盘点盈亏", "2024-03-31", 12, "甲库", 2, 5},   {2, "盘点盈亏", "2024-03-31", 12, "甲库", -2, 5},
            {3, "盘点盈亏", "2024-03-31", 7, "甲库", -1, 3},   {4, "盘点盈亏", "2024-03-15", 7, "甲库", 4, 3},
            {5, "库存报溢", "2024-03-31", 120, "甲库", 3, 2},  {6, "异动移出", "2024-03-31", 12, "甲库", -4, 5},
            {7, "异动移入", "2024-03-31", 12, "乙库", 4, 5},   {8, "异动入库", "2024-03-31", 7, "甲库", 2, 1},
            {9, "异动入库", "2024-03-31", 7, "甲库", 3, 1},    {10, "异动出库", "2024-03-31", 12, "甲库", -3, 10},
            {11, "购进调价", "2024-03-31", 120, "甲库", 10, -0.5}, {12, "零售出库", "2024-03-31", 12, "甲库", 1, 3},
            {13, "异动入库", "2024-03-15", 7, "甲库", 1, 1},
        };
        for (const auto& l : lines)
            db().execute("insert into t_bill_detail (bseqid,ywlx,fsrq,goodsid,store,total,price,amount,bz) "
                         "values (:s,:y,:f,:g,:w,:t,:p,:a,:m)",
                         {{"s", l.line},
                          {"y", l.ywlx},
                          {"f", QString::fromLatin1(l.day) + " 00:00:00"},
                          {"g", l.goodsid},
                          {"w", l.store},
                          {"t", l.total},
                          {"p", l.price},
                          {"a", l.total * l.price},
                          {"m", QString::number(l.line)}});
    }

    // Memos are sorted by integer value, so "10" comes after "9" rather than after "1".
    static QStringList lines(ReportWindow& w) {
        QStringList out;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r) out << w.cxgrd1->cellText(r, "bz");
        std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return out;
    }
    // goodsid:数量:金额 per summary row, by goods id.
    static QStringList totals(ReportWindow& w) {
        QStringList out;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            out << w.cxgrd1->cellText(r, "goodsid") + ':' + w.cxgrd1->cellText(r, "sl") + ':' +
                       w.cxgrd1->cellText(r, "je");
        out.sort();
        return out;
    }
    // Returns -1 when no row holds the goods id.
    static int rowOf(ReportWindow& w, const QString& goodsid) {
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            if (w.cxgrd1->cellText(r, "goodsid") == goodsid) return r;
        return -1;
    }
};

TEST_F(StockMovesTest, SummariesTotalTodayPerGoodsAndDrillIntoTheirLinesOverThePickersPeriod) {
    // mode points at the global the drilled list is opened with. totals and footers describe
    // today's summary. drilled lists the lines of drillGoods over the month.
    struct Case {
        Make summary;
        QString lineList;
        int* mode;
        QStringList totals; // today's
        QStringList footers; // 记录, 数量, 金额
        QString drillGoods;
        QStringList drilled; // the month's lines of that goods
    } cases[] = {
        // Gains and losses of goods 12 cancel; goods 7 shows the loss.
        {make<Tt_check_ck_hz>(), "Tt_check_ck_detail", &checkckdetail_mode, {"12:0.00:0.00", "7:-1.00:-3.00"},
         {"记录:2", "-1.00", "-3.00"}, "7", {"3", "4"}},
        {make<Tt_check_rk_hz>(), "Tt_check_rk_detail", &checkrkdetail_mode, {"120:3.00:6.00"},
         {"记录:1", "3.00", "6.00"}, "120", {"5"}},
        // Both lines of a transfer net to 0; the drill shows them both.
        {make<Tt_store_yd_hz>(), "Tt_store_yd_detail", &storeyddetail_mode, {"12:0.00:0.00"},
         {"记录:1", "0.00", "0.00"}, "12", {"6", "7"}},
        // Two receipts of one goods are one row.
        {make<Tt_yd_rk_hz>(), "Tt_yd_rk_detail", &ydrkdetail_mode, {"7:5.00:5.00"}, {"记录:1", "5.00", "5.00"}, "7",
         {"8", "9", "13"}},
        {make<Tt_yd_ck_hz>(), "Tt_yd_ck_detail", &ydckdetail_mode, {"12:-3.00:-30.00"},
         {"记录:1", "-3.00", "-30.00"}, "12", {"10"}},
        {make<Tt_buy_tj_hz>(), "Tt_buy_tj_detail", &buytjdetail_mode, {"120:10.00:-5.00"},
         {"记录:1", "10.00", "-5.00"}, "120", {"11"}},
    };
    for (const Case& c : cases) {
        const std::string what = c.lineList.toStdString();
        std::unique_ptr<ReportWindow> w = c.summary();
        w->show();
        EXPECT_EQ(totals(*w), c.totals) << what;
        EXPECT_EQ((QStringList{Footer(w.get(), "cxgrd1", "goods"), Footer(w.get(), "cxgrd1", "sl"),
                               Footer(w.get(), "cxgrd1", "je")}),
                  c.footers)
            << what;

        // The month in the pickers without 查询: the summary keeps today's rows, the drill takes the month.
        SetText(w.get(), "cbb1", "本月");
        QStringList seen;
        // The handler records the opened dialog's lines while it is shown. The cast relies on the
        // detail list being a ReportWindow.
        modals.on(c.lineList, [&](QDialog& d) { seen = lines(static_cast<ReportWindow&>(d)); });
        *c.mode = 0;
        DoubleClickRow(w->cxgrd1, rowOf(*w, c.drillGoods), 1);
        EXPECT_EQ(modals.opened, QStringList{c.lineList}) << what;
        EXPECT_EQ(*c.mode, 2) << what;
        EXPECT_EQ(seen, c.drilled) << what;
        EXPECT_EQ(totals(*w), c.totals) << what;
        EXPECT_TRUE(msgs.entries.isEmpty()) << what << ": " << msgs.last().toStdString();
        // Cleared per case so the next case's opened list starts empty.
        modals.opened.clear();
    }
}

TEST_F(StockMovesTest, ADrillWithoutTheLineListsRightOpensNothing) {
    // The user holds only the two summary rights. The expected messages differ in wording, 管理
    // against 管理员, and each is pinned exactly.
    logInAs(addUser("营业员", {"其它方式出库汇总", "采购调价汇总"}));
    expectDrillsRefused({
        {make<Tt_yd_ck_hz>(), "您没有[其它方式出库明细]权限，请联系系统管理赋予权限"},
        {make<Tt_buy_tj_hz>(), "您没有[采购调价明细]权限，请联系系统管理员赋予权限"},
    });
}

// An empty 代号 box: each list has its own rule for 精确查询, on 查询 and on a click on the tree.
TEST_F(StockMovesTest, EachLineListsEmptyIdRule) {
    // exactQueryLists tells whether an exact search with an empty box lists today's lines on 查询;
    // exactTreeLists tells the same for a tree click. goods12 is the exact search for "12".
    struct Case {
        Make list;
        int* mode;
        QStringList today;
        bool exactQueryLists, exactTreeLists;
        QStringList goods12; // 精确查询 "12"
    } cases[] = {
        {make<Tt_check_ck_detail>(), &checkckdetail_mode, {"1", "2", "3"}, true, true, {"1", "2"}},
        {make<Tt_check_rk_detail>(), &checkrkdetail_mode, {"5"}, true, true, {}},
        {make<Tt_store_yd_detail>(), &storeyddetail_mode, {"6", "7"}, true, false, {"6", "7"}},
        {make<Tt_yd_rk_detail>(), &ydrkdetail_mode, {"8", "9"}, false, false, {}},
        {make<Tt_yd_ck_detail>(), &ydckdetail_mode, {"10"}, false, false, {"10"}},
        {make<Tt_buy_tj_detail>(), &buytjdetail_mode, {"11"}, true, true, {}},
    };
    for (const Case& c : cases) {
        *c.mode = 1;
        // The mode is set to 1 before the window is built, since the windows read it while
        // opening.
        std::unique_ptr<ReportWindow> w = c.list();
        w->show();
        // The window's title label identifies the case in failure output.
        const std::string what = w->cxlbl5->text().toStdString();
        EXPECT_EQ(lines(*w), c.today) << what;
        SetText(w.get(), "cbb2", "按[代号]");

        // 模糊查询 with an empty box lists every line of the period, on 查询 and on the tree alike.
        Click(w.get(), "btn8");
        EXPECT_EQ(lines(*w), c.today) << what;
        ClickTreeNode(w->tv1, "全部");
        EXPECT_EQ(lines(*w), c.today) << what;
        ClickTreeNode(w->tv1, "食品");
        EXPECT_EQ(lines(*w), c.today) << what;

        // The exact cases differ per list. For example, the transfer list lists on 查询 but shows
        // nothing on a tree click, while the other stock-in list shows nothing either way.
        SetChecked(w.get(), "rb2", true);
        Click(w.get(), "btn8");
        EXPECT_EQ(lines(*w), c.exactQueryLists ? c.today : QStringList()) << what << " 查询";
        for (const char* node : {"全部", "食品"}) {
            ClickTreeNode(w->tv1, node);
            EXPECT_EQ(lines(*w), c.exactTreeLists ? c.today : QStringList()) << what << " " << node;
        }
        // Exact "12" keeps only goods 12's lines, so lists whose today lines belong to 120 or 7
        // come back empty.
        SetText(w.get(), "cxtxtdt1", "12");
        Click(w.get(), "btn8");
        EXPECT_EQ(lines(*w), c.goods12) << what;
        EXPECT_TRUE(msgs.entries.isEmpty()) << what << ": " << msgs.last().toStdString();
    }
}

TEST_F(StockMovesTest, CaptionsOfEachWindow) {
    // Every detail list is put in mode 1 once, before any window in the cases is built.
    checkckdetail_mode = checkrkdetail_mode = storeyddetail_mode = ydrkdetail_mode = ydckdetail_mode =
        buytjdetail_mode = 1;
    const QStringList goods = {"代号", "商品名称", "规格", "单位", "厂家/产地"};
    const QStringList summary = goods + QStringList{"颜色", "数量", "金额"};
    // Summaries share one column list: the five goods columns, then colour, quantity and amount.
    // The purchase price change pair keeps 采购 in its title but 购进 in its template name.
    const struct {
        Make window;
        QString title, print, template_, searchCaption, key;
        QStringList columns;
    } cases[] = {
        {make<Tt_check_ck_hz>(), "盈亏汇总", "<盈亏汇总>打印", "盈亏汇总", "", "", summary},
        {make<Tt_check_ck_detail>(), "盘点明细", "<盘点明细>打印", "盘点明细", "查询方式:", "CHECKCKDETAILCHAXUN",
         goods + QStringList{"盘点仓库", "数量", "盘点成本", "盈亏金额", "颜色", "备注"}},
        {make<Tt_check_rk_hz>(), "报溢汇总", "<报溢汇总>打印", "报溢汇总", "", "", summary},
        {make<Tt_check_rk_detail>(), "报溢明细", "<报溢明细>打印", "报溢明细", "查询方式:", "CHECKRKDETAILCHAXUN",
         goods + QStringList{"仓库", "数量", "报溢成本", "报溢金额", "颜色", "备注"}},
        {make<Tt_store_yd_hz>(), "移库调拨汇总", "<移库调拨汇总>打印", "移库调拨汇总", "", "", summary},
        {make<Tt_store_yd_detail>(), "移库调拨明细", "<移库调拨明细>打印", "移库调拨明细", "查询方式:",
         "STOREYDDETAILCHAXUN", goods + QStringList{"仓库", "数量", "移库成本", "金额", "颜色", "备注"}},
        {make<Tt_yd_rk_hz>(), "其它方式入库汇总", "<其它方式入库汇总>打印", "其它方式入库汇总", "", "", summary},
        {make<Tt_yd_rk_detail>(), "其它方式入库明细", "<其它方式入库明细>打印", "其它方式入库明细", "查询方式:",
         "YDRKDETAILCHAXUN", goods + QStringList{"仓库", "入库数量", "入库成本", "入库金额", "颜色", "备注"}},
        {make<Tt_yd_ck_hz>(), "其它方式出库汇总", "<其它方式出库汇总>打印", "其它方式出库汇总", "", "", summary},
        {make<Tt_yd_ck_detail>(), "其它方式出库明细", "<其它方式出库明细>打印", "其它方式出库明细", "查询方式:",
         "YDCKDETAILCHAXUN", goods + QStringList{"出库仓库", "数量", "出库价", "出库金额", "", "备注"}},
        {make<Tt_buy_tj_hz>(), "采购调价汇总", "<采购调价汇总>打印", "购进调价汇总", "", "", summary},
        {make<Tt_buy_tj_detail>(), "采购调价明细", "<采购调价明细>打印", "购进调价明细", "汇总方式:",
         "BUYTJDETAILCHAXUN",
         goods + QStringList{"存放仓库", "数量", "进价", "金额", "供应商", "流水号", "生效日期", "颜色", "备注"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ReportWindow> w = c.window();
        w->show();
        const std::string what = c.title.toStdString();
        QStringList captions;
        // The description's columns are compared by caption, in order. The first column, 代号, must
        // be a merged one.
        for (const GridColumn& col : w->description().columns) captions << col.caption;
        EXPECT_EQ(captions, c.columns) << what;
        EXPECT_TRUE(w->description().columns.first().merge) << what; // 代号
        EXPECT_EQ(w->cxlbl5->text(), c.title);
        EXPECT_EQ(w->N3->text(), c.print);
        EXPECT_EQ(w->description().templateName, c.template_);
        EXPECT_EQ(w->description().searchKey, c.key);
        // Only detail lists have a search caption. The summaries leave it empty, and it is not
        // checked for them.
        if (!c.searchCaption.isEmpty()) {
            EXPECT_EQ(TextOf(w.get(), "lbl5"), c.searchCaption) << what;
        }
        // No window in these pairs has a btn1 child.
        EXPECT_EQ(w->findChild<QWidget*>("btn1"), nullptr) << what;
    }
    EXPECT_TRUE(msgs.entries.isEmpty());
}

// On a workstation without config.ini, 盘点明细 and 报溢明细 save their first search field, which creates the
// file; 移库调拨明细 does not.
TEST_F(StockMovesTest, TheStockTakeAndGainListsSaveTheirFirstSearchField) {
    checkckdetail_mode = checkrkdetail_mode = storeyddetail_mode = 1;
    const struct {
        Make window;
        const char* key;
        bool saves;
    } cases[] = {{make<Tt_check_ck_detail>(), "CHECKCKDETAILCHAXUN", true},
                 {make<Tt_check_rk_detail>(), "CHECKRKDETAILCHAXUN", true},
                 {make<Tt_store_yd_detail>(), "STOREYDDETAILCHAXUN", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The file is removed before each case, so its existence afterwards shows that the window
        // itself wrote it.
        QFile::remove(dir() + "/config.ini");
        std::unique_ptr<ReportWindow> w = c.window();
        w->show();
        EXPECT_EQ(ConfigIni().exists(), c.saves);
        if (c.saves) {
            // The first search field saved is 按[拼音码].
            EXPECT_EQ(ConfigIni().readString("CHAXUN", c.key), "按[拼音码]");
        }
    }
}

} // namespace
