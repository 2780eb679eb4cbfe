/*
 * Drives the gift redemption dialog Tt_member_zp, the gift catalogue Tt_zp_detail and the gift
 * editor Tt_zp_wh against seeded members and gifts. A redemption does four things. It charges the
 * gift's points once to jf and adds them to ydjf. It raises the gift's ydsl by the count and its
 * cbje by the count times the unit cost. It logs a row in t_member_gz. A failing write undoes all
 * of these. memberzp_mode 1 takes the member from t_dm->member's current row; mode 2 takes it from
 * the request given through setRequest. zpdetail_mode decides whether the catalogue acts as a
 * picker.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "masterdata/f_member_zp.h"
#include "masterdata/f_zp_detail.h"
#include "masterdata/f_zp_wh.h"
#include "rules/session.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

// The counter's card box, which the redemption reads in mode 2.
class GiftTest : public AppTest {
protected:
    // Card A001 holds 40 points, fewer than the first gift's 100, so redeeming it drives jf below
    // zero; B002 has already used 100. The first gift already counts 2 out at a unit cost of 12.5,
    // hence cbje 25, and the second has none out.
    void SetUp() override {
        AppTest::SetUp();
        db().execute("insert into t_member (memberid,card,member,xfcs,jf,ydjf,dzqb) values "
                     "(1,'A001','张三',3,40,0,12.5),(2,'B002','李四',0,500,100,0)");
        db().execute("insert into t_zp_detail (zpmc,xfjf,cb,ydsl,cbje) values "
                     "('雨伞',100,12.5,2,25),('水杯',30,3,0,0)");
    }
    void openFromList(const QString& card) {
        t_dm->member.reopen("select * from t_member");
        ASSERT_TRUE(t_dm->member.locate("card", card));
        memberzp_mode = 1;
        w = std::make_unique<Tt_member_zp>();
        w->show();
    }
    // Both helpers join two columns with a slash, and SQLite renders real values with a trailing
    // .0, which the expected strings keep.
    QString member(const QString& card) {
        return scalar("select jf || '/' || ydjf from t_member where card=:a", {{"a", card}}).toString();
    }
    QString gift(const QString& name) {
        return scalar("select ydsl || '/' || cbje from t_zp_detail where zpmc=:a", {{"a", name}}).toString();
    }
    std::unique_ptr<Tt_member_zp> w;
};

TEST_F(GiftTest, RedemptionChargesThePointsOnceAndCountsTheGiftsOut) {
    openFromList("A001");
    EXPECT_EQ(w->cxtxtdt2->text(), "A001");
    EXPECT_EQ(w->cxtxtdt1->text(), "张三");
    EXPECT_EQ(w->cxclcdt7->text(), "40");
    EXPECT_EQ(w->cxclcdt2->text(), "12.5");
    EXPECT_EQ(w->cxclcdt6->text(), "3");

    // The gift picker fills the gift boxes.
    modals.on<Tt_zp_detail>([](Tt_zp_detail& d) {
        EXPECT_EQ(d.cxgrd1->rowCount(), 2);
        EXPECT_EQ(d.cxgrd1->footerText("zpmc"), "2");
        EXPECT_EQ(d.cxgrd1->footerText("cbje"), "25.00");
        d.cxgrd1->setCurrentRow(0);
        PressKey(&d, "cxgrdbtblvw1", Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    PressKey(w.get(), "cxtxtdt3", Qt::Key_Return); // empty gift box: the picker
    EXPECT_EQ(zpdetail_mode, 1);
    EXPECT_EQ(w->cxtxtdt3->text(), "雨伞");
    EXPECT_EQ(w->cxclcdt3->text(), "100");
    EXPECT_EQ(w->cxclcdt5->text(), "12.5");

    // With a count of 3, ydsl goes from 2 to 5 and cbje from 25 to 25 + 3 × 12.5 = 62.5, while the
    // points are charged once, not per unit.
    SetText(w.get(), "cxclcdt4", "3");
    Click(w.get(), "btn1");
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(member("A001"), "-60.0/100.0"); // 40 points, 100 charged: below zero
    EXPECT_EQ(gift("雨伞"), "5.0/62.5");
    DataSet q(&db());
    q.reopen("select * from t_member_gz");
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("card").asString(), "A001");
    EXPECT_EQ(q.field("cznr").asString(), "积分兑换礼品");
    EXPECT_EQ(q.field("xfjf").asFloat(), -100);
    EXPECT_EQ(q.field("total").asFloat(), 3);
    EXPECT_EQ(q.field("dhzp").asString(), "雨伞");
    EXPECT_EQ(q.field("userid").asInteger(), Login().userId());
    EXPECT_EQ(q.field("fsrq").asString(), "2024-03-31 10:00:00");
    EXPECT_TRUE(q.field("xfqb").isNull());
    EXPECT_EQ(t_dm->member.recordCount(), 1);
}

TEST_F(GiftTest, AGiftTypedByHandAndEmptyBoxesRedeemOneUnitForNothing) {
    openFromList("B002");
    SetText(w.get(), "cxtxtdt3", " 手工礼品 ");
    // An empty points box charges nothing and an empty count box counts one. A typed gift that is
    // not in the catalogue is logged under its trimmed name and changes no catalogue row.
    SetText(w.get(), "cxclcdt3", "");
    SetText(w.get(), "cxclcdt4", "");
    Click(w.get(), "btn1");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(member("B002"), "500.0/100.0");
    EXPECT_EQ(scalar("select dhzp || '/' || total || '/' || xfjf from t_member_gz").toString(),
              "手工礼品/1.0/0.0");
    EXPECT_EQ(gift("雨伞"), "2.0/25.0");
}

TEST_F(GiftTest, TheCardIsLookedUpAndCheckedBeforeAnythingIsWritten) {
    QDialog counter;
    Tt_member_zp z(&counter);
    z.setRequest(GiftRedemptionRequest{2, ""}); // a ticket without a member
    memberzp_mode = 2;
    z.show();
    EXPECT_EQ(z.cxtxtdt2->text(), "");
    EXPECT_EQ(z.cxclcdt7->text(), "0");
    Click(&z, "btn1");
    SetText(&z, "cxtxtdt3", "水杯");
    Click(&z, "btn1");
    Click(&z, "btn8");
    SetText(&z, "cxtxtdt2", "Z9");
    PressKey(&z, "cxtxtdt2", Qt::Key_Return);
    // One message per step, in order: saving with no gift, saving with no card, looking up an
    // empty card, and a card that is not found, which also empties the box.
    EXPECT_EQ(msgs.texts(), (QStringList{"请输入兑换的礼品名称", "请检查会员卡号输入！", "请输入检查会员卡号",
                                         "请检查会员卡号输入是否正确"}));
    EXPECT_EQ(z.cxtxtdt2->text(), "");
    EXPECT_TRUE(z.isVisible());
    EXPECT_EQ(count("t_member_gz"), 0);

    msgs.clear();
    // The lowercase b002 still finds card B002, and cxclcdt1 shows its ydjf of 100.
    SetText(&z, "cxtxtdt2", "b002");
    Click(&z, "btn8");
    EXPECT_EQ(z.cxtxtdt1->text(), "李四");
    EXPECT_EQ(z.cxclcdt1->text(), "100");
    for (int key : {int(Qt::Key_4), int(Qt::Key_Period), int(Qt::Key_Minus), int(Qt::Key_2)})
        PressKey(&z, "cxclcdt4", key);
    EXPECT_EQ(z.cxclcdt4->text(), "142"); // "1" was there; digits only
    SetText(&z, "cxclcdt3", "30");
    Click(&z, "btn1");
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_EQ(member("B002"), "470.0/130.0");
    // Points go 500 − 30 = 470 and 100 + 30 = 130; the second gift goes from 0 to 142 out and from
    // 0 to 142 × 3 = 426 in cost.
    EXPECT_EQ(gift("水杯"), "142.0/426.0");

    // From the counter the card of the ticket names the member.
    Tt_member_zp again(&counter);
    again.setRequest(GiftRedemptionRequest{2, "A001"});
    again.show();
    EXPECT_EQ(again.cxtxtdt1->text(), "张三");
}

TEST_F(GiftTest, AFailedRedemptionRollsEverythingBack) {
    openFromList("B002");
    // The trigger aborts any update of t_zp_detail, so the redemption fails partway. The unchanged
    // member row, the empty log and the unchanged in-memory jf show that every write was undone
    // together.
    db().execute(
        "create trigger no_gift before update on t_zp_detail begin select raise(abort, 'locked'); end");
    SetText(w.get(), "cxtxtdt3", "雨伞");
    SetText(w.get(), "cxclcdt3", "100");
    Click(w.get(), "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"兑换失败！"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(member("B002"), "500.0/100.0");
    EXPECT_EQ(count("t_member_gz"), 0);
    EXPECT_EQ(t_dm->member.field("jf").asFloat(), 500);
}

TEST_F(GiftTest, CatalogueAddsEditsAndDeletesGifts) {
    zpdetail_mode = 2; // opened other than as the picker
    Tt_zp_detail d;
    d.show();
    EXPECT_EQ(d.cxgrd1->rowCount(), 2);

    // One handler serves both editor modes, branching on zpwh_mode: btn5 opens the editor to add
    // and btn7 to edit the current row. When adding, an empty name, a duplicate name and
    // non-numeric points are each refused before the trimmed name is saved.
    modals.on<Tt_zp_wh>([this](Tt_zp_wh& e) {
        if (zpwh_mode == 1) {
            Click(&e, "btn1");
            SetText(&e, "cxtxtdt3", "雨伞");
            Click(&e, "btn1");
            SetText(&e, "cxtxtdt3", " 台历 ");
            SetText(&e, "cxclcdt3", "abc");
            Click(&e, "btn1");
            SetText(&e, "cxclcdt3", "50");
            SetText(&e, "cxclcdt1", "7.5");
            Click(&e, "btn1");
        } else {
            EXPECT_EQ(e.cxtxtdt3->text(), "雨伞");
            EXPECT_EQ(e.cxclcdt1->text(), "12.5");
            Click(&e, "btn1"); // unchanged: the same points and cost
        }
        EXPECT_FALSE(e.isVisible());
    });
    Click(&d, "btn5");
    EXPECT_EQ(msgs.texts(), (QStringList{"请输入赠品名称", "系统中存在相同的赠品名称，请重新输入",
                                         "请输入有效【消耗积分】"}));
    EXPECT_EQ(scalar("select xfjf || '/' || cb || '/' || ydsl from t_zp_detail where zpmc='台历'").toString(),
              "50.0/7.5/0.0");
    EXPECT_EQ(d.cxgrd1->rowCount(), 3);

    d.cxgrd1->setCurrentRow(0);
    Click(&d, "btn7");
    EXPECT_EQ(scalar("select xfjf || '/' || cb from t_zp_detail where zpmc='雨伞'").toString(), "100.0/12.5");

    Click(&d, "Button1"); // not the picker: nothing is written anywhere
    EXPECT_TRUE(d.isVisible());

    msgs.clear();
    // Answers yes to the delete confirmation.
    msgs.answers = {true};
    d.cxgrd1->setCurrentRow(0);
    const QString name = d.cxgrd1->cellText(0, "zpmc");
    Click(&d, "btn1");
    EXPECT_EQ(msgs.entries[0].text, "确定删除赠品:" + name + "吗？");
    EXPECT_EQ(count("t_zp_detail"), 2);

    // A new user without the needed permission is refused by btn2 with a single message.
    logInAs(addUser("收银员"));
    msgs.clear();
    Click(&d, "btn2");
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[会员跟踪]权限，请联系系统管理员赋予权限"});
}

} // namespace
