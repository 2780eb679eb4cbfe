/*
 * Drives the main window through a scripted log-in and checks its status panels, menus, dashboard
 * grids, navigation pages, tip panels, clock and help actions. Each test builds a Tt_main and,
 * before show(), either scripts the Tt_login dialog with a handler on modals or just allows it,
 * because showing opens the log-in modally and the page and report buttons are only built after it
 * closes. The fixture counts end-program requests through SetEndProgramAction and resets Login()
 * so no user carries over from an earlier test. The helpers visible and frontTip turn widget
 * visibility into name lists that the tests compare.
 */
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/f_login.h"
#include "app/fmain.h"
#include "app/operations.h"
#include "app/program.h"
#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/inifile.h"
#include "rules/members.h"
#include "rules/session.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "ui/tippanels.h"

namespace {

class MainTest : public AppTest {
protected:
    // Installs the counting end-program action and clears the logged-in session before each test,
    // so a test that ends the program shows up as a non-zero ended.
    void SetUp() override {
        AppTest::SetUp();
        SetEndProgramAction([this] { ++ended; });
        Login().reset();
    }
    void TearDown() override {
        // Both hooks go back to their defaults before the base teardown, so no later test calls
        // into this fixture's lambda.
        SetEndProgramAction(nullptr);
        SetTargetOpener(nullptr);
        AppTest::TearDown();
    }
    // The handler runs whenever Tt_login opens: it fills the two text fields and presses btn1. The
    // defaults log in as user 1, as the check after the first showing in the re-login test
    // confirms.
    void scriptLogIn(const QString& user = "001", const QString& password = "123") {
        modals.on<Tt_login>([user, password](Tt_login& d) {
            SetText(&d, "cxtxtdt1", user);
            SetText(&d, "cxtxtdt2", password);
            Click(&d, "btn1");
        });
    }
    // Keeps the order of names and drops any whose page button is hidden; pageButton must find
    // every name it is given.
    QStringList visible(const QStringList& names, const Tt_main& w) {
        QStringList shown;
        for (const QString& n : names)
            if (!w.pageButton(n)->isHidden()) shown << n;
        return shown;
    }
    // Walks pnl3's children in order and keeps the last visible group box, since a later sibling
    // is drawn over earlier ones; returns an empty string when none is visible.
    QString frontTip(const Tt_main& w) {
        QString front;
        for (QObject* o : w.pnl3->children())
            if (auto* box = qobject_cast<QGroupBox*>(o); box && !box->isHidden()) front = box->objectName();
        return front;
    }
    // Incremented by the end-program action; every test expects it to stay 0.
    int ended = 0;
};

TEST_F(MainTest, TheFirstStartShowsTheLogInThenMenusToolbarAndDashboard) {
    Tt_main w;
    // Before the first showing only panel 0 and the clock panel have text.
    EXPECT_EQ(w.panelText(0), "1");
    EXPECT_EQ(w.panelText(1), "");
    EXPECT_EQ(w.panelText(3), "");
    EXPECT_EQ(w.panelText(4), "");
    EXPECT_EQ(w.panelText(2), "2024-03-31 10:00:00");
    EXPECT_EQ(w.MainMenu->actions().size(), 7);
    // What stays hidden until a page is chosen is built once the log-in has closed.
    int pagesWhileLoggingIn = -1;
    // Counting buttons while the log-in is still open proves they are created only after it
    // closes.
    modals.on<Tt_login>([&](Tt_login& d) {
        pagesWhileLoggingIn = w.pageButtonNames().size() + w.reportCentreButtonNames().size();
        SetText(&d, "cxtxtdt1", "001");
        SetText(&d, "cxtxtdt2", "123");
        Click(&d, "btn1");
    });
    w.show();
    EXPECT_EQ(pagesWhileLoggingIn, 0);
    EXPECT_EQ(w.pageButtonNames().size(), 15);

    EXPECT_EQ(modals.opened, QStringList{"Tt_login"});
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(w.windowTitle(), "您的单位名称-泓睿易柜通");
    EXPECT_EQ(w.panelText(0), "1");
    EXPECT_EQ(w.panelText(1), "操作员:系统管理员");
    EXPECT_EQ(w.panelText(3), dbPath());
    EXPECT_FALSE(w.panelText(4).isEmpty());
    // No settings file at the first showing: the dashboard keeps its design state, box unticked.
    EXPECT_FALSE(w.pnl4->isHidden());
    EXPECT_FALSE(w.chk1->isChecked());
    EXPECT_TRUE(w.pnl6->isHidden());
    EXPECT_TRUE(w.lbl1->isHidden());
    // On the dashboard no page button and no report-list button is visible.
    EXPECT_TRUE(visible(w.pageButtonNames() + w.reportListButtonNames(), w).isEmpty());
    EXPECT_EQ(frontTip(w), "RzGroupBox1");
    EXPECT_EQ(ended, 0);
}

TEST_F(MainTest, TheDashboardSwitchIsReadAtEveryShowingAndWrittenByTheCheckBox) {
    // The key is written before the window exists; KAIJITIXING=0 hides pnl4 and pnl5 and leaves
    // stockdetail closed.
    writeConfig("[DATAKORU]\nKAIJITIXING=0\n");
    Tt_main w;
    scriptLogIn();
    w.show();
    EXPECT_TRUE(w.pnl4->isHidden());
    EXPECT_TRUE(w.pnl5->isHidden());
    EXPECT_FALSE(w.chk1->isChecked());
    EXPECT_FALSE(t_dm->stockdetail.active());

    // Ticking the box writes the key and changes nothing on screen until the next showing.
    w.chk1->click();
    const IniFile ini(dir() + "/config.ini");
    EXPECT_TRUE(ini.readBool("DATAKORU", "KAIJITIXING", false));
    EXPECT_TRUE(w.pnl4->isHidden());
    // N100Click runs the log-in again, answered by the handler still registered, and that showing
    // rereads the key.
    w.N100Click();
    EXPECT_FALSE(w.pnl4->isHidden());
    EXPECT_TRUE(w.chk1->isChecked());
    EXPECT_TRUE(t_dm->stockdetail.active());
    w.chk1->click();
    // The default of true makes this check meaningful: only a stored false can satisfy it.
    EXPECT_FALSE(ini.readBool("DATAKORU", "KAIJITIXING", true));
}

TEST_F(MainTest, TheDashboardListsBirthdaysLowStockAndTodaysSchedule) {
    // Stock 3 against a limit of 5 and stock 0 with no limit are listed; goods 3 has stock 2 and
    // no limit and is not, so the totals are 3+0 and 6+0.
    db().execute(
        "insert into t_goods_info (goodsid,goods,kcxx) values (1,'矿泉水',5),(2,'面包',0),(3,'牛奶',0)");
    db().execute("insert into t_stock (goodsid,total,price,amount) values (1,3,2,6),(2,0,0,0),(3,2,1.5,3)");
    // With the clock at 2024-03-31, today and the next two days match; yesterday, three days ahead
    // and a null date do not.
    db().execute(
        "insert into t_member (card,member,csrq) values ('A1','今天','1990-03-31 00:00:00'),"
        "('A2','明天','1985-04-01 00:00:00'),('A3','后天','2000-04-02 00:00:00'),"
        "('A4','昨天','1990-03-30 00:00:00'),('A5','三天后','1990-04-03 00:00:00'),('A6','无',null)");
    // Only the two entries strictly after midnight on 2024-03-31 are expected; the one at 00:00:00
    // and the one on the next day are left out.
    db().execute(
        "insert into t_rc (txtime,bz) values ('2024-03-31 00:00:00','午夜'),('2024-03-31 00:00:01','早'),"
        "('2024-03-31 23:59:59','晚'),('2024-04-01 09:00:00','明天')");
    Tt_main w;
    scriptLogIn();
    w.show();

    QStringList members, births;
    for (int r = 0; r < w.cxGrid1->rowCount(); ++r) {
        members << w.cxGrid1->cellText(r, "member");
        births << w.cxGrid1->cellText(r, "csrq");
    }
    QStringList expected = {"今天", "明天", "后天"};
    members.sort();
    expected.sort();
    EXPECT_EQ(members, expected);
    EXPECT_EQ(Footer(&w, "cxGrid1", "member"), "记录:3");
    EXPECT_TRUE(births.contains("1990-03-31")) << births.join(' ').toStdString(); // the date alone
    EXPECT_EQ(Grid(&w, "cxgrd1")->rowCount(), 2); // 矿泉水 under its limit, 面包 at 0 without one
    EXPECT_EQ(Footer(&w, "cxgrd1", "goods"), "记录:2");
    EXPECT_EQ(Footer(&w, "cxgrd1", "total"), "3.00");
    EXPECT_EQ(Footer(&w, "cxgrd1", "amount"), "6.00");
    QStringList schedule;
    for (int r = 0; r < w.cxGrid2->rowCount(); ++r)
        schedule << w.cxGrid2->cellText(r, "bz");
    EXPECT_EQ(schedule, (QStringList{"早", "晚"}));

    // At the turn of the year the next two days are in January.
    db().execute("update t_member set csrq='1970-12-31 00:00:00' where card='A4'");
    db().execute("update t_member set csrq='1970-01-02 00:00:00' where card='A5'");
    ReopenBirthdayList(t_dm->member, QDate(2024, 12, 31));
    EXPECT_EQ(t_dm->member.recordCount(), 2);
}

TEST_F(MainTest, NavigationPagesShowTheirButtonsAtTheirPlaces) {
    // nav is the button pressed, page the centre buttons that must show, list the report-list
    // buttons that must show, and heading whether lbl1 is shown.
    const struct {
        const char* nav;
        QStringList page;
        QStringList list;
        bool heading;
    } cases[] = {
        {"btn10", {"btn86", "btn20", "btn21"}, {"btn14", "btn22", "btn25", "btn26", "btn15"}, true},
        {"btn11",
         {"btn20", "btn39", "btn49"},
         {"btn14", "btn22", "btn25", "btn45", "btn44", "btn47", "btn40", "btn41"},
         true},
        {"btn12",
         {"btn20", "btn28", "btn13", "btn83", "btn84", "btn85"},
         {"btn14", "btn22", "btn25", "btn37", "btn17", "btn38", "btn36", "btn95", "btn96", "btn97", "btn98",
          "btn99", "btn100"},
         true},
        {"btn24", {"btn78", "btn79", "btn29", "btn30", "btn32"}, {}, false},
    };
    Tt_main w;
    modals.allow("Tt_login");
    w.show();
    for (const auto& c : cases) {
        // btn50 goes back to the dashboard first, so each case starts from the same state.
        Click(&w, "btn50");
        EXPECT_FALSE(w.pnl6->isHidden());
        Click(&w, c.nav);
        QStringList page = visible(w.pageButtonNames(), w);
        QStringList list = visible(w.reportListButtonNames(), w);
        QStringList expectedPage = c.page;
        page.sort();
        expectedPage.sort();
        EXPECT_EQ(page, expectedPage) << c.nav;
        // Report-list buttons are compared by count and membership, page buttons by their sorted
        // lists, so neither check depends on order.
        EXPECT_EQ(list.size(), c.list.size()) << c.nav;
        for (const QString& n : c.list)
            EXPECT_TRUE(list.contains(n)) << n.toStdString();
        EXPECT_EQ(w.lbl1->isHidden(), !c.heading);
        EXPECT_TRUE(w.pnl4->isHidden());
        EXPECT_TRUE(w.pnl6->isHidden());
    }
    // Places: in the centre area (master-data row included) and in the report list.
    Click(&w, "btn12");
    // Centre buttons are measured in pnl8 coordinates; btn100 is measured relative to its own
    // parent.
    EXPECT_EQ(w.pageButton("btn13")->mapTo(w.pnl8, QPoint(0, 0)), QPoint(74, 92));
    EXPECT_EQ(w.pageButton("btn85")->mapTo(w.pnl8, QPoint(0, 0)), QPoint(271, 262));
    EXPECT_EQ(w.pageButton("btn100")->pos(), QPoint(16, 432));
    EXPECT_EQ(w.pageButton("btn100")->width(), 127);

    Click(&w, "btn50");
    EXPECT_EQ(w.reportCentreButtonNames().size(), 37);
    EXPECT_TRUE(visible(w.pageButtonNames() + w.reportListButtonNames(), w).isEmpty());
    EXPECT_TRUE(w.lbl1->isHidden());
    Click(&w, "btn24");
    EXPECT_TRUE(visible(w.reportListButtonNames(), w).isEmpty());
}

TEST_F(MainTest, WorkAfterTheLogInIsPaintedWaitsForItsFirstPainting) {
    int runs = 0;
    // The callback is keyed by object name: showing another dialog or only constructing the named
    // one does not run it. QTRY_COMPARE pumps events until the first paint, and a later repaint
    // does not run it again.
    RunAfterFirstPaint("t_painted", [&] { ++runs; });
    QDialog other;
    other.show();
    QDialog window;
    window.setObjectName("t_painted");
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0); // built, not shown
    window.show();
    QTRY_COMPARE(runs, 1);
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST_F(MainTest, TheClockWritesNineteenCharactersEverySecond) {
    Tt_main w;
    // The test time is set after construction and tmr2Timer is called directly, so the text comes
    // from the time set here rather than from the timer firing.
    SetTestNow(QDateTime(QDate(2024, 1, 5), QTime(9, 5, 7)));
    w.tmr2Timer();
    EXPECT_EQ(w.panelText(2), "2024-01-05 09:05:07");
    EXPECT_EQ(ClockText(), "2024-01-05 09:05:07");
    EXPECT_EQ(w.tmr2->interval(), 1000);
    EXPECT_TRUE(w.tmr2->isActive());
}

TEST_F(MainTest, LoggingInAnewAsksFirstAndKeepsTheUserWhenAbandoned) {
    const int clerk = addUser("张三");
    // Copies user 1's password to the clerk so the same password logs in either user.
    db().execute("update t_user_info set pass=(select pass from t_user_info where userid=1) where userid=:a",
                 {{"a", clerk}});
    Tt_main w;
    scriptLogIn();
    w.show();
    ASSERT_EQ(Login().userId(), 1);

    // A false answer makes btn2 stop after its question, so only the first log-in dialog was ever
    // opened.
    msgs.answers = {false};
    Click(&w, "btn2");
    EXPECT_EQ(msgs.entries.last().text, "确定注销码？");
    EXPECT_EQ(modals.opened.size(), 1);

    // The log-in closes without input; the current user stays and the program is not ended.
    modals.on<Tt_login>([](Tt_login&) {}); // closed without logging in
    msgs.answers = {true};
    Click(&w, "btn79");
    EXPECT_EQ(msgs.entries.last().text, "确定更换操作员码？");
    EXPECT_EQ(modals.opened.size(), 2);
    EXPECT_EQ(w.panelText(1), "操作员:系统管理员");
    EXPECT_EQ(ended, 0);

    // The clerk logs in with the code 100 plus the clerk's id.
    scriptLogIn(QString::number(100 + clerk), "123");
    w.findChild<QAction*>("N100")->trigger();
    EXPECT_EQ(w.panelText(0), QString::number(clerk));
    EXPECT_EQ(w.panelText(1), "操作员:张三");
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainTest, TheCaptionCarriesTheShopNameAndAStartUpFailureIsReported) {
    // The shop name is stored in the settings table and DATAONE points at the test database before
    // the first window is built.
    DataSet& settings = JbszForWrite(t_dm->jbsz);
    settings.setField("DANWEIMINGCHEN", "好又多超市");
    settings.post();
    writeConfig("[DATA]\nDATAONE=" + dbPath() + "\n");
    {
        Tt_main w;
        scriptLogIn();
        w.show();
        EXPECT_EQ(w.windowTitle(), "好又多超市-泓睿易柜通");
    }
    // Without t_jbsz, start-up reports one message under the caption shown here and never opens
    // the log-in.
    db().execute("drop table t_jbsz");
    modals.opened.clear();
    Tt_main w;
    w.show();
    EXPECT_EQ(msgs.texts(), QStringList{"软件启动错误,请重新打开试试,或联系开发商!"});
    EXPECT_EQ(msgs.entries[0].caption, "提示");
    EXPECT_TRUE(modals.opened.isEmpty());
}

TEST_F(MainTest, TipPanelsCoverEachOtherInTheOrderTheyAreShown) {
    // There are 37 tip panels and every name is distinct.
    ASSERT_EQ(TipPanels().size(), 37);
    QStringList names;
    for (const TipPanel& t : TipPanels())
        names << t.name;
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 37);

    Tt_main w;
    modals.allow("Tt_login");
    w.show();
    ShowTipPanel("rzgrpbx6");
    EXPECT_EQ(frontTip(w), "rzgrpbx6");
    {
        QDialog window;
        // An attached panel follows the dialog's visibility: showing the dialog brings it to the
        // front, and hiding the dialog uncovers the panel shown before it.
        AttachTipPanel(&window, "rzgrpbx16");
        window.show();
        EXPECT_EQ(frontTip(w), "rzgrpbx16");
        EXPECT_EQ(w.pnl3->findChild<QGroupBox*>("rzgrpbx16")->title(), "单据目录");
        window.hide();
        EXPECT_EQ(frontTip(w), "rzgrpbx6");
    }
    // Hiding the last shown panel uncovers the default RzGroupBox1.
    HideTipPanel("rzgrpbx6");
    EXPECT_EQ(frontTip(w), "RzGroupBox1");
    ShowTipPanel("RzGroupBox12"); // left showing by its window
    // A new showing of the main window puts the default panel back in front.
    w.N100Click();
    EXPECT_EQ(frontTip(w), "RzGroupBox1");
}

TEST_F(MainTest, HelpMenuOpensPagesAndProgramsNamedInTheSettings) {
    Tt_main w;
    modals.allow("Tt_login");
    w.show();
    // Runs N604, N605, N606, N610 and N608, then clicks lbl38; N606 records nothing.
    w.findChild<QAction*>("N604")->trigger();
    w.findChild<QAction*>("N605")->trigger();
    w.findChild<QAction*>("N606")->trigger(); // 使用帮助 does nothing
    w.findChild<QAction*>("N610")->trigger();
    w.findChild<QAction*>("N608")->trigger();
    QTest::mouseClick(w.lbl38, Qt::LeftButton);
    EXPECT_EQ(desktop.programs, (QStringList{"gnome-calculator", "gnome-text-editor"}));
    ASSERT_EQ(desktop.urls.size(), 3);
    // The first and third URLs match, so lbl38 opens the same page as N610 and shows it as its
    // text, while N608 opens a different one.
    EXPECT_EQ(desktop.urls[0], desktop.urls[2]);
    EXPECT_NE(desktop.urls[0], desktop.urls[1]);
    EXPECT_EQ(w.lbl38->text(), desktop.urls[0]);

    // The config is written after the window is shown, so JISUANQI and GUANFANGWANGZHAN are read
    // at each trigger and replace the defaults.
    writeConfig("[CONFIG]\nJISUANQI=galculator --mode basic\nGUANFANGWANGZHAN=https://shop.example.org/\n");
    desktop.programs.clear();
    desktop.urls.clear();
    w.findChild<QAction*>("N604")->trigger();
    w.findChild<QAction*>("N610")->trigger();
    EXPECT_EQ(desktop.programs, QStringList{"galculator --mode basic"});
    EXPECT_EQ(desktop.urls, QStringList{"https://shop.example.org/"});
    EXPECT_TRUE(msgs.entries.isEmpty());
}

} // namespace
