#include "platform/devicemodule.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <mutex>

#include "platform/modal.h"

namespace {

const DeviceModule* g_module = nullptr;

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
    for (const QString& path : ModuleCandidates()) {
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: its player and camera live to the end of the run.
        void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) continue;
        auto entry = reinterpret_cast<DeviceModuleEntry>(dlsym(library, kDeviceModuleEntry));
        if (entry && (g_module = entry(host))) return;
    }
}

} // namespace

const DeviceModule* Devices() {
    static std::once_flag once;
    std::call_once(once, Load);
    return g_module;
}
