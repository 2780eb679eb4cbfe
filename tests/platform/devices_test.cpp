/*
 * Checks how port names such as LPT1, USB001 and COM1 resolve to device files and how bytes are
 * written to them. PortTest points the program folder at a temporary one in SetUp and restores it
 * in TearDown, so a config.ini with a [PORTS] section can override the default devices. Writes are
 * checked against a pseudo terminal, and anything that is not a character device must be refused
 * and left untouched.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/devices.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "support/fakedevices.h"

namespace {

// A program folder of its own, so that config.ini can map ports to test devices.
class PortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved first so TearDown can put back the folder other tests expect.
        m_saved = programDir();
        setProgramDir(m_dir.path());
    }
    void TearDown() override { setProgramDir(m_saved); }
    // QIODevice::WriteOnly truncates the file, so each call replaces earlier mappings, and the
    // file closes at scope end before PortDevicePath reads it.
    void mapPorts(const QString& lines) {
        QFile f(m_dir.filePath("config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[PORTS]\n" + lines).toUtf8());
    }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_saved;
};

// Port numbers 1 to 6 map to device index n-1, and the port name is matched case-insensitively, as
// "com3" shows.
TEST_F(PortTest, PortNamesMapToDefaultDevicesUnlessSet) {
    const struct {
        const char* port;
        const char* path;
    } cases[] = {{"LPT1", "/dev/lp0"},       {"LPT6", "/dev/lp5"},   {"USB001", "/dev/usb/lp0"},
                 {"USB006", "/dev/usb/lp5"}, {"COM1", "/dev/ttyS0"}, {"com3", "/dev/ttyS2"}};
    for (const auto& c : cases)
        EXPECT_EQ(PortDevicePath(c.port), c.path) << c.port;

    // A mapping for one port leaves the others on their defaults.
    mapPorts("LPT2=/dev/usb/lp3\n");
    EXPECT_EQ(PortDevicePath("LPT2"), "/dev/usb/lp3");
    EXPECT_EQ(PortDevicePath("LPT1"), "/dev/lp0");

    // Any name that is not a known port throws, including out-of-range numbers, paths and names
    // with extra text.
    for (const char* bad :
         {"", "LPT0", "LPT7", "USB1", "USB007", "COM7", "PRN", "/dev/lp0", "LPT1;rm", "../LPT1"}) {
        EXPECT_FALSE(IsPortName(bad)) << bad;
        EXPECT_THROW(PortDevicePath(bad), AppError) << bad;
    }
}

TEST_F(PortTest, BytesReachTheDeviceExactly) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    mapPorts("USB002=" + pty.slavePath() + "\n");
    // The length is given because the data holds NUL bytes, and CR, LF and 0xFF must arrive
    // unchanged.
    const QByteArray bytes("\x1B\x70\x00\x3C\xFF\n\r\x00", 8);
    TheDevices().writeToPort("USB002", bytes);
    EXPECT_EQ(pty.read(), bytes);
}

TEST_F(PortTest, AnythingButACharacterDeviceIsRefusedAndLeftAlone) {
    {
        QFile f(file("receipt.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    ASSERT_EQ(::mkfifo(file("fifo").toLocal8Bit().constData(), 0600), 0);
    // Maps a regular file, a missing file, an empty name that yields the folder's own path, and a
    // FIFO.
    mapPorts("LPT1=" + file("receipt.txt") + "\nLPT2=" + file("missing") + "\nLPT3=" + file("") +
             "\nLPT4=" + file("fifo") + "\n");
    for (const char* port : {"LPT1", "LPT2", "LPT3", "LPT4"}) {
        try {
            TheDevices().writeToPort(port, "x");
            ADD_FAILURE() << port << " was written";
        } catch (const AppError& e) {
            // The error must name the port that was refused.
            EXPECT_TRUE(e.message().contains(port)) << e.message().toStdString();
        }
    }
    // The regular file keeps its contents and the missing one is not created, so a refusal writes
    // nothing.
    QFile f(file("receipt.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");
    EXPECT_FALSE(QFile::exists(file("missing")));
}

TEST(DeviceWrite, AFailedWriteIsAnError) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    // The slave side is opened read-only, so any write through this descriptor fails and must
    // throw.
    const int fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY);
    ASSERT_GE(fd, 0);
    EXPECT_THROW(WriteAllToDevice(fd, "x"), AppError);
    ::close(fd);
}

// Both an empty and an unknown printer name report false rather than throwing.
TEST(RawPrinting, AnUnknownPrinterIsNoSuccess) {
    EXPECT_FALSE(TheDevices().sendRawToPrinter("", "", "x"));
    EXPECT_FALSE(
        TheDevices().sendRawToPrinter("no-such-printer-here", "", QByteArray("\x1B\x70\x00\x3C\xFF", 5)));
}

} // namespace
