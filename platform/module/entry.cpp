/*
 * The module's exported entry point: it keeps a copy of the host and returns a static table of the
 * module's functions.
 */
#include "platform/module/module.h"

namespace {

DeviceHost g_host{};

} // namespace

// Before the entry point runs, this is a value-initialised host.
const DeviceHost& Host() {
    return g_host;
}

extern "C" Q_DECL_EXPORT const DeviceModule* ygt_device_module(const DeviceHost& host) {
    static const DeviceModule module{&ModuleWaveOutput, &ModuleCamera, &ModuleHttpGet, &ModuleSendMail};
    g_host = host;
    return &module;
}
