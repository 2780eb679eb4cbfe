#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

class Connection;

// The pole display facing the customer: a lamp names what the number is, the number follows.
enum class DisplayLamp { None = 0, Price = 1, Total = 2, Received = 3, Change = 4 };

// ESC "s" and the lamp's digit.
QByteArray DisplayLampCommand(DisplayLamp lamp);
// ESC "QA", the number text, CR.
QByteArray DisplayNumberCommand(const QString& number);

// Keeps the command as the last one sent (display_text) and sends it. A display that is not open takes
// nothing, and nothing is said.
void SendToDisplay(const QByteArray& command);
// One announcement: the lamp, then the number.
void ShowOnDisplay(DisplayLamp lamp, const QString& number);
// The idle state, at the counter's opening and after a checkout: no lamp, "0.00".
void ShowDisplayIdle();

// Port number (1 to 6) and baud rate for "COM1"…"COM6" and "2400" or "9600"; nothing for other texts.
std::optional<std::pair<int, int>> DisplayPortSettings(const QString& port, const QString& baud);
// Opens the display when the settings row has it enabled (QIYONGGUXIAN, GUXIANJIEKOU, BOTELV).
void OpenCustomerDisplay(Connection& con);
void CloseCustomerDisplay();
