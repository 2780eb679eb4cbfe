/*
 * Points COM2 at a pseudo-terminal through config.ini in a temporary program folder, then drives
 * the customer-display port calls. com_init opens the port at the given rate, as 8 data bits, no
 * parity and one stop bit. com_send returns 1 when bytes pass through and 0 when no port is open.
 * com_rest closes the port.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <termios.h>

#include "platform/paths.h"
#include "platform/serialport.h"
#include "support/fakedevices.h"

namespace {

TEST(CustomerDisplayPort, OpensAtTheBaudRateAndPassesCommandsThrough) {
    QTemporaryDir dir;
    const QString saved = programDir();
    setProgramDir(dir.path());
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    {
        QFile f(dir.filePath("config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[PORTS]\nCOM2=" + pty.slavePath() + "\n").toUtf8());
    }

    EXPECT_EQ(com_send("\x1Bs0", 3), 0); // nothing open yet: the command goes nowhere
    EXPECT_EQ(com_init(2, 2400), 1);
    termios tio{};
    ASSERT_EQ(tcgetattr(pty.slaveFd(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B2400));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), tcflag_t(0));

    const QByteArray lamp("\x1Bs2", 3);
    const QByteArray number("\x1BQA12.50\r", 9);
    EXPECT_EQ(com_send(lamp.constData(), int(lamp.size())), 1);
    EXPECT_EQ(com_send(number.constData(), int(number.size())), 1);
    // Both commands arrive back to back, unchanged.
    EXPECT_EQ(pty.read(), lamp + number);

    EXPECT_EQ(com_rest(), 1);
    EXPECT_EQ(com_send("x", 1), 0);
    // Both calls return 0: COM7 has no entry under [PORTS], and 4711 is not a termios speed.
    EXPECT_EQ(com_init(7, 9600), 0);
    EXPECT_EQ(com_init(2, 4711), 0);
    setProgramDir(saved);
}

} // namespace
