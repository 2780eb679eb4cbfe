/*
 * Tests of the t_jbsz settings row, the default password setting, salted password hashes and right
 * checks, each run against the harness database. The settings tests write the row twice, through
 * JbszForWrite on the t_dm data set and through WriteJbsz on the connection, and expect one row to
 * carry every field. The rights test logs in as a clerk and expects each refusal to be reported
 * through msgs in call order. It then shows that a right granted in t_user_qx afterwards is
 * honoured without logging in again.
 */
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "rules/password.h"
#include "rules/rights.h"
#include "rules/session.h"
#include "rules/settings.h"
#include "support/harness.h"
#include "ui/openers.h"

namespace {

using SettingsTest = AppTest;

TEST_F(SettingsTest, SettingsRowIsAppendedOnceThenEdited) {
    // Before any write, the row's fields read as null or false and ShopName falls back to its
    // default text.
    EXPECT_TRUE(JbszValue(db(), "TAITOUONE").isNull());
    EXPECT_FALSE(JbszFlag(db(), "TIAOMAQIANG"));
    EXPECT_EQ(ShopName(db()), "您的单位名称");
    {
        DataSet& q = JbszForWrite(t_dm->jbsz);
        q.setField("DANWEIMINGCHEN", "好又多超市");
        q.setField("TIAOMAQIANG", true);
        q.post();
    }
    {
        DataSet& q = JbszForWrite(t_dm->jbsz);
        q.setField("TAITOUONE", "欢迎光临");
        q.post();
    }
    // Two posts still leave one row, because the second one edits the row that the first appended.
    EXPECT_EQ(count("t_jbsz"), 1);
    EXPECT_TRUE(JbszFlag(db(), "TIAOMAQIANG"));
    EXPECT_EQ(ShopName(db()), "好又多超市");
    EXPECT_EQ(JbszValue(db(), "TAITOUONE").asString(), "欢迎光临");
    // A field name that is not a plain column name is expected to throw AppError instead of
    // reaching the query.
    EXPECT_THROW(JbszFlag(db(), "x=1 or 1"), AppError);
}

TEST_F(SettingsTest, WritingThroughTheConnectionAlsoKeepsOneRow) {
    WriteJbsz(db(), {{"QIANXIANGYUE", 12.5}});
    WriteJbsz(db(), {{"JZBSEQID", 7}});
    EXPECT_EQ(count("t_jbsz"), 1);
    EXPECT_EQ(JbszValue(db(), "QIANXIANGYUE").asFloat(), 12.5);
    EXPECT_EQ(JbszValue(db(), "JZBSEQID").asInteger(), 7);
}

TEST_F(SettingsTest, DefaultPasswordIsASetting) {
    EXPECT_EQ(DefaultUserPassword(), "123");
    writeConfig("[CONFIG]\nMORENMIMA=456\n");
    EXPECT_EQ(DefaultUserPassword(), "456");
}

TEST(Password, HashesAreSaltedAndCompareTrimmed) {
    const QString h1 = HashPassword("123");
    const QString h2 = HashPassword("123");
    EXPECT_NE(h1, h2);
    // The stored form does not contain the password followed by the '$' separator.
    EXPECT_FALSE(h1.contains("123$"));
    EXPECT_TRUE(VerifyPassword("123", h1));
    EXPECT_TRUE(VerifyPassword(" 123 ", h2));
    EXPECT_FALSE(VerifyPassword("124", h1));
    EXPECT_FALSE(VerifyPassword("123", "123")); // a stored plain text never matches
}

// A row asking for billions of rounds would hold the log-in for half an hour: it never matches.
TEST(Password, StoredCountsOutsideReasonNeverMatch) {
    // The stored hash is split on '$', and its second field, the round count, is replaced by each
    // value that is out of range.
    QStringList parts = HashPassword("123").split('$');
    for (const char* rounds : {"0", "-5", "x", "10000001", "2147483647"}) {
        parts[1] = rounds;
        EXPECT_FALSE(VerifyPassword("123", parts.join('$'))) << rounds;
        // Such a row is also not reported as needing a rehash.
        EXPECT_FALSE(PasswordNeedsRehash(parts.join('$'))) << rounds;
    }
}

TEST_F(SettingsTest, RightsAreReadEachTimeAndRefusalsHaveTwoEndings) {
    const int clerk = addUser("张三", {"商品信息"});
    logInAs(clerk);
    EXPECT_TRUE(RequireRight(db(), "商品信息"));
    EXPECT_FALSE(CheckRight("会员管理"));
    // RefusalEnding::B selects the ending with 管理员 in place of 管理.
    EXPECT_FALSE(CheckRight("零售退回", RefusalEnding::B));
    // The expected list keeps only the first two texts of the first list, then adds the message
    // naming the third argument, so that caption replaces 零售出库 in the text.
    EXPECT_FALSE(CheckRight("零售出库", RefusalEnding::A, "零售(POS)出库"));
    EXPECT_EQ(msgs.texts(), (QStringList{"您没有[会员管理]权限，请联系系统管理赋予权限",
                                         "您没有[零售退回]权限，请联系系统管理员赋予权限",
                                         "您没有[零售出库(POS)]权限，请联系系统管理赋予权限"}
                                 .mid(0, 2) +
                             QStringList{"您没有[零售(POS)出库]权限，请联系系统管理赋予权限"}));
    // Granting the right directly in t_user_qx makes the next check pass, so the check reads
    // rights at call time.
    db().execute("insert into t_user_qx (userid,qxmc) values (:a,'会员管理')", {{"a", clerk}});
    EXPECT_TRUE(RequireRight(db(), "会员管理"));
    EXPECT_FALSE(Login().isAdministrator());
    // User id 1 is expected to be an administrator with the caption 操作员:系统管理员.
    logInAs(1);
    EXPECT_TRUE(Login().isAdministrator());
    EXPECT_EQ(Login().operatorCaption(), "操作员:系统管理员");
}

} // namespace
