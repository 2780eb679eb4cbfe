/*
 * Checks OpenCashDrawer, SendRawToPrinter and SendToPort: where the t_jbsz switches send kPulse,
 * how each device failure is reported, and, through the real port layer, that exactly the pulse
 * reaches a configured character device. CashDrawerTest works through the fake devices, whose
 * calls, rawJobs and portWrites record each send. RealPortTest removes them with
 * SetDevices(nullptr) and maps port names to paths through writeConfig.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "rules/cashdrawer.h"
#include "support/fakedevices.h"
#include "support/harness.h"

namespace {

const QByteArray kPulse("\x1B\x70\x00\x3C\xFF", 5);
const QString kDrawerError =
    QStringLiteral("[OpenMoneyBox]开钱箱出错！请检查连接，没有钱箱请将系统设置的“钱箱接口”选择成空的。\r");

class CashDrawerTest : public AppTest {
protected:
    // Writes the single settings row: printer name and port, then onPrinter into
    // QIANXIANGJIEKOUONE and onPort into QIANXIANGJIEKOUTWO.
    void settingsRow(bool onPrinter, bool onPort, const QString& printer = "POS58",
                     const QString& port = "LPT1") {
        db().execute("insert into t_jbsz (DAYINJI,QIANXIANGJIEKOU,QIANXIANGJIEKOUONE,QIANXIANGJIEKOUTWO) "
                     "values (:a,:b,:c,:d)",
                     {{"a", printer}, {"b", port}, {"c", onPrinter}, {"d", onPort}});
    }
};

// With no row, or with both switches off, no device is called; each switch on adds its own call,
// printer before port. display_text receives the pulse in every case, including those with no
// device call.
TEST_F(CashDrawerTest, SwitchesDecideWhereThePulseGoes) {
    const struct {
        bool row, onPrinter, onPort;
        QStringList calls;
    } cases[] = {{false, false, false, {}},
                 {true, false, false, {}},
                 {true, true, false, {"printer:POS58"}},
                 {true, false, true, {"port:LPT1"}},
                 {true, true, true, {"printer:POS58", "port:LPT1"}}};
    // POS58 is the only printer the fake devices know.
    devices.printers = {"POS58"};
    for (const auto& c : cases) {
        // The settings row and every recording are reset for each case, so the expectations see
        // only that case's sends.
        db().execute("delete from t_jbsz");
        if (c.row) settingsRow(c.onPrinter, c.onPort);
        devices.calls.clear();
        devices.rawJobs.clear();
        devices.portWrites.clear();
        display_text.clear();
        OpenCashDrawer(db());
        EXPECT_EQ(devices.calls, c.calls) << c.onPrinter << c.onPort;
        EXPECT_EQ(display_text, kPulse);
        EXPECT_EQ(t_dm->jbsz.sql(), "select * from t_jbsz");
        for (const auto& job : devices.rawJobs) {
            EXPECT_EQ(job.data, kPulse);
            EXPECT_EQ(job.document, "");
        }
        for (const auto& w : devices.portWrites)
            EXPECT_EQ(w.data, kPulse);
    }
    EXPECT_TRUE(msgs.entries.isEmpty());
}

// "gone" is not a known printer: SendRawToPrinter returns false and records no job, and
// OpenCashDrawer does not throw. A failing port instead raises AppError carrying the drawer text
// followed by the device's error.
TEST_F(CashDrawerTest, APrinterFailureIsSilentAPortFailureIsRaised) {
    settingsRow(true, false, "gone");
    EXPECT_NO_THROW(OpenCashDrawer(db()));
    EXPECT_FALSE(SendRawToPrinter("gone", "", kPulse));
    EXPECT_TRUE(devices.rawJobs.isEmpty());

    db().execute("update t_jbsz set QIANXIANGJIEKOUTWO=1");
    devices.portError = "Input/output error";
    try {
        OpenCashDrawer(db());
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), kDrawerError + "Input/output error");
    }
    EXPECT_TRUE(msgs.entries.isEmpty());
}

// The real port layer: the pulse arrives whole at a character device, and nothing else is ever written.
class RealPortTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        SetDevices(nullptr);
    }
};

TEST_F(RealPortTest, ThePulseArrivesAsExactlyFiveBytes) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    // LPT1 is mapped to the pseudo-terminal's slave side, so pty.read returns exactly what was
    // sent.
    writeConfig("[PORTS]\nLPT1=" + pty.slavePath() + "\n");
    EXPECT_TRUE(SendToPort("LPT1"));
    EXPECT_EQ(pty.read(), kPulse);

    db().execute("insert into t_jbsz (QIANXIANGJIEKOU,QIANXIANGJIEKOUTWO) values ('LPT1',1)");
    OpenCashDrawer(db());
    EXPECT_EQ(pty.read(), kPulse);
}

TEST_F(RealPortTest, RefusedPortsRaiseTheDrawerError) {
    const QString plain = dir() + "/output.txt";
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("receipt");
    }
    writeConfig("[PORTS]\nLPT2=" + plain + "\n");
    // A regular file, an unmapped name, an empty name and a bare file name are each refused with
    // the drawer text plus a detail. The file's unchanged content then shows that nothing was
    // written to it.
    for (const QString port : {"LPT2", "LPT9", "", "output.txt"}) {
        try {
            SendToPort(port);
            ADD_FAILURE() << port.toStdString() << " accepted";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(kDrawerError)) << e.message().toStdString();
            EXPECT_GT(e.message().size(), kDrawerError.size());
        }
    }
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "receipt");
}

} // namespace
