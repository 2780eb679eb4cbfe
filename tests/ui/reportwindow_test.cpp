/*
 * Tests ReportWindow through two windows defined here: a partner purchase summary with a class
 * tree, and a goods-line list with a field search that the summary opens on a double-click. The
 * fixture seeds a partner-class tree with several levels, partners, goods and bill lines dated
 * 2024-03-30 and 2024-03-31, which the harness treats as today. The tests drive the windows by
 * object name (cbb1 preset, dtp1/dtp2 pickers, btn8 query, cbb2/cxtxtdt1/rb1/rb2 search, btn14
 * export, N1/N3 design and print), then check the grid rows, the footers, messages and files.
 * Global hooks installed by a test are cleared in TearDown.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "platform/modal.h"
#include "platform/reporttemplate.h"
#include "platform/datebox.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/reportwindow.h"

// Two windows described as later issues describe theirs: a partner summary with the partner-class tree that
// drills down into a line list with a field search.
class Tt_test_company_gz : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_test_company_gz(QWidget* parent = nullptr) : ReportWindow(Spec(), parent) {}

    // The summary groups purchase and return lines by partner; only those two ywlx values count,
    // so the sale line and the 03-30 line stay out of today's totals.
    static ReportDescription Spec() {
        ReportDescription s;
        s.title = QStringLiteral("供应商采购汇总");
        s.query = QStringLiteral("detaildetail");
        s.sql = QStringLiteral("select companyid,companyinfo,sum(total) as cgsl,sum(amount) as cgje from "
                               "t_detail_detail");
        s.where = QStringLiteral("(fsrq between :a and :b) and (ywlx='购进入库' or ywlx='购进退货')");
        s.tail = QStringLiteral("group by companyid,companyinfo");
        s.columns = {ReportText("companyid", "代号", 60), ReportText("companyinfo", "供应商名称", 200),
                     ReportNumber("cgsl", "采购数量"), ReportNumber("cgje", "采购金额")};
        s.footers = {ReportCount("companyinfo"), ReportSum("cgsl"), ReportSum("cgje")};
        s.templateName = QStringLiteral("供应商采购汇总");
        // The drill entry names the detail window by its registered class name and gives the title
        // used in the refusal message. It also carries the variable buydetail_mode and the value
        // 3; the drill tests show the mode set to 3 only when the window opens.
        s.drill = {QStringLiteral("Tt_test_buy_detail"), QStringLiteral("采购进货明细"), RefusalEnding::A,
                   &buydetail_mode, 3};
        // The tree filters the grid by partner class, and rzgrpbx17 is the tip panel reported
        // visible while the window is open.
        s.tree = &PartnerClassTree();
        s.tipPanel = QStringLiteral("rzgrpbx17");
        return s;
    }
};

class Tt_test_buy_detail : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_test_buy_detail(QWidget* parent = nullptr) : ReportWindow(Spec(), parent) {}

    static ReportDescription Spec() {
        ReportDescription s;
        s.title = QStringLiteral("采购进货明细");
        s.query = QStringLiteral("detail");
        s.sql = QStringLiteral("select * from t_detail");
        s.where = QStringLiteral("(fsrq between :a and :b)");
        s.tail = QStringLiteral("order by goodsid");
        s.columns = {ReportText("goodsid", "代号", 60), ReportText("goods", "商品名称", 160),
                     ReportNumber("total", "数量"), ReportNumber("amount", "金额")};
        s.footers = {ReportCount("goods"), ReportSum("total"), ReportSum("amount")};
        s.templateName = QStringLiteral("采购明细");
        // Key under [CHAXUN] in config.ini where the chosen search field is stored and read back
        // on the next open.
        s.searchKey = QStringLiteral("BUYDETAILCHAXUN");
        s.searchFields = {{QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
                          {QStringLiteral("按[代号]"), QStringLiteral("goodsid"), true},
                          {QStringLiteral("按[商品名称]"), QStringLiteral("goods")}};
        return s;
    }

protected:
    // Opened from the partner summary: that partner's lines in the summary's period.
    void firstQuery() override {
        // When opened without the drill-down mode, the window runs its description's own first
        // query for the current period.
        if (buydetail_mode != 3) {
            ReportWindow::firstQuery();
            return;
        }
        // The period is copied from the summary window that is this window's parent, so both
        // windows show the same dates.
        copyPeriodFrom(parentWidget());
        // No ywlx condition appears here, so the partner's sale lines are listed as well; the
        // company id comes from the current row of t_dm->detaildetail, the summary's query.
        openQuery(QStringLiteral("select * from t_detail where (fsrq between :a and :b) and companyid=:c"),
                  {{QStringLiteral("a"), start()},
                   {QStringLiteral("b"), end()},
                   {QStringLiteral("c"), t_dm->detaildetail.field(QStringLiteral("companyid")).asInteger()}});
    }
};

// Registered under its class name, the name that the summary's drill entry uses to open it.
REGISTER_WINDOW(Tt_test_buy_detail)

namespace {

class ReportWindowTest : public AppTest {
protected:
    // The class 供应商 has two levels below it (本地供应商, then 城东), so a node click must include
    // grandchildren. O'Neil]类 checks that quotes and brackets in a name survive the filter.
    void SetUp() override {
        AppTest::SetUp();
        // 供应商 has two levels below it; one class name carries a quote and a bracket.
        for (const auto& [name, parent, base] :
             {std::tuple{"全部", "", 1}, std::tuple{"供应商", "全部", 0}, std::tuple{"本地供应商", "供应商", 0},
              std::tuple{"城东", "本地供应商", 0}, std::tuple{"销售商", "全部", 0}, std::tuple{"O'Neil]类", "全部", 0}})
            db().execute("insert into t_kh_class (khmc,parentname,isbase) values (:a,:b,:c)",
                         {{"a", name}, {"b", parent}, {"c", base}});
        for (const auto& [id, name, cls] : {std::tuple{1, "甲公司", "供应商"}, std::tuple{2, "乙公司", "本地供应商"},
                                            std::tuple{3, "丙公司", "城东"}, std::tuple{4, "丁公司", "销售商"},
                                            std::tuple{5, "戊公司", "O'Neil]类"}})
            db().execute("insert into t_company_info (companyid,companyinfo,khmc) values (:a,:b,:c)",
                         {{"a", id}, {"b", name}, {"c", cls}});
        for (const auto& [id, name, pym] :
             {std::tuple{1, "苹果", "pg"}, std::tuple{2, "香蕉", "xj"}, std::tuple{12, "苹果汁", "pgz"}})
            db().execute("insert into t_goods_info (goodsid,goods,pym) values (:a,:b,:c)",
                         {{"a", id}, {"b", name}, {"c", pym}});
        // Today's purchase lines give partners 1, 2, 3 and 5 the totals 10+5-1+2 = 16 and
        // 100+50-8+20 = 162; partner 4 has only a 03-30 purchase and a sale.
        line("购进入库", "2024-03-31 00:00:00", 1, 1, 10, 100);
        line("购进入库", "2024-03-31 00:00:00", 2, 2, 5, 50);
        line("购进退货", "2024-03-31 00:00:00", 12, 3, -1, -8);
        line("购进入库", "2024-03-31 00:00:00", 1, 5, 2, 20);
        line("购进入库", "2024-03-30 00:00:00", 2, 4, 3, 30);
        line("销售出库", "2024-03-31 00:00:00", 1, 4, 1, 15);
    }
    // The tip and print hooks capture the test's locals, so they are removed before those locals
    // go out of scope.
    void TearDown() override {
        SetTipPanelHandler(nullptr);
        SetPrintDialogHook(nullptr);
        AppTest::TearDown();
    }

    // Every line shares bseqid, userid and jbrid 1; only kind, date, goods, partner, quantity and
    // amount vary.
    void line(const char* ywlx, const char* fsrq, int goodsid, int companyid, double total, double amount) {
        db().execute("insert into t_bill_detail (bseqid,ywlx,fsrq,goodsid,companyid,userid,jbrid,total,amount) "
                     "values (1,:y,:f,:g,:c,1,1,:t,:m)",
                     {{"y", ywlx}, {"f", fsrq}, {"g", goodsid}, {"c", companyid}, {"t", total}, {"m", amount}});
    }

    // Sorted so that comparisons do not depend on the grid's row order.
    static QStringList column(ReportWindow& w, const QString& field) {
        QStringList values;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r) values << w.cxgrd1->cellText(r, field);
        values.sort();
        return values;
    }

    static QTreeWidgetItem* node(QTreeWidget* tree, const QString& name) {
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }



    // Takes its argument by value, so that brace-initialised expectations can be sorted inline.
    static QStringList sorted(QStringList list) {
        list.sort();
        return list;
    }
};

TEST_F(ReportWindowTest, OpensOnTodayWithTotalsAndTipPanel) {
    QStringList tips;
    // Records each show or hide of a tip panel as its name followed by + or -.
    SetTipPanelHandler([&](const QString& panel, bool visible) { tips << panel + (visible ? "+" : "-"); });
    {
        Tt_test_company_gz w;
        w.show();
        EXPECT_EQ(w.windowTitle(), "供应商采购汇总");
        EXPECT_EQ(TextOf(&w, "cbb1"), "指定时间段");
        EXPECT_EQ(w.dtp1->dateTime(), QDateTime(QDate(2024, 3, 31), QTime(0, 0, 0)));
        EXPECT_EQ(w.dtp2->dateTime(), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
        EXPECT_EQ(column(w, "companyinfo"), sorted({"丙公司", "戊公司", "乙公司", "甲公司"}));
        EXPECT_EQ(Footer(&w, "cxgrd1", "companyinfo"), "记录:4");
        EXPECT_EQ(Footer(&w, "cxgrd1", "cgsl"), "16.00");
        EXPECT_EQ(Footer(&w, "cxgrd1", "cgje"), "162.00");
        EXPECT_EQ(w.N1->text(), "<供应商采购汇总>设计");
        EXPECT_EQ(w.N3->text(), "<供应商采购汇总>打印");
        // The panel was shown once on open, and not yet hidden.
        EXPECT_EQ(tips, QStringList{"rzgrpbx17+"});
        Click(&w, "btn9");
        EXPECT_FALSE(w.isVisible());
    }
    // By the end of the scope the close has hidden the panel again.
    EXPECT_EQ(tips, (QStringList{"rzgrpbx17+", "rzgrpbx17-"}));
}

TEST_F(ReportWindowTest, TheGridReadsTheRowsItShowsWhileFootersAndSortingCoverAll) {
    {
        // The 500 extra lines are committed together before the window opens.
        Transaction tx(db());
        for (int i = 0; i < 500; ++i) line("购进入库", "2024-03-31 00:00:00", 2, 1, 1, i);
        tx.commit();
    }
    Tt_test_buy_detail w;
    w.resize(800, 500);
    w.show();
    const DataSet& lines = w.data();
    // 505 rows: today's five lines of every kind plus the 500 new ones. Their amounts add up to
    // 0+1+…+499 = 124750, plus 100+50-8+20+15 = 177, giving 124927.
    EXPECT_EQ(w.cxgrd1->rowCount(), 505);
    EXPECT_EQ(Footer(&w, "cxgrd1", "goods"), "记录:505");
    EXPECT_EQ(Footer(&w, "cxgrd1", "amount"), "124927.00");
    // The grid holds every row count, but the data set caches only a window of rows, while the
    // footers still total all 505.
    EXPECT_LE(lines.cachedRows(), 128);
    // Column 3 is amount; sorting must cover all rows, not only the cached ones, so the extremes
    // 499 and -8 land at rows 0 and 504.
    w.cxgrd1->view()->sortByColumn(3, Qt::DescendingOrder);
    EXPECT_EQ(w.cxgrd1->cellText(0, "amount"), "499.00");
    EXPECT_EQ(w.cxgrd1->cellText(504, "amount"), "-8.00");
    EXPECT_EQ(Footer(&w, "cxgrd1", "amount"), "124927.00");
    Click(&w, "btn9");
    // Closing the window closes the shared query and leaves it unpaged for the next user.
    EXPECT_FALSE(t_dm->detail.active());
    EXPECT_FALSE(t_dm->detail.paged());
}

TEST_F(ReportWindowTest, PresetMovesOnlyThePickersUntilQuery) {
    Tt_test_company_gz w;
    w.show();
    // Choosing a preset only moves the pickers; the grid keeps its four rows until btn8 runs the
    // query.
    SetText(&w, "cbb1", "昨天");
    EXPECT_EQ(w.dtp1->dateTime(), QDateTime(QDate(2024, 3, 30), QTime(0, 0, 0)));
    EXPECT_EQ(w.dtp2->dateTime(), QDateTime(QDate(2024, 3, 30), QTime(23, 59, 59)));
    EXPECT_EQ(w.cxgrd1->rowCount(), 4);
    Click(&w, "btn8");
    EXPECT_EQ(column(w, "companyinfo"), QStringList{"丁公司"});

    // Dates edited by hand survive "指定时间段"; only the times are reset.
    SetText(&w, "cbb1", "7天");
    w.dtp1->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(15, 20, 0)));
    w.dtp2->setDateTime(QDateTime(QDate(2024, 3, 9), QTime(1, 2, 3)));
    // Switching back to 指定时间段 keeps the hand-set dates and resets the times to the full days
    // 00:00:00 to 23:59:59.
    SetText(&w, "cbb1", "指定时间段");
    EXPECT_EQ(w.dtp1->dateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0)));
    EXPECT_EQ(w.dtp2->dateTime(), QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59)));
}

TEST_F(ReportWindowTest, EmptyPeriodShowsZeroCount) {
    Tt_test_company_gz w;
    w.show();
    // No line lies in that period, so the count footer still shows 记录:0 and the sums show 0.00.
    SetText(&w, "cbb1", "前年");
    Click(&w, "btn8");
    EXPECT_EQ(w.cxgrd1->rowCount(), 0);
    EXPECT_EQ(Footer(&w, "cxgrd1", "companyinfo"), "记录:0");
    EXPECT_EQ(Footer(&w, "cxgrd1", "cgje"), "0.00");
}

TEST_F(ReportWindowTest, ClassTreeFiltersByNodeAndEverythingBelow) {
    Tt_test_company_gz w;
    w.show();
    // Only the isbase root 全部 is at the top level; every other class hangs below it.
    ASSERT_EQ(w.tv1->topLevelItemCount(), 1);
    EXPECT_EQ(w.tv1->topLevelItem(0)->text(0), "全部");
    struct Case {
        QString node;
        QStringList partners;
    } cases[] = {
        {"供应商", {"丙公司", "乙公司", "甲公司"}},
        {"本地供应商", {"丙公司", "乙公司"}},
        {"城东", {"丙公司"}},
        {"O'Neil]类", {"戊公司"}},
        {"销售商", {}},
        {"全部", {"丙公司", "戊公司", "乙公司", "甲公司"}},
    };
    for (const Case& c : cases) {
        // Each click requeries with the node and all its descendants; 销售商's only partner, 丁公司, has
        // no purchase today.
        ClickTreeNode(w.tv1, c.node);
        EXPECT_EQ(column(w, "companyinfo"), sorted(c.partners)) << c.node.toStdString();
    }
    EXPECT_TRUE(msgs.entries.isEmpty());

    // "查询" drops the class condition of the last click.
    ClickTreeNode(w.tv1, "城东");
    // btn8 reruns the plain period query, so all four partners return.
    Click(&w, "btn8");
    EXPECT_EQ(w.cxgrd1->rowCount(), 4);
}

TEST_F(ReportWindowTest, FieldSearchByLikeEqualityAndId) {
    Tt_test_buy_detail w;
    w.show();
    // The search combo starts on the first field, with the like mode (rb1) selected.
    EXPECT_EQ(TextOf(&w, "cbb2"), "按[拼音码]");
    EXPECT_TRUE(w.rb1->isChecked());
    EXPECT_EQ(w.cxgrd1->rowCount(), 5); // today's lines of every kind
    // Opening the window alone writes no config file; the search field is stored only when it
    // changes.
    EXPECT_FALSE(QFile::exists(dir() + "/config.ini"));

    struct Case {
        QString field;
        bool exact;
        QString text;
        QStringList goods;
    } cases[] = {
        {"按[拼音码]", false, " pg ", {"苹果", "苹果", "苹果", "苹果汁"}},
        {"按[拼音码]", true, "pg", {"苹果", "苹果", "苹果"}},
        {"按[商品名称]", false, "蕉", {"香蕉"}},
        {"按[商品名称]", true, "苹果汁", {"苹果汁"}},
        {"按[代号]", false, "1", {"苹果", "苹果", "苹果"}}, // a number, never a pattern: 12 stays out
        {"按[代号]", true, "12", {"苹果汁"}},
        {"按[代号]", false, "", {"苹果", "苹果", "苹果", "苹果汁", "香蕉"}},
    };
    // Each case sets the field, mode and text, then runs the query with btn8. Like-mode text is
    // trimmed, so " pg " matches pg and pgz. An id field compares its number for equality, so "1"
    // leaves goods 12 out.
    for (const Case& c : cases) {
        SetText(&w, "cbb2", c.field);
        SetChecked(&w, c.exact ? "rb2" : "rb1", true);
        SetText(&w, "cxtxtdt1", c.text);
        Click(&w, "btn8");
        EXPECT_EQ(column(w, "goods"), sorted(c.goods)) << c.field.toStdString() << " " << c.text.toStdString();
    }

    // A field text that names no field runs nothing: the rows of the last query stay.
    w.cbb2->setEditText("按[颜色]");
    SetText(&w, "cbb1", "前年");
    Click(&w, "btn8");
    EXPECT_EQ(w.cxgrd1->rowCount(), 5);
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(ReportWindowTest, IdFieldTakesDigitsAndEnterRunsTheQuery) {
    Tt_test_buy_detail w;
    w.show();
    // Choosing the id field moves the focus to the text box.
    SetText(&w, "cbb2", "按[代号]");
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt1);
    // Letters and the minus sign are refused: 1 and 2 give "12", backspace leaves "1", and the
    // last 2 gives "12" again.
    for (int key : {Qt::Key_A, Qt::Key_1, Qt::Key_Minus, Qt::Key_2, Qt::Key_Backspace, Qt::Key_2})
        PressKey(&w, "cxtxtdt1", key);
    EXPECT_EQ(w.cxtxtdt1->text(), "12");
    EXPECT_EQ(w.cxgrd1->rowCount(), 5);
    // Return runs the query without closing the window.
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(column(w, "goods"), QStringList{"苹果汁"});
    EXPECT_TRUE(w.isVisible());

    // Other fields take any character.
    SetText(&w, "cbb2", "按[拼音码]");
    PressKey(&w, "cxtxtdt1", Qt::Key_X);
    EXPECT_EQ(w.cxtxtdt1->text(), "x");
}

TEST_F(ReportWindowTest, SearchFieldIsRemembered) {
    {
        Tt_test_buy_detail w;
        w.show();
        // Changing the field clears the typed text and writes the field's caption under the
        // description's searchKey at once.
        SetText(&w, "cxtxtdt1", "abc");
        SetText(&w, "cbb2", "按[商品名称]");
        EXPECT_EQ(w.cxtxtdt1->text(), "");
        EXPECT_EQ(ConfigIni().readString("CHAXUN", "BUYDETAILCHAXUN"), "按[商品名称]");
    }
    // A new window of the same class restores the stored field.
    Tt_test_buy_detail again;
    again.show();
    EXPECT_EQ(TextOf(&again, "cbb2"), "按[商品名称]");
}

TEST_F(ReportWindowTest, RefusedDrillDownOpensNothing) {
    // The user holds the right to the summary only, not to 采购进货明细.
    logInAs(addUser("张三", {"供应商采购汇总"}));
    Tt_test_company_gz w;
    w.show();
    DoubleClickRow(w.cxgrd1, 0, 1);
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[采购进货明细]权限，请联系系统管理赋予权限"});
    EXPECT_TRUE(modals.opened.isEmpty());
    // The refusal leaves the drill mode untouched.
    EXPECT_EQ(buydetail_mode, 0);
}

TEST_F(ReportWindowTest, DrillDownOpensTheRowsLinesInTheSamePeriod) {
    Tt_test_company_gz w;
    w.show();
    // setPeriod covers both days, so 丁公司's 03-30 purchase brings a fifth row.
    w.setPeriod(QDate(2024, 3, 30), QDate(2024, 3, 31));
    Click(&w, "btn8");
    int row = -1;
    // The row is found by name, because the grouped query sets no order.
    for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
        if (w.cxgrd1->cellText(r, "companyinfo") == "丁公司") row = r;
    ASSERT_GE(row, 0);
    QStringList seen;
    QDate from;
    // The handler runs while the detail window is open, after its firstQuery has run in mode 3.
    modals.on<Tt_test_buy_detail>([&](Tt_test_buy_detail& lines) {
        from = lines.start().date();
        seen = column(lines, "goods");
    });
    DoubleClickRow(w.cxgrd1, row, 1);
    EXPECT_EQ(modals.opened, QStringList{"Tt_test_buy_detail"});
    EXPECT_EQ(buydetail_mode, 3);
    EXPECT_EQ(from, QDate(2024, 3, 30));
    // The detail query takes every kind, so 丁公司's 03-31 sale (苹果) shows next to its 03-30 purchase
    // (香蕉).
    EXPECT_EQ(seen, sorted({"苹果", "香蕉"})); // 丁公司's purchase and sale lines of both days
    EXPECT_EQ(w.cxgrd1->rowCount(), 5);         // the caller's rows are intact
    // The summary's current row still points at 丁公司 after the detail window closes.
    EXPECT_EQ(w.data().field("companyinfo").asString(), "丁公司");
}

TEST_F(ReportWindowTest, ExportChoosesByExtension) {
    // The configured export folder is given to the save dialog.
    writeConfig("[CONFIG]\nDAOCHULUJING=/tmp\n");
    Tt_test_company_gz w;
    w.show();
    // Three save answers: an unsupported .htm, an upper-case .XLS, and an empty name that counts
    // as a cancel.
    msgs.fileAnswers << dir() + "/a.htm" << dir() + "/B.XLS" << "";
    Click(&w, "btn14");
    EXPECT_EQ(msgs.entries.last().text, "不支持的导出格式");
    EXPECT_EQ(msgs.entries.last().caption, "温馨提示");
    EXPECT_FALSE(QFile::exists(dir() + "/a.htm"));
    Click(&w, "btn14");
    QFile xls(dir() + "/B.XLS");
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    // A workbook file begins with the zip signature PK.
    EXPECT_TRUE(xls.read(2) == "PK"); // a workbook is a zip
    Click(&w, "btn14");                // cancelled
    // Three save dialogs plus the one unsupported-format message.
    EXPECT_EQ(msgs.entries.size(), 4);
    EXPECT_EQ(msgs.entries[0].caption, "导出为");
}

// A name typed without an extension is written as the type chosen in the dialog; a typed extension decides.
TEST_F(ReportWindowTest, ExportWritesTheTypeChosenForABareName) {
    Tt_test_company_gz w;
    w.show();
    const struct {
        const char* filter;
        const char* typed;
        const char* written;
        const char* content; // what the file starts with or holds
    } cases[] = {
        {"Excel文件 (*.xls)", "goods2", "goods2.XLS", "PK"},
        {"XML文件 (*.xml)", "goods2", "goods2.xml", "urn:schemas-microsoft-com:office:spreadsheet"},
        {"文本文件 (*.txt)", "goods2", "goods2.txt", "供应商名称"},
        {"网页文件 (*.html)", "goods2", "goods2.html", "<table"},
        {"文本文件 (*.txt)", "v1.2", "v1.2.txt", "供应商名称"},
        {"XML文件 (*.xml)", "a.xls", "a.xls", "PK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.typed);
        // Each case writes into its own folder, named by the case's index, so entryList sees only
        // that case's file.
        const QString folder = dir() + "/" + QString::number(&c - cases);
        ASSERT_TRUE(QDir().mkpath(folder));
        msgs.clear();
        msgs.fileAnswers << folder + "/" + c.typed;
        msgs.filterAnswers << c.filter;
        Click(&w, "btn14");
        EXPECT_EQ(msgs.entries.size(), 1); // the dialog, and no message
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{c.written});
        QFile file(folder + "/" + c.written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains(c.content)) << bytes.left(80).toStdString();
    }
    // An extension the export does not write is refused whatever type was chosen.
    msgs.clear();
    msgs.fileAnswers << dir() + "/a.htm";
    msgs.filterAnswers << "网页文件 (*.html)";
    Click(&w, "btn14");
    EXPECT_EQ(msgs.last(), "不支持的导出格式");
    EXPECT_FALSE(QFile::exists(dir() + "/a.htm"));
    EXPECT_FALSE(QFile::exists(dir() + "/a.htm.html"));
}

TEST_F(ReportWindowTest, PrintFollowsTheSettingAndTheTemplate) {
    Tt_test_company_gz w;
    w.show();
    int printed = 0;
    // Stands in for the print dialog: it counts calls and sends the output to a PDF file.
    SetPrintDialogHook([&](QPrinter& printer, QWidget*) {
        ++printed;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir() + "/out.pdf");
        return true;
    });
    // Without config.ini the print action shows nothing and prints nothing.
    w.N3->trigger(); // no config.ini: nothing
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(modals.opened.isEmpty());

    // Designed from the grid's columns and saved beside the program.
    modals.on<ReportDesignWindow>([](ReportDesignWindow& d) {
        Click(&d, "btnDefault");
        Click(&d, "btnSave");
    });
    // btnDefault builds the layout from the grid's columns, and btnSave writes it under prints in
    // the home folder.
    w.N1->trigger();
    ASSERT_TRUE(QFile::exists(dir() + "/prints/供应商采购汇总.frf"));

    // PRINTS=0 previews; the preview holds rows, footers and the period date.
    writeConfig("[PRINTS]\nPRINTS=0\n");
    QString previewed;
    modals.on<ReportPreviewWindow>([&](ReportPreviewWindow& p) { previewed = p.html(); });
    w.N3->trigger();
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(previewed.contains("戊公司"));
    EXPECT_TRUE(previewed.contains("162.00"));
    EXPECT_TRUE(previewed.contains("记录:4"));
    EXPECT_TRUE(previewed.contains("2024-03-31"));

    // PRINTS=1 goes through the print dialog and prints to the PDF file.
    writeConfig("[PRINTS]\nPRINTS=1\n");
    w.N3->trigger();
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(QFile::exists(dir() + "/out.pdf"));
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(ReportWindowTest, CalculatorAndHelp) {
    Tt_test_company_gz w;
    w.show();
    Click(&w, "btn12");
    // The first click, before any JISUANQI setting, starts gnome-calculator; the configured
    // command line is then used as written.
    writeConfig("[CONFIG]\nJISUANQI=galculator --mode basic\n");
    Click(&w, "btn12");
    EXPECT_EQ(desktop.programs, (QStringList{"gnome-calculator", "galculator --mode basic"}));
    Click(&w, "btn10");
    ASSERT_EQ(desktop.documents.size(), 1);
    EXPECT_TRUE(desktop.documents.first().endsWith("/help.html"));
}

TEST_F(ReportWindowTest, RefusedQueryShowsTheErrorAndNoRows) {
    class Broken : public ReportWindow {
    public:
        // The lambda builds a copy of the summary spec with a view that does not exist and no
        // tail, and it is run at once to produce the constructor argument.
        Broken() : ReportWindow([] {
              ReportDescription s = Tt_test_company_gz::Spec();
              s.sql = "select * from t_no_such_view";
              s.tail.clear();
              return s;
          }()) {}
    };
    Broken w;
    w.show();
    // The failed open shows exactly one message, captioned 错误！, and leaves the data set inactive
    // with an empty grid.
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_EQ(msgs.entries[0].caption, "错误！");
    EXPECT_FALSE(w.data().active());
    EXPECT_EQ(w.cxgrd1->rowCount(), 0);
}

} // namespace

#include "reportwindow_test.moc"
