/*
 * Builds the pole display's escape commands and sends them over the serial port. ShowOnDisplay
 * sends a lamp command and then a number command, each through SendToDisplay, which records it in
 * display_text before com_send. OpenCustomerDisplay reads the settings row and opens the port only
 * when the display is enabled and DisplayPortSettings accepts the port and baud texts.
 */
#include "rules/customerdisplay.h"

#include "platform/serialport.h"
#include "rules/cashdrawer.h"
#include "rules/settings.h"

QByteArray DisplayLampCommand(DisplayLamp lamp) {
    // The lamp's enum value is added to '0', so Change (4) sends ESC "s4".
    return QByteArray("\x1Bs") + char('0' + int(lamp));
}

QByteArray DisplayNumberCommand(const QString& number) {
    return QByteArray("\x1BQA") + number.toLatin1() + '\r';
}

void SendToDisplay(const QByteArray& command) {
    display_text = command;
    com_send(display_text.constData(), int(display_text.size()));
}

void ShowOnDisplay(DisplayLamp lamp, const QString& number) {
    SendToDisplay(DisplayLampCommand(lamp));
    SendToDisplay(DisplayNumberCommand(number));
}

void ShowDisplayIdle() { ShowOnDisplay(DisplayLamp::None, QStringLiteral("0.00")); }

std::optional<std::pair<int, int>> DisplayPortSettings(const QString& port, const QString& baud) {
    const QString p = port.trimmed();
    const QString b = baud.trimmed();
    // Example: " COM3 " trims to "COM3" and passes, while "COM7" or "COM10" is refused.
    if (p.size() != 4 || !p.startsWith(QLatin1String("COM")) || p[3] < QLatin1Char('1') || p[3] > QLatin1Char('6'))
        return std::nullopt;
    if (b != QLatin1String("2400") && b != QLatin1String("9600")) return std::nullopt;
    // '3' minus '0' gives 3, so " COM3 " with "9600" yields {3, 9600}.
    return std::pair{p[3].unicode() - '0', b.toInt()};
}

void OpenCustomerDisplay(Connection& con) {
    // A disabled display returns before the port settings are read. Bad settings leave the port
    // closed without a message.
    if (!JbszValue(con, QStringLiteral("QIYONGGUXIAN")).asBoolean()) return;
    const auto settings = DisplayPortSettings(JbszValue(con, QStringLiteral("GUXIANJIEKOU")).asString(),
                                              JbszValue(con, QStringLiteral("BOTELV")).asString());
    if (settings) com_init(settings->first, settings->second);
}

void CloseCustomerDisplay() { com_rest(); }
