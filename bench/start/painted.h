#pragma once

class QApplication;

// For the start benchmark's children: once the window named "t_login" has been painted, on the next event of
// any kind, prints "painted <CLOCK_MONOTONIC in ns> <the process's CPU time in ns>" on standard output and ends
// the process at once.
void ReportLoginPainted(QApplication& app);
