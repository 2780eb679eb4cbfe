#pragma once

#include <functional>

class QApplication;
class QString;

// The program: splash, main window, data module, then the event loop, whose first turn shows the main window
// and with it the log-in; on a first start the delivered database is written once the log-in has been painted.
// started runs once the application exists, before anything is shown. Returns the program's exit code.
int RunProgram(int& argc, char** argv, const std::function<void(QApplication&)>& started = {});

// Runs work once, on the event loop's next turn after the window with this object name was first painted.
void RunAfterFirstPaint(const QString& window, std::function<void()> work);
