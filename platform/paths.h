#pragma once

#include <QFileDevice>
#include <QString>

// The home folder: the executable's folder unless the command line (--home DIR) or a test names another.
// config.ini, the database file, the user's own templates (prints/), Layout/ and output.txt live there.
QString programDir();
void setProgramDir(const QString& dir);
QString programFile(const QString& name);

// Where the program is installed: the executable's folder, where the build copies the shipped files. Tests
// point it at the shipped files' sources.
QString installDir();
void setInstallDir(const QString& dir);

// A file the program ships (prints/ templates, help.html, sound/), named relative to the installation
// ("prints/购进入库.frf"). It is read from the user's own copy in the home folder when there is one (a
// template designed with 报表设计), else from the installation, else from the copy built into the program
// (":/" + name). When none exists, path is where the installation should hold it, so a message can name it.
struct ShippedFile {
    QString path;     // where to read it
    QString userCopy; // where the user's own copy goes
    bool exists = false;
};
ShippedFile FindShippedFile(const QString& name);

// Files that hold the shop's data (the database and its side files, config.ini, output.txt, backups and their
// temporary files) are created readable by their owner only, and folders made for them likewise.
inline constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
