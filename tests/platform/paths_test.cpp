#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/paths.h"

namespace {

// A shipped file is read from the home folder's own copy, else from the installation, else from the copy
// built into the program; the user's copy always goes to the home folder.
TEST(PathsTest, AShippedFileIsFoundFromAnyHomeFolder) {
    const QString savedHome = programDir();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    setProgramDir(home.path());
    const QString installed = QDir(installDir()).filePath("prints/购进入库.frf");
    ASSERT_TRUE(QFile::exists(installed));

    ShippedFile f = FindShippedFile("prints/购进入库.frf");
    EXPECT_TRUE(f.exists);
    EXPECT_EQ(f.path, installed);
    EXPECT_EQ(f.userCopy, home.filePath("prints/购进入库.frf"));

    ASSERT_TRUE(QDir(home.path()).mkpath("prints"));
    ASSERT_TRUE(QFile::copy(installed, f.userCopy));
    EXPECT_EQ(FindShippedFile("prints/购进入库.frf").path, f.userCopy);

    // Not installed, but built in.
    const QString savedInstall = installDir();
    setInstallDir(home.path());
    f = FindShippedFile("voice/BAI.wav");
    EXPECT_TRUE(f.exists);
    EXPECT_EQ(f.path, ":/voice/BAI.wav");
    setInstallDir(savedInstall);

    f = FindShippedFile("prints/没有这个.frf");
    EXPECT_FALSE(f.exists);
    EXPECT_EQ(f.path, QDir(installDir()).filePath("prints/没有这个.frf"));
    setProgramDir(savedHome);
}

} // namespace
