#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>

static QString g_programDir;

QString programDir() {
    if (g_programDir.isEmpty()) g_programDir = QCoreApplication::applicationDirPath();
    return g_programDir;
}

void setProgramDir(const QString& dir) { g_programDir = QDir(dir).absolutePath(); }

QString programFile(const QString& name) { return QDir(programDir()).filePath(name); }
