#include <QCheckBox>
#include <QDialog>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "reports/f_bill_detail.h"
#include "reports/f_kcfb.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

class DocumentLinesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        db().execute("insert into t_goods_info (goodsid,goods,pym,company) values (7,'可乐','kl','甲商行饮料厂'),"
                     "(8,'雪碧','xb','')");
        db().execute("insert into t_company_info (companyid,companyinfo) values (1,'甲商行'),(2,'乙商行')");
        const struct {
            int bseqid;
            const char* ywlx;
            const char* day;
            int goodsid, companyid;
            double total, amount;
        } lines[] = {
            {12, "购进入库", "2024-03-31", 7, 2, 10, 30},  {12, "购进入库", "2024-03-31", 8, 2, 5, 10},
            {13, "零售出库", "2024-03-31", 7, 1, 2, 8},    {14, "销售出库", "2024-03-10", 7, 1, 3, 12},
            {15, "零售退回", "2024-03-05", 7, 1, -1, -4},  {16, "销售出库", "2024-03-20", 7, 1, 1, 4},
            {17, "期初入库", "2023-01-01", 7, 0, 20, 40},  {18, "盘点盈亏", "2024-03-31", 7, 0, -4, -8},
            {19, "盘点盈亏", "2024-03-31", 7, 0, 1, 2},    {20, "异动移出", "2024-03-31", 8, 0, 1, 2},
        };
        for (const auto& l : lines)
            db().execute("insert into t_bill_detail (bseqid,ywlx,fsrq,goodsid,companyid,total,amount) values "
                         "(:s,:y,:f,:g,nullif(:c,0),:t,:a)",
                         {{"s", l.bseqid},
                          {"y", l.ywlx},
                          {"f", QString::fromLatin1(l.day) + " 00:00:00"},
                          {"g", l.goodsid},
                          {"c", l.companyid},
                          {"t", l.total},
                          {"a", l.amount}});
    }

    // The data rows as "document/goods", sorted.
    static QStringList lines(ReportWindow& w) {
        QStringList out;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            if (!w.cxgrd1->isGroupRow(r)) out << w.cxgrd1->cellText(r, "bseqid") + "/" + w.cxgrd1->cellText(r, "goodsid");
        out.sort();
        return out;
    }
};

TEST_F(DocumentLinesTest, TheJournalListsTheRegistersDocumentThenThePeriod) {
    // From the main menu the first time: today's lines, and the search field saved, which creates config.ini.
    billdetail_mode = 1;
    {
        Tt_bill_detail w;
        w.show();
        EXPECT_EQ(lines(w), (QStringList{"12/7", "12/8", "13/7", "18/7", "19/7", "20/8"}));
        EXPECT_EQ(ConfigIni().readString("CHAXUN", "BILLDETAILCHAXUN"), "按[拼音码]");
        EXPECT_EQ(Footer(&w, "cxgrd1", "amount"), "44.00");
    }

    // From the register on document 12, whatever the register's period; 查询 then lists that period.
    t_dm->billheader.reopen("select 12 as bseqid");
    billdetail_mode = 2;
    PeriodOpener opener(QDate(2024, 3, 1), QDate(2024, 3, 15)); // the first half of March
    Tt_bill_detail w(&opener);
    w.show();
    EXPECT_EQ(lines(w), (QStringList{"12/7", "12/8"}));
    EXPECT_EQ(w.start(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    Click(&w, "btn8");
    EXPECT_EQ(lines(w), (QStringList{"14/7", "15/7"}));

    // The goods-in box takes the opening stock-in; the partner search finds partners, not makers.
    SetText(&w, "cbb1", "本年");
    SetText(&w, "cbb2", "按[代号]");
    for (QCheckBox* box : w.kindChecks) box->setChecked(box->objectName() == "cxchckbx3");
    Click(&w, "btn8");
    EXPECT_EQ(lines(w), (QStringList{"12/7", "12/8"}));
    w.setPeriod(QDate(2023, 1, 1), QDate(2024, 3, 31));
    Click(&w, "btn8");
    EXPECT_EQ(lines(w), (QStringList{"12/7", "12/8", "17/7"}));
    for (QCheckBox* box : w.kindChecks) box->setChecked(false);
    SetText(&w, "cbb2", "按[往来单位]");
    SetText(&w, "cxtxtdt1", "甲商");
    Click(&w, "btn8");
    EXPECT_EQ(lines(w), (QStringList{"13/7", "14/7", "15/7", "16/7"}));
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(DocumentLinesTest, GoodsTrackingGroupsByBusinessTypeWithTheirSums) {
    db().execute("insert into t_stock (goodsid,total) values (7,0)");
    t_dm->stockdetail.reopen("select * from t_stock_detail where goodsid=7");
    kcfb_mode = 1;
    Tt_kcfb w;
    w.show();
    // Goods 7 over all time, one group per business type in the order they first come.
    EXPECT_EQ(lines(w), (QStringList{"12/7", "13/7", "14/7", "15/7", "16/7", "17/7", "18/7", "19/7"}));
    QStringList heads;
    for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
        if (w.cxgrd1->isGroupRow(r) && !w.cxgrd1->cellText(r, "bseqid").isEmpty())
            heads << w.cxgrd1->cellText(r, "bseqid");
    EXPECT_EQ(heads, (QStringList{"业务类型 : 购进入库  数量:10.00  金额:30.00", "业务类型 : 零售出库  数量:2.00  金额:8.00",
                                  "业务类型 : 销售出库  数量:4.00  金额:16.00", "业务类型 : 零售退回  数量:-1.00  金额:-4.00",
                                  "业务类型 : 期初入库  数量:20.00  金额:40.00",
                                  "业务类型 : 盘点盈亏  数量:-3.00  金额:-6.00"}));
    EXPECT_EQ(Footer(&w, "cxgrd1", "goods"), "记录:8");
    EXPECT_EQ(Footer(&w, "cxgrd1", "total"), "32.00");

    // From the customer summary: that customer's sales and returns in the summary's period.
    t_dm->detaildetail.reopen("select 1 as companyid");
    kcfb_mode = 4;
    PeriodOpener opener(QDate(2024, 3, 1), QDate(2024, 3, 15)); // the first half of March
    Tt_kcfb customer(&opener);
    customer.show();
    EXPECT_EQ(lines(customer), (QStringList{"14/7", "15/7"}));

    // From the main menu: every line of all dates.
    kcfb_mode = 2;
    Tt_kcfb all;
    all.show();
    EXPECT_EQ(lines(all).size(), 10);
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

// The journal's searches on a day whose lines meet every oddity of a shop's file: a line whose goods was
// deleted (33), a goods id and a partner id each stored twice (9 and 3), a line without partner (35) and one
// without handler (34). Every line is one row, in the count and in the sums as in the grid.
class DocumentLineSearchTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        db().execute("insert into t_goods_info (goodsid,goods,pym,tm,zbtm,spec) values "
                     "(7,'可乐','kl','690001','A7','罐'),(8,'雪碧','xb','690002','A8','瓶'),"
                     "(9,'芬达','fd','690003','A9','罐'),(9,'芬达二','fde','690004','A9X','箱')");
        db().execute("insert into t_company_info (companyid,companyinfo) values (1,'甲商行'),(2,'乙商行'),"
                     "(3,'丙商行'),(3,'丙商行二')");
        db().execute("insert into t_user_info (userid,name) values (21,'张三'),(22,'李四')");
        const struct {
            int bseqid, goodsid, companyid, jbrid;
            const char* store;
            const char* day;
            double total, amount;
        } lines[] = {
            {30, 7, 1, 21, "一号库", "2024-03-31", 1, 10}, {31, 8, 2, 22, "二号库", "2024-03-31", 2, 20},
            {32, 9, 3, 21, "一号库", "2024-03-31", 3, 30}, {33, 5, 1, 22, "一号库", "2024-03-31", 4, 40},
            {34, 7, 3, 0, "二号库", "2024-03-31", 5, 50},  {35, 8, 0, 21, "一号库", "2024-03-31", 6, 60},
            {36, 7, 1, 21, "一号库", "2024-03-01", 7, 70},
        };
        for (const auto& l : lines)
            db().execute(
                "insert into t_bill_detail (bseqid,ywlx,fsrq,goodsid,companyid,jbrid,store,total,amount) "
                "values (:s,'销售出库',:f,:g,nullif(:c,0),nullif(:j,0),:st,:t,:a)",
                {{"s", l.bseqid},
                 {"f", QString::fromLatin1(l.day) + " 00:00:00"},
                 {"g", l.goodsid},
                 {"c", l.companyid},
                 {"j", l.jbrid},
                 {"st", QString::fromUtf8(l.store)},
                 {"t", l.total},
                 {"a", l.amount}});
    }
};

TEST_F(DocumentLineSearchTest, EachSearchCountsEveryMatchingLineOnce) {
    const auto shown = [](ReportWindow& w) {
        QStringList rows;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            if (!w.cxgrd1->isGroupRow(r))
                rows << QStringList{w.cxgrd1->cellText(r, "bseqid"), w.cxgrd1->cellText(r, "goods"),
                                    w.cxgrd1->cellText(r, "companyinfo"), w.cxgrd1->cellText(r, "name")}
                            .join("/");
        return rows;
    };
    // Goods tracking over all dates: one group row per type, each line once.
    kcfb_mode = 2;
    {
        Tt_kcfb all;
        all.show();
        EXPECT_EQ(shown(all), (QStringList{"30/可乐/甲商行/张三", "31/雪碧/乙商行/李四",
                                           "32/芬达/丙商行/张三", "33//甲商行/李四", "34/可乐/丙商行/",
                                           "35/雪碧//张三", "36/可乐/甲商行/张三"}));
        EXPECT_EQ(Footer(&all, "cxgrd1", "goods"), "记录:7");
        EXPECT_EQ(Footer(&all, "cxgrd1", "amount"), "280.00");
    }

    // Opened on today: every line of the day, the one whose goods was deleted included; an id stored twice
    // shows its first stored name.
    billdetail_mode = 1;
    Tt_bill_detail w;
    w.show();
    EXPECT_EQ(shown(w), (QStringList{"30/可乐/甲商行/张三", "31/雪碧/乙商行/李四", "32/芬达/丙商行/张三",
                                     "33//甲商行/李四", "34/可乐/丙商行/", "35/雪碧//张三"}));
    EXPECT_EQ(Footer(&w, "cxgrd1", "amount"), "210.00");
    const struct {
        const char* field;
        const char* text;
        bool exact;
        const char* documents; // in the grid's order
        const char* amount;
    } cases[] = {
        // An empty box leaves out the line whose goods was deleted, as a goods column of it is null.
        {"按[拼音码]", "", false, "30 31 32 34 35", "170.00"},
        {"按[拼音码]", "K", false, "30 34", "60.00"},
        // An id stored twice is found by either of its rows, and its line still comes once.
        {"按[拼音码]", "fde", false, "32", "30.00"},
        {"按[拼音码]", "kl", true, "30 34", "60.00"},
        {"按[拼音码]", "", true, "", "0.00"},
        {"按[商品名称]", "芬达", false, "32", "30.00"},
        {"按[商品名称]", "雪碧", true, "31 35", "80.00"},
        {"按[条码]", "6900", false, "30 31 32 34 35", "170.00"},
        {"按[条码]", "690004", true, "32", "30.00"},
        {"按[自编码]", "a9", false, "32", "30.00"},
        {"按[自编码]", "A8", true, "31 35", "80.00"},
        {"按[往来单位]", "", false, "30 31 32 33 34", "150.00"},
        {"按[往来单位]", "丙", false, "32 34", "80.00"},
        {"按[往来单位]", "丙商行二", true, "32 34", "80.00"},
        {"按[经办人]", "", false, "30 31 32 33 35", "160.00"},
        {"按[经办人]", "李四", true, "31 33", "60.00"},
        {"按[仓库]", "二号", false, "31 34", "70.00"},
        {"按[代号]", "", false, "30 31 32 33 34 35", "210.00"},
        {"按[代号]", "9", true, "32", "30.00"},
        {"按[流水号]", "33", true, "33", "40.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text + (c.exact ? " exact" : " fuzzy"));
        SetText(&w, "cbb2", QString::fromUtf8(c.field));
        SetText(&w, "cxtxtdt1", QString::fromUtf8(c.text));
        SetChecked(&w, c.exact ? "rb2" : "rb1", true);
        Click(&w, "btn8");
        QStringList documents;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            documents << w.cxgrd1->cellText(r, "bseqid");
        EXPECT_EQ(documents.join(' '), QString::fromLatin1(c.documents));
        EXPECT_EQ(w.data().recordCount(), documents.size());
        EXPECT_EQ(Footer(&w, "cxgrd1", "amount"), QString::fromLatin1(c.amount));
    }

    // Sorted by a name, each line still once.
    SetText(&w, "cbb2", QStringLiteral("按[代号]"));
    SetText(&w, "cxtxtdt1", QString());
    Click(&w, "btn8");
    int goods = 0;
    while (w.cxgrd1->columns()[goods].field != QLatin1String("goods"))
        ++goods;
    w.cxgrd1->view()->sortByColumn(goods, Qt::DescendingOrder);
    QStringList names;
    for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
        names << w.cxgrd1->cellText(r, "goods");
    EXPECT_EQ(names, (QStringList{"雪碧", "雪碧", "芬达", "可乐", "可乐", ""}));
    EXPECT_EQ(w.data().recordCount(), 6);
    EXPECT_EQ(Footer(&w, "cxgrd1", "amount"), "210.00");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

} // namespace
