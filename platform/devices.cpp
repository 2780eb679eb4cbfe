/*
 * Reaches printers and port devices. Printing runs CUPS's lp as a child process with the job on
 * its standard input, and the chosen printer's device comes from lpstat -v. A port name such as
 * LPT1, USB001 or COM1 maps to a character device that is opened non-blocking and written with
 * poll waiting out each stall. Callers go through TheDevices(), which hands out the real
 * implementation unless SetDevices installed another; the port functions throw AppError with a
 * message for the user.
 */
#include "platform/devices.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/modal.h"
#include "platform/paths.h"

namespace {

QString SystemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// The number n of a port name, 1 to 6, and the family it belongs to; 0 when the name is no port.
int PortNumber(const QString& name, QString* family) {
    static const QRegularExpression re(QStringLiteral("^(LPT|USB00|COM)([1-6])$"));
    // Trimmed and upper-cased first, so " usb001 " matches with family USB00 and number 1, while
    // COM7 or LPT0 gives 0.
    const QRegularExpressionMatch m = re.match(name.trimmed().toUpper());
    if (!m.hasMatch()) return 0;
    if (family) *family = m.captured(1);
    return m.captured(2).toInt();
}

// One job through CUPS's lp, the bytes on its standard input; true when lp accepted the job.
bool RunLp(const QStringList& args, const QByteArray& data) {
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty()) return false;
    QProcess p;
    p.start(lp, args);
    // Both waits are bounded so a stuck lp cannot hang the caller: 5 s to start and 15 s to
    // finish, after which lp is killed and briefly reaped.
    if (!p.waitForStarted(5000)) return false;
    p.write(data);
    p.closeWriteChannel();
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class RealDevices : public Devices {
public:
    QStringList printerNames() override { return QPrinterInfo::availablePrinterNames(); }

    PrinterDetails choosePrinter(QWidget* parent) override {
        QPrinter printer;
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("PrintDialog1"));
        if (ShowModal(dialog) != QDialog::Accepted) return {};
        PrinterDetails d;
        d.name = printer.printerName();
        d.port = deviceUri(d.name);
        return d;
    }

    bool sendRawToPrinter(const QString& printer, const QString& documentName,
                          const QByteArray& data) override {
        if (printer.trimmed().isEmpty()) return false;
        // -o raw asks CUPS to pass the bytes to the device unfiltered, so printer command bytes
        // arrive unchanged.
        QStringList args{QStringLiteral("-d"), printer, QStringLiteral("-o"), QStringLiteral("raw")};
        if (!documentName.isEmpty()) args << QStringLiteral("-t") << documentName;
        return RunLp(args, data);
    }

    void writeToPort(const QString& portName, const QByteArray& data) override {
        // OpenPortDevice may already throw; from here on the descriptor must be closed on every
        // path, hence the catch that closes and rethrows.
        const int fd = OpenPortDevice(portName, O_WRONLY);
        try {
            WriteAllToDevice(fd, data);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd); // a failed close is of no consequence for bytes already written to a device
    }

    void printText(const QStringList& lines) override {
        // Without -d the job goes to the default queue CUPS names.
        if (!RunLp({QStringLiteral("-o"), QStringLiteral("raw")}, TextJob(lines)))
            throw AppError(QStringLiteral("打印小票失败：没有默认打印机，或默认打印机不接受打印任务"));
    }

private:
    // The queue's device URI ("usb://…", "parallel:/dev/lp0"), which is what a port is to CUPS.
    static QString deviceUri(const QString& printer) {
        const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
        if (printer.isEmpty() || lpstat.isEmpty()) return {};
        QProcess p;
        p.start(lpstat, {QStringLiteral("-v"), printer});
        if (!p.waitForFinished(5000)) return {};
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        // Example: "device for Q1: parallel:/dev/lp0" gives "parallel:/dev/lp0". The split is at
        // the first colon followed by a space, so the URI's own colon stays, and only the first
        // line counts. The result is empty when lpstat is missing, too slow or prints no such
        // line.
        const int colon = out.indexOf(QStringLiteral(": "));
        return colon < 0 ? QString() : out.mid(colon + 2).section(QLatin1Char('\n'), 0, 0).trimmed();
    }
};

RealDevices g_real;
Devices* g_devices = nullptr;

} // namespace

QByteArray TextJob(const QStringList& lines) {
    QByteArray job;
    for (const QString& line : lines)
        job += ToGbk(line) + "\r\n";
    return job;
}

bool IsPortName(const QString& name) {
    return PortNumber(name, nullptr) > 0;
}

QString PortDevicePath(const QString& portName) {
    QString family;
    const int n = PortNumber(portName, &family);
    if (n == 0) throw AppError(QStringLiteral("端口名称无效: ") + portName);
    const IniFile ini(programFile(QStringLiteral("config.ini")));
    const QString set = ini.readString(QStringLiteral("PORTS"), portName.trimmed().toUpper());
    if (!set.isEmpty()) return set;
    // Ports count from 1 and devices from 0. Without a [PORTS] entry, USB002 gives /dev/usb/lp1,
    // LPT1 gives /dev/lp0 and COM3 gives /dev/ttyS2.
    if (family == QLatin1String("LPT")) return QStringLiteral("/dev/lp%1").arg(n - 1);
    if (family == QLatin1String("USB00")) return QStringLiteral("/dev/usb/lp%1").arg(n - 1);
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

int OpenPortDevice(const QString& portName, int accessFlags) {
    const QString path = PortDevicePath(portName);
    const QByteArray native = path.toLocal8Bit();
    // No O_CREAT and no O_TRUNC: a wrong setting must never create or empty a file.
    const int fd = ::open(native.constData(), accessFlags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // O_NONBLOCK keeps open and write from hanging on a device nobody serves. O_NOCTTY keeps a
    // serial port from becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out
    // of the lp and lpstat children.
    if (fd < 0) {
        const int err = errno;
        throw AppError(QStringLiteral("无法打开端口 %1 (%2): %3").arg(portName, path, SystemError(err)));
    }
    struct stat st;
    // A regular file, directory or pipe set in config.ini is refused here, and the descriptor is
    // closed first so it does not leak.
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        throw AppError(QStringLiteral("端口 %1 的路径 %2 不是设备").arg(portName, path));
    }
    return fd;
}

void WriteAllToDevice(int fd, const QByteArray& data, int timeoutMs) {
    const char* p = data.constData();
    qsizetype left = data.size();
    // Each partial write advances p. On EAGAIN the loop waits in poll until the device takes more,
    // at most timeoutMs per stall, so a slow but moving printer may take longer in total.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n > 0) {
            p += n;
            left -= n;
            continue;
        }
        // A write of 0 bytes makes no progress, so it counts as an I/O error rather than looping
        // forever.
        const int err = n < 0 ? errno : EIO;
        if (err == EINTR) continue;
        if (err != EAGAIN && err != EWOULDBLOCK)
            throw AppError(QStringLiteral("写入端口失败: ") + SystemError(err));
        pollfd pfd{fd, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, timeoutMs);
        if (ready == 0) throw AppError(QStringLiteral("写入端口超时"));
        if (ready < 0 && errno != EINTR)
            throw AppError(QStringLiteral("写入端口失败: ") + SystemError(errno));
    }
}

Devices& TheDevices() {
    return g_devices ? *g_devices : g_real;
}

void SetDevices(Devices* devices) {
    g_devices = devices;
}
