/*
 * Checks the schema-version step and the upgrade on the database AppTest prepares, which the first
 * test shows is already at the current schema of 47 tables and 27 views. CheckSchemaVersion reads
 * BBH from t_jbsz; for an older or empty version it runs the upgrade, a version that is not a
 * number throws AppError, and failures are reported through msgs. UpgradeDatabase is expected to
 * leave an up-to-date file unchanged and a failing one exactly as it was.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "data/upgrade.h"
#include "rules/delivered.h"
#include "support/harness.h"

namespace {

class UpgradeTest : public AppTest {
protected:
    // The type is bound as a parameter; the 'sqlite%' pattern leaves out SQLite's own tables.
    int objects(const char* type) {
        return scalar(QStringLiteral("select count(*) from sqlite_master where type=:t and name not like 'sqlite%'"),
                      {{"t", QString::fromLatin1(type)}})
            .toInt();
    }
    bool hasColumn(const QString& table, const QString& column) {
        // SQLite column names ignore case, so the check does too.
        return db().columnNames(table).contains(column, Qt::CaseInsensitive);
    }
};

TEST_F(UpgradeTest, DeliveredFileBecomesTheCurrentSchema) {
    EXPECT_EQ(objects("table"), 47);
    EXPECT_EQ(objects("view"), 27);
    for (const auto& [table, column] : QList<QPair<QString, QString>>{{"t_jxc", "totaltj"},
                                                                      {"t_jxc", "amounttj"},
                                                                      {"t_sale", "bqj"},
                                                                      {"t_sale_gdqd", "bqj"},
                                                                      {"t_sale_gdqd", "ywlx"},
                                                                      {"t_bill_header", "qkje"},
                                                                      {"t_rc", "mr"},
                                                                      {"t_goods_info", "jpgbs"},
                                                                      {"t_member", "jpg"},
                                                                      {"t_member", "jpgbs"},
                                                                      {"t_jbsz", "BBH"}})
        EXPECT_TRUE(hasColumn(table, column)) << table.toStdString() << "." << column.toStdString();
    // The view over the schedule now finds its table.
    EXPECT_EQ(count("t_rc_cx"), 0);
}

TEST_F(UpgradeTest, VersionIsWrittenOnlyWhenASettingsRowExistsAndRerunChangesNothing) {
    EXPECT_EQ(count("t_jbsz"), 0);
    // t_jbsz starts empty, so the version has nowhere to be written until this row exists.
    db().execute("insert into t_jbsz (ZUIHOUDENGLU) values ('2024-03-31 10:00:00')");
    CheckSchemaVersion(dbPath());
    EXPECT_EQ(scalar("select BBH from t_jbsz").toString(), "239");
    // All schema SQL in one string; equality after the second run means UpgradeDatabase added,
    // dropped and altered nothing.
    const QString before = db().scalar("select group_concat(sql, ';') from sqlite_master").toString();
    UpgradeDatabase(dbPath());
    EXPECT_EQ(db().scalar("select group_concat(sql, ';') from sqlite_master").toString(), before);
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(UpgradeTest, AFileWithoutTheReportIndexesGetsThemFromTheUpgradeOrAtLogIn) {
    const auto indexes = [this] {
        return scalar("select count(*) from sqlite_master where name in "
                      "('ix_bill_detail_member_fsrq','ix_goods_info_names')")
            .toInt();
    };
    const auto narrower = [this] {
        return scalar("select count(*) from sqlite_master where name='ix_goods_info_lines'").toInt();
    };
    EXPECT_EQ(indexes(), 2);
    // A file of an earlier build holds the narrower goods index, which goes once the wider one is made.
    const auto drop = [this] {
        db().execute("drop index ix_bill_detail_member_fsrq");
        db().execute("drop index ix_goods_info_names");
        db().execute(
            "create index ix_goods_info_lines on t_goods_info (goodsid, pym, goods, tm, zbtm, class)");
    };
    drop();
    UpgradeDatabase(dbPath());
    EXPECT_EQ(indexes(), 2);
    EXPECT_EQ(narrower(), 0);

    // A file of this version from a build without them runs no upgrade: the log-in's version step makes them.
    drop();
    // 239 is the version the step writes, so this file counts as current and the indexes must come
    // from the version step alone.
    db().execute("insert into t_jbsz (BBH) values ('239')");
    EXPECT_TRUE(CheckSchemaVersion(dbPath()));
    EXPECT_EQ(indexes(), 2);
    EXPECT_EQ(narrower(), 0);
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(UpgradeTest, OlderVersionsRunTheUpgradeAndJunkVersionsThrow) {
    db().execute("insert into t_jbsz (BBH) values ('100')");
    // Dropping mr shows that the upgrade really ran for version 100, because the column comes
    // back.
    db().execute("alter table t_rc drop column mr");
    CheckSchemaVersion(dbPath());
    EXPECT_TRUE(hasColumn("t_rc", "mr"));
    EXPECT_EQ(scalar("select BBH from t_jbsz").toString(), "239");
    db().execute("update t_jbsz set BBH='abc'");
    // A version that is not a number throws instead of upgrading.
    EXPECT_THROW(CheckSchemaVersion(dbPath()), AppError);
}

TEST_F(UpgradeTest, AFailingStepLeavesTheFileAsItWas) {
    // An index holds the name the schedule table needs, so creating it fails after t_buy_tj was made.
    db().execute("drop table t_buy_tj");
    db().execute("drop table t_rc");
    // The index takes the name t_rc, so creating the table t_rc fails after t_buy_tj has been
    // made; t_buy_tj gone and BBH still empty show that the steps are undone together.
    db().execute("create index t_rc on t_jbsz(ZUIHOUDENGLU)");
    db().execute("insert into t_jbsz (BBH) values ('')");
    EXPECT_FALSE(CheckSchemaVersion(dbPath()));
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_EQ(msgs.entries[0].text, "数据库连接失败：数据库升级失败，文件未改动");
    EXPECT_EQ(msgs.entries[0].caption, "温馨提示");
    EXPECT_FALSE(db().tableAndViewNames().contains("t_buy_tj"));
    EXPECT_EQ(scalar("select BBH from t_jbsz").toString(), "");
}

TEST_F(UpgradeTest, MissingFileShowsTheConnectionMessage) {
    // sqlite3_open would create a missing file by default; here only the message appears and no
    // file is made.
    UpgradeDatabase(dir() + "/none.db");
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_EQ(msgs.entries[0].text, "数据库连接失败");
    EXPECT_FALSE(QFile::exists(dir() + "/none.db"));
}

TEST_F(UpgradeTest, DeliveredFileHasTheAdministratorWithEveryRightAndIsNeverOverwritten) {
    EXPECT_EQ(scalar("select name from t_user_info where userbh=:b", {{"b", kAdministratorNumber}}).toString(),
              "系统管理员");
    // One row for the root right, one per group (8) and one per right (81): 90 rows for user 1.
    EXPECT_EQ(count("t_user_qx", "userid=1"), 1 + 8 + 81);
    EXPECT_EQ(count("t_user_qx", "qxmc='全部权限'"), 1);
    EXPECT_NE(scalar("select pass from t_user_info where userid=1").toString(), "123");
    // Creating the delivered file over an existing one throws AppError instead of overwriting it.
    EXPECT_THROW(CreateDeliveredDatabase(dbPath()), AppError);
}

} // namespace
