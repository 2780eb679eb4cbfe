#pragma once

#include <QByteArray>

// The customer display on a serial port, with the three calls the counter makes of it. Results are for
// whoever wants them; the program's callers ignore them.
class CustomerDisplay {
public:
    virtual ~CustomerDisplay() = default;
    // Opens port "COM<port>" (1 to 6) at the baud rate, 8 data bits, no parity, one stop bit.
    virtual bool init(int port, int baud) = 0;
    // Sends one command; with no port open the bytes go nowhere.
    virtual bool send(const QByteArray& bytes) = 0;
    // Releases the port.
    virtual void reset() = 0;
};

CustomerDisplay& TheCustomerDisplay();
void SetCustomerDisplay(CustomerDisplay* display); // tests; nullptr restores the serial port

// The display library's calls: 1 for success, 0 for failure.
int com_init(int port, int baud);
int com_send(const char* text, int length);
int com_rest();
