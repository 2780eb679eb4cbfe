/*
 * Exercises the platform database layer on a fresh SQLite file for each test. Connection opens,
 * guards and writes the file; DataSet reads a statement's rows and writes edits back row by row;
 * DataGrid shows a DataSet with groups and merged cells. Failures surface as DbError, whose
 * failure() category and message() text are checked alongside what the file still holds. A second
 * copy of this binary, started with --hold-database, plays another program to show that only one
 * program uses a file at a time. PagedDataSetTest adds a thousand rows with 16 KB blobs to show
 * that paged sets read only the rows looked at, while counts, totals, sorting and groups still
 * cover every row.
 */
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>

#include "platform/database.h"
#include "platform/grid.h"

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    // The nocase collation on goods lets text parameters match without regard to case. Row 2
    // leaves price and fsrq null to check how nulls read. The view gives a statement that cannot
    // be written back.
    void SetUp() override {
        path = dir.filePath("t.db");
        con.create(path);
        con.execute("create table t_goods (goodsid integer, goods text collate nocase, price real, fsrq datetime, "
                    "ty boolean)");
        con.execute("insert into t_goods values (1,'可乐',2.5,'2024-03-01 00:00:00',0),(2,'Apple',NULL,NULL,1)");
        con.execute("create view t_goods_v as select goodsid, goods from t_goods");
    }
    // Members are destroyed in reverse order, so con closes the file before dir removes the
    // directory holding it.
    QTemporaryDir dir;
    QString path;
    Connection con;
};

TEST_F(DatabaseTest, RefusesMissingAndForeignFiles) {
    Connection c;
    // Opening must not create a missing file, and a text file of the same kind of name is refused
    // too, leaving the connection unconnected.
    EXPECT_THROW(c.open(dir.filePath("missing.db")), DbError);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.db")));
    QFile f(dir.filePath("text.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database at all, just some text to fill a page of bytes");
    f.close();
    EXPECT_THROW(c.open(dir.filePath("text.db")), DbError);
    EXPECT_FALSE(c.connected());
}

// The second program of the tests: opens the file named and says "open", or why not.
QString openInAnotherProgram(QProcess& other, const QString& file) {
    // Runs this same binary with --hold-database; the child answers with one line, "open" or the
    // refusal text, and keeps the file until it is killed.
    other.start(QCoreApplication::applicationFilePath(), {"--hold-database", file});
    if (!other.waitForReadyRead(20000)) return "no answer";
    return QString::fromUtf8(other.readAllStandardOutput()).trimmed();
}

// A hard link or a symbolic link names the same file: one program at a time, whichever name each one uses.
// Within one program, both names share the lock.
TEST_F(DatabaseTest, AnotherNameOfTheFileIsRefusedToASecondProgram) {
    const QString hard = dir.filePath("hard.db"), soft = dir.filePath("soft.db");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QFile::link(path, soft));
    // While this process holds the file through path, each other name is refused to the child. A
    // second Connection in this process still opens it and reads the two rows.
    for (const QString& alias : {hard, soft}) {
        QProcess other;
        EXPECT_EQ(openInAnotherProgram(other, alias), kInUseMessage) << alias.toStdString();
        other.waitForFinished(20000);
        Connection same;
        same.open(alias);
        EXPECT_EQ(same.scalar("select count(*) from t_goods").toInt(), 2);
    }

    // Roles swap: with the child holding the file through the hard link, this process is refused
    // as InUse, and killing the child releases the file for the next open.
    con.close();
    QProcess holder;
    ASSERT_EQ(openInAnotherProgram(holder, hard), "open");
    try {
        con.open(path);
        ADD_FAILURE() << "opened a file another program holds through a hard link";
    } catch (const DbError& e) {
        EXPECT_EQ(e.failure(), DbFailure::InUse);
        EXPECT_EQ(e.message(), kInUseMessage);
    }
    EXPECT_FALSE(QFile::exists(path + "-lock")) << "a refused open leaves no lock file";
    holder.kill();
    holder.waitForFinished(20000);
    con.open(path);
    EXPECT_TRUE(con.connected());
}

// Whatever SQLite says, the user reads the program's words; SQLite's own text stays in the detail.
TEST_F(DatabaseTest, FailuresOfTheFileSpeakChinese) {
    // Runs one statement and returns its failure category together with the text FailureMessage
    // builds on the caller's prefix. e.what() must still carry a non-empty text of its own.
    const auto failure = [this](const char* sql) -> std::pair<DbFailure, QString> {
        try {
            con.execute(sql);
        } catch (const DbError& e) {
            EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
            return {e.failure(), FailureMessage(e, "入库失败")};
        }
        return {DbFailure::Other, "no failure"};
    };
    // query_only makes any write fail as ReadOnly, whose message adds a reason after the prefix.
    // An unknown table falls under Other and gets the prefix alone.
    con.execute("pragma query_only=1");
    EXPECT_EQ(failure("delete from t_goods"),
              std::make_pair(DbFailure::ReadOnly, QString("入库失败：数据库文件或所在文件夹只读，无法写入")));
    con.execute("pragma query_only=0");
    EXPECT_EQ(failure("insert into t_nosuch values (1)"),
              std::make_pair(DbFailure::Other, QString("入库失败")));

    // A file that may grow no further: a full disk, as far as the program can tell.
    struct rlimit was {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto full =
        failure("insert into t_goods (goodsid,goods) select goodsid+2,hex(randomblob(4000)) from t_goods");
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(full, std::make_pair(DbFailure::Full, QString("入库失败：磁盘空间不足或文件无法写入")));
    // The failed statement leaves the two rows, and once the limit is lifted the connection writes
    // again.
    EXPECT_EQ(con.scalar("select count(*) from t_goods").toInt(), 2);
    con.execute("insert into t_goods (goodsid) values (3)"); // usable again once there is room
}

// Opening reads what costs the same on any file; damage deeper in it shows when it is read, in the program's
// words, and the whole-file check finds it at once.
TEST_F(DatabaseTest, DamageBeyondWhatOpeningReadsShowsWhenItIsRead) {
    // 400 rows of 600 hex characters each fill many pages, so the table's last leaf lies well past
    // the first pages.
    con.execute("create table t_big (n integer, t text)");
    {
        Transaction tx(con);
        for (int i = 0; i < 400; ++i)
            con.execute("insert into t_big values (:n, hex(randomblob(300)))", {{"n", i}});
        tx.commit();
    }
    const int pageSize = con.scalar("pragma page_size").toInt();
    // TRUNCATE copies the WAL into the main file and empties it, so the page overwritten next
    // holds committed data.
    con.execute("pragma wal_checkpoint(TRUNCATE)");
    con.close();
    {
        // The last page is the table's last leaf, far from the first pages opening reads.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(f.size() - pageSize));
        f.write(QByteArray(pageSize, '\xA5'));
    }
    con.open(path, {"t_goods", "t_big"});
    // t_goods lives in the early pages and still reads; summing t_big reaches the overwritten page
    // and fails as Damaged.
    EXPECT_EQ(con.scalar("select count(*) from t_goods").toInt(), 2);
    try {
        con.scalar("select sum(length(t)) from t_big");
        ADD_FAILURE() << "the damaged page was read without a failure";
    } catch (const DbError& e) {
        EXPECT_EQ(e.failure(), DbFailure::Damaged);
        EXPECT_EQ(e.message(), kDatabaseDamagedMessage);
    }
    con.close();
    try {
        // Run after close, the whole-file check reads every page and finds the same damage.
        CheckDatabaseFile(path);
        ADD_FAILURE() << "the whole-file check passed a damaged file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.failure(), DbFailure::Damaged);
    }
}

TEST_F(DatabaseTest, FieldsByNameWithoutCaseAndNullsReadAsZeroOrEmpty) {
    DataSet ds(&con, "select * from t_goods where goodsid=:a");
    ds.setParam("a", 2);
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    // Field names match without regard to case. A null reads as 0.0, an empty string or an invalid
    // date-time, and ty stored as 1 reads true. An unknown name throws rather than giving a null
    // field.
    EXPECT_EQ(ds.field("GOODS").asString(), "Apple");
    EXPECT_DOUBLE_EQ(ds.field("price").asFloat(), 0.0);
    EXPECT_EQ(ds.field("fsrq").asString(), "");
    EXPECT_FALSE(ds.field("fsrq").asDateTime().isValid());
    EXPECT_TRUE(ds.field("ty").asBoolean());
    EXPECT_THROW(ds.field("nosuch"), DbError);
    // Text compares without regard to case, as the old engine did.
    ds.reopen("select * from t_goods where goods=:a", {{"a", "APPLE"}});
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST_F(DatabaseTest, DateParametersCompareAsStoredText) {
    DataSet ds(&con);
    // Both bounds compare as text against the stored date-time, so the row stored at midnight of
    // that day falls between them.
    ds.reopen("select * from t_goods where fsrq between :a and :b",
              {{"a", QDate(2024, 3, 1)}, {"b", QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59))}});
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.field("fsrq").asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}

TEST_F(DatabaseTest, AppendEditPostAndDeleteWriteBackByRow) {
    DataSet ds(&con, "select * from t_goods");
    ds.open();
    ASSERT_TRUE(ds.editable());
    // Appending then posting inserts the row and leaves the cursor on it; the date-time is stored
    // as 'yyyy-MM-dd hh:mm:ss' text.
    ds.append();
    ds.setField("goodsid", 3);
    ds.setField("goods", "雪碧");
    ds.setField("fsrq", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    ds.post();
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.field("goodsid").asInteger(), 3);
    EXPECT_EQ(con.scalar("select fsrq from t_goods where goodsid=3").toString(), "2024-01-02 03:04:05");

    ASSERT_TRUE(ds.locate("goodsid", 1));
    // Posting the edit writes back to that row only: price changes while goods keeps its stored
    // text.
    ds.edit();
    ds.setField("price", 3.75);
    ds.post();
    EXPECT_DOUBLE_EQ(con.scalar("select price from t_goods where goodsid=1").toDouble(), 3.75);
    EXPECT_EQ(con.scalar("select goods from t_goods where goodsid=1").toString(), "可乐");

    ASSERT_TRUE(ds.locate("goodsid", 2));
    // Removing deletes the row from the table and drops it from the set, so both counts fall to 2.
    ds.remove();
    EXPECT_EQ(con.scalar("select count(*) from t_goods").toInt(), 2);
    EXPECT_EQ(ds.recordCount(), 2);

    // Views and joins are read-only.
    DataSet view(&con, "select * from t_goods_v");
    view.open();
    EXPECT_FALSE(view.editable());
    EXPECT_THROW(view.append(), DbError);
    // After post, ds is back in browse state, so setField without edit or append throws.
    EXPECT_THROW(ds.setField("goods", "x"), DbError); // not in edit state
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    {
        Transaction tx(con);
        // Leaving the scope without commit rolls the delete back; a second Transaction on the same
        // connection throws instead of nesting.
        con.execute("delete from t_goods");
        EXPECT_THROW(Transaction{con}, DbError); // one level only
    }
    EXPECT_EQ(con.scalar("select count(*) from t_goods").toInt(), 2);
    {
        Transaction tx(con);
        con.execute("delete from t_goods where goodsid=1");
        tx.commit();
    }
    EXPECT_EQ(con.scalar("select count(*) from t_goods").toInt(), 1);
    EXPECT_FALSE(con.inTransaction());
}

TEST_F(DatabaseTest, QuickCommitsLeaveTheConnectionAsItWasAndNeverTouchATransaction) {
    // QuickCommits sets synchronous to 1 for its lifetime and restores the previous level
    // afterwards. Inside a Transaction it leaves the level untouched, and the writes made under it
    // are kept either way.
    const auto level = [&] { return con.scalar("pragma synchronous").toInt(); };
    const int before = level();
    ASSERT_NE(before, 1);
    {
        const QuickCommits quick(con);
        EXPECT_EQ(level(), 1); // normal
        con.execute("insert into t_goods (goodsid) values (3)");
    }
    EXPECT_EQ(level(), before);
    {
        Transaction tx(con);
        const QuickCommits quick(con);
        EXPECT_EQ(level(), before);
        tx.commit();
    }
    EXPECT_EQ(level(), before);
    EXPECT_EQ(con.scalar("select count(*) from t_goods").toInt(), 3);
}

TEST_F(DatabaseTest, UserTextCannotChangeAStatement) {
    DataSet ds(&con);
    // The quoted text is bound as a value, so it matches no goods name, and columnNames refuses a
    // table name that carries more statement text.
    ds.reopen("select * from t_goods where goods=:a", {{"a", "x' or '1'='1"}});
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_THROW(con.columnNames("t_goods; drop table t_goods"), DbError);
}

TEST_F(DatabaseTest, NavigationAndEmptyResults) {
    DataSet ds(&con);
    // An empty result is at eof at once, and a field read there gives null rather than throwing.
    ds.reopen("select * from t_goods where goodsid>100");
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof());
    EXPECT_TRUE(ds.field("goods").isNull());
    ds.reopen("select * from t_goods order by goodsid");
    int seen = 0;
    for (ds.first(); !ds.eof(); ds.next()) ++seen;
    EXPECT_EQ(seen, 2);
    // scalar gives a valid null for an aggregate over no rows, but an invalid QVariant when the
    // statement yields no row at all.
    EXPECT_TRUE(con.scalar("select max(goodsid) from t_goods where goodsid>100").isValid());
    EXPECT_TRUE(con.scalar("select max(goodsid) from t_goods where goodsid>100").isNull());
    EXPECT_FALSE(con.scalar("select goodsid from t_goods where goodsid>100").isValid());
}

TEST_F(DatabaseTest, NaNAndInfinityAreNeverWritten) {
    // Each non-finite value is refused both by execute and by post; cancel ends the edit so the
    // next round can edit again.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_THROW(con.execute("update t_goods set price=:p where goodsid=1", {{"p", bad}}), DbError);
        DataSet ds(&con, "select * from t_goods");
        ds.open();
        ASSERT_TRUE(ds.locate("goodsid", 1));
        ds.edit();
        ds.setField("price", bad);
        EXPECT_THROW(ds.post(), DbError);
        ds.cancel();
    }
    // Price keeps 2.5 through every refusal, and the same statement text still runs afterwards
    // with a finite value.
    EXPECT_EQ(con.scalar("select price from t_goods where goodsid=1").toDouble(), 2.5);
    con.execute("update t_goods set price=:p where goodsid=1", {{"p", 4.5}}); // the statement is usable again
    EXPECT_EQ(con.scalar("select price from t_goods where goodsid=1").toDouble(), 4.5);
}

} // namespace

namespace {

TEST_F(DatabaseTest, FieldsFollowATableChangedByAnotherProgram) {
    DataSet ds(&con, "select * from t_goods where goodsid=:a");
    ds.setParam("a", 1);
    ds.open();
    EXPECT_EQ(ds.field("goods").asString(), "可乐");
    {
        // The same table rebuilt with as many columns in another order, behind this connection's back.
        Connection other;
        other.open(path);
        other.execute("create table t_new (price real, bz text, goods text collate nocase, fsrq datetime, "
                      "goodsid integer)");
        other.execute("insert into t_new select price, 'x', goods, fsrq, goodsid from t_goods");
        other.execute("drop view t_goods_v");
        other.execute("drop table t_goods");
        other.execute("alter table t_new rename to t_goods");
    }
    // Closing and opening again reads the column names anew, so names find the moved columns and
    // the rebuilt table stays editable.
    ds.close();
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldNames(), QStringList({"price", "bz", "goods", "fsrq", "goodsid"}));
    EXPECT_EQ(ds.field("Goods").asString(), "可乐");
    EXPECT_DOUBLE_EQ(ds.field("PRICE").asFloat(), 2.5);
    EXPECT_EQ(ds.field("bz").asString(), "x");
    EXPECT_TRUE(ds.editable());
}

TEST_F(DatabaseTest, ManyStatementsAtOnceAndTheRowWriter) {
    // More texts than the connection keeps compiled, with data sets of the first ones still open.
    DataSet first(&con, "select * from t_goods where goodsid=1");
    first.open();
    // 700 texts through DataSet plus 700 through scalar pass through the connection while first
    // stays open; first must still read and then reopen as editable.
    for (int i = 0; i < 700; ++i) {
        DataSet ds(&con, QStringLiteral("select goods, %1 as n from t_goods where goodsid=:a").arg(i));
        ds.setParam("a", 1 + i % 2);
        ds.open();
        ASSERT_EQ(ds.field("N").asInteger(), i);
        ASSERT_EQ(
            con.scalar(QStringLiteral("select %1 + goodsid from t_goods where goodsid=1").arg(i)).toInt(),
            i + 1);
    }
    EXPECT_EQ(first.field("goods").asString(), "可乐");
    first.close();
    first.open();
    EXPECT_TRUE(first.editable());

    // insertRow takes the columns in any order, and an empty map inserts a row of nulls, which
    // makes five rows.
    con.insertRow("t_goods", {{"goodsid", 3}, {"goods", "雪碧"}});
    con.insertRow("t_goods", {{"goods", "芬达"}, {"goodsid", 4}, {"price", 3.0}});
    con.insertRow("t_goods", {});
    const qint64 rowid = con.scalar("select rowid from t_goods where goodsid=4").toLongLong();
    // updateRow addresses the row by rowid and changes only the named columns; the QDate is stored
    // at midnight.
    con.updateRow("t_goods", rowid, {{"price", 3.5}, {"fsrq", QDate(2024, 5, 6)}});
    EXPECT_EQ(con.scalar("select count(*) from t_goods").toInt(), 5);
    EXPECT_EQ(con.scalar("select goods || price || fsrq from t_goods where goodsid=4").toString(),
              "芬达3.52024-05-06 00:00:00");
    // A table name or column key that carries statement text, or an unknown column, throws and
    // writes nothing, as the count of five shows.
    EXPECT_THROW(con.insertRow("t_goods; drop table t_goods", {{"goodsid", 5}}), DbError);
    EXPECT_THROW(con.updateRow("t_goods", rowid, {{"price=0,goods", 1}}), DbError);
    EXPECT_THROW(con.insertRow("t_goods", {{"nosuch", 1}}), DbError);
    EXPECT_EQ(con.scalar("select count(*) from t_goods").toInt(), 5);
}

// After a failed write the list reads what the database holds, on the row it stood on, and keeps nothing
// of an edit that was not posted; a row that went away leaves it on the first row.
TEST_F(DatabaseTest, RefreshReadsAgainOnTheSameRow) {
    DataSet ds(&con, "select * from t_goods where goodsid<:a");
    ds.setParam("a", 9);
    ds.open();
    ASSERT_TRUE(ds.locate("goodsid", 2));
    // The edit of goods is never posted, while price and a new row change underneath the set.
    ds.edit();
    ds.setField("goods", "Pear");
    con.execute("update t_goods set price=7 where goodsid=2");
    con.execute("insert into t_goods (goodsid,goods) values (3,'茶')");
    // refresh drops the pending edit and returns to browse. It reads three rows and stays on
    // goodsid 2 with its new price.
    ds.refresh("goodsid");
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.field("goods").asString(), "Apple");
    EXPECT_DOUBLE_EQ(ds.field("price").asFloat(), 7.0);

    con.execute("delete from t_goods where goodsid=2");
    // With goodsid 2 gone, the set falls back to index 0.
    ds.refresh("goodsid");
    EXPECT_EQ(ds.currentIndex(), 0);
    EXPECT_EQ(ds.field("goodsid").asInteger(), 1);

    con.execute("drop view t_goods_v");
    con.execute("drop table t_goods");
    // Refreshing after the table is dropped throws and leaves the set closed.
    EXPECT_THROW(ds.refresh("goodsid"), DbError);
    EXPECT_FALSE(ds.active());
}

// A thousand goods, every row with a photo spread over several database pages.
class PagedDataSetTest : public DatabaseTest {
protected:
    // All thousand rows go in within one transaction. Price is (i × 37) mod 1000 + 0.5, so sums
    // and the maximum are checked against SQL rather than fixed numbers.
    void SetUp() override {
        DatabaseTest::SetUp();
        con.execute("create table t_big (goodsid integer, goods text collate nocase, price real, jpg image)");
        Transaction tx(con);
        const QByteArray photo(16 * 1024, 'x');
        for (int i = 1; i <= kRows; ++i)
            con.execute("insert into t_big values (:a, :b, :c, :d)",
                        {{"a", i}, {"b", QStringLiteral("商品%1").arg(i)}, {"c", (i * 37) % 1000 + 0.5}, {"d", photo}});
        tx.commit();
        con.execute("create view t_big_v as select goodsid, goods, price from t_big");
    }
    // Database pages read since the last call.
    int pagesRead() {
        // Passing 1 as the reset flag zeroes both counters after each read, which limits the
        // figure to the pages touched since the previous call.
        int hit = 0, miss = 0, high = 0;
        sqlite3_db_status(con.handle(), SQLITE_DBSTATUS_CACHE_HIT, &hit, &high, 1);
        sqlite3_db_status(con.handle(), SQLITE_DBSTATUS_CACHE_MISS, &miss, &high, 1);
        return hit + miss;
    }
    static constexpr int kRows = 1000;
};

TEST_F(PagedDataSetTest, ReadsTheRowsLookedAtWithoutTheirPhotos) {
    DataSet ds(&con, "select * from t_big");
    // A paged set counts the rows at open without caching any of them.
    ds.setPaged(true);
    ds.open();
    EXPECT_TRUE(ds.editable());
    EXPECT_EQ(ds.recordCount(), kRows);
    EXPECT_EQ(ds.cachedRows(), 0);
    pagesRead();
    const int goods = ds.fieldIndex("goods");
    // Reading 20 rows around index 450 caches at most 64 rows, without their photos.
    for (int r = 450; r < 470; ++r) ASSERT_EQ(ds.fieldAt(r, goods).asString(), QStringLiteral("商品%1").arg(r + 1));
    // Sixty-four rows hold a megabyte of photos, a quarter of a thousand pages; their other columns a few.
    EXPECT_LT(pagesRead(), 60);
    EXPECT_LE(ds.cachedRows(), 64);
    // The photo is read for the row that asks for it.
    ds.setCurrentIndex(460);
    EXPECT_EQ(ds.field("jpg").asBytes().size(), 16 * 1024);
    EXPECT_EQ(ds.field("goodsid").asInteger(), 461);
    ds.close();
    EXPECT_EQ(ds.cachedRows(), 0);
}

TEST_F(PagedDataSetTest, CountTotalsAndSortingCoverEveryRow) {
    const double sum = con.scalar("select sum(price) from t_big").toDouble();
    const double highest = con.scalar("select max(price) from t_big").toDouble();
    // An editable select pages by rowid; a view is stepped as far as the rows asked for.
    for (const char* sql : {"select * from t_big", "select * from t_big_v"}) {
        SCOPED_TRACE(sql);
        DataSet ds(&con, sql);
        ds.setPaged(true);
        // Totals are taken over all rows through SQL, so they match the full sum before and after
        // sorting, though at most 64 rows are cached.
        ds.setTotalFields({"price"});
        ds.open();
        EXPECT_EQ(ds.recordCount(), kRows);
        EXPECT_NEAR(ds.total("price"), sum, 1e-6);
        EXPECT_EQ(ds.fieldAt(0, "goodsid").asInteger(), 1);
        EXPECT_LE(ds.cachedRows(), 64);
        // Sorting descending puts the highest price first, an unknown field makes sortBy return
        // false, and fieldAt past the last row gives null.
        ASSERT_TRUE(ds.sortBy("price", false));
        EXPECT_DOUBLE_EQ(ds.fieldAt(0, "price").asFloat(), highest);
        EXPECT_EQ(ds.recordCount(), kRows);
        EXPECT_NEAR(ds.total("price"), sum, 1e-6);
        EXPECT_LE(ds.cachedRows(), 64);
        EXPECT_FALSE(ds.sortBy("nosuch", true));
        // The last row, and every row on the way there for the stepped select.
        EXPECT_FALSE(ds.fieldAt(kRows - 1, "goods").asString().isEmpty());
        EXPECT_TRUE(ds.fieldAt(kRows, "goods").isNull());
    }
}

// The rows join a name to each row; the count, the totals and the groups read a statement of the rows alone,
// so that the join runs only for the rows looked at.
TEST_F(PagedDataSetTest, ACountStatementSparesTheCountTheJoinOfTheRows) {
    con.execute("create table t_names (goodsid integer, name text)");
    {
        Transaction tx(con);
        for (int i = 1; i <= kRows; ++i)
            con.execute("insert into t_names values (:a, :b)",
                        {{"a", i}, {"b", QStringLiteral("名%1").arg(i, 4, 10, QLatin1Char('0'))}});
        tx.commit();
    }
    // Static because only a captureless lambda converts to the C function pointer; joined() counts
    // each evaluation of the join condition.
    static int joined = 0;
    sqlite3_create_function(
        con.handle(), "joined", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* c, int, sqlite3_value** v) {
            ++joined;
            sqlite3_result_value(c, v[0]);
        },
        nullptr, nullptr);
    const QString rows =
        "select l.*, n.name as name from (select goodsid, price, goodsid % 3 as kind from t_big) l "
        "left join t_names n on n.goodsid=l.goodsid and joined(n.goodsid)";
    const QString count = "select goodsid, price, goodsid % 3 as kind from t_big";
    const double sum = con.scalar("select sum(price) from t_big").toDouble();
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "grouped" : "not grouped");
        DataSet ds(&con);
        ds.setPaged(true);
        ds.setTotalFields({"price"});
        if (grouped) ds.setGroupField("kind");
        joined = 0;
        // The third argument is the count statement, which the count, totals and groups read
        // instead of the joined rows.
        ds.reopen(rows, {}, count);
        EXPECT_EQ(ds.recordCount(), kRows);
        EXPECT_NEAR(ds.total("price"), sum, 1e-6);
        if (grouped) {
            const auto groups = ds.groups({"price"});
            ASSERT_TRUE(groups);
            // goodsid % 3 gives three kinds. Kind 1 comes first because it holds goodsid 1; it
            // also holds 4, 7, … 1000, which is 334 rows.
            ASSERT_EQ(groups->size(), 3);
            EXPECT_EQ(groups->at(0).value.toInt(), 1);
            EXPECT_EQ(groups->at(0).count, 334);
        }
        // Zero shows that opening, counting, totals and groups ran only the count statement.
        EXPECT_EQ(joined, 0);
        EXPECT_EQ(ds.fieldAt(0, "name").asString(), "名0001");
        EXPECT_LT(joined, 200); // a page ahead, not the thousand
        // Sorted by a joined column, the same rows and their count.
        ASSERT_TRUE(ds.sortBy("name", false));
        EXPECT_EQ(ds.fieldAt(0, "name").asString(), "名1000"); // 1000 is of the first group, kind 1
        EXPECT_EQ(ds.recordCount(), kRows);
        EXPECT_NEAR(ds.total("price"), sum, 1e-6);
        // A new statement counts over itself again.
        joined = 0;
        // Without a count statement the count reads the rows statement itself, so the join runs
        // for every row.
        ds.reopen(rows);
        EXPECT_EQ(ds.recordCount(), kRows);
        EXPECT_GE(joined, kRows);
    }
}

TEST_F(PagedDataSetTest, AGroupedGridTakesItsGroupsAndSumsFromSql) {
    con.execute("alter table t_big add column kind text");
    con.execute("update t_big set kind=case goodsid % 3 when 1 then '乙' when 2 then '甲' else '丙' end");
    con.execute("create view t_big_k as select goodsid, kind, price from t_big");
    const auto head = [&](const char* kind) {
        const double sum = con.scalar("select total(price) from t_big where kind=:k", {{"k", kind}}).toDouble();
        return QStringLiteral("类别 : %1  单价:%2").arg(QString::fromUtf8(kind)).arg(sum, 0, 'f', 2);
    };
    for (const char* sql : {"select * from t_big", "select * from t_big_k"}) {
        SCOPED_TRACE(sql);
        DataSet ds(&con, sql);
        ds.setPaged(true);
        DataGrid grid("g");
        grid.setColumns({{"goodsid", "代号", 80, {}}, {"price", "单价", 80, "0.00"}});
        // Groups on kind with a price sum per group; the grid gets its groups and sums from the
        // set through SQL.
        grid.setGrouping({"kind", "类别", {"price"}});
        grid.setDataSet(&ds);
        ds.open();
        // Groups in the order of their first row, each a head, its rows and a footer of its sums.
        ASSERT_EQ(grid.rowCount(), kRows + 6);
        EXPECT_EQ(ds.cachedRows(), 0);
        EXPECT_EQ(grid.cellText(0, "goodsid"), head("乙"));
        EXPECT_EQ(grid.cellText(1, "goodsid"), "1");
        EXPECT_EQ(grid.cellText(2, "goodsid"), "4");
        EXPECT_LT(ds.cachedRows(), 100); // a page ahead of the rows looked at, not the thousand
        // The footer's price cell shows the group's sum, the text after the head's second colon.
        EXPECT_EQ(grid.cellText(335, "price"), head("乙").section(':', 2));
        EXPECT_EQ(grid.cellText(336, "goodsid"), head("甲"));
        EXPECT_EQ(grid.cellText(337, "goodsid"), "2");
        EXPECT_EQ(grid.cellText(kRows + 4, "goodsid"), "999");
        // Sorting sorts within the groups.
        grid.view()->sortByColumn(1, Qt::DescendingOrder);
        EXPECT_EQ(grid.cellText(0, "goodsid"), head("乙"));
        EXPECT_EQ(grid.cellText(1, "price"),
                  QString::number(con.scalar("select max(price) from t_big where kind='乙'").toDouble(), 'f', 2));
        EXPECT_EQ(grid.cellText(336, "goodsid"), head("甲"));
    }
}

TEST_F(PagedDataSetTest, AMergingColumnJoinsEqualNeighboursWithinAGroup) {
    con.execute("create table t_m (kind text, store text, n int)");
    con.execute("insert into t_m values ('甲','总店',1),('甲','总店',2),('甲','分店',3),('乙','分店',4),('乙','分店',5)");
    DataSet ds(&con, "select * from t_m order by n");
    DataGrid grid("g");
    // The two trailing flags make store a merging column; n merges nothing.
    grid.setColumns({{"store", "仓库", 80, {}, true, true}, {"n", "号", 80, {}}});
    grid.setDataSet(&ds);
    ds.open();
    const auto merged = [&] {
        QList<bool> out;
        for (int r = 0; r < grid.rowCount(); ++r) out << grid.mergedWithAbove(r, 0);
        return out;
    };
    // The store values run 总店, 总店, 分店, 分店, 分店, so each later row of a run merges with the one
    // above.
    EXPECT_EQ(merged(), (QList<bool>{false, true, false, true, true}));
    EXPECT_FALSE(grid.mergedWithAbove(1, 1)); // a column that does not merge
    // A group's head and footer break the run: 分店 of 乙 starts again.
    grid.setGrouping({"kind", "类别", {"n"}});
    // Grouped, there are nine rows: head, three rows, footer, head, two rows, footer. Heads and
    // footers break runs, so only 甲's second 总店 and 乙's second 分店 merge.
    EXPECT_EQ(merged(), (QList<bool>{false, false, true, false, false, false, false, true, false}));
    EXPECT_EQ(grid.cellText(2, "store"), "总店"); // merged, the cell keeps its text
}

TEST_F(PagedDataSetTest, WritesChangeOneRowAndKeepTheOthers) {
    DataSet ds(&con, "select * from t_big where goodsid > :a");
    ds.setPaged(true);
    ds.setParam("a", 100);
    ds.open();
    ASSERT_EQ(ds.recordCount(), kRows - 100);
    ASSERT_TRUE(ds.locate("goodsid", 900));
    // Rows run from goodsid 101, so goodsid 900 stands at index 799 and goodsid 50 is not in the
    // set.
    EXPECT_EQ(ds.currentIndex(), 799);
    EXPECT_FALSE(ds.locate("goodsid", 50)); // not among the rows

    ds.edit();
    ds.setField("price", 1.25);
    ds.post();
    EXPECT_DOUBLE_EQ(ds.field("price").asFloat(), 1.25);
    // The photo the edit never touched stays.
    EXPECT_EQ(con.scalar("select length(jpg) from t_big where goodsid=900").toInt(), 16 * 1024);

    ds.append();
    ds.setField("goodsid", 5000);
    ds.setField("goods", "新品");
    ds.post();
    // The appended row goes last, at index 900, while the first row is still 101.
    EXPECT_EQ(ds.recordCount(), kRows - 99);
    EXPECT_EQ(ds.currentIndex(), kRows - 100);
    EXPECT_EQ(ds.field("goods").asString(), "新品");
    EXPECT_EQ(ds.fieldAt(0, "goodsid").asInteger(), 101);

    ASSERT_TRUE(ds.locate("goodsid", 101));
    ds.remove();
    EXPECT_EQ(ds.recordCount(), kRows - 100);
    // After remove, the current index holds the next row, 102, and the table is back to 1000 rows.
    EXPECT_EQ(ds.field("goodsid").asInteger(), 102);
    EXPECT_EQ(con.scalar("select count(*) from t_big").toInt(), kRows);
}

} // namespace
