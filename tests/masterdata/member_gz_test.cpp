/*
 * Tests the member ledger report Tt_member_gz over a fixture of t_member_gz rows of every kind,
 * today and earlier, plus the counter document lines they reach through bseqid. It covers the
 * window opened from the main menu, from the member list and from the gift catalogue, where each
 * opener's membergz_mode picks the starting filter; the kind boxes and search bar that narrow a
 * query; and double-click drill-down into Tt_member_xs_detail. Grids are compared as sorted column
 * lists, so row order never matters.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_member.h"
#include "masterdata/f_member_gz.h"
#include "masterdata/f_member_xs_detail.h"
#include "masterdata/f_zp_detail.h"
#include "platform/datebox.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

class MemberLedgerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Mode 3 is the main-menu start; the other openers each leave their own mode, which their
        // tests check.
        membergz_mode = 3;
        // A001's sj is a prefix of A002's, A002 has an empty sfz and A003 has only NULLs, so
        // fuzzy, exact and empty searches each give different rows.
        db().execute("insert into t_member (memberid,card,member,pym,sj,sfz,dh) values "
                     "(1,'A001','张三','zs','1390001','110101','8801'),"
                     "(2,'A002','李四','ls','13900012','','8802'),"
                     "(3,'A003','王五','ww',null,null,null)");
        // Today, every kind; a transfer A002 -> A003 leaves one row per card.
        event("A001", "零售出库", "2024-03-31 09:00:00", 100, 10, -20, 7);
        event("A001", "会员充值", "2024-03-31 09:10:00", 50, 0, 50);
        event("A002", "会员积分转换", "2024-03-31 09:20:00", 0, -100, 10);
        event("A002", "会员积分调整", "2024-03-31 09:30:00", 0, 30, 0);
        event("A002", "会员现金奖励", "2024-03-31 09:40:00", 0, 0, 5);
        event("A003", "会员过户", "2024-03-31 09:50:00", 0, 5, 8);
        // Same moment as the target's row; the source card carries the negated values and names
        // A003 in xcard.
        event("A002", "会员过户", "2024-03-31 09:50:00", 0, -5, -8, 0, "A003");
        // X999 has no t_member row: it appears when searching by card but not by member.
        event("X999", "会员充值", "2024-03-31 11:00:00", 1, 0, 1); // a card deleted since
        // Earlier this month.
        event("A001", "积分兑换礼品", "2024-03-20 15:00:00", 0, -50, 0, 0, {}, "保温杯");
        // bseqid 8 ties this return to its document line below.
        event("A002", "零售退回", "2024-03-20 16:00:00", -30, -3, 0, 8);
        event("A001", "会员充值", "2024-03-01 08:00:00", 200, 0, 200);
        event("A002", "积分兑换礼品", "2024-02-10 08:00:00", 0, -40, 0, 0, {}, "雨伞");

        // The lines of the two counter documents behind the ledger.
        db().execute("insert into t_goods_info (goodsid,goods) values (1,'苹果'),(2,'香蕉')");
        // Document 7 has two lines and document 8 one; a drill-down must show only the lines of
        // the clicked row's document.
        db().execute(
            "insert into t_bill_detail (bseqid,ywlx,fsrq,memberid,goodsid,total,amount) values "
            "(7,'零售出库','2024-03-31 09:00:00',1,1,2,60),(7,'零售出库','2024-03-31 09:00:00',1,2,4,40),"
            "(8,'零售退回','2024-03-20 16:00:00',2,2,-3,-30)");
    }
    void TearDown() override {
        // The handler captures a test-local list, so it is cleared before the next test could call
        // into it.
        SetTipPanelHandler(nullptr);
        AppTest::TearDown();
    }

    // An empty xcard or dhzp and a zero bseqid are stored as NULL; total is 1 only for gift rows;
    // userid is always 1.
    void event(const QString& card, const QString& cznr, const QString& fsrq, double amount, double xfjf,
               double xfqb, int bseqid = 0, const QString& xcard = {}, const QString& dhzp = {}) {
        db().execute(
            "insert into t_member_gz (card,xcard,cznr,xfjf,xfqb,amount,bseqid,dhzp,total,fsrq,userid) "
            "values (:card,:xcard,:cznr,:xfjf,:xfqb,:amount,:bseqid,:dhzp,:total,:fsrq,1)",
            {{"card", card},
             {"xcard", xcard.isEmpty() ? QVariant() : QVariant(xcard)},
             {"cznr", cznr},
             {"xfjf", xfjf},
             {"xfqb", xfqb},
             {"amount", amount},
             {"bseqid", bseqid ? QVariant(bseqid) : QVariant()},
             {"dhzp", dhzp.isEmpty() ? QVariant() : QVariant(dhzp)},
             {"total", dhzp.isEmpty() ? QVariant() : QVariant(1)},
             {"fsrq", fsrq}});
    }

    static QStringList column(ReportWindow& w, const QString& field) {
        QStringList values;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            values << w.cxgrd1->cellText(r, field);
        values.sort();
        return values;
    }
    static QStringList sorted(QStringList list) {
        list.sort();
        return list;
    }
    static int rowOf(ReportWindow& w, const QString& field, const QString& value) {
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            if (w.cxgrd1->cellText(r, field) == value) return r;
        // -1 when no row matches; callers assert on it before using the row.
        return -1;
    }
};

TEST_F(MemberLedgerTest, OpensFromTheMainMenuOnTodaysEventsOfEveryKind) {
    QStringList tips;
    SetTipPanelHandler([&](const QString& panel, bool visible) { tips << panel + (visible ? "+" : "-"); });
    {
        Tt_member_gz w;
        w.show();
        EXPECT_EQ(w.windowTitle(), "会员跟踪");
        EXPECT_EQ(TextOf(&w, "cbb1"), "指定时间段");
        EXPECT_EQ(TextOf(&w, "cbb2"), "按[卡号]");
        EXPECT_TRUE(w.rb1->isChecked());
        EXPECT_EQ(w.focusWidget(), w.cxtxtdt1);
        QStringList boxes;
        for (QCheckBox* b : w.kindChecks) {
            boxes << b->objectName() + ":" + b->text();
            EXPECT_FALSE(b->isChecked());
        }
        EXPECT_EQ(boxes, (QStringList{"cxchckbx4:会员充值", "cxchckbx3:会员赠品", "cxchckbx9:会员过户",
                                      "cxchckbx6:积分转换", "cxchckbx7:积分调整", "cxchckbx8:现金奖励"}));

        // Every event of today, the deleted card's included: opening applies no search.
        EXPECT_EQ(w.cxgrd1->rowCount(), 8);
        // Today's amounts 100+50+1=151; xfjf 10-100+30+5-5=-60; xfqb -20+50+10+5+8-8+1=46.
        EXPECT_EQ(Footer(&w, "cxgrd1", "member"), "记录:8");
        EXPECT_EQ(Footer(&w, "cxgrd1", "amount"), "151.00");
        EXPECT_EQ(Footer(&w, "cxgrd1", "xfjf"), "-60.00");
        EXPECT_EQ(Footer(&w, "cxgrd1", "xfqb"), "46.00");
        const int sale = rowOf(w, "cznr", "零售出库");
        ASSERT_GE(sale, 0);
        EXPECT_EQ(w.cxgrd1->cellText(sale, "fsrq"), "2024-03-31 09:00:00");
        EXPECT_EQ(w.cxgrd1->cellText(sale, "member"), "张三");
        // userid 1 is shown by its user name.
        EXPECT_EQ(w.cxgrd1->cellText(sale, "name"), "系统管理员");
        EXPECT_EQ(w.cxgrd1->cellText(sale, "xfqb"), "-20.00");

        // The transfer: the source card's row names the target card.
        const int source = rowOf(w, "xcard", "A003");
        ASSERT_GE(source, 0);
        EXPECT_EQ(w.cxgrd1->cellText(source, "card"), "A002");
        EXPECT_EQ(w.cxgrd1->cellText(source, "xfqb"), "-8.00");
        EXPECT_EQ(w.N3->text(), "<会员跟踪>打印");
        // Panel RzGroupBox15 is shown once on opening and, as the check after the block shows,
        // hidden when the window is destroyed.
        EXPECT_EQ(tips, QStringList{"RzGroupBox15+"});
    }
    EXPECT_EQ(tips, (QStringList{"RzGroupBox15+", "RzGroupBox15-"}));
}

TEST_F(MemberLedgerTest, KindBoxesSelectTheirEventsAndTheCounterOnlyWhenNoneIsTicked) {
    Tt_member_gz w;
    w.show();
    // The whole month's eleven rows; the earlier month's gift redemption stays out.
    SetText(&w, "cbb1", "本月");
    // With no box ticked every kind shows, counter rows included; ticking any box drops the
    // counter rows and keeps only the ticked kinds. cxchckbx3 selects gift redemptions, and
    // cxchckbx9 brings both transfer rows.
    struct Case {
        QStringList ticked;
        QStringList kinds;
    } cases[] = {
        {{},
         {"会员充值", "会员充值", "会员充值", "会员现金奖励", "会员积分调整", "会员积分转换", "会员过户",
          "会员过户", "积分兑换礼品", "零售出库", "零售退回"}},
        {{"cxchckbx4", "cxchckbx6"}, {"会员充值", "会员充值", "会员充值", "会员积分转换"}},
        {{"cxchckbx3"}, {"积分兑换礼品"}},
        {{"cxchckbx9", "cxchckbx7", "cxchckbx8"}, {"会员现金奖励", "会员积分调整", "会员过户", "会员过户"}},
    };
    for (const Case& c : cases) {
        for (QCheckBox* b : w.kindChecks)
            b->setChecked(c.ticked.contains(b->objectName()));
        Click(&w, "btn8");
        EXPECT_EQ(column(w, "cznr"), sorted(c.kinds)) << c.ticked.join(",").toStdString();
    }

    // The boxes work together with the search bar.
    for (QCheckBox* b : w.kindChecks)
        b->setChecked(b->objectName() == "cxchckbx4");
    SetText(&w, "cbb2", "按[会员]");
    SetText(&w, "cxtxtdt1", "张");
    Click(&w, "btn8");
    // Kind and search filters apply together: only A001's two recharges this month.
    EXPECT_EQ(column(w, "fsrq"), (QStringList{"2024-03-01 08:00:00", "2024-03-31 09:10:00"}));
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(MemberLedgerTest, SearchBarFuzzyOrExactByTheChosenColumn) {
    Tt_member_gz w;
    w.show();
    // Exact phone matches A001 alone; fuzzy trims the spaces and also matches A002's longer
    // number; empty fuzzy keeps every row; empty exact matches nothing; a member search drops
    // X999.
    struct Case {
        QString field;
        bool exact;
        QString text;
        QStringList cards;
    } cases[] = {
        {"按[手机号码]", true, "1390001", {"A001", "A001"}},
        {"按[手机号码]", false, " 1390001 ", {"A001", "A001", "A002", "A002", "A002", "A002"}},
        {"按[卡号]", false, "", {"A001", "A001", "A002", "A002", "A002", "A002", "A003", "X999"}},
        {"按[会员]",
         false,
         "",
         {"A001", "A001", "A002", "A002", "A002", "A002", "A003"}}, // X999 has no member
        {"按[手机号码]", true, "", {}},
        {"按[拼音码]", true, "ww", {"A003"}},
        {"按[身份证]", false, "0101", {"A001", "A001"}},
        {"按[电话]", true, "8802", {"A002", "A002", "A002", "A002"}},
    };
    for (const Case& c : cases) {
        SetText(&w, "cbb2", c.field);
        SetChecked(&w, c.exact ? "rb2" : "rb1", true);
        SetText(&w, "cxtxtdt1", c.text);
        // Return in the search box runs the query.
        PressKey(&w, "cxtxtdt1", Qt::Key_Return);
        EXPECT_EQ(column(w, "card"), c.cards) << c.field.toStdString() << " '" << c.text.toStdString() << "'";
    }
    EXPECT_TRUE(w.isVisible());
    // The last chosen column is saved to the config file and preselected in the next window.
    EXPECT_EQ(ConfigIni().readString("CHAXUN", "MEMBERGZCHAXUN"), "按[电话]");

    Tt_member_gz again;
    again.show();
    EXPECT_EQ(TextOf(&again, "cbb2"), "按[电话]");
}

TEST_F(MemberLedgerTest, FromTheMemberListEveryEventOfThatMemberThenQueryListsEveryMemberOfToday) {
    member_mode = 1;
    Tt_member list;
    list.show();
    for (int r = 0; r < list.cxgrd1->rowCount(); ++r)
        if (list.cxgrd1->cellText(r, "card") == "A001") list.cxgrd1->setCurrentRow(r);
    bool ran = false;
    modals.on<Tt_member_gz>([&](Tt_member_gz& w) {
        ran = true;
        // Every A001 row of any date, while dtp1 still starts today; btn8 then queries today with
        // no card filter, so every card shows.
        EXPECT_EQ(column(w, "fsrq"), (QStringList{"2024-03-01 08:00:00", "2024-03-20 15:00:00",
                                                  "2024-03-31 09:00:00", "2024-03-31 09:10:00"}));
        EXPECT_EQ(w.dtp1->dateTime(), QDateTime(QDate(2024, 3, 31), QTime(0, 0, 0)));
        Click(&w, "btn8");
        EXPECT_EQ(column(w, "card"),
                  (QStringList{"A001", "A001", "A002", "A002", "A002", "A002", "A003", "X999"}));
    });
    Click(&list, "btn1");
    EXPECT_TRUE(ran);
    // The query leaves membergz_mode at 1.
    EXPECT_EQ(membergz_mode, 1);
}

TEST_F(MemberLedgerTest, FromTheGiftCatalogueEveryRedemptionOfThatGift) {
    db().execute("insert into t_zp_detail (zpmc,xfjf) values ('雨伞',40),('保温杯',50)");
    zpdetail_mode = 2;
    Tt_zp_detail gifts;
    gifts.show();
    for (int r = 0; r < gifts.cxgrd1->rowCount(); ++r)
        if (gifts.cxgrd1->cellText(r, "zpmc") == "雨伞") gifts.cxgrd1->setCurrentRow(r);
    QStringList seen;
    modals.on<Tt_member_gz>([&](Tt_member_gz& w) { seen = column(w, "fsrq"); });
    Click(&gifts, "btn2");
    EXPECT_EQ(membergz_mode, 5);
    // Only the redemption of the selected gift, although it lies outside this month.
    EXPECT_EQ(seen, QStringList{"2024-02-10 08:00:00"});
}

TEST_F(MemberLedgerTest, OnlyCounterRowsDrillDownAndOnlyWithTheRight) {
    // This user lacks the 会员消费明细 right.
    logInAs(addUser("营业员", {"会员跟踪"}));
    {
        Tt_member_gz w;
        w.show();
        // Rows that are not counter documents ignore a double-click and show nothing.
        DoubleClickRow(w.cxgrd1, rowOf(w, "cznr", "会员充值"), 2);
        EXPECT_TRUE(msgs.entries.isEmpty());
        DoubleClickRow(w.cxgrd1, rowOf(w, "cznr", "零售出库"), 2);
        EXPECT_EQ(msgs.texts(), QStringList{"您没有[会员消费明细]权限，请联系系统管理员赋予权限"});
        EXPECT_TRUE(modals.opened.isEmpty());
        EXPECT_EQ(memberxsdetail_mode, 0);
    }

    // With the right: the return's document, whatever its date, in a window that took the ledger's dates.
    logInAs(1);
    msgs.clear();
    Tt_member_gz w;
    w.show();
    // The period must reach back to the return, and the query must run, before its row is in the
    // grid.
    w.setPeriod(QDate(2024, 3, 15), QDate(2024, 3, 31));
    Click(&w, "btn8");
    QStringList goods;
    QDateTime from, to;
    modals.on<Tt_member_xs_detail>([&](Tt_member_xs_detail& lines) {
        goods = column(lines, "goods");
        from = lines.start();
        to = lines.end();
        EXPECT_EQ(lines.cxgrd1->cellText(0, "total"), "-3.00");
    });
    DoubleClickRow(w.cxgrd1, rowOf(w, "cznr", "零售退回"), 2);
    EXPECT_EQ(modals.opened, QStringList{"Tt_member_xs_detail"});
    EXPECT_EQ(memberxsdetail_mode, 6);
    // Only the 香蕉 line of document 8, though 香蕉 also appears in document 7; the detail window
    // spans from the start of the first day to 23:59:59 of the last.
    EXPECT_EQ(goods, QStringList{"香蕉"});
    EXPECT_EQ(from, QDateTime(QDate(2024, 3, 15), QTime(0, 0, 0)));
    EXPECT_EQ(to, QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
    EXPECT_TRUE(msgs.entries.isEmpty());
}

} // namespace
