/*
 * Tests how the program ends: the main window's close question, the exit dialog Tt_tcxt, whose
 * rzbtbtn1 backs the database up before ending and whose rzbtbtn2 ends without a backup, and the
 * owner-only modes of the files the shop writes. SetEndProgramAction sends each request to end
 * into the ended counter, so the test process keeps running and can count them; TearDown clears it
 * because the action captures the fixture. useTestHome keeps the home folder inside the test
 * directory, and backup file names follow the tests' fixed clock.
 */
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/f_login.h"
#include "app/f_tcxt.h"
#include "app/fmain.h"
#include "platform/database.h"
#include "platform/inifile.h"
#include "rules/receipt.h"
#include "rules/delivered.h"
#include "support/harness.h"
#include "ui/formwait.h"

namespace {

class ExitTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        SetEndProgramAction([this] { ++ended; });
        useTestHome();
    }
    void TearDown() override {
        SetEndProgramAction(nullptr);
        AppTest::TearDown();
    }
    IniFile ini() const { return IniFile(dir() + "/config.ini"); }
    int usersIn(const QString& path) {
        // A separate connection reads the backup file itself, not the live database.
        Connection copy;
        copy.open(path);
        return copy.scalar("select count(*) from t_user_info").toInt();
    }
    int ended = 0;
};

TEST_F(ExitTest, ClosingTheMainWindowAsksFirstAndCancelKeepsItOpen) {
    Tt_main w;
    modals.allow("Tt_login");
    w.show();
    msgs.answers = {false};
    // Declining the question makes close() return false and leaves the exit dialog unopened.
    EXPECT_FALSE(w.close());
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_EQ(msgs.entries[0].kind, "okcancel");
    EXPECT_EQ(msgs.entries[0].text, "您确认退出本软件吗?");
    EXPECT_EQ(msgs.entries[0].caption, "退出软件");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(modals.opened.contains("Tt_tcxt"));
}

TEST_F(ExitTest, EveryWayOutOfTheExitDialogEndsTheProgram) {
    // 直接退出 (through the menu and the toolbar), and a close by the window system.
    const struct {
        const char* control;
        const char* button; // nullptr: the dialog is closed without a button
    } cases[] = {{"N607", "rzbtbtn2"}, {"btn9", "rzbtbtn2"}, {"btn9", nullptr}};
    for (const auto& c : cases) {
        ended = 0;
        Tt_main w;
        modals.allow("Tt_login");
        w.show();
        const QString button = c.button ? QString(c.button) : QString();
        modals.on<Tt_tcxt>([button](Tt_tcxt& d) {
            if (!button.isEmpty()) Click(&d, button);
        });
        msgs.answers = {true};
        // N607 is looked up as an action first; btn9 is found by no such lookup, so it is clicked
        // as a widget.
        if (auto* a = w.findChild<QAction*>(c.control))
            a->trigger();
        else
            Click(&w, c.control);
        // At least one request to end is required; more are allowed.
        EXPECT_GE(ended, 1) << c.control;
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_FALSE(QFile::exists(dir() + "/config.ini")) << "exiting without a backup writes nothing";
}

TEST_F(ExitTest, BackupGoesToTheHomeFolderWhenNoFolderIsSet) {
    Tt_tcxt d;
    d.show();
    Click(&d, "rzbtbtn1");
    // With DATABFHF unset the backup goes under the home folder, and that folder is then stored as
    // DATABFHF.
    const QString folder = dir() + "/home/软件备份";
    const QString file = folder + "/2024-03-31 10-00-00.db";
    ASSERT_TRUE(QFile::exists(file)) << msgs.last().toStdString();
    // The copy holds the fixture's single user.
    EXPECT_EQ(usersIn(file), 1);
    EXPECT_EQ(ini().readString("CONFIG", "DATABFHF"), folder);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_FALSE(WaitBoxInstance() && WaitBoxInstance()->isVisible());
}

TEST_F(ExitTest, TheShopsFilesAreReadableByTheirOwnerOnly) {
    // Under umask 022 a plain create gives 0644 files and 0755 folders, so 0600 and 0700 below
    // show that the program sets the modes itself; the old mask is restored at the end.
    const mode_t mask = ::umask(022);
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const QString path = dir() + "/new.db";
    CreateDeliveredDatabase(path);
    Connection con;
    con.open(path);
    con.execute("insert into t_bmfl (bmmc) values ('收银')");
    // The database file and each of its side files are checked.
    for (const char* side : {"", "-wal", "-shm", "-lock"})
        EXPECT_EQ(mode(path + side), 0600) << side;
    ini().writeString("CONFIG", "MORENMIMA", "123");
    EXPECT_EQ(mode(ini().path()), 0600);
    const QString backup = BackupOnExit();
    EXPECT_EQ(mode(dir() + "/home/软件备份"), 0700);
    EXPECT_EQ(mode(backup), 0600);
    db().execute("insert into t_jbsz (BINGKOU,BINGKOUJIEKOU) values (1,'LPT1')");
    db().execute(
        "insert into t_bill_detail (bseqid,ywlx,goodsid,total,price,amount) values (7,'零售出库',1,1,2,2)");
    ReceiptInput receipt;
    receipt.bseqid = 7;
    // Printing a receipt writes output.txt, which is checked the same way.
    PrintReceipt(db(), receipt);
    EXPECT_EQ(mode(dir() + "/output.txt"), 0600);
    ::umask(mask);
}

TEST_F(ExitTest, ABackupFolderThatIsGivenIsCreatedOneLevelDeep) {
    // Both a plain path and one ending in a slash are accepted.
    for (const QString& folder : {dir() + "/bk", dir() + "/bk2/"}) {
        ended = 0;
        writeConfig("[CONFIG]\nDATABFHF=" + folder + "\n");
        db().execute("insert into t_user_info (userid,userbh,name) values (50,'050','王五')");
        Tt_tcxt d;
        d.show();
        Click(&d, "rzbtbtn1");
        const QString file = QDir(folder).filePath("2024-03-31 10-00-00.db");
        ASSERT_TRUE(QFile::exists(file)) << folder.toStdString();
        // The backup copies every user, the one added here included.
        EXPECT_EQ(usersIn(file), count("t_user_info"));
        EXPECT_EQ(ended, 1);
    }
}

TEST_F(ExitTest, AFailedBackupLeavesTheDialogOpen) {
    // Two folder levels are missing, so the backup fails.
    writeConfig("[CONFIG]\nDATABFHF=" + dir() + "/no/such/folder\n");
    Tt_tcxt d;
    d.show();
    Click(&d, "rzbtbtn1");
    ASSERT_EQ(msgs.entries.size(), 1);
    ExpectBox(msgs.entries[0], "备份数据失败，请重试！!", "错误！", MsgIcon::Error);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(ended, 0);

    // Neither does a lost connection end it; Esc does not close it.
    writeConfig("[CONFIG]\nDATABFHF=" + dir() + "\n");
    // With the connection closed, the backup fails again and adds a second message.
    db().close();
    Click(&d, "rzbtbtn1");
    EXPECT_EQ(msgs.entries.size(), 2);
    // Esc is sent to the exit button, and the dialog ignores it.
    PressKey(&d, "rzbtbtn2", Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(ended, 0);
    Click(&d, "rzbtbtn2");
    EXPECT_EQ(ended, 1);
}

} // namespace
