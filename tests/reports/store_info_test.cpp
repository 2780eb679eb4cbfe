/*
 * Checks the document register window Tt_store_info over ten bill headers in two stores, with
 * partners drawn from four companies. storeinfo_mode selects what a new window lists; some modes
 * list the rows of a shared t_dm query that the test reopens first. Tests cover mode listing,
 * document-type checkboxes, field search within the period, rights on double-click, and reprinting
 * as a receipt to a port or as a template preview. Document amounts are bseqid*10, and 2024-03-31
 * acts as today.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/reporttemplate.h"
#include "reports/f_store_info.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

class StoreInfoTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Company 3 has an empty name, which lets an exact search with an empty partner text match
        // it.
        db().execute("insert into t_company_info (companyid,companyinfo) values (1,'甲商行'),(2,'乙商行'),(3,''),"
                     "(4,'散客')");
        const struct {
            // qxfsrq is set only on the tickets 1, 12 and 13. The drawer-settlement mode matches
            // them by that time.
            int bseqid;
            const char* ywlx;
            const char* fsrq;
            int companyid; // 0: none
            const char* store;
            const char* qxfsrq;
        } headers[] = {
            {1, "零售出库", "2024-03-31 09:00:00", 4, "总店", "2024-03-30 20:00:00"},
            {2, "零售退回", "2024-03-31 09:30:00", 4, "总店", nullptr},
            {3, "购进入库", "2024-03-31 08:00:00", 1, "总店", nullptr},
            {4, "期初入库", "2024-03-31 08:10:00", 2, "分店", nullptr},
            {5, "购进退货", "2024-03-31 08:20:00", 1, "分店", nullptr},
            {6, "异动移入", "2024-03-31 08:30:00", 0, "分店", nullptr},
            {7, "销售出库", "2024-03-31 08:40:00", 3, "总店", nullptr},
            {12, "零售出库", "2024-03-30 19:00:00", 4, "总店", "2024-03-30 20:00:00"},
            {120, "零售出库", "2024-03-31 09:40:00", 4, "总店", nullptr},
            {13, "零售出库", "2024-03-29 19:00:00", 4, "总店", "2024-03-29 20:00:00"},
        };
        // nullif(:c,0) stores a companyid of 0 as NULL, so document 6 has no partner at all.
        for (const auto& h : headers)
            db().execute("insert into t_bill_header (bseqid,ywlx,fsrq,companyid,store,userid,amount,qxfsrq) values "
                         "(:s,:y,:f,nullif(:c,0),:t,1,:a,:q)",
                         {{"s", h.bseqid},
                          {"y", h.ywlx},
                          {"f", h.fsrq},
                          {"c", h.companyid},
                          {"t", h.store},
                          {"a", h.bseqid * 10.0},
                          {"q", h.qxfsrq ? QVariant(h.qxfsrq) : QVariant()}});
    }

    // Numbers are sorted as strings, so "120" sorts between "12" and "2".
    static QStringList documents(ReportWindow& w) {
        QStringList out;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r) out << w.cxgrd1->cellText(r, "bseqid");
        out.sort();
        return out;
    }
    // Each kind box is set to whether its object name is listed, so unlisted boxes are unticked
    // rather than left as before.
    static void tick(ReportWindow& w, const QStringList& boxes) {
        for (QCheckBox* box : w.kindChecks) box->setChecked(boxes.contains(box->objectName()));
    }
};

TEST_F(StoreInfoTest, EachModeListsWhatItsOpenerStandsOn) {
    struct Case {
        const char* what;
        int mode;
        // When opener is set, the named shared query is reopened with `query` before the window
        // opens. The window then lists the headers whose bseqid that query holds.
        const char* opener; // the statement its shared query stands on; none when null
        QString query;
        QStringList documents;
    } cases[] = {
        {"main window: every document of today", 1, nullptr, {}, {"1", "120", "2", "3", "4", "5", "6", "7"}},
        {"counter: today's tickets and returns", 2, nullptr, {}, {"1", "120", "2"}},
        {"retail return: the same", 3, nullptr, {}, {"1", "120", "2"}},
        {"payables history: the one document, of any day", 4, "select 12 as bseqid", "jsdetaildetail", {"12"}},
        {"income journal", 6, "select 5 as bseqid", "szdetaildetail", {"5"}},
        {"receivable settlement", 9, "select 3 as bseqid", "ysjsdetail", {"3"}},
        {"a history row without a header", 5, "select 99 as bseqid", "jsdetaildetail", {}},
        {"an opener without rows", 7, "select 12 as bseqid where 0", "jsdetaildetail", {}},
        {"drawer settlement: its tickets", 10,
         "select * from t_qxjb where fsrq='2024-03-30 20:00:00'", "qxjb", {"1", "12"}},
    };
    db().execute("insert into t_qxjb (fsrq,userid) values ('2024-03-30 20:00:00',1),('2024-03-29 20:00:00',1)");
    for (const Case& c : cases) {
        if (c.opener) t_dm->query(c.query)->reopen(QString::fromUtf8(c.opener));
        storeinfo_mode = c.mode;
        Tt_store_info w;
        w.show();
        EXPECT_EQ(documents(w), c.documents) << c.what;
        // The period stays on 03-31 in every mode, including those listing documents of other
        // days.
        EXPECT_EQ(w.start(), QDateTime(QDate(2024, 3, 31), QTime(0, 0))) << c.what;
        EXPECT_EQ(w.end(), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59))) << c.what;
        EXPECT_TRUE(msgs.entries.isEmpty()) << c.what << ": " << msgs.last().toStdString();
        msgs.clear();
    }
}

TEST_F(StoreInfoTest, TypeBoxesJoinIntoOneConditionWithinThePeriod) {
    struct Case {
        QStringList boxes;
        QStringList documents;
    } cases[] = {
        {{}, {"1", "120", "2", "3", "4", "5", "6", "7"}},
        {{"cxchckbx3"}, {"3", "4"}},  // 购进入库 takes the opening stock-in
        {{"cxchckbx12"}, {"6"}},      // 移库移入 is 异动移入
        {{"cxchckbx2", "cxchckbx8"}, {"1", "120", "5"}},
        {{"cxchckbx13", "cxchckbx11"}, {}},
    };
    storeinfo_mode = 1;
    Tt_store_info w;
    w.show();
    QStringList captions;
    for (QCheckBox* box : w.kindChecks) captions << box->text();
    EXPECT_EQ(captions, (QStringList{"购进退货", "购进入库", "零售出库", "零售退回", "库存报溢", "盘点盈亏", "异动入库",
                                     "异动出库", "移库移入", "移库移出"}));
    // The empty number search leaves the boxes alone to choose.
    SetText(&w, "cbb2", "按[流水号]");
    for (const Case& c : cases) {
        tick(w, c.boxes);
        Click(&w, "btn8");
        EXPECT_EQ(documents(w), c.documents) << c.boxes.join(',').toStdString();
    }
    // The boxes narrow the search too: a partner searched among the goods-in only.
    tick(w, {"cxchckbx3"});
    SetText(&w, "cbb2", "按[往来单位]");
    SetText(&w, "cxtxtdt1", "乙");
    Click(&w, "btn8");
    EXPECT_EQ(documents(w), QStringList{"4"});
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(StoreInfoTest, SearchByFieldWithinThePeriod) {
    storeinfo_mode = 1;
    Tt_store_info w;
    w.show();
    EXPECT_EQ(TextOf(&w, "cbb2"), "按[往来单位]");
    // 本月 widens the period, so documents 12 and 13 come into the lists.
    SetText(&w, "cbb1", "本月");
    struct Case {
        const char* field;
        const char* text;
        bool exact;
        QStringList documents;
    } cases[] = {
        {"按[流水号]", "12", false, {"12"}}, // a number, not a pattern: 120 is not 12
        {"按[流水号]", "12", true, {"12"}},
        {"按[流水号]", "", true, {"1", "12", "120", "13", "2", "3", "4", "5", "6", "7"}},
        {"按[往来单位]", "", false, {"1", "12", "120", "13", "2", "3", "4", "5", "7"}}, // 6 has no partner to match
        {"按[往来单位]", "", true, {"7"}},
        {"按[往来单位]", "商行", false, {"3", "4", "5"}},
        {"按[往来单位]", "'乙商行' or 1=1", false, {}},
        {"按[仓库]", "分店", true, {"4", "5", "6"}},
    };
    for (const Case& c : cases) {
        SetText(&w, "cbb2", c.field);
        SetChecked(&w, c.exact ? "rb2" : "rb1", true);
        SetText(&w, "cxtxtdt1", c.text);
        // Return in the search box runs the same search as btn8.
        PressKey(&w, "cxtxtdt1", Qt::Key_Return);
        EXPECT_EQ(documents(w), c.documents) << c.field << " " << c.text << " " << c.exact;
    }
    // The field of the last case is the one saved under CHAXUN/STOREINFOCHAXUN.
    EXPECT_EQ(ConfigIni().readString("CHAXUN", "STOREINFOCHAXUN"), "按[仓库]");

    // Only within the period: 13 lies before it.
    w.setPeriod(QDate(2024, 3, 31), QDate(2024, 3, 31));
    SetText(&w, "cbb2", "按[流水号]");
    SetText(&w, "cxtxtdt1", "12");
    Click(&w, "btn8");
    EXPECT_TRUE(documents(w).isEmpty());

    // A field text that names no field runs nothing: the rows stay.
    SetText(&w, "cxtxtdt1", "");
    Click(&w, "btn8");
    const QStringList before = documents(w);
    // 按[颜色] is not a field this window searches, so the rows from the previous search stay.
    SetText(&w, "cbb2", "按[颜色]");
    SetText(&w, "cxtxtdt1", "红");
    Click(&w, "btn8");
    EXPECT_EQ(documents(w), before);
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(StoreInfoTest, DoubleClickOpensTheLinesWithTheRight) {
    storeinfo_mode = 1;
    // The clerk holds 单据目录 but not 单据明细.
    const int clerk = addUser("店员", {"单据目录"});
    logInAs(clerk);
    Tt_store_info w;
    w.show();
    EXPECT_EQ(w.cxgrd1->view()->toolTip(), "双击查看单据明细");
    w.cxgrd1->setCurrentRow(0);
    // The signal is emitted directly instead of simulating a double-click. Without the right, a
    // message is shown and the mode stays 0.
    emit w.cxgrd1->rowActivated(0);
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[单据明细]权限，请联系系统管理赋予权限"});
    EXPECT_EQ(billdetail_mode, 0);
    msgs.clear();

    logInAs(1);
    // With user 1 and the modal allowed, Tt_bill_detail opens in mode 2.
    modals.allow("Tt_bill_detail");
    emit w.cxgrd1->rowActivated(0);
    EXPECT_EQ(billdetail_mode, 2);
    EXPECT_EQ(modals.opened, QStringList{"Tt_bill_detail"});
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(StoreInfoTest, ReprintsATicketAsItsReceiptAndADocumentThroughItsTemplate) {
    db().execute("insert into t_goods_info (goodsid,goods) values (1,'可乐')");
    db().execute("insert into t_bill_detail (bseqid,ywlx,fsrq,goodsid,total,price,amount) values "
                 "(1,'零售出库','2024-03-31 09:00:00',1,2,3,6),(3,'购进入库','2024-03-31 08:00:00',1,5,2,10),"
                 "(8,'盘点盈亏','2024-03-31 08:50:00',1,-1,2,-2)");
    db().execute("insert into t_bill_header (bseqid,ywlx,fsrq,userid) values (8,'盘点盈亏','2024-03-31 08:50:00',1)");
    // The old t_jbsz rows are deleted so the inserted row, naming port LPT1, is the only one read.
    db().execute("delete from t_jbsz");
    db().execute("insert into t_jbsz (BINGKOU,BINGKOUJIEKOU,USBKOU,BSEQID) values (1,'LPT1',0,1)");
    storeinfo_mode = 1;
    Tt_store_info w;
    w.show();
    // An ASSERT inside the lambda ends only the lambda, not the test, so a failed locate is
    // reported while the test goes on.
    const auto standOn = [&](int bseqid) { ASSERT_TRUE(w.data().locate("bseqid", bseqid)) << bseqid; };

    // A ticket: its receipt once more, to the receipt port, with its own number.
    standOn(1);
    Click(&w, "btn2");
    ASSERT_EQ(devices.portWrites.size(), 1);
    // The port bytes are decoded from GBK. The receipt shows its date as yy-MM-dd and carries its
    // own document number.
    const QString receipt = FromGbk(devices.portWrites[0].data);
    EXPECT_TRUE(receipt.contains("日期:24-03-31 09:00:00")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("单号:1")) << receipt.toStdString();

    // A goods-in and a stock-take through their shipped templates, previewed as [PRINTS] says; the list stays.
    ConfigIni().writeBool("PRINTS", "PRINTS", false);
    QStringList shown;
    modals.on<ReportPreviewWindow>([&](ReportPreviewWindow& p) { shown << p.html(); });
    standOn(3);
    Click(&w, "btn2");
    standOn(8);
    Click(&w, "btn2");
    ASSERT_EQ(shown.size(), 2) << msgs.texts().join(",").toStdString();
    EXPECT_TRUE(shown[0].contains("采购入库单") && shown[0].contains("可乐"));
    EXPECT_TRUE(shown[1].contains("库存盈亏单"));
    // Printing leaves the list standing on the last located document.
    EXPECT_EQ(w.data().field("bseqid").asInteger(), 8);

    // A document without lines prints nothing.
    standOn(5);
    Click(&w, "btn2");
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(devices.portWrites.size(), 1);
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

// Under a fresh home folder every document type of the register reprints through its shipped template.
TEST_F(StoreInfoTest, EveryDocumentTypeReprintsThroughItsShippedTemplate) {
    db().execute("insert into t_goods_info (goodsid,goods) values (1,'可乐')");
    // Each type gets header and detail id 200+i with one 可乐 line, so every preview must show that
    // goods name.
    const QStringList types = {"期初入库", "异动出库", "异动入库", "采购订单", "购进调价", "销售订单", "异动移入",
                               "异动移出", "购进入库", "购进退货", "销售出库", "销售退回", "盘点盈亏", "库存报溢"};
    for (int i = 0; i < types.size(); ++i) {
        const SqlParams p{{"s", 200 + i}, {"y", types[i]}};
        db().execute("insert into t_bill_header (bseqid,ywlx,fsrq,userid) values (:s,:y,'2024-03-31 07:00:00',1)", p);
        db().execute("insert into t_bill_detail (bseqid,ywlx,fsrq,goodsid,total,price,amount) values "
                     "(:s,:y,'2024-03-31 07:00:00',1,2,3,6)",
                     p);
    }
    ConfigIni().writeBool("PRINTS", "PRINTS", false);
    QStringList shown;
    modals.on<ReportPreviewWindow>([&](ReportPreviewWindow& p) { shown << p.html(); });
    storeinfo_mode = 1;
    Tt_store_info w;
    w.show();
    for (int i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(types[i].toStdString());
        ASSERT_TRUE(w.data().locate("bseqid", 200 + i));
        Click(&w, "btn2");
        ASSERT_EQ(shown.size(), i + 1);
        EXPECT_TRUE(shown.last().contains("可乐"));
        EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    }
    // Reprinting all types leaves no prints folder in the home folder.
    EXPECT_FALSE(QDir(dir() + "/prints").exists());
}

} // namespace
