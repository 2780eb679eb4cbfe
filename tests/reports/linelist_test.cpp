/*
 * Checks the retail, sales and purchase line lists as windows opened from different callers. In
 * each case a mode global, plus the summary dataset the caller stands on, picks which lines show
 * and where the date pickers start. The fixture builds a class tree, four goods, two partners and
 * thirteen detail lines across six business kinds. Most are dated March 2024 and two are dated
 * 2023-12-01, so each expected ticket list names exactly the lines its filter keeps. Opener stands
 * in for the calling window and standOn for the summary grid. Further tests cover the query
 * button, columns, footers, the saved search field, id search and the class tree.
 */
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "reports/f_buy_detail.h"
#include "reports/f_sale_detail.h"
#include "reports/f_sale_ls_detail.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

// What a summary or a document window leaves for a line list it opens: this month in its pickers and a
// partner in its partner box.
class Opener : public PeriodOpener {
public:
    // The box is a child named cxtxtdt1. The wholesale and purchase modes 5 to 7 list only partner
    // 1's lines, from every date, matching the text put here.
    Opener() : PeriodOpener(QDate(2024, 3, 1), QDate(2024, 3, 31)) {
        auto* box = new QLineEdit(QStringLiteral("甲商行"), this);
        box->setObjectName(QStringLiteral("cxtxtdt1"));
    }
};

class LineListTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // 食品 holds 饮料; a class name with a quote must stay a value.
        db().execute("insert into t_goods_class (class,parentname,isbase) values ('全部','',1),('食品','全部',0),"
                     "('饮料','食品',0),('儿童''s用品','全部',0)");
        // Goods 12, 120 and 312 all contain the digits 12, which the id search test uses to tell a
        // number compare from a text match. Goods 7 sits directly in 食品.
        db().execute("insert into t_goods_info (goodsid,goods,pym,class) values (12,'可乐','kl','饮料'),"
                     "(120,'雪碧','xb','饮料'),(312,'毛巾','mj','儿童''s用品'),(7,'苹果','pg','食品')");
        db().execute("insert into t_company_info (companyid,companyinfo) values (1,'甲商行'),(2,'乙商行')");
        const struct {
            int bseqid;
            const char* ywlx;
            const char* day;
            int goodsid, companyid, userid, cxyid, jbrid;
            double total, amount, ml, jjtc;
        } lines[] = {
            {1, "零售出库", "2024-03-31", 12, 0, 2, 5, 0, 2, 6, 2, 0.5},
            {2, "零售退回", "2024-03-31", 120, 0, 3, 6, 0, -1, -3, -1, -0.25},
            {3, "零售出库", "2024-03-31", 312, 0, 2, 6, 0, 1, 10, 4, 1},
            {4, "零售出库", "2024-03-30", 12, 0, 2, 5, 0, 1, 3, 1, 0},
            {5, "零售出库", "2024-03-01", 7, 0, 3, 5, 0, 1, 4, 1, 0},
            {11, "销售出库", "2024-03-31", 12, 1, 2, 0, 8, 10, 25, 5, 0},
            {12, "销售退回", "2024-03-31", 120, 2, 2, 0, 9, -2, -5, -1, 0},
            {13, "销售出库", "2024-03-15", 12, 1, 2, 0, 9, 4, 10, 2, 0},
            {14, "销售出库", "2023-12-01", 312, 1, 2, 0, 8, 1, 9, 3, 0},
            {21, "购进入库", "2024-03-31", 12, 1, 2, 0, 8, 5, 10, 0, 0},
            {22, "购进退货", "2024-03-31", 120, 2, 2, 0, 9, -1, -2, 0, 0},
            {23, "购进入库", "2024-03-15", 7, 2, 2, 0, 9, 2, 4, 0, 0},
            {24, "购进入库", "2023-12-01", 312, 1, 2, 0, 8, 1, 3, 0, 0},
        };
        for (const auto& l : lines)
            db().execute("insert into t_bill_detail (bseqid,ywlx,fsrq,goodsid,companyid,userid,cxyid,jbrid,total,"
                         "price,amount,ml,mll,jjtc) values (:s,:y,:f,:g,:c,:u,:x,:j,:t,:p,:a,:m,:r,:k)",
                         {{"s", l.bseqid},
                          {"y", l.ywlx},
                          {"f", QString::fromLatin1(l.day) + " 00:00:00"},
                          {"g", l.goodsid},
                          {"c", l.companyid},
                          {"u", l.userid},
                          {"x", l.cxyid},
                          {"j", l.jbrid},
                          {"t", l.total},
                          {"p", l.amount / l.total},
                          {"a", l.amount},
                          {"m", l.ml},
                          {"r", l.ml / l.amount * 100},
                          {"k", l.jjtc}});
        // The single header row is document 5 of cashier 3 on 2024-03-01, matching what the
        // takings modes 6 and 7 list.
        db().execute("insert into t_bill_header (bseqid,ywlx,fsrq,userid) values "
                     "(5,'零售出库','2024-03-01 00:00:00',3)");
    }

    // Sorted, so the comparison ignores grid order. Every row's bseqid is taken.
    static QStringList tickets(ReportWindow& w) {
        QStringList out;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r) out << w.cxgrd1->cellText(r, "bseqid");
        out.sort();
        return out;
    }
    // The summary's grid standing on the row the statement selects.
    static void standOn(DataSet& query, const QString& sql) {
        // A statement meant to find a row must find one, and only the deliberate 1=0 statements
        // may be empty. An empty list later therefore cannot come from a bad summary query. As an
        // assertion inside a helper, a failure ends only this call.
        query.reopen(sql);
        ASSERT_EQ(query.recordCount() > 0, !sql.contains("1=0")) << sql.toStdString();
    }
};

TEST_F(LineListTest, EachModeListsTheLinesBehindItsOpener) {
    enum List { Retail, Sales, Purchase };
    struct Case {
        const char* what;
        List list;
        int mode;
        // Runs before the window is built, so the list opens while the summary dataset stands on
        // the selected row.
        std::function<void()> summary;
        QStringList tickets;
        // Day summaries start on their row's date, 2024-03-30 or 2024-03-15, or on 2024-03-31 when
        // they have no row. Other summary modes start on March 1 from the opener. Main-window,
        // wholesale and unknown modes start on 2024-03-31.
        QDate from; // the pickers' start
    } cases[] = {
        {"retail: main window, today", Retail, 1, [] {}, {"1", "2", "3"}, {2024, 3, 31}},
        {"retail: goods ranking", Retail, 2,
         [] { standOn(t_dm->detaildetail, "select * from t_detail_detail where goodsid=12"); }, {"1", "4"},
         {2024, 3, 1}},
        {"retail: day summary", Retail, 3,
         [] { standOn(t_dm->detaildetail, "select * from t_detail_detail where fsrq='2024-03-30 00:00:00'"); },
         {"4"}, {2024, 3, 30}},
        {"retail: cashier summary", Retail, 4,
         [] { standOn(t_dm->detaildetail, "select * from t_detail_detail where userid=3"); }, {"2", "5"},
         {2024, 3, 1}},
        {"retail: salesperson summary", Retail, 5,
         [] { standOn(t_dm->cxydetail, "select * from t_cxy_detail where userid=6"); }, {"2", "3"},
         {2024, 3, 1}},
        {"retail: takings by day", Retail, 6, [] { standOn(t_dm->billheader, "select * from t_header"); }, {"5"},
         {2024, 3, 1}},
        {"retail: takings by cashier", Retail, 7, [] { standOn(t_dm->billheader, "select * from t_header"); },
         {"2", "5"}, {2024, 3, 1}},
        {"retail: a summary without rows", Retail, 2,
         [] { standOn(t_dm->detaildetail, "select * from t_detail_detail where 1=0"); }, {}, {2024, 3, 1}},
        {"retail: a day summary without rows", Retail, 3,
         [] { standOn(t_dm->detaildetail, "select * from t_detail_detail where 1=0"); }, {}, {2024, 3, 31}},
        {"retail: unknown mode", Retail, 8, [] {}, {}, {2024, 3, 31}},
        {"sales: main window, today", Sales, 1, [] {}, {"11", "12"}, {2024, 3, 31}},
        {"sales: goods ranking", Sales, 2,
         [] { standOn(t_dm->detaildetail, "select * from t_detail_detail where goodsid=12"); }, {"11", "13"},
         {2024, 3, 1}},
        {"sales: handler summary", Sales, 3,
         [] { standOn(t_dm->jbrdetail, "select * from t_jbr_detail where userid=9"); }, {"12", "13"},
         {2024, 3, 1}},
        {"sales: day summary", Sales, 4,
         [] { standOn(t_dm->detaildetail, "select * from t_detail_detail where fsrq='2024-03-15 00:00:00'"); },
         {"13"}, {2024, 3, 15}},
        {"sales: wholesale issue", Sales, 5, [] {}, {"11", "13", "14"}, {2024, 3, 31}},
        {"sales: wholesale return", Sales, 6, [] {}, {"11", "13", "14"}, {2024, 3, 31}},
        {"sales: sales order", Sales, 7, [] {}, {"11", "13", "14"}, {2024, 3, 31}},
        {"sales: unknown mode", Sales, 0, [] {}, {}, {2024, 3, 31}},
        {"purchase: main window, today", Purchase, 1, [] {}, {"21", "22"}, {2024, 3, 31}},
        {"purchase: goods ranking", Purchase, 2,
         [] { standOn(t_dm->detaildetail, "select * from t_detail_detail where goodsid=12"); }, {"21"},
         {2024, 3, 1}},
        {"purchase: supplier summary", Purchase, 3,
         [] { standOn(t_dm->detaildetail, "select * from t_detail_detail where companyid=2"); }, {"22", "23"},
         {2024, 3, 1}},
        {"purchase: handler summary", Purchase, 4,
         [] { standOn(t_dm->jbrdetail, "select * from t_jbr_detail where userid=8"); }, {"21"}, {2024, 3, 1}},
        {"purchase: purchase return", Purchase, 5, [] {}, {"21", "24"}, {2024, 3, 31}},
        {"purchase: purchase receipt", Purchase, 6, [] {}, {"21", "24"}, {2024, 3, 31}},
        {"purchase: purchase order", Purchase, 7, [] {}, {"21", "24"}, {2024, 3, 31}},
        {"purchase: unknown mode", Purchase, 9, [] {}, {}, {2024, 3, 31}},
    };
    for (const Case& c : cases) {
        c.summary();
        // All three globals get the same number; only the one read by the window built below
        // matters.
        salelsdetail_mode = saledetail_mode = buydetail_mode = c.mode;
        Opener opener;
        std::unique_ptr<ReportWindow> w;
        if (c.list == Retail) w = std::make_unique<Tt_sale_ls_detail>(&opener);
        else if (c.list == Sales) w = std::make_unique<Tt_sale_detail>(&opener);
        else w = std::make_unique<Tt_buy_detail>(&opener);
        w->show();
        EXPECT_EQ(tickets(*w), c.tickets) << c.what;
        EXPECT_EQ(w->start(), QDateTime(c.from, QTime(0, 0))) << c.what;
        // Whatever the start, the period ends at the last second of its end day.
        EXPECT_EQ(w->end().time(), QTime(23, 59, 59)) << c.what;
        EXPECT_TRUE(msgs.entries.isEmpty()) << c.what << ": " << msgs.last().toStdString();
        // Cleared so a message from one case is not blamed on the next.
        msgs.clear();
    }
}

TEST_F(LineListTest, QueryDropsTheOpenersKeyAndListsTheKindOverThePeriod) {
    standOn(t_dm->detaildetail, "select * from t_detail_detail where goodsid=7");
    salelsdetail_mode = 2;
    Opener opener;
    Tt_sale_ls_detail w(&opener);
    w.show();
    EXPECT_EQ(tickets(w), QStringList{"5"});
    Click(&w, "btn8");
    EXPECT_EQ(tickets(w), (QStringList{"1", "2", "3", "4", "5"}));

    saledetail_mode = 5;
    Tt_sale_detail sales(&opener);
    sales.show();
    Click(&sales, "btn8");
    EXPECT_EQ(tickets(sales), (QStringList{"11", "12"}));
}

TEST_F(LineListTest, ColumnsFootersAndControlsOfEachList) {
    salelsdetail_mode = saledetail_mode = buydetail_mode = 1;
    // Retail and sales share these captions; retail puts 奖金提成 between them and the trailing ones.
    const QStringList shared = {"代号", "商品名称", "规格", "单位", "厂家/产地", "数量", "单价", "金额", "毛利", "毛利率"};
    const QStringList after = {"仓库", "采购单位", "流水号", "生效日期", "颜色", "备注"};
    struct Case {
        int list; // retail, sales, purchase
        QString title, print, key;
        QStringList captions;
        QList<std::pair<QString, QString>> footers;
        // These defaults hold for the retail and sales cases; the purchase case overrides all
        // three.
        QString searchCaption = "查询方式:", tool = "综合毛利率";
        bool toolShown = true;
    } cases[] = {
        {0, "零售出库明细", "<零售出库明细>打印", "SALELSDETAILCHAXUN", shared + QStringList{"奖金提成"} + after,
         {{"goods", "记录:3"}, {"total", "2.00"}, {"amount", "13.00"}, {"ml", "5.00"}, {"jjtc", "1.25"}}},
        {1, "销售出库明细", "<销售明细>打印", "SALEDETAILCHAXUN", shared + after,
         {{"goods", "记录:2"}, {"total", "8.00"}, {"amount", "20.00"}, {"ml", "4.00"}}},
        {2, "采购明细", "<采购明细>打印", "BUYDETAILCHAXUN",
         {"代号", "商品名称", "规格", "单位", "厂家/产地", "存放仓库", "数量", "进价", "金额", "供应商", "流水号",
          "生效日期", "颜色", "备注"},
         {{"goods", "记录:2"}, {"total", "4.00"}, {"amount", "8.00"}},
         "汇总方式:", "选择商品", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ReportWindow> w;
        // Built without an opener, in mode 1, so each list shows 2024-03-31's lines.
        if (c.list == 0) w = std::make_unique<Tt_sale_ls_detail>();
        else if (c.list == 1) w = std::make_unique<Tt_sale_detail>();
        else w = std::make_unique<Tt_buy_detail>();
        w->show();
        QStringList captions;
        for (const GridColumn& col : w->description().columns) captions << col.caption;
        EXPECT_EQ(captions, c.captions);
        for (const auto& [column, text] : c.footers) EXPECT_EQ(Footer(w.get(), "cxgrd1", column), text) << column.toStdString();
        EXPECT_EQ(w->cxlbl5->text(), c.title);
        EXPECT_EQ(w->N3->text(), c.print);
        EXPECT_EQ(TextOf(w.get(), "lbl5"), c.searchCaption);
        EXPECT_EQ(TextOf(w.get(), "lbl4"), "编码");
        EXPECT_EQ(TextOf(w.get(), "btn1"), c.tool);
        EXPECT_EQ(FindControl(w.get(), "btn1")->isVisible(), c.toolShown);
        EXPECT_EQ(TextOf(w.get(), "cbb2"), "按[拼音码]");
        EXPECT_EQ(w->focusWidget(), w->cxtxtdt1);
        // Changing the search field is written to config.ini at once under CHAXUN with the list's
        // own key, so each list keeps its own choice.
        SetText(w.get(), "cbb2", "按[条码]");
        EXPECT_EQ(ConfigIni().readString("CHAXUN", c.key), "按[条码]");
    }
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(LineListTest, GoodsIdSearchAndClassTree) {
    salelsdetail_mode = 1;
    Tt_sale_ls_detail w;
    w.show();
    SetText(&w, "cbb1", "本月");
    SetText(&w, "cbb2", "按[代号]");

    // A fuzzy id search compares the number: 0012 is goods 12, not 120 or 312.
    SetText(&w, "cxtxtdt1", "0012");
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(tickets(w), (QStringList{"1", "4"}));

    // An exact id search with an empty box sets no goods condition, before and after a class click.
    SetChecked(&w, "rb2", true);
    SetText(&w, "cxtxtdt1", "");
    Click(&w, "btn8");
    EXPECT_EQ(tickets(w), (QStringList{"1", "2", "3", "4", "5"}));
    ClickTreeNode(w.tv1, "食品");
    EXPECT_EQ(tickets(w), (QStringList{"1", "2", "4", "5"}));

    // A quote in a class name is a value like any other.
    ClickTreeNode(w.tv1, "儿童's用品");
    EXPECT_EQ(tickets(w), QStringList{"3"});
    SetText(&w, "cxtxtdt1", "312");
    ClickTreeNode(w.tv1, "儿童's用品");
    EXPECT_EQ(tickets(w), QStringList{"3"});
    ClickTreeNode(w.tv1, "饮料");
    EXPECT_TRUE(tickets(w).isEmpty());

    // The purchase list's exact id search with an empty box compares with 0: no lines, on the tree too; the
    // fuzzy one sets no goods condition.
    buydetail_mode = 1;
    Tt_buy_detail purchases;
    purchases.show();
    SetText(&purchases, "cbb1", "本月");
    SetText(&purchases, "cbb2", "按[代号]");
    Click(&purchases, "btn8");
    EXPECT_EQ(tickets(purchases), (QStringList{"21", "22", "23"}));
    SetChecked(&purchases, "rb2", true);
    Click(&purchases, "btn8");
    EXPECT_TRUE(tickets(purchases).isEmpty());
    ClickTreeNode(purchases.tv1, "食品");
    EXPECT_TRUE(tickets(purchases).isEmpty());
    // In modes 1 to 7 a double click chooses nothing.
    SetChecked(&purchases, "rb1", true);
    Click(&purchases, "btn8");
    // Called directly, as a double click on a grid row would be; the dialog's result stays 0.
    purchases.cxgrdbtblvwGrid1DBTableView1DblClick();
    EXPECT_EQ(purchases.result(), 0);
    EXPECT_TRUE(msgs.entries.isEmpty());
}

} // namespace
