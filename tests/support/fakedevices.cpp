/*
 * Recording fakes for the printers, ports, customer display and sound player, plus a
 * pseudo-terminal a test can use as a real port device. The fakes append each request to public
 * lists and fail or throw only when the test sets the matching field. PseudoTerminal pairs a
 * master with a raw slave and collects what is written to the slave.
 */
#include "support/fakedevices.h"

#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "platform/errors.h"

PrinterDetails FakeDevices::choosePrinter(QWidget*) {
    ++dialogs;
    return dialogAnswer;
}

bool FakeDevices::sendRawToPrinter(const QString& printer, const QString& documentName,
                                   const QByteArray& data) {
    // Recorded before the name check, so calls also lists the attempts that fail.
    calls << QStringLiteral("printer:") + printer;
    if (!printers.contains(printer)) return false;
    rawJobs.append({printer, documentName, data});
    return true;
}

void FakeDevices::writeToPort(const QString& portName, const QByteArray& data) {
    calls << QStringLiteral("port:") + portName;
    // An invalid port name throws before portError is checked, and nothing is appended to
    // portWrites.
    if (!IsPortName(portName)) throw AppError(QStringLiteral("端口名称无效: ") + portName);
    if (!portError.isEmpty()) throw AppError(portError);
    portWrites.append({portName, data});
}

void FakeDevices::printText(const QStringList& lines) {
    calls << QStringLiteral("text");
    if (!textPrinterError.isEmpty()) throw AppError(textPrinterError);
    textJobs.append(lines);
}

bool FakeDisplay::init(int port, int baud) {
    inits.append({port, baud});
    return true;
}

bool FakeDisplay::send(const QByteArray& bytes) {
    sends.append(bytes);
    return true;
}

QStringList FakeSound::playedNames() const {
    QStringList names;
    for (const QString& p : played)
        names << QFileInfo(p).fileName();
    return names;
}

bool FakeSound::play(const QString& path) {
    // A missing file returns false and leaves played and playing unchanged.
    if (!QFileInfo::exists(path)) return false;
    played << path;
    playing = true;
    return true;
}

bool FakeSound::playAndWait(const QString& path) {
    if (!QFileInfo::exists(path)) return false;
    playedAndWaited << path;
    return true;
}

PseudoTerminal::PseudoTerminal() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // Any failure leaves ok() false, and the destructor closes only the descriptors that were
    // opened.
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return;
    m_path = QString::fromLocal8Bit(::ptsname(m_master));
    m_slave = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (m_slave < 0) return;
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
}

PseudoTerminal::~PseudoTerminal() {
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
}

QByteArray PseudoTerminal::read(int timeoutMs) {
    QByteArray out;
    if (m_master < 0) return out;
    for (;;) {
        pollfd pfd{m_master, POLLIN, 0};
        // Only the first wait uses timeoutMs and later waits are 50 ms, so with a 500 ms timeout
        // and one burst at 100 ms, read returns about 50 ms after the burst ends.
        if (::poll(&pfd, 1, out.isEmpty() ? timeoutMs : 50) <= 0) break;
        char buf[256];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, n);
    }
    return out;
}
