/*
 * Opens the cash drawer by sending its pulse bytes to a printer, a port or both, as the settings
 * row directs. The bytes pass through display_text on the way.
 */
#include "rules/cashdrawer.h"

#include "platform/devices.h"
#include "platform/errors.h"
#include "rules/settings.h"

QByteArray CashDrawerPulse() {
    return QByteArray("\x1B\x70\x00\x3C\xFF", 5);
}

void OpenCashDrawer(Connection& con) {
    const bool toPrinter = JbszFlag(con, QStringLiteral("QIANXIANGJIEKOUONE"));
    const bool toPort = JbszFlag(con, QStringLiteral("QIANXIANGJIEKOUTWO"));
    const QString printer = JbszValue(con, QStringLiteral("DAYINJI")).asString();
    const QString port = JbszValue(con, QStringLiteral("QIANXIANGJIEKOU")).asString();
    // Both settings are read before anything is sent, and the printer's result is discarded.
    display_text = CashDrawerPulse();
    if (toPrinter) SendRawToPrinter(printer, QString(), display_text);
    if (toPort) SendToPort(port);
}

bool SendRawToPrinter(const QString& printer, const QString& documentName, const QByteArray& data) {
    return TheDevices().sendRawToPrinter(printer, documentName, data);
}

bool SendToPort(const QString& port) {
    display_text = CashDrawerPulse();
    try {
        // The port name is trimmed. A write failure is rethrown with the explanatory message in
        // front of its reason.
        TheDevices().writeToPort(port.trimmed(), display_text);
    } catch (const AppError& e) {
        throw AppError(
            QStringLiteral(
                "[OpenMoneyBox]开钱箱出错！请检查连接，没有钱箱请将系统设置的“钱箱接口”选择成空的。") +
            QLatin1Char('\r') + e.message());
    }
    return true;
}
