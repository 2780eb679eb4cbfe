#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/devices.h"
#include "platform/serialport.h"
#include "platform/sound.h"

// Recording stand-ins for the devices. Each installs itself while it lives.

class FakeDevices : public Devices {
public:
    FakeDevices() { SetDevices(this); }
    ~FakeDevices() override { SetDevices(nullptr); }

    struct RawJob {
        QString printer;
        QString document;
        QByteArray data;
    };
    struct PortWrite {
        QString port;
        QByteArray data;
    };

    QStringList printers;        // installed; raw jobs to other names fail
    PrinterDetails dialogAnswer; // what the print dialog returns (empty name: cancelled)
    QString portError;           // when set, every port write throws it
    QString textPrinterError;    // when set, every plain-text job throws it
    QList<RawJob> rawJobs;
    QList<PortWrite> portWrites;
    QList<QStringList> textJobs; // plain-text jobs on the default printer
    QStringList calls; // "printer:<name>", "port:<name>" and "text" in the order they came
    int dialogs = 0;

    QStringList printerNames() override { return printers; }
    PrinterDetails choosePrinter(QWidget* parent) override;
    bool sendRawToPrinter(const QString& printer, const QString& documentName,
                          const QByteArray& data) override;
    void writeToPort(const QString& portName, const QByteArray& data) override;
    void printText(const QStringList& lines) override;
};

class FakeDisplay : public CustomerDisplay {
public:
    FakeDisplay() { SetCustomerDisplay(this); }
    ~FakeDisplay() override { SetCustomerDisplay(nullptr); }

    QList<QPair<int, int>> inits; // port, baud
    QList<QByteArray> sends;
    int resets = 0;

    bool init(int port, int baud) override;
    bool send(const QByteArray& bytes) override;
    void reset() override { ++resets; }
};

// Plays nothing; a file plays when it exists, and keeps playing until finish().
class FakeSound : public SoundPlayer {
public:
    FakeSound() { SetSoundPlayer(this); }
    ~FakeSound() override { SetSoundPlayer(nullptr); }

    QStringList played; // full paths, in order
    QStringList playedAndWaited;
    int pausedMs = 0;
    bool playing = false;

    // File names of what was played, without folder.
    QStringList playedNames() const;
    void finish() { playing = false; }

    bool play(const QString& path) override;
    bool stopped() const override { return !playing; }
    bool playAndWait(const QString& path) override;
    void pause(int ms) override { pausedMs += ms; }
};

// A pseudo-terminal whose slave end stands in for a port device (a character device, as /dev/lp0 is);
// the test reads what arrived at the master end. The slave is kept open and raw, so bytes pass unchanged.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return m_master >= 0 && m_slave >= 0; }
    QString slavePath() const { return m_path; }
    int slaveFd() const { return m_slave; }
    // Everything that arrives within the time.
    QByteArray read(int timeoutMs = 500);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};
