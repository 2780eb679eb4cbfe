/*
 * Drives the member wallet window Tt_member_cz through its modes against a two-card fixture and
 * checks the t_member totals and t_member_gz rows each save leaves behind. openOn sets the global
 * membercz_mode and positions t_dm->member on a card before it builds the window, so it must run
 * before any interaction. balances() reads jf/dzqb/czcs as one slash-joined string and ledger()
 * reads the ledger rows in write order, so each check compares a whole outcome at once. msgs
 * records every message shown and supplies the answers to questions.
 */
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_member_cz.h"
#include "rules/session.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

class WalletTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Card B002 is a bystander: every case checks it stays at 5.0/1.5/0, so a save may touch
        // only the located card.
        db().execute("insert into t_member (memberid,card,member,xfcs,czcs,jf,dzqb) values "
                     "(1,'A001','张三',3,1,80,20),(2,'B002','李四',0,0,5,1.5)");
        // The ledger's userid is later compared with Login().userId(), so the saves must stamp the
        // logged-in cashier.
        logInAs(addUser("收银员", {"会员管理"}));
    }
    // The member list positions member on the card before it opens the window.
    void openOn(const QString& card, int mode) {
        // Reopening on the whole table means the single-row list seen after a save is the window's
        // doing, not this query's.
        t_dm->member.reopen("select * from t_member");
        ASSERT_TRUE(t_dm->member.locate("card", card));
        // The mode is a global, so it has to be set before make_unique builds the window.
        membercz_mode = mode;
        w = std::make_unique<Tt_member_cz>();
        w->show();
    }
    QString balances(const QString& card) {
        return scalar("select jf || '/' || dzqb || '/' || czcs from t_member where card=:a", {{"a", card}})
            .toString();
    }
    // card|xcard|cznr|xfjf|xfqb|userid, in the order written
    QStringList ledger() {
        QStringList out;
        DataSet q(&db());
        // rowid order is write order, which lets the transfer test require the target card's row
        // before the source card's.
        q.reopen("select * from t_member_gz order by rowid");
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList f;
            for (const char* c : {"card", "xcard", "cznr", "xfjf", "xfqb", "userid"})
                f << q.fieldAt(r, c).asString();
            // Every ledger row must carry this same fixed fsrq value, whichever operation wrote
            // it.
            EXPECT_EQ(q.fieldAt(r, "fsrq").asString(), "2024-03-31 10:00:00");
            out << f.join('|');
        }
        return out;
    }
    std::unique_ptr<Tt_member_cz> w;
};

TEST_F(WalletTest, EachSimpleOperationChangesTheCardAndWritesOneLedgerRow) {
    struct Case {
        int mode;
        QString amount, title, balances, ledger;
    };
    // Traced from jf=80, dzqb=20, czcs=1: mode 1 adds to dzqb and raises czcs even for 0
    // (20+100=120, czcs 2); mode 2 adds to jf alone and may take it negative (80-100=-20); mode 3
    // adds to dzqb without counting (20+12.35=32.35). Mode 2 writes the amount into xfjf, the
    // other modes into xfqb.
    const Case cases[] = {
        {1, "100", "会员充值", "80.0/120.0/2", "A001||会员充值||100"},
        {1, "0", "会员充值", "80.0/20.0/2", "A001||会员充值||0"},
        {2, "-100", "会员积分调整", "-20.0/20.0/1", "A001||会员积分调整|-100|"},
        {3, "12.35", "会员现金奖励", "80.0/32.35/1", "A001||会员现金奖励||12.35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " " + c.amount.toStdString());
        // Reset before each case so the totals and the ledger never carry over from the previous
        // case.
        db().execute("update t_member set jf=80, dzqb=20, czcs=1 where card='A001'");
        db().execute("delete from t_member_gz");
        openOn("A001", c.mode);
        EXPECT_EQ(w->lbl6->text(), c.title);
        EXPECT_EQ(w->cxtxtdt4->text(), "80");
        // cxtxtdt6 is the target-card box; it is only shown in mode 5.
        EXPECT_TRUE(w->cxtxtdt6->isHidden());
        SetText(w.get(), "cxclcdt2", c.amount);
        // F2 in the amount box saves just as btn1 does, and a successful save closes the window.
        PressKey(w.get(), "cxclcdt2", Qt::Key_F2);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(balances("A001"), c.balances);
        EXPECT_EQ(balances("B002"), "5.0/1.5/0");
        EXPECT_EQ(ledger(), QStringList{c.ledger + "|" + QString::number(Login().userId())});
        EXPECT_EQ(t_dm->member.recordCount(), 1); // the list is left on the one card
    }
    // No case may show any message, not even one reporting success.
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(WalletTest, AnAmountThatIsNoNumberChangesNothing) {
    for (int mode : {1, 2, 3, 4}) {
        for (const QString& text : {QString(), QStringLiteral("12x")}) {
            msgs.clear();
            openOn("A001", mode);
            SetText(w.get(), "cxclcdt2", text);
            Click(w.get(), "btn1");
            // The refusal is built from lbl8's text, so it follows each mode's own label.
            EXPECT_EQ(msgs.texts(), QStringList{"请输入有效【" + w->lbl8->text() + "】"}) << mode;
            EXPECT_TRUE(w->isVisible());
        }
    }
    // Checked after all eight refused attempts.
    EXPECT_EQ(balances("A001"), "80.0/20.0/1");
    EXPECT_EQ(count("t_member_gz"), 0);
}

TEST_F(WalletTest, ConversionChecksItsBoxesAndAsksBeforePointsGoNegative) {
    openOn("A001", 4);
    EXPECT_FALSE(w->cxclcdt1->isHidden());
    EXPECT_TRUE(w->cxtxtdt6->isHidden());
    struct Case {
        QString points, money, message;
    };
    // Points must be positive before the money box is looked at; money 0 has its own message,
    // while a money box that is no number falls back to the generic refusal.
    const Case refusals[] = {
        {"0", "0", "请输入有效积分"},
        {"-5", "10", "请输入有效积分"},
        {"50", "0", "请输入有效钱包金额"},
        {"50", "x", "请输入有效【转换充值】"},
    };
    for (const Case& c : refusals) {
        msgs.clear();
        SetText(w.get(), "cxclcdt2", c.points);
        SetText(w.get(), "cxclcdt1", c.money);
        Click(w.get(), "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
    }
    msgs.clear();
    SetText(w.get(), "cxclcdt2", "100");
    SetText(w.get(), "cxclcdt1", "10");
    // The first answer declines, so the first click writes nothing; the second click is answered
    // yes.
    msgs.answers = {false, true};
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.entries.last().text, "转换积分不足，是否继续？");
    EXPECT_EQ(msgs.entries.last().caption, "小提示");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count("t_member_gz"), 0);
    Click(w.get(), "btn1");
    EXPECT_FALSE(w->isVisible());
    // 80-100=-20 for jf and 20+10=30 for dzqb with czcs unchanged; one ledger row carries both
    // -100 and 10.
    EXPECT_EQ(balances("A001"), "-20.0/30.0/1");
    EXPECT_EQ(ledger(), QStringList{"A001||会员积分转换|-100|10|" + QString::number(Login().userId())});

    // Points built up by additions convert to the last one without the question.
    db().execute("update t_member set jf=0.7+0.1 where card='A001'");
    openOn("A001", 4);
    msgs.clear();
    SetText(w.get(), "cxclcdt2", "0.8");
    SetText(w.get(), "cxclcdt1", "1");
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{});
    EXPECT_FALSE(w->isVisible());
}

TEST_F(WalletTest, TransferMovesPointsAndWalletToTheOtherCard) {
    const QString user = QString::number(Login().userId());
    openOn("A001", 5);
    EXPECT_FALSE(w->cxtxtdt6->isHidden());
    EXPECT_TRUE(w->cxclcdt2->isHidden());
    // Changed after the window opened; the save moves 120 and 35.5, so the totals are read at save
    // time.
    db().execute("update t_member set jf=120, dzqb=35.5 where card='A001'"); // what the card holds counts

    SetText(w.get(), "cxtxtdt6", "C999");
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"过户卡号不存在,请重新输入"});
    // The failed lookup leaves t_dm->member with no rows.
    EXPECT_EQ(t_dm->member.recordCount(), 0);
    msgs.clear();
    // " a001 " is taken as A001: the typed card is trimmed and compared without regard to case.
    SetText(w.get(), "cxtxtdt6", " a001 ");
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"不能过户到同一张会员卡,请重新输入"});
    EXPECT_EQ(balances("A001"), "120.0/35.5/1");
    EXPECT_EQ(count("t_member_gz"), 0);

    SetText(w.get(), "cxtxtdt6", " B002 ");
    Click(w.get(), "btn1");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(balances("A001"), "0.0/0.0/1");
    // 5+120=125 and 1.5+35.5=37.0, while A001 drops to 0.0/0.0 with czcs untouched. The target's
    // row comes first with positive values, then the source's row naming the target in xcard with
    // the values negated.
    EXPECT_EQ(balances("B002"), "125.0/37.0/0");
    EXPECT_EQ(ledger(),
              (QStringList{"B002||会员过户|120|35.5|" + user, "A001|B002|会员过户|-120|-35.5|" + user}));
    // The list ends positioned on the target card.
    ASSERT_EQ(t_dm->member.recordCount(), 1);
    EXPECT_EQ(t_dm->member.field("card").asString(), "B002");
}

TEST_F(WalletTest, ACardDeletedMeanwhileIsReported) {
    openOn("A001", 1);
    db().execute("delete from t_member where card='A001'");
    SetText(w.get(), "cxclcdt2", "10");
    Click(w.get(), "btn1");
    // The card is looked up again at save time; the message names it and the window stays open.
    EXPECT_EQ(msgs.texts(), QStringList{"会员卡A001不存在"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count("t_member_gz"), 0);
}

TEST_F(WalletTest, AFailedWriteLeavesNothingBehind) {
    openOn("A001", 1);
    // The ledger cannot be written: the member row written before it must not stay.
    db().execute(
        "create trigger no_ledger before insert on t_member_gz begin select raise(abort, 'disk full'); end");
    SetText(w.get(), "cxclcdt2", "50");
    Click(w.get(), "btn1");
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_TRUE(msgs.last().startsWith("会员充值失败！"));
    EXPECT_TRUE(w->isVisible());
    // The dzqb update is undone together with the failed ledger insert.
    EXPECT_EQ(balances("A001"), "80.0/20.0/1");
    // t_dm->member is not refreshed after the failure.
    EXPECT_EQ(t_dm->member.field("dzqb").asFloat(), 20); // the list does not show the undone write
}

} // namespace
