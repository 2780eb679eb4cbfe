#pragma once

#include <QByteArray>
#include <QString>

class Connection;

// The counter's last command to the customer display; the drawer pulse passes through it while it is sent.
inline QByteArray display_text;

// ESC p 0 60 255: pulse on drawer pin 2, 120 ms on, 510 ms off. Sent whole, the zero byte included.
QByteArray CashDrawerPulse();

// Sends the pulse where the settings row says the drawer hangs: as a raw job to the printer DAYINJI when
// QIANXIANGJIEKOUONE is on (a failure there is ignored), to the port QIANXIANGJIEKOU when
// QIANXIANGJIEKOUTWO is on (a failure there throws, so a posting around it rolls back).
void OpenCashDrawer(Connection& con);

// One raw job to the named printer; false when the printer is unknown or the job failed.
bool SendRawToPrinter(const QString& printer, const QString& documentName, const QByteArray& data);

// Writes the pulse to a port ("LPT1"…"LPT6", "USB001"…"USB006"); true when written. Throws AppError
// "[OpenMoneyBox]开钱箱出错！…" + CR + the reason otherwise.
bool SendToPort(const QString& port);
