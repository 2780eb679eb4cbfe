#pragma once

#include <QString>

// The program folder: the executable's folder unless the command line (--home DIR) or a test names another.
// config.ini, the database file, prints/, sound/, Layout/ and output.txt live there.
QString programDir();
void setProgramDir(const QString& dir);
QString programFile(const QString& name);
