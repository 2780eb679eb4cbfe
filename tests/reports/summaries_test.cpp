/*
 * Runs each summary report window over a small fixed ledger and checks its grouped rows, footer
 * totals and empty periods. It also checks drilling into line lists, refused drills, partner-class
 * filtering, the default period, captions and the query plan of each report's statement. SetUp
 * fills the class tree, partners, goods and ten ledger entries, and writes a header row only for
 * retail entries. The helpers read a window's cxgrd1 grid as sorted colon-joined strings, so grid
 * order never matters. Each window is built through make<> or directly, shown, and read over its
 * first period before any picker is changed.
 */
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "reports/summaries.h"
#include "support/report_fixture.h"
#include "ui/modes.h"

namespace {

// A small ledger around today (2024-03-31): purchases, retail tickets and wholesale, each with a return.
class SummariesTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        cashierA = addUser("甲收银");
        cashierB = addUser("乙收银");
        handler = addUser("丙经办");
        seller = addUser("丁促销");
        // parentname links each class to its parent: 食品供应商 lies under 供应商, and both 供应商 and 销售商
        // lie under 全部, which the partner-class test walks.
        db().execute("insert into t_kh_class (khmc,parentname,isbase) values ('全部','',1),"
                     "('供应商','全部',0),('食品供应商','供应商',0),('销售商','全部',0)");
        // Partners 1 and 2 are suppliers in different classes; partner 3 sits in 销售商 and appears
        // only on wholesale entries.
        db().execute("insert into t_company_info (companyid,companyinfo,khmc) values (1,'一号供应','供应商'),"
                     "(2,'二号供应','食品供应商'),(3,'大客户','销售商')");
        db().execute("insert into t_goods_info (goodsid,goods,unit,company,class) values "
                     "(12,'可乐','瓶','可口','饮料'),(7,'苹果','斤','果园','水果')");
        // Each entry becomes one t_bill_detail row whose bz is its number. total is a signed
        // quantity, so returns carry negative totals and negative cb.
        const struct {
            int line;
            const char* ywlx;
            const char* day;
            int goodsid, companyid, userid;
            double total, price, cb, jjtc;
        } lines[] = {
            // 2.5 margin on 10: 25.00%.
            {1, "零售出库", "2024-03-31", 12, 0, cashierA, 2, 5, 7.5, 0.5},
            // A sale and its return net 03-30 to nothing.
            {2, "零售出库", "2024-03-30", 7, 0, cashierB, 1, 6, 5, 0},
            {3, "零售退回", "2024-03-30", 7, 0, cashierB, -1, 6, -5, 0},
            {4, "零售出库", "2024-03-20", 12, 0, cashierA, 1, 5, 3.75, 0},
            {5, "销售出库", "2024-03-31", 12, 3, handler, 3, 10, 24, 0},
            {6, "销售退回", "2024-03-31", 12, 3, handler, -1, 10, -8, 0},
            {7, "购进入库", "2024-03-31", 7, 1, handler, 10, 2, 0, 0},
            {8, "购进入库", "2024-03-31", 7, 2, handler, 5, 3, 0, 0},
            {9, "购进退货", "2024-03-31", 7, 1, handler, -2, 2, 0, 0},
            {10, "销售出库", "2024-03-25", 7, 3, handler, 1, 8, 5, 0},
        };
        for (const auto& l : lines) {
            // Entry 9 gives -2 * 2 = -4, which is how the purchase return lowers supplier 1's
            // sums.
            const double amount = l.total * l.price;
            // The type's prefix decides retail. Retail rows store the cashier as userid and the
            // salesperson as cxyid; other rows store userid 1 and cxyid 0, so the handler is
            // linked to them only through jbrid.
            const bool retail = QString::fromUtf8(l.ywlx).startsWith("零售");
            // ml is stored as amount minus cb: entry 1 gives 10 - 7.5 = 2.5.
            db().execute(
                "insert into t_bill_detail (bseqid,ywlx,fsrq,goodsid,companyid,userid,jbrid,cxyid,total,"
                "price,amount,cb,ml,jjtc,bz) values (:s,:y,:f,:g,:c,:u,:j,:x,:t,:p,:a,:cb,:ml,:tc,:m)",
                {{"s", l.line},
                 {"y", l.ywlx},
                 {"f", QString::fromLatin1(l.day) + " 00:00:00"},
                 {"g", l.goodsid},
                 {"c", l.companyid},
                 {"u", retail ? l.userid : 1},
                 {"j", l.userid},
                 {"x", retail ? seller : 0},
                 {"t", l.total},
                 {"p", l.price},
                 {"a", amount},
                 {"cb", l.cb},
                 {"ml", amount - l.cb},
                 {"tc", l.jjtc},
                 {"m", QString::number(l.line)}});
            // Only retail entries get a header. A sale pays 20, gets 20 - amount in change and
            // counts one ticket; a return pays its own negative amount, gets no change and counts
            // none. Entry 3, for example, stores ssje -6, zlje 0 and kdsl 0.
            if (retail)
                db().execute(
                    "insert into t_bill_header (bseqid,ywlx,fsrq,userid,amount,xjje,ssje,zlje,mlje,kdsl) "
                    "values (:s,:y,:f,:u,:a,:a,:ss,:zl,0.1,:k)",
                    {{"s", l.line},
                     {"y", l.ywlx},
                     {"f", QString::fromLatin1(l.day) + " 00:00:00"},
                     {"u", l.userid},
                     {"a", amount},
                     {"ss", amount > 0 ? 20 : amount},
                     {"zl", amount > 0 ? 20 - amount : 0},
                     {"k", amount > 0 ? 1 : 0}});
        }
    }

    // The rows as "field:field:…", sorted.
    static QStringList rows(ReportWindow& w, const QStringList& fields) {
        // cellText yields the grid's formatted text, such as "2.00" or "25.00%". Sorting
        // afterwards makes the comparison independent of the report's row order.
        QStringList out;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r) {
            QStringList cells;
            for (const QString& f : fields)
                cells << w.cxgrd1->cellText(r, f);
            out << cells.join(':');
        }
        out.sort();
        return out;
    }
    // Each listed column gives one footer string through Footer, in the order given. Count footers
    // read "记录:n" in some windows and a bare number in others.
    static QStringList footers(ReportWindow& w, const QStringList& columns) {
        QStringList out;
        for (const QString& c : columns)
            out << Footer(&w, "cxgrd1", c);
        return out;
    }
    // Returns the first row whose cell equals value, or -1 when none matches. The drill test
    // passes this straight to DoubleClickRow.
    static int rowOf(ReportWindow& w, const QString& field, const QString& value) {
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            if (w.cxgrd1->cellText(r, field) == value) return r;
        return -1;
    }

    // Ids returned by addUser; they are written into the ledger and also into the expected row
    // strings.
    int cashierA = 0, cashierB = 0, handler = 0, seller = 0;
};

// Expected rows follow from the entries in each window's first period. For Tt_buy_hz, goods 7 sums
// to quantity 10 + 5 - 2 = 13 and amount 20 + 15 - 4 = 31, with prices ranging from 2 to 3. Split
// by supplier, partner 1 gets 8 and 16 and partner 2 gets 5 and 15.
TEST_F(SummariesTest, EachSummaryGroupsAndTotalsItsTypesOverItsFirstPeriod) {
    const QString a = QString::number(cashierA), b = QString::number(cashierB), h = QString::number(handler),
                  s = QString::number(seller);
    // footerColumns and footers pair up by position.
    struct Case {
        Make window;
        QStringList fields;
        QStringList rows;
        QStringList footerColumns;
        QStringList footers;
    } cases[] = {
        // Purchases net of the return; lowest and highest price of the lines.
        {make<Tt_buy_hz>(),
         {"goodsid", "company", "sl", "je", "zdjj", "zgjj"},
         {"7:果园:13.00:31.00:2.00:3.00"},
         {"goods", "sl", "je"},
         {"记录:1", "13.00", "31.00"}},
        {make<Tt_company_gz>(),
         {"companyid", "companyinfo", "cgsl", "cgje"},
         {"1:一号供应:8.00:16.00", "2:二号供应:5.00:15.00"},
         {"companyinfo", "cgsl", "cgje"},
         {"记录:2", "13.00", "31.00"}},
        {make<Tt_jb_cg_detail>(),
         {"userid", "name", "cgsl", "cgje"},
         {h + ":丙经办:13.00:31.00"},
         {"cgsl", "cgje"},
         {"13.00", "31.00"}},
        // Cashier B's sale and return net to nothing: absent.
        {make<Tt_sy_detail>(),
         {"userid", "name", "cgje", "xsml", "xsmll", "xsjj"},
         {a + ":甲收银:10.00:2.50:25.00%:0.50"},
         {"cgsl", "cgje", "xsjj", "xsml"},
         {"2.00", "10.00", "0.50", "2.50"}},
        {make<Tt_cx_detail>(),
         {"userid", "name", "cgje", "xsmll"},
         {s + ":丁促销:10.00:25.00%"},
         {"cgsl", "cgje"},
         {"2.00", "10.00"}},
        {make<Tt_sy_rhz>(),
         {"fsrq", "xsje", "xsxj", "xsss", "xszl", "mlhj", "kdhj"},
         {"2024-03-31:10.00:10.00:20.00:10.00:0.10:1"},
         {"fsrq", "xsje", "xsss", "kdhj"},
         {"1", "10.00", "20.00", "1"}},
        {make<Tt_syy_hz>(),
         {"userid", "name", "xsje", "kdhj"},
         {a + ":甲收银:10.00:1"},
         {"xsje", "kdhj"},
         {"10.00", "1"}},
        {make<Tt_sale_ls_hz>(),
         {"goodsid", "sl", "je", "mlhj", "mllhj", "zdjj", "zgjj"},
         {"12:2.00:10.00:2.50:25.00%:5.00:5.00"},
         {"goods", "sl", "je"},
         {"记录:1", "2.00", "10.00"}},
        // The last 7 days: 03-30 nets to nothing, 03-20 lies before.
        {make<Tt_rxs_ls_detail>(),
         {"fsrq", "xssl", "xsje", "xsml", "xsmll", "xscb", "xstc"},
         {"2024-03-31:2.00:10.00:2.50:25.00%:7.50:0.50"},
         {"fsrq", "xsje", "xsml"},
         {"记录:1", "10.00", "2.50"}},
        {make<Tt_sale_hz>(),
         {"goodsid", "sl", "je", "xsml", "xsmll"},
         {"12:2.00:20.00:4.00:20.00%"},
         {"goods", "sl", "je", "xsml"},
         {"记录:1", "2.00", "20.00", "4.00"}},
        {make<Tt_company_xs>(),
         {"companyid", "companyinfo", "xssl", "xsje", "xsml", "xscb"},
         {"3:大客户:2.00:20.00:4.00:16.00"},
         {"companyinfo", "xsje"},
         {"记录:1", "20.00"}},
        {make<Tt_rxs_detail>(),
         {"fsrq", "xssl", "xsje", "xsml", "xscb"},
         {"2024-03-25:1.00:8.00:3.00:5.00", "2024-03-31:2.00:20.00:4.00:16.00"},
         {"fsrq", "xsje", "xsml"},
         {"记录:2", "28.00", "7.00"}},
        {make<Tt_jb_detail>(),
         {"userid", "name", "cgsl", "cgje", "xsml"},
         {h + ":丙经办:2.00:20.00:4.00"},
         {"cgsl", "cgje"},
         {"2.00", "20.00"}},
    };
    // Tt_sale_hz nets entries 5 and 6 to 30 - 10 = 20, with cb 24 - 8 = 16. That makes xsml 4 and
    // xsmll 4 / 20 = 20.00%. Tt_rxs_detail's period also reaches entry 10 (amount 8, margin 3),
    // giving footers 28.00 and 7.00.
    for (const Case& c : cases) {
        std::unique_ptr<ReportWindow> w = c.window();
        w->show();
        // The window's label text tags every failure, so a failing case can be told apart.
        const std::string what = w->cxlbl5->text().toStdString();
        EXPECT_EQ(rows(*w, c.fields), c.rows) << what;
        EXPECT_EQ(footers(*w, c.footerColumns), c.footers) << what;
        // No case may post a message.
        EXPECT_TRUE(msgs.entries.isEmpty()) << what << ": " << msgs.last().toStdString();

        // A period without postings of its types: no rows, a count of 0.
        w->setPeriod(QDate(2023, 1, 1), QDate(2023, 1, 31));
        w->btn8Click();
        EXPECT_EQ(w->cxgrd1->rowCount(), 0) << what;
    }
}

// Over the whole month, entries 2 and 3 cancel in amount. The retail-days report drops that day
// entirely. The takings report keeps it at 0.00 with kdhj 1, because the sale's header counts one
// ticket and the return's counts none.
TEST_F(SummariesTest, ADayNettedToNothingLeavesTheRetailDaysButStaysInTheTakings) {
    Tt_rxs_ls_detail days;
    days.show();
    days.setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    days.btn8Click();
    // The first day is entry 4 alone (1 * 5 = 5.00); the second is entry 1 (2 * 5 = 10.00).
    EXPECT_EQ(rows(days, {"fsrq", "xsje"}), (QStringList{"2024-03-20:5.00", "2024-03-31:10.00"}));

    Tt_sy_rhz takings;
    takings.show();
    takings.setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    takings.btn8Click();
    // The return's ticket adds nothing to 客单量.
    EXPECT_EQ(rows(takings, {"fsrq", "xsje", "kdhj"}),
              (QStringList{"2024-03-20:5.00:1", "2024-03-30:0.00:1", "2024-03-31:10.00:1"}));
    // The fsrq footer counts the three days, and kdhj sums 1 + 1 + 1.
    EXPECT_EQ(footers(takings, {"fsrq", "kdhj"}), (QStringList{"3", "3"}));
}

// The line list reads the summary's pickers and the key of its current row, not the rows the summary holds.
TEST_F(SummariesTest, ADrillOpensTheLinesOfTheRowInThePickersPeriod) {
    // mode points at a global that the drill must set before the list opens; modeValue is the
    // value expected there. lines are compared after a string sort, so "10" sorts before "5".
    struct Case {
        Make summary;
        QString keyField, key;
        int* mode;
        int modeValue;
        QString lineList;
        QStringList lines; // bz of the drilled lines
    } cases[] = {
        // 本月 in the pickers: 03-20's line too.
        {make<Tt_sale_ls_hz>(), "goodsid", "12", &salelsdetail_mode, 2, "Tt_sale_ls_detail", {"1", "4"}},
        {make<Tt_sy_detail>(), "name", "甲收银", &salelsdetail_mode, 4, "Tt_sale_ls_detail", {"1", "4"}},
        // The salesperson served cashier B too.
        {make<Tt_cx_detail>(),
         "name",
         "丁促销",
         &salelsdetail_mode,
         5,
         "Tt_sale_ls_detail",
         {"1", "2", "3", "4"}},
        {make<Tt_syy_hz>(), "name", "甲收银", &salelsdetail_mode, 7, "Tt_sale_ls_detail", {"1", "4"}},
        // A day's lines, whatever the period.
        {make<Tt_rxs_ls_detail>(), "fsrq", "2024-03-31", &salelsdetail_mode, 3, "Tt_sale_ls_detail", {"1"}},
        {make<Tt_sy_rhz>(), "fsrq", "2024-03-31", &salelsdetail_mode, 6, "Tt_sale_ls_detail", {"1"}},
        {make<Tt_sale_hz>(), "goodsid", "12", &saledetail_mode, 2, "Tt_sale_detail", {"5", "6"}},
        {make<Tt_jb_detail>(), "name", "丙经办", &saledetail_mode, 3, "Tt_sale_detail", {"10", "5", "6"}},
        {make<Tt_rxs_detail>(), "fsrq", "2024-03-31", &saledetail_mode, 4, "Tt_sale_detail", {"5", "6"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ReportWindow> w = c.summary();
        w->show();
        const std::string what = w->cxlbl5->text().toStdString();
        // The pickers are switched to 本月 after the summary has loaded its first period.
        // Tt_sale_ls_hz on goods 12 therefore drills into entries 1 and 4, although its own row
        // covered only entry 1.
        SetText(w.get(), "cbb1", "本月");
        QStringList seen;
        // Runs when the named list opens as a dialog and collects the bz of every row it shows.
        modals.on(c.lineList, [&](QDialog& d) {
            auto& list = static_cast<ReportWindow&>(d);
            for (int r = 0; r < list.cxgrd1->rowCount(); ++r)
                seen << list.cxgrd1->cellText(r, "bz");
            seen.sort();
        });
        *c.mode = 0;
        // Double-clicks column 1 of the row holding the case's key.
        DoubleClickRow(w->cxgrd1, rowOf(*w, c.keyField, c.key), 1);
        EXPECT_EQ(modals.opened, QStringList{c.lineList}) << what;
        EXPECT_EQ(*c.mode, c.modeValue) << what;
        EXPECT_EQ(seen, c.lines) << what;
        EXPECT_TRUE(msgs.entries.isEmpty()) << what << ": " << msgs.last().toStdString();
        // Cleared so that the next case's check sees only its own dialog.
        modals.opened.clear();
    }
}

TEST_F(SummariesTest, ADrillWithoutTheListsRightOpensNothing) {
    // The user holds only these four summary rights and none of the line-list rights.
    // expectDrillsRefused pairs each summary with the exact message it must show, compared as
    // written.
    logInAs(addUser("营业员", {"零售汇总排行", "收银员零售汇总", "客户销售汇总", "采购进货排行"}));
    expectDrillsRefused({
        {make<Tt_sale_ls_hz>(), "您没有[零售出库明细]权限，请联系系统管理赋予权限"},
        {make<Tt_sy_detail>(), "您没有[零售出库明细]权限，请联系系统管理员赋予权限"},
        {make<Tt_company_xs>(), "您没有[商品跟踪]权限，请联系系统管理赋予权限"},
        {make<Tt_buy_hz>(), "您没有[采购进货明细]权限，请联系系统管理赋予权限"},
    });
}

// Selecting a class filters partners to that class and its subclasses. 供应商 takes in 食品供应商's
// partner 2, while 销售商's only partner 3 has no purchases, so its grid is empty.
TEST_F(SummariesTest, APartnerClassShowsItsPartnersAndThoseOfItsSubclasses) {
    Tt_company_gz w;
    w.show();
    ClickTreeNode(w.tv1, "食品供应商");
    EXPECT_EQ(rows(w, {"companyinfo"}), QStringList{"二号供应"});
    ClickTreeNode(w.tv1, "供应商");
    EXPECT_EQ(rows(w, {"companyinfo"}), (QStringList{"一号供应", "二号供应"}));
    ClickTreeNode(w.tv1, "销售商");
    EXPECT_EQ(w.cxgrd1->rowCount(), 0);
    ClickTreeNode(w.tv1, "全部");
    EXPECT_EQ(w.cxgrd1->rowCount(), 2);
}

TEST_F(SummariesTest, FirstPeriodTipPanelAndPrintCaptions) {
    // The handler records every show or hide of a tip panel. Opening the window shows its panel
    // and reject hides it, in that order.
    QList<QPair<QString, bool>> tips;
    SetTipPanelHandler([&](const QString& panel, bool visible) { tips.append({panel, visible}); });
    {
        Tt_rxs_ls_detail w;
        w.show();
        // The first period runs from six days before the fixture's today at midnight through today
        // at 23:59:59. cbb1 names it as a custom range.
        EXPECT_EQ(w.start(), QDateTime(QDate(2024, 3, 25), QTime(0, 0)));
        EXPECT_EQ(w.end(), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
        EXPECT_EQ(w.cbb1->currentText(), "指定时间段");
        w.reject();
    }
    EXPECT_EQ(tips, (QList<QPair<QString, bool>>{{"POS零售日统计", true}, {"POS零售日统计", false}}));
    // Reset so that later tests no longer write into the tips list.
    SetTipPanelHandler({});

    Tt_rxs_detail daily;
    // The print and design action captions carry the report name in angle brackets, and are read
    // without showing the window.
    EXPECT_EQ(daily.N3->text(), "<日销售统计汇总>打印");
    Tt_sale_hz ranking;
    EXPECT_EQ(ranking.N1->text(), "<销售排行>设计");
}

} // namespace

namespace {

// Grouping in the order of the goods, partner or staff index would read the whole ledger for a single day.
TEST_F(SummariesTest, AShortPeriodReadsTheLedgerByItsBusinessDate) {
    // Each spec's statement is run through SQLite's explain query plan with one-day period
    // parameters. A step starting "SCAN d" or "SCAN h" means the table aliased d or h is read in
    // full, so both must be reached by a search on the business date instead.
    for (const ReportDescription& d :
         {Tt_buy_hz::Spec(), Tt_company_gz::Spec(), Tt_jb_cg_detail::Spec(), Tt_sy_detail::Spec(),
          Tt_cx_detail::Spec(), Tt_sy_rhz::Spec(), Tt_syy_hz::Spec(), Tt_sale_ls_hz::Spec(),
          Tt_rxs_ls_detail::Spec(), Tt_sale_hz::Spec(), Tt_company_xs::Spec(), Tt_rxs_detail::Spec(),
          Tt_jb_detail::Spec()}) {
        DataSet plan(&db());
        plan.reopen("explain query plan " + ReportQuery(d).statement({}),
                    ReportQuery::periodParams(QDateTime(QDate(2024, 3, 31), QTime(0, 0)),
                                              QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59))));
        QStringList steps;
        for (plan.first(); !plan.eof(); plan.next())
            steps << plan.field("detail").asString();
        // The \b keeps longer names that merely begin with d or h from matching.
        EXPECT_TRUE(steps.filter(QRegularExpression("^SCAN [dh]\\b")).isEmpty())
            << d.title.toStdString() << ": " << steps.join(" | ").toStdString();
    }
}

} // namespace
