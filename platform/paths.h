#pragma once

#include <QFileDevice>
#include <QString>

// The program folder: the executable's folder unless the command line (--home DIR) or a test names another.
// config.ini, the database file, prints/, sound/, Layout/ and output.txt live there.
QString programDir();
void setProgramDir(const QString& dir);
QString programFile(const QString& name);

// Files that hold the shop's data (the database and its side files, config.ini, output.txt, backups and their
// temporary files) are created readable by their owner only, and folders made for them likewise.
inline constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
