/*
 * Tests the log-in dialog Tt_login against a per-test database: accepted and refused log-ins,
 * unusable, damaged, locked and old database files, schema upgrades, password rehashing, the staff
 * picker, the database chooser and the version check. LoginTest swaps the program's end action and
 * target opener for recorders, so a test sees that the program would end or a window would open
 * without either happening. It also resets Login() as at program start. Most tests show a dialog,
 * type into controls by object name and press btn1. They then inspect msgs, Login(), the shared
 * queries in t_dm, config.ini and the database file itself.
 */
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/f_login.h"
#include "app/fmain.h"
#include "app/operations.h"
#include "data/f_dm.h"
#include "platform/inifile.h"
#include "platform/local_http_server.h"
#include "rules/delivered.h"
#include "rules/password.h"
#include "rules/session.h"
#include "support/harness.h"
#include "ui/modes.h"
#include "ui/picks.h"

namespace {

class LoginTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // ended counts how often the program would have ended.
        SetEndProgramAction([this] { ++ended; });
        // The opener records each target and reports success without opening anything.
        SetTargetOpener([this](const QString& target, QWidget*) {
            opened << target;
            return true;
        });
        Login().reset(); // as at program start
    }
    void TearDown() override {
        // Both hooks are cleared so later tests never call into a destroyed fixture.
        SetEndProgramAction(nullptr);
        SetTargetOpener(nullptr);
        AppTest::TearDown();
    }
    // Built fresh on each call, so it reads what the dialog has written to config.ini so far.
    IniFile ini() const { return IniFile(dir() + "/config.ini"); }
    // Types user and password into a shown dialog and presses 登陆.
    void tryLogIn(Tt_login& d, const QString& user, const QString& password) {
        SetText(&d, "cxtxtdt1", user);
        SetText(&d, "cxtxtdt2", password);
        Click(&d, "btn1");
    }
    int ended = 0;
    QStringList opened;
};

TEST_F(LoginTest, TheAdministratorLogsInOnTheDeliveredDatabase) {
    // The test relies on there being no settings file, so the dialog falls back to the default
    // database.
    ASSERT_FALSE(QFile::exists(dir() + "/config.ini"));
    Tt_login d;
    d.show();
    EXPECT_EQ(TextOf(&d, "cxtxtdt3"), dbPath()); // no settings file: the program folder's database
    EXPECT_EQ(TextOf(&d, "lbl4"), "泓睿易柜通电脑收银系统");
    EXPECT_TRUE(d.btn3->isVisible());
    EXPECT_EQ(TextOf(&d, "cxtxtdt4"), "2024-03-31 10:00:00");
    SetText(&d, "cxtxtdt1", " 001 ");
    // The name appears even with blanks around the number, so the lookup trims the number.
    EXPECT_EQ(TextOf(&d, "lbl3"), "系统管理员");
    SetText(&d, "cxtxtdt2", " 123 "); // compared without the outer blanks
    Click(&d, "btn1");

    // The last message is streamed only to explain a failure.
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(Login().loggedIn());
    EXPECT_EQ(Login().userId(), 1);
    EXPECT_EQ(Login().operatorCaption(), "操作员:系统管理员");
    EXPECT_EQ(Login().databasePath(), dbPath());
    EXPECT_FALSE(Login().supportLine().isEmpty());
    // A successful log-in stores the database path under DATA/DATAONE.
    EXPECT_EQ(ini().readString("DATA", "DATAONE"), dbPath());
    EXPECT_EQ(scalar("select ZUIHOUDENGLU from t_jbsz").toString(), "2024-03-31 10:00:00");
    // The log-in updates the single settings row rather than adding one.
    EXPECT_EQ(count("t_jbsz"), 1);
    // KAIJITIXING is absent, which counts as on: the dashboard is filled.
    EXPECT_TRUE(t_dm->stockdetail.active());
    EXPECT_TRUE(t_dm->member.active());
    EXPECT_TRUE(t_dm->rc.active());
}

TEST_F(LoginTest, AWrongUserOrPasswordIsRefusedAndNothingIsFilled) {
    const struct {
        const char* user;
        const char* password;
    } cases[] = {{"001", "124"}, {"001", ""}, {"999", "123"}, {"", "123"}};
    for (const auto& c : cases) {
        msgs.clear();
        Tt_login d;
        d.show();
        tryLogIn(d, c.user, c.password);
        ASSERT_EQ(msgs.entries.size(), 1) << c.user << "/" << c.password;
        EXPECT_EQ(msgs.entries[0].kind, "box");
        EXPECT_EQ(msgs.entries[0].text, "用户名或密码不正确，请重新输入");
        EXPECT_EQ(msgs.entries[0].caption, "提示");
        EXPECT_EQ(msgs.entries[0].icon, MsgIcon::Error);
        EXPECT_TRUE(d.isVisible());
        // After a refusal the user box text is selected, ready to be typed over.
        EXPECT_EQ(d.cxtxtdt1->selectedText(), QString(c.user));
        EXPECT_FALSE(Login().loggedIn());
        EXPECT_FALSE(t_dm->stockdetail.active()) << "the dashboard is filled only after the user check";
        // Hidden so the next case's dialog is the only one shown.
        d.hide();
    }
    // No attempt in the loop writes a last log-in time.
    EXPECT_EQ(count("t_jbsz", "ZUIHOUDENGLU is not null"), 0);
}

// A file that cannot be opened hashes as an empty array, so a missing file compares equal before
// and after as long as it stays missing.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void runSql(const QString& path, const char* sql) {
    sqlite3* raw = nullptr;
    // The file is created if absent. A failed ASSERT returns only from this helper, and the caller
    // goes on.
    ASSERT_EQ(
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// Overwrites page n (from 1) of a closed file with junk; the header still says SQLite.
void damagePage(const QString& path, int page) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages are taken as 4096 bytes, so page 2 starts at byte 4096; the header on page 1 stays
    // intact.
    ASSERT_TRUE(f.seek(qint64(page - 1) * 4096));
    // The QFile closes at the end of scope, which flushes the junk to disk before the dialog opens
    // the file.
    f.write(QByteArray(4096, '\xA5'));
}

// Files that are no database of this program, or not one it can use, are refused with "连接失败" and the
// reason, and left byte for byte as they were: nothing is written before the file is accepted.
TEST_F(LoginTest, UnusableDatabasesAreRefusedWithTheReasonAndLeftAsTheyWere) {
    const auto write = [this](const char* name, const QByteArray& bytes) {
        QFile f(dir() + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("empty.db", {});
    // Text repeated 20 times, so the file is longer than a database header yet holds none.
    write("notes.db",
          QByteArray("this is not a database at all, just some text that is long enough\n").repeated(20));
    runSql(dir() + "/foreign.db",
           "create table notes(id integer, text text); insert into notes values (1,'x');");
    CreateDeliveredDatabase(dir() + "/nostock.db");
    runSql(dir() + "/nostock.db", "drop table t_stock");
    CreateDeliveredDatabase(dir() + "/damaged.db");
    damagePage(dir() + "/damaged.db", 2); // the first page of a table
    CreateDeliveredDatabase(dir() + "/short.db");
    // Truncated to half its size, cutting off pages the schema still points to.
    ASSERT_TRUE(QFile::resize(dir() + "/short.db", QFileInfo(dir() + "/short.db").size() / 2));
    CreateDeliveredDatabase(dir() + "/version.db");
    runSql(dir() + "/version.db",
           "alter table t_jbsz add BBH varchar(10); insert into t_jbsz (BBH) values ('abc')");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.db", "连接失败"},
        {"empty.db", "连接失败：所选文件不是数据库文件"},
        {"notes.db", "连接失败：所选文件不是数据库文件"},
        {"foreign.db", "连接失败：所选文件不是本系统的数据库，缺少数据表: t_goods_info,"},
        {"nostock.db", "连接失败：所选文件不是本系统的数据库，缺少数据表: t_stock"},
        {"damaged.db", "连接失败：数据库文件已损坏，请用备份恢复"},
        {"short.db", "连接失败：数据库文件已损坏，请用备份恢复"},
        {"version.db", "连接失败：数据库版本无效: abc"},
    };
    for (const auto& c : cases) {
        const QString path = dir() + "/" + c.file;
        const QByteArray before = fileHash(path);
        msgs.clear();
        Tt_login d;
        d.show();
        d.cxtxtdt3->setText(path);
        tryLogIn(d, "001", "123");
        ASSERT_FALSE(msgs.texts().isEmpty()) << c.file;
        // Every message must start with its case's prefix, so the foreign file passes whatever
        // table names follow the first one listed.
        for (const QString& text : msgs.texts())
            EXPECT_TRUE(text.startsWith(c.message)) << c.file << ": " << text.toStdString();
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(Login().loggedIn());
        EXPECT_FALSE(db().connected());
        EXPECT_EQ(ini().readString("DATA", "DATAONE"), path); // written before the connection is tried
        EXPECT_EQ(fileHash(path), before) << c.file;
        // No journal, WAL, shared-memory or lock file may be left beside the refused file.
        for (const char* side : {"-wal", "-shm", "-journal", "-lock"})
            EXPECT_FALSE(QFile::exists(path + side)) << c.file << side;
        d.hide();
    }
    EXPECT_FALSE(QFile::exists(dir() + "/missing.db")) << "a typed path never gets a new database";
}

// Damage where opening does not look (an index the log-in reads) shows when it is read, in the program's
// words.
TEST_F(LoginTest, DamageFoundWhileLoggingInIsNamed) {
    // The root page of the index the log-in reads. It must lie past page 2 so the damage misses
    // page 1 and the first table page.
    const int page = scalar("select rootpage from sqlite_master where name='ix_user_info_userbh'").toInt();
    ASSERT_GT(page, 2);
    // Every query and the connection are closed before the bytes are overwritten, so nothing open
    // writes the page back.
    t_dm->closeAll();
    db().close();
    damagePage(dbPath(), page);
    Tt_login d;
    d.show();
    tryLogIn(d, "001", "123");
    ASSERT_FALSE(msgs.texts().isEmpty());
    for (const QString& text : msgs.texts())
        EXPECT_EQ(text, "连接失败：数据库文件已损坏，请用备份恢复");
    EXPECT_FALSE(Login().loggedIn());
}

// A file that claims the current version without the tables the upgrade makes gets them before anything else
// is written, and the log-in goes on.
TEST_F(LoginTest, ACurrentVersionWithoutTheUpgradesTablesIsUpgradedFirst) {
    // The version row claims the current version, yet two tables the upgrade would create are
    // dropped.
    db().execute("insert into t_jbsz (BBH) values ('239')");
    db().execute("drop table t_rc");
    db().execute("drop table t_buy_tj");
    t_dm->closeAll();
    db().close();
    // The file is given group read and write, which the check at the end expects to survive the
    // upgrade.
    QFile::setPermissions(dbPath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    Tt_login d;
    d.show();
    tryLogIn(d, "001", "123");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    ASSERT_TRUE(Login().loggedIn());
    EXPECT_TRUE(db().isTable("t_rc"));
    EXPECT_TRUE(db().isTable("t_buy_tj"));
    EXPECT_TRUE(t_dm->rc.active()); // the dashboard reads the schedule
    // The version row keeps its value and gains the log-in time.
    EXPECT_EQ(scalar("select BBH||'/'||ZUIHOUDENGLU from t_jbsz").toString(), "239/2024-03-31 10:00:00");
    // The database keeps the mode its owner gave it: a shop may share it through a group.
    EXPECT_EQ(QFile::permissions(dbPath()) & (QFile::ReadGroup | QFile::WriteGroup),
              QFile::ReadGroup | QFile::WriteGroup);
}

TEST_F(LoginTest, ADatabaseAnotherProgramHasOpenIsRefusedUntilThatProgramEnds) {
    t_dm->closeAll();
    db().close();
    QProcess other;
    // Starts this same executable as a second process holding the database open. Its "open" line
    // on standard output signals that it holds the file.
    other.start(QCoreApplication::applicationFilePath(), {"--hold-database", dbPath()});
    ASSERT_TRUE(other.waitForReadyRead(20000));
    ASSERT_EQ(other.readAllStandardOutput().trimmed(), "open");
    const QByteArray before = fileHash(dbPath());

    Tt_login d;
    d.show();
    tryLogIn(d, "001", "123");
    ASSERT_FALSE(msgs.texts().isEmpty());
    for (const QString& text : msgs.texts())
        EXPECT_EQ(text, "数据库文件正被另一个程序使用，不能同时打开");
    EXPECT_FALSE(Login().loggedIn());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(db().connected());
    // The refused attempt must leave the file byte for byte unchanged.
    EXPECT_EQ(fileHash(dbPath()), before);

    // Killed outright, it lets go of the file all the same.
    other.kill();
    // After the other process is gone, the same dialog is used again and the log-in must succeed.
    ASSERT_TRUE(other.waitForFinished(20000));
    msgs.clear();
    tryLogIn(d, "001", "123");
    EXPECT_TRUE(Login().loggedIn()) << msgs.last().toStdString();
}

TEST_F(LoginTest, AFailedUpgradeRefusesTheLogInAndLeavesTheFileAsItWas) {
    // An older file: no version column yet, a column missing, and a settings row the upgrade cannot update.
    db().execute("alter table t_jbsz drop column BBH");
    db().execute("alter table t_rc drop column mr");
    db().execute("insert into t_jbsz (ZUIHOUDENGLU) values ('2024-01-01 08:00:00')");
    // Any update to the settings table aborts, so the upgrade fails at the step that would write
    // the version.
    db().execute(
        "create trigger t_jbsz_fixed before update on t_jbsz begin select raise(abort, 'fixed'); end");
    // As older files come: in the rollback journal, whose mode the header records.
    db().execute("pragma journal_mode=delete");
    t_dm->closeAll();
    db().close();
    // Hashed only after every connection is closed, so the comparison below sees the file as it is
    // on disk.
    const QByteArray before = fileHash(dbPath());

    Tt_login d;
    d.show();
    tryLogIn(d, "001", "123");
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_EQ(msgs.entries[0].text, "数据库连接失败：数据库升级失败，文件未改动");
    EXPECT_EQ(msgs.entries[0].caption, "温馨提示");
    EXPECT_FALSE(Login().loggedIn());
    EXPECT_TRUE(d.isVisible());
    // The BBH column is still absent, so the upgrade's changes were rolled back.
    EXPECT_FALSE(db().columnNames("t_jbsz").contains("BBH", Qt::CaseInsensitive));
    t_dm->closeAll();
    db().close();
    // Closed again before hashing, as at 540, so both hashes read the file in the same state.
    EXPECT_EQ(fileHash(dbPath()), before);
    for (const char* side : {"-wal", "-journal"})
        EXPECT_FALSE(QFile::exists(dbPath() + side)) << side;
}

// The one test that hashes at the program's real strength.
TEST_F(LoginTest, AnOlderHashIsStrengthenedAtTheNextSuccessfulLogIn) {
    // The destructor restores the iteration count even when an ASSERT ends the test early.
    struct Restore {
        int iterations = PasswordIterations();
        ~Restore() { SetPasswordIterations(iterations); }
    } restore;
    // The old hash is made at a low iteration count so it counts as weaker than the real one.
    SetPasswordIterations(20000);
    const QString old = HashPassword("123");
    db().execute("update t_user_info set pass=:p where userid=1", {{"p", old}});
    SetPasswordIterations(kPasswordIterations);
    ASSERT_GE(kPasswordIterations, 600000);

    Tt_login d;
    d.show();
    tryLogIn(d, "001", "12");
    // A failed attempt leaves the stored hash untouched.
    EXPECT_EQ(scalar("select pass from t_user_info where userid=1").toString(), old);
    tryLogIn(d, "001", "123");
    ASSERT_TRUE(Login().loggedIn());
    const QString stored = scalar("select pass from t_user_info where userid=1").toString();
    // After success the stored form names the current iteration count, in the form
    // pbkdf2-sha256$<count>$.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(kPasswordIterations)))
        << stored.toStdString();
    EXPECT_TRUE(VerifyPassword("123", stored));
    EXPECT_FALSE(PasswordNeedsRehash(stored));
}

TEST_F(LoginTest, TheSchemaIsUpgradedWhenItsVersionIsEmptyOrBelow239) {
    const struct {
        const char* bbh; // nullptr: no settings row
        bool upgrades;
    } cases[] = {{"239", false}, {"238", true}, {"100", true}, {"", true}, {nullptr, true}};
    for (const auto& c : cases) {
        db().execute("delete from t_jbsz");
        if (c.bbh) db().execute("insert into t_jbsz (BBH) values (:a)", {{"a", QString(c.bbh)}});
        // The upgrade reopens the file, which closes every shared query: that shows whether it ran. (The report
        // indexes are made at every log-in, upgrade or not.)
        db().execute("drop index ix_bill_detail_member_fsrq");
        // Reopened with a trivial query so it is active; if it is closed after the log-in, the
        // upgrade ran.
        t_dm->goodsclass.reopen("select 1");
        Login().reset();
        Tt_login d;
        d.show();
        tryLogIn(d, "001", "123");
        ASSERT_TRUE(Login().loggedIn()) << msgs.last().toStdString();
        EXPECT_EQ(!t_dm->goodsclass.active(), c.upgrades) << (c.bbh ? c.bbh : "no row");
        EXPECT_EQ(count("sqlite_master", "name='ix_bill_detail_member_fsrq'"), 1);
        EXPECT_EQ(count("t_jbsz"), 1) << "the log-in appends the settings row when there is none";
        if (c.bbh) {
            // Whether upgraded or not, a row that was present ends at version 239.
            EXPECT_EQ(scalar("select BBH from t_jbsz").toString(), "239");
        }
    }
}

TEST_F(LoginTest, ClosingTheFirstLogInEndsTheProgram) {
    {
        Tt_login d;
        d.show();
        // Closing the first log-in dialog with btn2 calls the end action once.
        Click(&d, "btn2");
        EXPECT_EQ(ended, 1);
    }
    {
        // A failed attempt is no log-in: closing afterwards still ends the program.
        Tt_login d;
        d.show();
        tryLogIn(d, "001", "000");
        // Closing after a refused attempt counts as abandoning the first log-in, so the end action
        // runs a second time.
        d.close();
        EXPECT_EQ(ended, 2);
        EXPECT_FALSE(Login().loggedIn());
    }
    // Esc does nothing.
    Tt_login d;
    d.show();
    // Esc in the password box neither closes the dialog nor ends the program.
    PressKey(&d, "cxtxtdt2", Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(ended, 2);
}

TEST_F(LoginTest, AnAbandonedLaterLogInKeepsThePreviousUserAndDatabase) {
    // A previous log-in is in place, so this dialog is a later log-in, not the first.
    Login().logIn(1, "系统管理员", dbPath());
    ASSERT_TRUE(QFile::copy(dbPath(), dir() + "/other.db"));
    Tt_login d;
    d.show();
    d.cxtxtdt3->setText(dir() + "/other.db");
    SetText(&d, "cxtxtdt1", "001"); // the name lookup already works on the other file
    // Typing a user number already switches the connection to the newly chosen file.
    EXPECT_EQ(db().path(), dir() + "/other.db");
    SetText(&d, "cxtxtdt2", "wrong");
    Click(&d, "btn1");
    // Closing a later dialog does not end the program and restores the previous user and
    // connection.
    d.close();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(Login().userId(), 1);
    EXPECT_EQ(Login().databasePath(), dbPath());
    EXPECT_EQ(db().path(), dbPath());
}

TEST_F(LoginTest, NameLookupEnterKeysAndTheStaffPicker) {
    // A second user with a known password, for the lookup and log-in below.
    db().execute("insert into t_user_info (userid,userbh,name,pass) values (7,'a07','李四',:p)",
                 {{"p", HashPassword("xyz")}});
    Tt_login d;
    d.show();
    SetText(&d, "cxtxtdt1", "A07"); // numbers compare without regard to case
    EXPECT_EQ(TextOf(&d, "lbl3"), "李四");
    SetText(&d, "cxtxtdt1", "a08");
    EXPECT_EQ(TextOf(&d, "lbl3"), "");

    SetText(&d, "cxtxtdt1", "a07");
    // Return in the user box moves focus to the password, and Return there moves it to btn1
    // without logging in.
    PressKey(&d, "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.cxtxtdt2));
    PressKey(&d, "cxtxtdt2", Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.btn1));
    EXPECT_FALSE(Login().loggedIn());

    // A user box holding only blanks, with Return, opens the staff picker through the target
    // opener and sets userinfo_mode to 8.
    SetText(&d, "cxtxtdt1", "  ");
    PressKey(&d, "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"Tt_user_info"});
    EXPECT_EQ(userinfo_mode, 8);

    tryLogIn(d, "a07", "xyz");
    EXPECT_EQ(Login().userId(), 7);
    EXPECT_EQ(Login().operatorCaption(), "操作员:李四");
    EXPECT_FALSE(Login().isAdministrator());
}

// The staff picker's pick: its number into the user box, its name beside it, and on to the password.
TEST_F(LoginTest, TheStaffPickerFillsTheUserAndMovesToThePassword) {
    // With the real opener back, the picker opens as a modal dialog and the handler below answers
    // it.
    SetTargetOpener(nullptr);
    modals.on("Tt_user_info", [](QDialog& staff) {
        EXPECT_EQ(userinfo_mode, 8);
        HandOver(&staff, StaffPick{8, 7, "a07", "李四"});
    });
    Tt_login d;
    d.show();
    Click(&d, "btn4");
    EXPECT_EQ(TextOf(&d, "cxtxtdt1"), "a07");
    EXPECT_EQ(TextOf(&d, "lbl3"), "李四");
    // After the pick, focus is on the password box.
    EXPECT_EQ(d.focusWidget(), static_cast<QWidget*>(d.cxtxtdt2));
}

TEST_F(LoginTest, TheDialogDoesNotShowTheDefaultPassword) {
    // The configured default password must appear in no label or edit of the dialog.
    writeConfig("[CONFIG]\nMORENMIMA=7391\n");
    Tt_login d;
    d.show();
    for (QLabel* l : d.findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains("7391")) << l->objectName().toStdString();
    for (QLineEdit* e : d.findChildren<QLineEdit*>())
        EXPECT_FALSE(e->text().contains("7391"));
}

TEST_F(LoginTest, TheDashboardSwitchDecidesWhetherTheLogInFillsIt) {
    // Setting KAIJITIXING to 0 turns off the dashboard fill; the path is still stored.
    writeConfig("[DATAKORU]\nKAIJITIXING=0\n");
    Tt_login d;
    d.show();
    tryLogIn(d, "001", "123");
    ASSERT_TRUE(Login().loggedIn());
    EXPECT_FALSE(t_dm->stockdetail.active());
    EXPECT_EQ(ini().readString("DATA", "DATAONE"), dbPath());
}

TEST_F(LoginTest, TheDatabaseChooserOnlyChangesThePathAfterTheQuestion) {
    Tt_login d;
    d.show();
    // A declined question leaves the path as it was, and no file dialog is offered.
    msgs.answers = {false};
    Click(&d, "rzbtbtn1");
    EXPECT_EQ(TextOf(&d, "cxtxtdt3"), dbPath());
    msgs.answers = {true};
    msgs.fileAnswers = {dir() + "/chosen.db"};
    Click(&d, "rzbtbtn1");
    EXPECT_EQ(msgs.entries[0].text, "您确定要调整数据库连接吗?(首次登陆请不要随意调整)");
    EXPECT_EQ(msgs.entries[0].caption, "小提示");
    EXPECT_EQ(TextOf(&d, "cxtxtdt3"), dir() + "/chosen.db");
    EXPECT_EQ(ini().readString("DATA", "DATAONE"), dir() + "/chosen.db");
    // The chooser writes the new path to the box and the settings file but leaves the open
    // connection alone.
    EXPECT_EQ(db().path(), dbPath()) << "the connection changes only at the next lookup, picker or log-in";

    // Together, these two clicks must open exactly one document and start exactly one program,
    // both recorded by desktop rather than run.
    Click(&d, "RzBitBtn1");
    Click(&d, "rzbtbtn2");
    EXPECT_EQ(desktop.documents.size(), 1);
    EXPECT_EQ(desktop.programs, QStringList{"gnome-control-center datetime"});
}

TEST_F(LoginTest, TheVersionCheckReadsOnlyANumber) {
    const struct {
        QByteArray body;
        int status;
        const char* expected;
    } cases[] = {
        {"181\r\n", 200, "您使用的当前版本是【 Ver 1.8.0】;\n\n官方最新版本:【Ver 1.8.1】，"},
        {"180", 200,
         "当前版本【 Ver "
         "1.8.0】，您使用的是最新版，无需更新升级\n\n感谢您对【泓睿】软件的关注,请随时关注新版本的动态"},
        {"<html>181</html>", 200, "未连接到Internet或者无法连接到服务器"},
        {"181", 404, "未连接到Internet或者无法连接到服务器"},
    };
    for (const auto& c : cases) {
        // Each case serves its body with its status from a local server, whose address is written
        // as the check's address in the settings.
        LocalHttpServer server(c.body, c.status);
        writeConfig("[CONFIG]\nSHENGJIDIZHI=" + server.base() + "\n");
        msgs.clear();
        Tt_login d;
        d.show();
        Click(&d, "btn3");
        ASSERT_EQ(msgs.entries.size(), 1);
        EXPECT_TRUE(msgs.last().contains(c.expected)) << msgs.last().toStdString();
    }
}

} // namespace
