/*
 * Checks that BackupDatabase copies a connection that is still open into one standalone file at
 * the target path. It also checks that the call throws DbError and leaves neither the target nor a
 * ".part" file when the target's folders do not exist or the connection is closed. The fixture
 * writes 500 rows through a connection that stays open for the whole test. rowsIn then counts the
 * rows through a second connection opened on the copy.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/database.h"
#include "platform/sqlitebackup.h"

namespace {

class SqliteBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        con.create(dir.filePath("live.db"));
        con.execute("create table t(a integer, b text)");
        // All 500 inserts go into one transaction, committed before any test body runs.
        Transaction tx(con);
        for (int i = 0; i < 500; ++i)
            con.execute("insert into t values (:a,'行')", {{"a", i}});
        tx.commit();
    }
    int rowsIn(const QString& path) {
        Connection copy;
        // A separate connection, so the count reflects the copy's file and not the live
        // connection.
        copy.open(path);
        return copy.scalar("select count(*) from t").toInt();
    }
    QTemporaryDir dir;
    Connection con;
};

TEST_F(SqliteBackupTest, CopiesTheOpenDatabaseIncludingWhatIsStillInTheWriteAheadLog) {
    // The rows live in the -wal file as long as the connection is open: a byte copy of data.db would miss
    // them.
    EXPECT_EQ(con.scalar("pragma journal_mode").toString(), "wal");
    const QString target = dir.filePath("2024-03-31 10-00-00.db");
    BackupDatabase(con, target);
    EXPECT_EQ(rowsIn(target), 500);
    // No file with the ".part" suffix remains beside the finished copy.
    EXPECT_FALSE(QFile::exists(target + ".part"));
    EXPECT_FALSE(QFile::exists(target + "-wal")); // one self-contained file

    con.execute("delete from t where a >= 100");
    // A second backup to the same path overwrites it: after rows 100 to 499 are deleted, the copy
    // holds only the 100 rows left.
    BackupDatabase(con, target); // replaces the older copy
    EXPECT_EQ(rowsIn(target), 100);
}

TEST_F(SqliteBackupTest, FailuresThrowAndLeaveNothingBehind) {
    // Two folder levels that do not exist, so the copy cannot be created at all.
    const QString target = dir.filePath("missing/deeper/copy.db");
    EXPECT_THROW(BackupDatabase(con, target), DbError);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(target + ".part"));

    con.close();
    EXPECT_THROW(BackupDatabase(con, dir.filePath("copy.db")), DbError);
    EXPECT_FALSE(QFile::exists(dir.filePath("copy.db")));
}

} // namespace
