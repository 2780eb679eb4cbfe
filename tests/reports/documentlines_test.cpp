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

} // namespace
