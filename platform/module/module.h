#pragma once

#include "platform/devicemodule.h"

// Inside the devices module: its parts, and what the program gave it.
WaveOutput* ModuleWaveOutput();
Camera* ModuleCamera();
CurlOutcome ModuleHttpGet(const QByteArray& url, int timeoutSeconds, qint64 maxBytes);
CurlOutcome ModuleSendMail(const SmtpTransfer& transfer);
const DeviceHost& Host();
