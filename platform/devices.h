#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

// Port names the program knows: "LPT1"…"LPT6", "USB001"…"USB006", "COM1"…"COM6". Anything else is refused.
bool IsPortName(const QString& name);

// The Linux device behind a port name: config.ini [PORTS] <name> when set, else /dev/lp0…, /dev/usb/lp0…,
// /dev/ttyS0…. Throws AppError for a name that is no port.
QString PortDevicePath(const QString& portName);

// Opens the device of a port without ever creating or truncating a file: anything that is not a character
// device is refused. The descriptor is non-blocking; the caller closes it. Throws AppError.
int OpenPortDevice(const QString& portName, int accessFlags);

// Writes every byte, waiting for a slow device at most timeoutMs each time it stalls. Throws AppError.
void WriteAllToDevice(int fd, const QByteArray& data, int timeoutMs = 5000);

// A plain-text job: each line in GBK ended with CR LF and nothing else, so a receipt printer on a raw queue
// prints the receipt as its lines and feed lines lay it out.
QByteArray TextJob(const QStringList& lines);

// What the print dialog tells about the chosen printer.
struct PrinterDetails {
    QString name;
    QString port; // the queue's device, e.g. "usb://…" or "parallel:/dev/lp0"
};

// Printers and port devices. Tests install a recording fake.
class Devices {
public:
    virtual ~Devices() = default;
    // Names of the installed printers (CUPS queues).
    virtual QStringList printerNames() = 0;
    // Runs the print dialog; an empty name when the user cancelled.
    virtual PrinterDetails choosePrinter(QWidget* parent) = 0;
    // One raw job of exactly these bytes; false when the queue is unknown or the job was not accepted.
    virtual bool sendRawToPrinter(const QString& printer, const QString& documentName,
                                  const QByteArray& data) = 0;
    // Throws AppError with the reason when the name is refused or the device cannot be written.
    virtual void writeToPort(const QString& portName, const QByteArray& data) = 0;
    // One plain-text job on the default printer, a printed line per line: TextJob's bytes as a raw job on
    // the default CUPS queue. Throws AppError when there is no default printer or the job fails.
    virtual void printText(const QStringList& lines) = 0;
};

Devices& TheDevices();
void SetDevices(Devices* devices); // tests; nullptr restores the real devices
