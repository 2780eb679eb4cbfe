/*
 * Drives the member list window Tt_member through the shared AppTest fixture: rows go straight
 * into t_member, then the window is built either in list mode (member_mode 1) or as a picker under
 * a PickerOpener given a MemberPickRequest. The harness helpers send it keys, clicks and box
 * texts. Checks read back grid rows and footers, the recorded messages, the names of the modals
 * opened and the mode globals the window sets before it opens another dialog. The mode or request
 * is always in place before show().
 */
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_member.h"
#include "masterdata/f_member_cz.h"
#include "masterdata/f_member_wh.h"
#include "masterdata/f_member_zp.h"
#include "platform/clock.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "support/picking.h"
#include "ui/modes.h"
#include "ui/picks.h"

namespace {

// One t_member row as the tests write it. Aggregate order decides the fields, so add({card,
// member, pym, sj, sfz, csrq, jf, dzqb, djzk, ty}) fills them by position, and trailing fields
// left out keep these defaults.
struct Card {
    QString card, member, pym, sj, sfz;
    QString csrq; // "yyyy-MM-dd" or empty
    double jf = 0, dzqb = 0, djzk = 100;
    bool ty = false;
};

// Stands in for the counter and the retail return, whose boxes the picker never writes.
class PickerOpener : public QDialog {
public:
    // Gives the opener one child line edit per listed name; text() finds boxes only by these
    // names.
    PickerOpener() {
        for (const char* name : {"cxtxtdt1", "cxtxtdt4", "cxtxtdt6", "cxtxtdt7", "cxclcdt3", "cxclcdt4"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(name));
        }
    }
    QString text(const char* name) const { return findChild<QLineEdit*>(QLatin1String(name))->text(); }
};

class MemberListTest : public AppTest {
protected:
    // Takes the next memberid as max+1, which coalesce makes 1 on an empty table, so rows get 1,
    // 2, 3 in call order. Level 金卡, ydjf 10, xfcs 2 and czcs 1 are fixed for every row. An empty
    // csrq is stored as NULL rather than as an invalid date.
    void add(const Card& c) {
        const int id = scalar("select coalesce(max(memberid),0)+1 from t_member").toInt();
        db().execute(
            "insert into t_member (memberid,card,member,pym,sj,sfz,csrq,hydj,djzk,jf,ydjf,dzqb,xfcs,czcs,ty) "
            "values (:id,:card,:member,:pym,:sj,:sfz,:csrq,'金卡',:djzk,:jf,10,:dzqb,2,1,:ty)",
            {{"id", id},
             {"card", c.card},
             {"member", c.member},
             {"pym", c.pym},
             {"sj", c.sj},
             {"sfz", c.sfz},
             {"csrq", c.csrq.isEmpty() ? QVariant() : QVariant(QDate::fromString(c.csrq, Qt::ISODate))},
             {"djzk", c.djzk},
             {"jf", c.jf},
             {"dzqb", c.dzqb},
             {"ty", c.ty}});
    }
    // A001 has points, wallet money and an 85 discount, A002 has fractional points, and B003 is
    // disabled. The footer sums and search matches below are worked out from these values.
    void seed() {
        add({"A001", "张三", "zs", "13900000001", "110101199001010011", "1990-03-31", 120, 35.5, 85});
        add({"A002", "李四", "ls", "13900000002", "", "1985-04-02", 12.5, 0, 100});
        add({"B003", "王五", "ww", "", "", "", 0, 10, 100, true});
    }
    // Card column from top to bottom in the grid's own order; comparisons against it are
    // order-sensitive.
    QStringList cards(Tt_member& w) {
        QStringList out;
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            out << w.cxgrd1->cellText(r, "card");
        return out;
    }
    // Makes the last row whose card matches current; an unknown card leaves the current row where
    // it was.
    void select(Tt_member& w, const QString& card) {
        for (int r = 0; r < w.cxgrd1->rowCount(); ++r)
            if (w.cxgrd1->cellText(r, "card") == card) w.cxgrd1->setCurrentRow(r);
    }
};

TEST_F(MemberListTest, ListsEveryCardWithFooterSumsAndNoPick) {
    seed();
    member_mode = 1;
    Tt_member w;
    w.show();
    EXPECT_EQ(cards(w), (QStringList{"A001", "A002", "B003"}));
    EXPECT_TRUE(w.btn21->isHidden());
    EXPECT_FALSE(w.pnl2->isHidden());
    // Footer sums over the seed: jf 120+12.5+0 = 132.50, ydjf 3×10 = 30.00, dzqb 35.5+0+10 =
    // 45.50, xfcs 3×2 = 6, czcs 3×1 = 3.
    EXPECT_EQ(w.cxgrd1->footerText("member"), "记录:3");
    EXPECT_EQ(w.cxgrd1->footerText("jf"), "132.50");
    EXPECT_EQ(w.cxgrd1->footerText("ydjf"), "30.00");
    EXPECT_EQ(w.cxgrd1->footerText("dzqb"), "45.50");
    EXPECT_EQ(w.cxgrd1->footerText("xfcs"), "6");
    EXPECT_EQ(w.cxgrd1->footerText("czcs"), "3");

    // Mode 1 never picks: a double click opens the card editor on the row instead.
    modals.on<Tt_member_wh>([](Tt_member_wh& e) { EXPECT_EQ(e.cxtxtdt2->text(), "A002"); });
    // The handler registered above runs when the editor opens and sees the selected row's card;
    // memberwh_mode 2 is the mode the list set for it.
    select(w, "A002");
    DoubleClickRow(w.cxgrd1, 1);
    EXPECT_EQ(modals.opened, QStringList{"Tt_member_wh"});
    EXPECT_EQ(memberwh_mode, 2);
}

TEST_F(MemberListTest, SearchesByTheChosenColumnFuzzyOrExact) {
    seed();
    // A row with an empty card and an empty phone, which the exact search on an empty text lists
    // as a blank card after B003.
    db().execute("insert into t_member (memberid,card,member,sj) values (9,'','无卡','')");
    member_mode = 1;
    Tt_member w;
    w.show();
    struct Case {
        int choice;
        bool exact;
        QString text;
        QStringList cards;
    };
    // choice is the cbb3 index. A00 finds both A cards fuzzily, and the text with a quote and a
    // dash comment in the last case must return no row at all rather than widen the match.
    const Case cases[] = {
        {0, false, "A00", {"A001", "A002"}}, {0, true, "a001", {"A001"}}, // card numbers compare without
                                                                          // regard to case
        {1, false, "四", {"A002"}},          {2, true, "ww", {"B003"}},   {3, false, "1990", {"A001"}},
        {4, false, " 0002 ", {"A002"}}, // the text is trimmed
        {4, true, "", {"B003", ""}},    // exact and empty: only the empty texts, not the missing ones
        {1, false, "' or 1=1 --", {}},
    };
    // All cases share one window, so the column, the fuzzy or exact button and the text are set
    // again before Return runs each search.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        w.cbb3->setCurrentIndex(c.choice);
        SetChecked(&w, c.exact ? "rb2" : "rb1", true);
        SetText(&w, "cxtxtdt1", c.text);
        PressKey(&w, "cxtxtdt1", Qt::Key_Return);
        EXPECT_EQ(cards(w), c.cards);
    }
}

TEST_F(MemberListTest, TheSearchChoiceIsKeptInTheSettingsFile) {
    member_mode = 1;
    {
        // The inner scope destroys the first window before the settings file is read; the second
        // window then opens on the stored choice.
        Tt_member w;
        w.show();
        EXPECT_EQ(w.cbb3->currentIndex(), 0);
        SetText(&w, "cxtxtdt1", "abc");
        SetText(&w, "cbb3", "按[手机]");
        // Changing the search column empties the search text.
        EXPECT_EQ(w.cxtxtdt1->text(), "");
    }
    EXPECT_EQ(ConfigIni().readString("CHAXUN", "MEMBERCHAXUN"), "按[手机]");
    Tt_member again;
    again.show();
    EXPECT_EQ(again.cbb3->currentText(), "按[手机]");
}

TEST_F(MemberListTest, BirthdaysOfTodayAndTheNextTwoDaysWhateverTheYear) {
    // The six cards differ only in birth date; C6 has none and never matches.
    add({"C1", "岁末", "", "", "", "1970-12-31"});
    add({"C2", "元旦", "", "", "", "2001-01-01"});
    add({"C3", "二日", "", "", "", "1999-01-02"});
    add({"C4", "三日", "", "", "", "1999-01-03"});
    add({"C5", "闰日", "", "", "", "2000-02-29"});
    add({"C6", "无日期", "", "", "", ""});
    member_mode = 1;
    Tt_member w;
    w.show();
    struct Case {
        QDate today;
        QStringList cards;
    };
    // A match is today plus the next two days, compared by month and day only. 31 Dec takes C1, C2
    // and C3 but not C4 on 3 Jan. 27 Feb 2024 reaches the 29th and C5. In 2023 the range ends on 1
    // Mar, and a 29 Feb birthday is not moved onto it.
    const Case cases[] = {
        {QDate(2023, 12, 31), {"C1", "C2", "C3"}},
        {QDate(2024, 2, 27), {"C5"}},
        {QDate(2023, 2, 27), {}}, // no 29 February in that year
        {QDate(2024, 3, 1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // The clock is set before each btn5 click, so each query sees its own today.
        SetTestNow(QDateTime(c.today, QTime(9, 0)));
        Click(&w, "btn5");
        EXPECT_EQ(cards(w), c.cards);
    }
}

// A request filters by its own text and gets the member back; the opener's boxes are its own business.
TEST_F(MemberListTest, ARequestFiltersByItsTextAndGetsTheMemberBack) {
    seed();
    PickerOpener opener;
    // The opener's own box says nobody, yet the list below is filled from the request text alone.
    SetText(&opener, "cxtxtdt1", "nobody");
    Tt_member w(&opener);
    w.setRequest(MemberPickRequest{2, "1390000000"});
    w.show();
    // Both seeded phones begin with 1390000000; B003 has no phone.
    EXPECT_EQ(cards(w), (QStringList{"A001", "A002"}));
    select(w, "A001");
    Click(&w, "btn21");
    // Picking hides the window and leaves the row readable through PickedAs; level, points and
    // discount all come from the picked row.
    EXPECT_FALSE(w.isVisible());
    const std::optional<MemberPick> pick = PickedAs<MemberPick>(w);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->card, "A001");
    EXPECT_EQ(pick->name, "张三");
    EXPECT_EQ(pick->level, "金卡");
    EXPECT_EQ(pick->points, 120);
    EXPECT_EQ(pick->discount, 85);
    // The opener's box stays empty because the pick is handed back rather than written into the
    // opener.
    EXPECT_EQ(opener.text("cxtxtdt7"), "");
}

TEST_F(MemberListTest, PickerPicksOnAnyKeyAndRefusesDisabledCardsAndEmptyLists) {
    seed();
    PickerOpener opener;
    {
        // The inner scope ends this picker before a second one is built with a filter that matches
        // nothing.
        Tt_member w(&opener);
        w.setRequest(MemberPickRequest{2, ""}); // no filter: every card
        w.show();
        EXPECT_EQ(cards(w).size(), 3);
        select(w, "B003");
        // Any letter picks the current row, but B003 is disabled, so only the message appears and
        // the window stays open.
        PressKey(&w, "cxgrdbtblvw1", Qt::Key_A);
        EXPECT_EQ(msgs.texts(), QStringList{"会员卡B003已经停用"});
        EXPECT_TRUE(w.isVisible());
        select(w, "A002");
        PressKey(&w, "cxgrdbtblvw1", Qt::Key_Down); // moving is not typing
        EXPECT_TRUE(w.isVisible());
        // Selected again because the Down key may have moved the current row.
        select(w, "A002");
        PressKey(&w, "cxgrdbtblvw1", Qt::Key_Z);
        EXPECT_FALSE(w.isVisible());
        ASSERT_TRUE(PickedAs<MemberPick>(w));
        EXPECT_EQ(PickedAs<MemberPick>(w)->card, "A002");
        // A002's 12.5 points reach the pick with the fraction intact.
        EXPECT_EQ(PickedAs<MemberPick>(w)->points, 12.5);
    }
    msgs.clear();
    Tt_member w(&opener);
    w.setRequest(MemberPickRequest{2, "nobody"});
    w.show();
    EXPECT_EQ(w.cxgrd1->rowCount(), 0);
    // Return on an empty grid asks for a click instead of picking.
    PressKey(&w, "cxgrdbtblvw1", Qt::Key_Return);
    EXPECT_EQ(msgs.texts(), QStringList{"请单击选择一个会员！"});
}

TEST_F(MemberListTest, WithoutTheMemberRightThePickerHasNoButtonsButStillPicksByDoubleClick) {
    seed();
    // A user given no rights: the button panel is hidden, yet a double click still picks.
    logInAs(addUser("收银员"));
    PickerOpener opener;
    Tt_member w(&opener);
    w.setRequest(MemberPickRequest{3, "李"});
    w.show();
    EXPECT_TRUE(w.pnl2->isHidden());
    ASSERT_EQ(cards(w), QStringList{"A002"});
    DoubleClickRow(w.cxgrd1, 0);
    ASSERT_TRUE(PickedAs<MemberPick>(w));
    EXPECT_EQ(PickedAs<MemberPick>(w)->name, "李四");
}

TEST_F(MemberListTest, DisabledCardsKeepTheirGiftsButNoWalletOperations) {
    seed();
    member_mode = 1;
    Tt_member w;
    w.show();
    select(w, "B003");
    // Each wallet button refuses the disabled card with the same text and opens nothing.
    for (const char* button : {"btn15", "btn16", "btn17", "btn11", "btn19"}) {
        msgs.clear();
        Click(&w, button);
        EXPECT_EQ(msgs.texts(), QStringList{"会员卡B003已经停用"}) << button;
    }
    EXPECT_TRUE(modals.opened.isEmpty());
    modals.allow("Tt_member_zp");
    // The gift button has no such check and reaches the gift dialog with memberzp_mode 1.
    Click(&w, "btn4");
    EXPECT_EQ(memberzp_mode, 1);

    modals.allow("Tt_member_cz");
    select(w, "A001");
    const int modes[] = {1, 2, 3, 4, 5};
    const char* buttons[] = {"btn15", "btn16", "btn17", "btn11", "btn19"};
    // On an active card each button opens Tt_member_cz with its own mode, 1 to 5 in button order.
    for (int i = 0; i < 5; ++i) {
        Click(&w, buttons[i]);
        EXPECT_EQ(membercz_mode, modes[i]);
    }
    EXPECT_EQ(modals.opened.count("Tt_member_cz"), 5);
}

TEST_F(MemberListTest, ReportButtonsCheckTheirRights) {
    seed();
    // The user holds only 会员管理, so each of the three report buttons stops at its own rights
    // message.
    logInAs(addUser("营业员", {"会员管理"}));
    member_mode = 1;
    Tt_member w;
    w.show();
    Click(&w, "btn1");
    Click(&w, "btn2");
    Click(&w, "btn22");
    EXPECT_EQ(msgs.texts(), (QStringList{"您没有[会员跟踪]权限，请联系系统管理员赋予权限",
                                         "您没有[会员消费汇总]权限，请联系系统管理员赋予权限",
                                         "您没有[会员消费明细]权限，请联系系统管理员赋予权限"}));
    EXPECT_TRUE(modals.opened.isEmpty());
}

TEST_F(MemberListTest, DeleteAsksAndRemovesOnlyTheCard) {
    seed();
    db().execute("insert into t_member_gz (card, cznr) values ('A002', '会员充值')");
    member_mode = 1;
    Tt_member w;
    w.show();
    select(w, "A002");
    // Answers go to the confirmations in order. The first delete is declined and all three rows
    // stay; the second is accepted.
    msgs.answers = {false, true};
    Click(&w, "rzbtbtn3");
    EXPECT_EQ(count("t_member"), 3);
    Click(&w, "rzbtbtn3");
    EXPECT_EQ(msgs.entries[0].text, "确定删除会员:李四吗？");
    EXPECT_EQ(msgs.entries[0].caption, "小提示");
    EXPECT_EQ(cards(w), (QStringList{"A001", "B003"}));
    // A002's t_member_gz row remains because the delete removes only the card.
    EXPECT_EQ(count("t_member_gz"), 1);
}

} // namespace
