/*
 * Checks the member sales summary Tt_member_xs_hz and the line list Tt_member_xs_detail against
 * bill lines that SetUp writes around the harness's today, 2024-03-31. Both are ReportWindow grids
 * refilled from the period in cbb1 when btn8 is clicked. Opened from the member list (summary mode
 * 2, detail mode 3), they first show only the card t_dm->member stands on. A double click in the
 * summary opens the detail for that card with the summary's period, but only for a user holding
 * that right.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_member.h"
#include "masterdata/f_member_xs_detail.h"
#include "masterdata/f_member_xs_hz.h"
#include "platform/datebox.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

class MemberSalesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Mode 1 is the window opened on its own; tests opening from the member list change the
        // mode before building the window.
        memberxshz_mode = 1;
        memberxsdetail_mode = 1;
        // 食品 has the child class 饮料.
        db().execute("insert into t_goods_class (class,parentname,isbase) values "
                     "('全部','',1),('食品','全部',0),('饮料','食品',0),('日用','全部',0)");
        db().execute(
            "insert into t_goods_info (goodsid,goods,class) values (1,'苹果','食品'),(2,'可乐','饮料'),"
            "(3,'毛巾','日用')");
        // B004 has no phone; B003's 1390003 is the phone the exact search later matches.
        db().execute(
            "insert into t_member (memberid,card,member,pym,sj) values (1,'A001','张三','zs','1390001'),"
            "(2,'A002','李四','ls','1390002'),(3,'B003','王五','ww','1390003'),(4,'B004','赵六','zl','')");
        // Today: 张三 buys at two margin rates; 李四 buys and returns the same towel (nets to 0).
        line(1, "零售出库", "2024-03-31 09:00:00", 1, 1, 2, 20, 12, 8, 1);
        // Arguments are bseqid, type, date, member, goods, quantity, amount, cost, margin and
        // commission. A001's two lines have margins of 8/20 = 40% and 3/5 = 60%.
        line(1, "零售出库", "2024-03-31 09:00:00", 1, 2, 1, 5, 2, 3, 0.5);
        line(2, "零售出库", "2024-03-31 09:30:00", 2, 3, 1, 10, 6, 4, 0);
        line(3, "零售退回", "2024-03-31 10:00:00", 2, 3, -1, -10, -6, -4, 0);
        line(9, "零售出库", "2024-03-31 10:30:00", 0, 1, 1, 10, 6, 4, 0); // no member
        // Earlier this month and last month.
        line(4, "零售出库", "2024-03-15 12:00:00", 1, 1, 1, 10, 6, 4, 0);
        // B003 buys 3 colas on 10 March at a 3/15 = 20% margin; B004's only line is a return in
        // February.
        line(5, "零售出库", "2024-03-10 12:00:00", 3, 2, 3, 15, 12, 3, 0);
        line(6, "零售退回", "2024-02-10 12:00:00", 4, 1, -1, -10, -6, -4, 0);
    }

    void line(int bseqid, const QString& ywlx, const QString& fsrq, int memberid, int goodsid, double total,
              double amount, double cb, double ml, double jjtc) {
        db().execute(
            "insert into t_bill_detail (bseqid,ywlx,fsrq,memberid,goodsid,total,price,amount,cb,ml,mll,jjtc) "
            "values (:s,:y,:f,:m,:g,:t,:p,:a,:c,:l,:r,:j)",
            {{"s", bseqid},
             {"y", ywlx},
             {"f", fsrq},
             {"m", memberid},
             {"g", goodsid},
             {"t", total},
             {"p", amount / total},
             {"a", amount},
             {"c", cb},
             {"l", ml},
             {"r", ml / amount * 100},
             {"j", jjtc}});
    }

    // Sorted, so comparisons ignore the grid's row order.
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
    // Returns the first row whose field equals the value, or -1 when none does.
    static int rowOf(ReportWindow& w, const QString& field, const QString& value) {
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            if (w.cxgrd1->cellText(r, field) == value) return r;
        return -1;
    }
    // The member list standing on a card, as its buttons leave it.
    void memberListOn(const QString& card) {
        // Leaves the shared member dataset on the card, as the windows opened from the list
        // expect.
        t_dm->member.reopen("select * from t_member");
        ASSERT_TRUE(t_dm->member.locate("card", card));
    }
};

TEST_F(MemberSalesTest, SummaryPerMemberWithTheMarginRateOfTheSums) {
    Tt_member_xs_hz w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "会员消费汇总");
    EXPECT_EQ(w.focusWidget(), w.btn8);
    EXPECT_EQ(w.N1->text(), "<会员消费汇总>设计");
    // 李四's sale and return add up to 0: no row.
    ASSERT_EQ(column(w, "card"), QStringList{"A001"});
    EXPECT_EQ(w.cxgrd1->cellText(0, "memberid"), "1");
    EXPECT_EQ(w.cxgrd1->cellText(0, "member"), "张三");
    // Today's A001 lines give quantity 2+1, amount 20+5, margin 8+3, cost 12+2 and commission
    // 1+0.5.
    EXPECT_EQ(w.cxgrd1->cellText(0, "xssl"), "3.00");
    EXPECT_EQ(w.cxgrd1->cellText(0, "xsje"), "25.00");
    EXPECT_EQ(w.cxgrd1->cellText(0, "xsml"), "11.00");
    EXPECT_EQ(w.cxgrd1->cellText(0, "xsmll"), "44.00%"); // 11 / 25, not the mean of 40% and 60%
    EXPECT_EQ(w.cxgrd1->cellText(0, "xscb"), "14.00");
    EXPECT_EQ(w.cxgrd1->cellText(0, "xstc"), "1.50");

    SetText(&w, "cbb1", "本月");
    // 本月 adds A001's 15 March line (amount 10, margin 4) and B003's 10 March line. Footers:
    // quantity 3+1+3, amount 35+15, margin 15+3, cost 14+6+12.
    Click(&w, "btn8");
    EXPECT_EQ(column(w, "card"), sorted({"A001", "B003"}));
    EXPECT_EQ(w.cxgrd1->cellText(rowOf(w, "card", "A001"), "xsmll"), "42.86%"); // 15 / 35
    EXPECT_EQ(w.cxgrd1->cellText(rowOf(w, "card", "B003"), "xsmll"), "20.00%");
    EXPECT_EQ(Footer(&w, "cxgrd1", "card"), "记录:2");
    EXPECT_EQ(Footer(&w, "cxgrd1", "xssl"), "7.00");
    EXPECT_EQ(Footer(&w, "cxgrd1", "xsje"), "50.00");
    EXPECT_EQ(Footer(&w, "cxgrd1", "xsml"), "18.00");
    EXPECT_EQ(Footer(&w, "cxgrd1", "xscb"), "32.00");

    // A member with only a return has a negative row.
    SetText(&w, "cbb1", "上月");
    Click(&w, "btn8");
    // The February return's amount -10 and margin -4 still give a 40% rate.
    EXPECT_EQ(column(w, "card"), QStringList{"B004"});
    EXPECT_EQ(w.cxgrd1->cellText(0, "xsje"), "-10.00");
    EXPECT_EQ(w.cxgrd1->cellText(0, "xsmll"), "40.00%");
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(MemberSalesTest, SummaryFromTheMemberListShowsThatCardUntilQuery) {
    line(7, "零售出库", "2024-03-31 11:00:00", 3, 3, 1, 8, 5, 3, 0);
    // B003 gets a line today, so the opening view has something to show.
    memberListOn("B003");
    memberxshz_mode = 2;
    Tt_member_xs_hz w;
    w.show();
    EXPECT_EQ(column(w, "card"), QStringList{"B003"});
    EXPECT_EQ(w.cxgrd1->cellText(0, "xsje"), "8.00"); // today's only
    SetText(&w, "cbb1", "本月");
    Click(&w, "btn8");
    // After a query the card limit is gone and every member with March lines shows.
    EXPECT_EQ(column(w, "card"), sorted({"A001", "B003"}));
}

TEST_F(MemberSalesTest, SummaryDrillDownNeedsTheRightAndKeepsThePeriod) {
    // This user holds the summary right but not the detail one.
    logInAs(addUser("营业员", {"会员消费汇总"}));
    {
        Tt_member_xs_hz w;
        w.show();
        DoubleClickRow(w.cxgrd1, 0);
        EXPECT_EQ(msgs.texts(), QStringList{"您没有[会员消费明细]权限，请联系系统管理员赋予权限"});
        EXPECT_TRUE(modals.opened.isEmpty());
    }

    // Logged in as user 1, the same double click opens the detail window.
    logInAs(1);
    msgs.clear();
    Tt_member_xs_hz w;
    w.show();
    SetText(&w, "cbb1", "本月");
    Click(&w, "btn8");
    QStringList dates;
    QDate from;
    // Records the detail window's dates and start date while it is open.
    modals.on<Tt_member_xs_detail>([&](Tt_member_xs_detail& lines) {
        dates = column(lines, "fsrq");
        from = lines.start().date();
    });
    DoubleClickRow(w.cxgrd1, rowOf(w, "card", "A001"));
    EXPECT_EQ(memberxsdetail_mode, 2);
    // The month's lines the summary counted, not only today's.
    EXPECT_EQ(dates, sorted({"2024-03-15 12:00:00", "2024-03-31 09:00:00", "2024-03-31 09:00:00"}));
    // The detail starts on the first of the month, matching the summary's 本月.
    EXPECT_EQ(from, QDate(2024, 3, 1));
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(MemberSalesTest, LinesOpenOnTodaysMemberLinesUnderTheClassTree) {
    Tt_member_xs_detail w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "会员消费明细");
    EXPECT_EQ(w.focusWidget(), w.cxtxtdt1);
    EXPECT_EQ(TextOf(&w, "cbb2"), "按[卡号]");
    EXPECT_EQ(column(w, "goods"), sorted({"可乐", "毛巾", "毛巾", "苹果"}));
    EXPECT_EQ(Footer(&w, "cxgrd1", "goods"), "记录:4");
    EXPECT_EQ(Footer(&w, "cxgrd1", "total"), "3.00");
    EXPECT_EQ(Footer(&w, "cxgrd1", "amount"), "25.00");
    EXPECT_EQ(Footer(&w, "cxgrd1", "ml"), "11.00");
    const int cola = rowOf(w, "goods", "可乐");
    EXPECT_EQ(w.cxgrd1->cellText(cola, "mll"), "60.00%");
    EXPECT_EQ(w.cxgrd1->cellText(cola, "member"), "张三");
    EXPECT_EQ(w.cxgrd1->cellText(cola, "fsrq"), "2024-03-31 09:00:00");

    // The tree is built from t_goods_class by parentname: one root with two children, and 饮料 under
    // 食品.
    ASSERT_EQ(w.tv1->topLevelItemCount(), 1);
    QTreeWidgetItem* root = w.tv1->topLevelItem(0);
    EXPECT_EQ(root->text(0), "全部");
    ASSERT_EQ(root->childCount(), 2);
    const auto food = w.tv1->findItems("食品", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(food.size(), 1);
    ASSERT_EQ(food.first()->childCount(), 1);
    EXPECT_EQ(food.first()->child(0)->text(0), "饮料");
}

TEST_F(MemberSalesTest, TreeClickTakesTheClassAndItsChildrenWithThePeriodAndSearch) {
    Tt_member_xs_detail w;
    w.show();
    SetText(&w, "cbb1", "本月");
    // The period and search text stay set through the tree clicks below.
    SetText(&w, "cxtxtdt1", "A00");
    struct Case {
        QString node;
        QStringList goods;
    } cases[] = {
        {"食品", sorted({"可乐", "苹果", "苹果"})}, // B003's cola stays out: its card does not hold "A00"
        {"饮料", {"可乐"}},
        {"日用", {"毛巾", "毛巾"}},
        {"全部", sorted({"可乐", "毛巾", "毛巾", "苹果", "苹果"})},
    };
    // A class click takes the class together with its children, so 食品 includes 饮料's cola.
    for (const Case& c : cases) {
        ClickTreeNode(w.tv1, c.node);
        EXPECT_EQ(column(w, "goods"), c.goods) << c.node.toStdString();
    }
    // btn8 after the 全部 click returns the same five March lines.
    Click(&w, "btn8");
    EXPECT_EQ(column(w, "goods"), sorted({"可乐", "毛巾", "毛巾", "苹果", "苹果"}));

    // Exact search on another field; the class condition of the last click is gone.
    ClickTreeNode(w.tv1, "日用");
    SetText(&w, "cbb2", "按[手机号码]");
    SetChecked(&w, "rb2", true);
    SetText(&w, "cxtxtdt1", "1390003");
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    // B003's 10 March cola shows although 日用 was clicked last, so the Return search drops the
    // class condition.
    EXPECT_EQ(column(w, "goods"), QStringList{"可乐"});
    // The chosen search column is saved under its own key in the settings file.
    EXPECT_EQ(ConfigIni().readString("CHAXUN", "MEMBERXSDETAILCHAXUN"), "按[手机号码]");
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(MemberSalesTest, LinesFromTheMemberListShowEveryDateOfThatMember) {
    memberListOn("B004");
    // Mode 3 on B004 lists every date of that card, so the February return shows although the
    // period box is at today.
    memberxsdetail_mode = 3;
    Tt_member_xs_detail w;
    w.show();
    EXPECT_EQ(column(w, "fsrq"), QStringList{"2024-02-10 12:00:00"});
    EXPECT_EQ(w.dtp1->dateTime(), QDateTime(QDate(2024, 3, 31), QTime(0, 0, 0)));
    Click(&w, "btn8");
    // A query returns to today's lines for every member: the four of the plain opening view.
    EXPECT_EQ(w.cxgrd1->rowCount(), 4);
}

} // namespace
