/*
 * Keeps the home and installation folders in two lazily filled globals and resolves shipped files
 * against them. While a global is empty, its getter fills it with the executable's folder. The
 * setters store absolute paths, so a relative folder is resolved against the current directory at
 * the time of the call.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

static QString g_programDir;
static QString g_installDir;

QString programDir() {
    if (g_programDir.isEmpty()) g_programDir = QCoreApplication::applicationDirPath();
    return g_programDir;
}

void setProgramDir(const QString& dir) { g_programDir = QDir(dir).absolutePath(); }

QString programFile(const QString& name) { return QDir(programDir()).filePath(name); }

QString installDir() {
    if (g_installDir.isEmpty()) g_installDir = QCoreApplication::applicationDirPath();
    return g_installDir;
}

void setInstallDir(const QString& dir) { g_installDir = QDir(dir).absolutePath(); }

ShippedFile FindShippedFile(const QString& name) {
    ShippedFile f;
    f.userCopy = programFile(name);
    const QString installed = QDir(installDir()).filePath(name);
    // The first existing file wins: the user's copy, then the installation, then the built-in
    // resource. If none exists, path stays at the installation's location and exists stays false.
    for (const QString& candidate : {f.userCopy, installed, QStringLiteral(":/") + name}) {
        if (QFileInfo(candidate).isFile()) {
            f.path = candidate;
            f.exists = true;
            return f;
        }
    }
    f.path = installed;
    return f;
}
