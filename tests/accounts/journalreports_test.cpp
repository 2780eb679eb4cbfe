/*
 * Checks the receivable and payable reports: the per-partner summaries Tt_ys_hz and Tt_yf_hz, the
 * histories Tt_ys_detail and Tt_yf_detail, the partner balances Tt_company_js with their
 * settlement lines, and the menu operations that open them. SetUp writes a fixed journal of eight
 * settlement lines, and each test shows a window and reads its grid, footers and the message log.
 * A history takes its partner, period or document from its parent dialog or from t_dm datasets
 * reopened beforehand. The tests set the global mode variables before building the window that
 * reads them.
 */
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "accounts/f_company_js.h"
#include "accounts/f_company_js_detail.h"
#include "accounts/f_yf_detail.h"
#include "accounts/f_yf_hz.h"
#include "accounts/f_ys_detail.h"
#include "accounts/f_ys_hz.h"
#include "app/operations.h"
#include "data/f_dm.h"
#include "documents/f_buy_rk.h"
#include "platform/datebox.h"
#include "rules/settings.h"
#include "support/document_fixture.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"

namespace {

// A summary or a document window as a history sees its opener: February in its pickers, a partner in its box.
class Opener : public QDialog {
public:
    // The object names dtp1, dtp2 and cxtxtdt1 are what a history finds on its parent. The end
    // picker carries 23:59:59 so that February's last day falls inside the period.
    explicit Opener(const QString& partner = {}) {
        (new DateBox("dtp1", "开始", this, DateBox::WithTime))->setDateTime(QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
        (new DateBox("dtp2", "结束", this, DateBox::WithTime))
            ->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
        auto* box = new QLineEdit(partner, this);
        box->setObjectName(QStringLiteral("cxtxtdt1"));
    }
};

// The journal of a supplier (宏达批发, 5) and a customer (顺发商行, 6): each row's settlement number is its
// name in the tests; the receivable rows carry document numbers 10 apart.
class JournalReportsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Partner 6's stored receivable totals, 70 in all with 30 settled and 40 open, are what
        // its two journal lines add up to.
        exec("insert into t_company_info (companyid,companyinfo,pym,amountys,ysyjs,yswjs) values "
             "(6,'顺发商行','sfsh',70,30,40)");
        exec("update t_company_info set amountyf=300,yfyjs=250,yfwjs=50 where companyid=5");
        const struct {
            int jsbseqid;
            const char* jslx;
            const char* ywlx;
            int bseqid, companyid;
            double amount, jsamount, yhje;
            const char* day;
        } rows[] = {
            {1, "应收", "销售出库", 11, 6, 100, 60, 0, "2024-03-31"},
            {2, "应收", "销售退回", 21, 6, -30, -30, 0, "2024-03-31"},
            {3, "应付", "购进入库", 12, 5, 200, 150, 0, "2024-03-31"},
            {4, "应付", "异动入库", 13, 5, 50, 45, 5, "2024-03-30"},
            {5, "应付", "异动出库", 14, 5, -20, -20, 0, "2024-03-31"},
            {6, "应付", "购进调价", 15, 5, 10, 10, 0, "2024-03-31"},
            {7, "应付", "购进入库", 16, 5, 70, 0, 0, "2024-02-10"},
            {8, "应付", "购进入库", 16, 5, 70, 20, 0, "2024-03-31"}, // document 16 settled in part today
        };
        for (const auto& r : rows)
            exec("insert into t_js_detail (jsbseqid,jslx,ywlx,bseqid,companyid,companyinfo,amount,jsamount,yhje,yjs,"
                 "wjs,jbrid,fsrq) values (:s,:k,:y,:b,:c,(select companyinfo from t_company_info where companyid=:c),"
                 ":a,:j,:h,:j+:h,:a-:j-:h,:u,:f)",
                 {{"s", r.jsbseqid},
                  {"k", r.jslx},
                  {"y", r.ywlx},
                  {"b", r.bseqid},
                  {"c", r.companyid},
                  {"a", r.amount},
                  {"j", r.jsamount},
                  {"h", r.yhje},
                  {"u", handlerId},
                  {"f", QString::fromLatin1(r.day) + " 00:00:00"}});
        // One open payable item for document 16, the item the mode-3 case reopens through
        // t_dm->yfjsdetail.
        exec("insert into t_yfjs_detail (bseqid,companyid,ywlx,amount) values (16,5,'购进入库',70)");
    }
    // The rows a window lists by the settlement number (the receivable rows by their document number).
    static QStringList listed(ReportWindow& w) {
        // The receivable history is recognised by its seventh column being bseqid. Its documents
        // 11 and 21 both reduce to 1 under the modulo, so a full receivable listing reads
        // {"1","1"}.
        const bool receivable = w.description().columns[6].field == "bseqid";
        QStringList out;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r) {
            const QString n = w.cxgrd1->cellText(r, receivable ? "bseqid" : "jsbseqid");
            out << (receivable ? QString::number(n.toInt() % 10) : n);
        }
        // Sorted so the comparison does not depend on the grid's row order.
        out.sort();
        return out;
    }
};

TEST_F(JournalReportsTest, SummariesNetEachPartnersDocumentTypesOverThePeriod) {
    Tt_ys_hz receivables;
    receivables.show();
    ASSERT_EQ(receivables.cxgrd1->rowCount(), 1);
    // The sale and its return net out; a return's settled part counts against the sale's.
    EXPECT_EQ(receivables.cxgrd1->cellText(0, "companyinfo"), "顺发商行");
    // The sale of 100 and the return of -30 net to 70; settled 60 and -30 give 30; open 40 and 0
    // give 40.
    EXPECT_EQ(receivables.cxgrd1->cellText(0, "amounthj"), "70.00");
    EXPECT_EQ(receivables.cxgrd1->cellText(0, "yjshj"), "30.00");
    EXPECT_EQ(receivables.cxgrd1->cellText(0, "wjshj"), "40.00");

    // Payables count the other goods in and out and never the price adjustment; the period is the pickers'.
    Tt_yf_hz payables;
    payables.show();
    EXPECT_EQ(Footer(&payables, "cxgrd1", "amounthj"), "250.00");
    SetText(&payables, "cbb1", "本月");
    Click(&payables, "btn8");
    ASSERT_EQ(payables.cxgrd1->rowCount(), 1);
    EXPECT_EQ(Footer(&payables, "cxgrd1", "companyinfo"), "记录:1");
    EXPECT_EQ(Footer(&payables, "cxgrd1", "amounthj"), "300.00");
    EXPECT_EQ(Footer(&payables, "cxgrd1", "yjshj"), "200.00");
    EXPECT_EQ(Footer(&payables, "cxgrd1", "yhhj"), "5.00");
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(JournalReportsTest, HistoriesListWhatTheirOpenerHandsOver) {
    // Each case sets both history modes to one value, builds an Opener with its partner box, and
    // expects both the listed lines and the period's start. The opener lambdas reopen t_dm
    // datasets that some modes read, and those datasets stay reopened for the later cases.
    const std::function<void()> none = [] {};
    struct Case {
        const char* what;
        bool receivable;
        int mode;
        std::function<void()> opener;
        QString partnerBox;
        QStringList rows;
        QDate from;
    } cases[] = {
        {"payable: main window, today", false, 1, none, {}, {"3", "5", "6", "8"}, {2024, 3, 31}},
        {"payable: summary of February", false, 2,
         [] { t_dm->jsdetailhz.reopen("select companyid from t_js_detail_hz where companyid=5"); }, {}, {"7"},
         {2024, 2, 1}},
        {"payable: settlement of document 16, today's line only", false, 3,
         [] { t_dm->yfjsdetail.reopen("select * from t_yfjs_detail"); }, {}, {"8"}, {2024, 3, 31}},
        {"payable: purchase receipt, every date", false, 4, none, "宏达批发", {"3", "4", "5", "6", "7", "8"},
         {2024, 3, 31}},
        {"payable: other goods-out", false, 7, none, "宏达批发", {"3", "4", "5", "6", "7", "8"}, {2024, 3, 31}},
        {"payable: unknown mode", false, 8, none, "宏达批发", {}, {2024, 3, 31}},
        {"receivable: main window, today", true, 1, none, {}, {"1", "1"}, {2024, 3, 31}},
        {"receivable: wholesale return", true, 5, none, "顺发商行", {"1", "1"}, {2024, 3, 31}},
        {"receivable: no mode 6", true, 6, none, "顺发商行", {}, {2024, 3, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.opener();
        ysdetail_mode = yfdetail_mode = c.mode;
        Opener opener(c.partnerBox);
        std::unique_ptr<ReportWindow> w;
        // The Opener is the parent, from which the history takes the partner box and, in mode 2,
        // the pickers' February period.
        if (c.receivable) w = std::make_unique<Tt_ys_detail>(&opener);
        else w = std::make_unique<Tt_yf_detail>(&opener);
        w->show();
        EXPECT_EQ(listed(*w), c.rows);
        EXPECT_EQ(w->start(), QDateTime(c.from, QTime(0, 0)));
        // Whatever the start, the period always ends at 23:59:59.
        EXPECT_EQ(w->end().time(), QTime(23, 59, 59));
    }
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(JournalReportsTest, ThePurchaseReceiptsHistoryButtonListsEveryPayableLineOfItsSupplier) {
    // Opened from the purchase receipt, the history runs in mode 4 with every line of partner 5.
    // Its jsamount footer, 150 + 45 - 20 + 10 + 0 + 20 = 205, includes the adjustment line.
    modals.on<Tt_yf_detail>([this](Tt_yf_detail& w) {
        EXPECT_EQ(yfdetail_mode, 4);
        EXPECT_EQ(listed(w), (QStringList{"3", "4", "5", "6", "7", "8"}));
        EXPECT_EQ(Footer(&w, "cxgrd1", "jsamount"), "205.00");
    });
    modals.on("Tt_company_info", [](QDialog& partners) {
        HandOver(&partners, PartnerPick{1, 5, "宏达批发"});
    });
    Tt_buy_rk receipt;
    receipt.show();
    // btn2 picks the supplier through the stubbed partner list, and btn14 then opens that
    // supplier's history; modals.opened records them in that order.
    Click(&receipt, "btn2");
    Click(&receipt, "btn14");
    EXPECT_EQ(modals.opened, (QStringList{"Tt_company_info", "Tt_yf_detail"}));
}

TEST_F(JournalReportsTest, SearchAndDrillsOfTheHistories) {
    QList<int> opened; // the documents the register was opened for
    // Records the document the register opens for, read from t_dm->jsdetaildetail at the moment
    // the register is shown.
    modals.on("Tt_store_info", [&](QDialog&) { opened << t_dm->jsdetaildetail.field("bseqid").asInteger(); });
    yfdetail_mode = 1;
    Tt_yf_detail w;
    w.show();
    SetText(&w, "cbb1", "本月");
    SetText(&w, "cbb2", "按[代号]");
    Click(&w, "btn8");
    EXPECT_EQ(listed(w).size(), 5); // an empty fuzzy id: the whole period
    SetChecked(&w, "rb2", true);
    Click(&w, "btn8");
    // rb2 makes the id search exact, and an exact search with an empty id looks for partner 0,
    // which has no lines.
    EXPECT_TRUE(listed(w).isEmpty()); // an empty exact id: partner 0
    SetText(&w, "cbb2", "按[供货单位]");
    SetText(&w, "cxtxtdt1", "宏达批发");
    // Enter in the search box runs the search just as btn8 does.
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(listed(w).size(), 5);

    w.cxgrd1->setCurrentRow(0);
    // The current row's document, read before the double click, is the one the register must open
    // for, in mode 4.
    const int document = w.data().field("bseqid").asInteger();
    w.cxgrdbtblvwGrid1DBTableView1DblClick();
    EXPECT_EQ(opened, QList<int>{document});
    EXPECT_EQ(storeinfo_mode, 4);
    // A user who holds only 应付明细 cannot open the register. The double click adds nothing to opened
    // and reports the missing 单据目录 right.
    logInAs(addUser("店员", {"应付明细"}));
    w.cxgrdbtblvwGrid1DBTableView1DblClick();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[单据目录]权限，请联系系统管理赋予权限"});

    // The summary opens the history of its current partner over its own period, after the right check.
    msgs.clear();
    modals.opened.clear();
    Tt_ys_hz summary;
    summary.show();
    // Still logged in as that user, the receivable summary refuses to open its history for lack of
    // the 应收明细 right.
    summary.cxgrdbtblvwGrid1DBTableView1DblClick();
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[应收明细]权限，请联系系统管理赋予权限"});
    logInAs(1);
    // Logged in as user 1, the double click opens the history in mode 2 for 顺发商行 and lists both of
    // its lines over the summary's own period.
    modals.on<Tt_ys_detail>([](Tt_ys_detail& history) {
        EXPECT_EQ(ysdetail_mode, 2);
        EXPECT_EQ(listed(history), (QStringList{"1", "1"}));
    });
    summary.cxgrdbtblvwGrid1DBTableView1DblClick();
    EXPECT_EQ(modals.opened, QStringList{"Tt_ys_detail"});
}

TEST_F(JournalReportsTest, PartnerBalancesAndTheirSettlementLines) {
    exec("insert into t_company_info (companyid,companyinfo) values (7,'无拼音商行')");
    Tt_company_js balances;
    balances.show();
    // amountyf sums to 300, which is partner 5's alone, and yswjs sums to 40, which is partner
    // 6's.
    EXPECT_EQ(Footer(&balances, "cxgrd1", "companyinfo"), "记录:3"); // every partner, with or without pinyin
    EXPECT_EQ(Footer(&balances, "cxgrd1", "amountyf"), "300.00");
    EXPECT_EQ(Footer(&balances, "cxgrd1", "yswjs"), "40.00");
    // A search by id with an empty box writes 0 into the box and finds nothing. A name search
    // takes a fragment: 宏达 finds one partner.
    SetText(&balances, "cbb2", "按[代号]");
    Click(&balances, "btn8");
    EXPECT_EQ(TextOf(&balances, "cxtxtdt1"), "0");
    EXPECT_EQ(balances.cxgrd1->rowCount(), 0);
    SetText(&balances, "cbb2", "按[单位名称]");
    SetText(&balances, "cxtxtdt1", "宏达");
    Click(&balances, "btn8");
    ASSERT_EQ(balances.cxgrd1->rowCount(), 1);

    // The partner's settlement lines of every date; "查询" then lists the period's lines of every partner.
    modals.on<Tt_company_js_detail>([](Tt_company_js_detail& lines) {
        // Opened from the balances in mode 2, the window lists the current partner's six lines, 3
        // to 8, of every date. btn8 then lists today's lines of every partner, again six (1, 2, 3,
        // 5, 6 and 8), whose settled amounts sum to 60 - 30 + 150 - 20 + 10 + 20 = 190.
        EXPECT_EQ(companyjsdetail_mode, 2);
        EXPECT_EQ(Footer(&lines, "cxgrd1", "companyinfo"), "记录:6");
        Click(&lines, "btn8");
        EXPECT_EQ(Footer(&lines, "cxgrd1", "companyinfo"), "记录:6");
        EXPECT_EQ(Footer(&lines, "cxgrd1", "jsamount"), "190.00");
    });
    balances.cxgrdbtblvwGrid1DBTableView1DblClick();
    EXPECT_EQ(modals.opened, QStringList{"Tt_company_js_detail"});

    // On a fresh workstation the first search field is saved at once, which creates config.ini.
    ASSERT_TRUE(QFile::remove(dir() + "/config.ini"));
    companyjsdetail_mode = 1;
    Tt_company_js_detail today;
    today.show();
    EXPECT_EQ(Footer(&today, "cxgrd1", "companyinfo"), "记录:6");
    EXPECT_EQ(ConfigIni().readString("CHAXUN", "COMPANYJSDETAILLCHAXUN"), "按[拼音码]");
    EXPECT_TRUE(today.cxgrd1->columns().first().merge); // 单据类型
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(JournalReportsTest, TheMainWindowOpensEachReportAfterItsRightCheck) {
    SetTargetOpener(nullptr);
    const struct {
        const char* operation;
        const char* window;
    } cases[] = {{"N703Click", "Tt_ys_hz"},           {"N704Click", "Tt_ys_detail"},
                 {"N705Click", "Tt_yf_hz"},
                 {"N706Click", "Tt_yf_detail"},       {"N709Click", "Tt_company_js"},
                 {"N710Click", "Tt_company_js_detail"}};
    // Each operation is run by name through RunOperation. modals.allow lets the named window open,
    // and it must be the only window opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        modals.allow(c.window);
        modals.opened.clear();
        EXPECT_TRUE(RunOperation(c.operation, nullptr));
        EXPECT_EQ(modals.opened, QStringList{c.window});
    }
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

} // namespace
