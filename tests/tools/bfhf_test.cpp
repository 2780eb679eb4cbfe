#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "app/f_tcxt.h"
#include "app/fmain.h"
#include "data/f_dm.h"
#include "platform/inifile.h"
#include "rules/goodsin.h"
#include "support/document_fixture.h"
#include "tools/f_bfhf.h"

namespace {

const char* const kStamp = "2024-03-31 10-00-00";

class BfhfTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetEndProgramAction([this] { ++ended; });
        useTestHome();
        modals.on<Tt_tcxt>([](Tt_tcxt& d) { Click(&d, "rzbtbtn2"); });
    }
    void TearDown() override {
        SetEndProgramAction(nullptr);
        DocumentTest::TearDown();
    }
    IniFile ini() const { return IniFile(dir() + "/config.ini"); }
    int postPurchase(double price) {
        addLine("t_buy_rk", 1, price, 10);
        const PostingOutcome r = GoodsInPosting(GoodsInKind::Purchase).post(db(), header(price * 10));
        EXPECT_TRUE(r.posted()) << r.detail.toStdString();
        return r.bseqid;
    }
    bool documentExists(int bseqid) { return count("t_bill_header", "bseqid=:a", {{"a", bseqid}}) == 1; }
    QString backupFolder() const { return dir() + "/bk"; }
    void useBackupFolder() { writeConfig("[CONFIG]\nDATABFHF=" + backupFolder() + "\n"); }
    int ended = 0;
};

int FileMode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST_F(BfhfTest, RestoreBringsBackTheBackupAndEndsThroughTheExitDialog) {
    useBackupFolder();
    const int before = postPurchase(3);
    Tt_bfhf w;
    w.show();
    EXPECT_EQ(TextOf(&w, "cxtxtdt2"), backupFolder());
    EXPECT_TRUE(QDir(backupFolder()).exists());
    EXPECT_EQ(TextOf(&w, "cxtxtdt3"), dbPath());

    msgs.fileAnswers = {backupFolder() + "/周一"};
    Click(&w, "rzbtbtn1");
    const QString copy = backupFolder() + "/周一.db";
    ASSERT_TRUE(QFile::exists(copy)) << msgs.last().toStdString();
    EXPECT_EQ(FileMode(copy), 0600);
    ASSERT_EQ(msgs.entries.size(), 2);
    EXPECT_EQ(msgs.entries[0].kind, "save");
    ExpectBox(msgs.entries[1], "成功备份数据！", "提示！", MsgIcon::Information);

    const int after = postPurchase(5);
    msgs.clear();
    msgs.fileAnswers = {copy};
    Click(&w, "rzbtbtn2");
    ASSERT_EQ(msgs.texts(), QStringList({"", "系统恢复成功，请重新登录系统!"}));
    EXPECT_EQ(msgs.entries[0].caption, "选择恢复文件");
    EXPECT_EQ(modals.opened, QStringList{"Tt_tcxt"});
    EXPECT_EQ(ended, 1);

    ASSERT_TRUE(db().connected());
    EXPECT_EQ(db().path(), dbPath());
    EXPECT_TRUE(documentExists(before));
    EXPECT_FALSE(documentExists(after));
    EXPECT_EQ(FileMode(dbPath()), 0600);
    EXPECT_FALSE(QFile::exists(dbPath() + ".restore"));

    // The safety copy holds what the restore replaced.
    const QString safety = backupFolder() + "/" + kStamp + "恢复前的备份.db";
    ASSERT_TRUE(QFile::exists(safety));
    Connection old;
    old.open(safety);
    EXPECT_EQ(old.scalar("select count(*) from t_bill_header where bseqid=:a", {{"a", after}}).toInt(), 1);
}

// A second program waiting for the file never gets it while the restore puts another file in its place; it
// gets it once this program lets go.
TEST_F(BfhfTest, ASecondProgramWaitingForTheFileGetsItOnlyAfterTheRestore) {
    useBackupFolder();
    postPurchase(3);
    Tt_bfhf w;
    w.show();
    msgs.fileAnswers = {backupFolder() + "/周一"};
    Click(&w, "rzbtbtn1");
    const QString copy = backupFolder() + "/周一.db";
    ASSERT_TRUE(QFile::exists(copy));

    QProcess waiting;
    waiting.start(QCoreApplication::applicationFilePath(), {"--wait-database", dbPath()});
    ASSERT_TRUE(waiting.waitForStarted(20000));
    EXPECT_FALSE(waiting.waitForReadyRead(300));
    msgs.clear();
    msgs.fileAnswers = {copy};
    Click(&w, "rzbtbtn2");
    ASSERT_EQ(msgs.last(), "系统恢复成功，请重新登录系统!");
    ASSERT_TRUE(db().connected());
    EXPECT_FALSE(waiting.waitForReadyRead(300)) << waiting.readAllStandardOutput().toStdString();

    t_dm->closeAll();
    db().close();
    ASSERT_TRUE(waiting.waitForReadyRead(20000));
    EXPECT_EQ(waiting.readAllStandardOutput().trimmed(), "open");
    waiting.kill();
    waiting.waitForFinished(20000);
}

// The copy of a damaged database is still written, as it holds what the damage spared; the user is warned.
TEST_F(BfhfTest, ABackupOfADamagedDatabaseWarnsAndStillWritesTheCopy) {
    useBackupFolder();
    postPurchase(3);
    // An index page, which opening the file never reads.
    const int page =
        scalar("select rootpage from sqlite_master where type='index' and tbl_name='t_bill_detail' "
               "order by rootpage limit 1")
            .toInt();
    const int pageSize = scalar("pragma page_size").toInt();
    db().execute("pragma wal_checkpoint(TRUNCATE)");
    t_dm->closeAll();
    db().close();
    {
        QFile f(dbPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
        f.write(QByteArray(pageSize, '\xA5'));
    }
    db().open(dbPath());
    Tt_bfhf w;
    w.show();
    msgs.clear();
    msgs.fileAnswers = {backupFolder() + "/周二"};
    Click(&w, "rzbtbtn1");
    ASSERT_EQ(msgs.entries.size(), 2);
    ExpectBox(msgs.entries[1], "已备份数据，但数据库文件已损坏，请用备份恢复", "温馨提示", MsgIcon::Warning);
    EXPECT_TRUE(QFile::exists(backupFolder() + "/周二.db"));
}

TEST_F(BfhfTest, AFileThatIsNoDatabaseOfThisProgramIsRefusedAndNothingChanges) {
    useBackupFolder();
    postPurchase(3);
    const QString empty = dir() + "/empty.db", text = dir() + "/notes.db", foreign = dir() + "/other.db";
    QFile(empty).open(QIODevice::WriteOnly);
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(2048, 'x'));
    }
    {
        Connection other;
        other.create(foreign);
        other.execute("create table t_goods_info (goodsid integer)");
    }
    const auto before = snapshot();
    Tt_bfhf w;
    w.show();
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {empty, "所选文件不是数据库文件"},
        {text, "所选文件不是数据库文件"},
        {foreign, "所选文件不是本系统的数据库，缺少数据表: "},
    };
    for (const auto& c : cases) {
        msgs.clear();
        msgs.fileAnswers = {c.file};
        Click(&w, "rzbtbtn2");
        ASSERT_EQ(msgs.entries.size(), 2) << c.file.toStdString();
        EXPECT_TRUE(msgs.last().startsWith(c.message)) << msgs.last().toStdString();
        EXPECT_TRUE(db().connected());
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_TRUE(modals.opened.isEmpty());
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files), QStringList()) << "no safety copy for a refused file";
}

TEST_F(BfhfTest, AFailedRestoreLeavesTheDatabaseInUse) {
    useBackupFolder();
    postPurchase(3);
    QDir().mkpath(backupFolder());
    const QString copy = backupFolder() + "/copy.db";
    BackupOnExit(); // any sound copy will do
    QFile::rename(backupFolder() + "/" + kStamp + ".db", copy);
    postPurchase(5);
    const auto before = snapshot();
    Tt_bfhf w;
    w.show();

    // The copy of the chosen file cannot be put beside the database.
    QDir().mkdir(dbPath() + ".restore");
    msgs.fileAnswers = {copy};
    Click(&w, "rzbtbtn2");
    EXPECT_EQ(msgs.last(), "恢复失败，请重试!");
    QDir().rmdir(dbPath() + ".restore");
    EXPECT_FALSE(QFile::exists(dbPath() + ".restore.part"));
    ASSERT_TRUE(db().connected());
    EXPECT_EQ(snapshot(), before);

    // Another connection still reads the log, so it cannot be emptied into the file before closing.
    Connection reader;
    reader.open(dbPath());
    ASSERT_EQ(sqlite3_exec(reader.handle(), "begin; select count(*) from t_user_info;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    db().setBusyTimeout(0);
    msgs.fileAnswers = {copy};
    Click(&w, "rzbtbtn2");
    EXPECT_EQ(msgs.last(), "恢复失败，请重试!");
    EXPECT_FALSE(QFile::exists(dbPath() + ".restore"));
    sqlite3_exec(reader.handle(), "commit", nullptr, nullptr, nullptr);
    ASSERT_TRUE(db().connected());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(modals.opened.isEmpty());
    EXPECT_EQ(ended, 0);
}

TEST_F(BfhfTest, CompactionKeepsEveryRowAndDropsTheFreePages) {
    useBackupFolder();
    postPurchase(3);
    postPurchase(5);
    Transaction tx(db());
    for (int i = 0; i < 2000; ++i)
        db().execute("insert into t_log (czrq,userid,czzy) values ('2024-03-31 09:00:00',1,:a)",
                     {{"a", QString(200, QChar(u'日'))}});
    db().execute("delete from t_log");
    tx.commit();
    EXPECT_GT(scalar("pragma freelist_count").toInt(), 0);
    const auto before = snapshot();
    Tt_bfhf w;
    w.show();
    Click(&w, "rzbtbtn3");
    ASSERT_EQ(msgs.entries.size(), 1);
    ExpectBox(msgs.entries[0], "优化数据库完毕！", "成功！", MsgIcon::Information);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(scalar("pragma freelist_count").toInt(), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(QFile::exists(backupFolder() + "/" + kStamp + "优化前的备份.db"));
}

TEST_F(BfhfTest, AnEmptyFolderBoxUsesTheHomeBackupFolder) {
    const QString home = dir() + "/home/软件备份";
    {
        // Without config.ini the window writes both keys.
        Tt_bfhf w;
        w.show();
        EXPECT_EQ(TextOf(&w, "cxtxtdt2"), "");
        EXPECT_EQ(ini().readString("CONFIG", "DATABFHF", "unset"), "");
        EXPECT_EQ(ini().readString("DATA", "DATAONE"), dbPath());
    }
    {
        // With an empty setting the home folder is made, shown and saved.
        Tt_bfhf w;
        w.show();
        EXPECT_EQ(TextOf(&w, "cxtxtdt2"), home);
        EXPECT_EQ(ini().readString("CONFIG", "DATABFHF"), home);

        // Cancelling the folder choice empties the box and the setting.
        msgs.fileAnswers = {""};
        Click(&w, "rzbtbtn4");
        EXPECT_EQ(msgs.entries.last().caption, "The Caption");
        EXPECT_EQ(TextOf(&w, "cxtxtdt2"), "");
        EXPECT_EQ(ini().readString("CONFIG", "DATABFHF", "unset"), "");

        // The restore's safety copy goes to the home folder, which becomes the setting again.
        QDir(home).removeRecursively();
        BackupOnExit();
        const QString copy = dir() + "/copy.db";
        QFile::rename(home + "/" + kStamp + ".db", copy);
        ini().writeString("CONFIG", "DATABFHF", "");
        msgs.clear();
        msgs.fileAnswers = {copy};
        Click(&w, "rzbtbtn2");
        EXPECT_EQ(msgs.last(), "系统恢复成功，请重新登录系统!");
        EXPECT_TRUE(QFile::exists(home + "/" + kStamp + "恢复前的备份.db"));
        EXPECT_EQ(ini().readString("CONFIG", "DATABFHF"), home);
        EXPECT_EQ(TextOf(&w, "cxtxtdt2"), "");
    }
}

TEST_F(BfhfTest, ABackupThatCannotBeWrittenSaysSoAndCancelDoesNothing) {
    useBackupFolder();
    Tt_bfhf w;
    w.show();
    msgs.fileAnswers = {""};
    Click(&w, "rzbtbtn1");
    EXPECT_EQ(msgs.entries.size(), 1);

    msgs.clear();
    msgs.fileAnswers = {dir() + "/no/such/folder/copy"};
    Click(&w, "rzbtbtn1");
    ExpectBox(msgs.entries.last(), "备份数据失败，请重试！!", "错误！", MsgIcon::Error);
}

} // namespace
