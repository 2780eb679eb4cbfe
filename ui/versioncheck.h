#pragma once

#include <QString>

// The program's version: set again when the main window is created; the about box and the version check read
// them.
inline QString version_no = QStringLiteral("180");
inline QString version_text = QStringLiteral(" Ver 1.8.0");

// The version check of the log-in dialog and of the system tools: fetches ygtupdate.txt from the update
// server and compares it with version_no; thanks is the closing line of the up-to-date message.
void CheckForNewVersion(const QString& thanks);

// What a failed exchange with the vendor's servers adds to its message: the cause on a line of its own.
QString FailureCause(const QString& cause);
