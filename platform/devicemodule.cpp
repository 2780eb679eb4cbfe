#include "platform/devicemodule.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <mutex>

#include "platform/modal.h"

namespace {

const DeviceModule* g_module = nullptr;
QString g_error;

// Beside the program file, as installed; else where the build put it, for the tests and benchmarks that run
// from folders of their own.
QStringList ModuleCandidates() {
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    QStringList paths{QDir(programFolder).filePath(QLatin1String(kDeviceModuleFile))};
#ifdef DEVICE_MODULE_BUILD_DIR
    paths << QDir(QStringLiteral(DEVICE_MODULE_BUILD_DIR)).filePath(QLatin1String(kDeviceModuleFile));
#endif
    return paths;
}

void Load() {
    static const DeviceHost host{&ShowModal};
    QStringList errors;
    for (const QString& path : ModuleCandidates()) {
        if (!QFileInfo::exists(path)) continue;
        void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            errors << QString::fromLocal8Bit(dlerror());
            continue;
        }
        // Never unloaded: its player and camera live to the end of the run.
        auto entry = reinterpret_cast<DeviceModuleEntry>(dlsym(library, kDeviceModuleEntry));
        if (entry && (g_module = entry(host))) return;
        errors << path + QStringLiteral(": no entry point");
    }
    g_error = errors.isEmpty() ? QStringLiteral("%1 not found").arg(QLatin1String(kDeviceModuleFile))
                               : errors.join(QLatin1Char('\n'));
}

} // namespace

const DeviceModule* Devices() {
    static std::once_flag once;
    std::call_once(once, Load);
    return g_module;
}

QString DeviceModuleError() {
    Devices();
    return g_error;
}
