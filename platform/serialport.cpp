/*
 * Drives the customer display over a serial line. com_init, com_send and com_rest forward to
 * TheCustomerDisplay(), which is the display given to SetCustomerDisplay or else the file-scope
 * SerialDisplay. SerialDisplay owns one descriptor: init opens it and sets it raw, while reset,
 * the destructor and any later init close it. After a failed init no port is open, and send
 * returns false.
 */
#include "platform/serialport.h"

#include <QString>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/devices.h"
#include "platform/errors.h"

namespace {

// Only these five rates map to termios speeds. Any other, such as 115200, gives 0, and init
// refuses it before it opens the device.
speed_t Speed(int baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    default:
        return 0;
    }
}

class SerialDisplay : public CustomerDisplay {
public:
    ~SerialDisplay() override { reset(); }

    bool init(int port, int baud) override {
        reset();
        const speed_t speed = Speed(baud);
        if (port < 1 || port > 6 || speed == 0) return false;
        int fd = -1;
        try {
            fd = OpenPortDevice(QStringLiteral("COM%1").arg(port), O_RDWR);
        } catch (const AppError&) {
            return false;
        }
        termios tio{};
        if (::tcgetattr(fd, &tio) != 0) {
            ::close(fd);
            return false;
        }
        ::cfmakeraw(&tio);
        // cfmakeraw has already switched off echo and line editing. These flags then set 8 data
        // bits, no parity, one stop bit and no hardware flow control, and CLOCAL makes the port
        // ignore the modem control lines.
        tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
        if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
            ::close(fd);
            return false;
        }
        // The descriptor is kept only after both termios calls succeed. Each earlier failure
        // closes fd itself.
        m_fd = fd;
        return true;
    }

    bool send(const QByteArray& bytes) override {
        if (m_fd < 0) return false;
        try {
            WriteAllToDevice(m_fd, bytes, 1000);
        } catch (const AppError&) {
            return false;
        }
        return true;
    }

    void reset() override {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

SerialDisplay g_serial;
CustomerDisplay* g_display = nullptr;

} // namespace

CustomerDisplay& TheCustomerDisplay() {
    return g_display ? *g_display : g_serial;
}

void SetCustomerDisplay(CustomerDisplay* display) {
    g_display = display;
}

int com_init(int port, int baud) {
    return TheCustomerDisplay().init(port, baud) ? 1 : 0;
}

int com_send(const char* text, int length) {
    // Null text or a negative length returns 0 without reaching the display. A length of 0 sends
    // an empty array.
    if (!text || length < 0) return 0;
    return TheCustomerDisplay().send(QByteArray(text, length)) ? 1 : 0;
}

int com_rest() {
    TheCustomerDisplay().reset();
    return 1;
}
