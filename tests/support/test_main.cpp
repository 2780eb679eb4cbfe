#include <QApplication>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/language.h"
#include "platform/paths.h"
#include "platform/style.h"
#include "rules/password.h"

// The second program of the tests that need one: opens the database named, says "open" (or why not) and holds
// it until it is killed or its input closes. Waiting, it tries again until the file is free.
static int holdDatabase(const char* path, bool wait) {
    Connection con;
    for (;;) {
        try {
            con.open(QString::fromLocal8Bit(path));
            break;
        } catch (const DbError& e) {
            if (wait && e.failure() == DbFailure::InUse) {
                usleep(10000);
                continue;
            }
            std::printf("%s\n", e.message().toUtf8().constData());
            return 1;
        }
    }
    std::printf("open\n");
    std::fflush(stdout);
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--hold-database") == 0) return holdDatabase(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "--wait-database") == 0) return holdDatabase(argv[2], true);
    // Headless runs get a screen of the size the windows are designed for.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() || platform == "offscreen"
                                   ? QByteArray("offscreen:configfile=" TEST_SCREEN_CONFIG)
                                   : platform);
    PrepareChineseLocale();
    QApplication app(argc, argv);
    SetDateFormats();
    // Hashing at full strength takes a good part of a second; the one test that needs it raises the count.
    SetPasswordIterations(1000);
    InstallChineseLanguage();
    InstallShopStyle();
    // The shipped files as the build puts them beside the program: every test's home folder starts without them.
    setInstallDir(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../resources"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
