#pragma once

#include <functional>

class QApplication;

// The program: splash, main window, data module, the delivered database on a first start, then the event
// loop, whose first turn shows the main window and with it the log-in. started runs once the application
// exists, before anything is shown. Returns the program's exit code.
int RunProgram(int& argc, char** argv, const std::function<void(QApplication&)>& started = {});
