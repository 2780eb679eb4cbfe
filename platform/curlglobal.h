#pragma once

#include <QString>

// libcurl's global set-up, done once for the program before the first transfer.
void CurlGlobalInit();

// Why a transfer failed, in words a shop's staff can act on (libcurl's own texts are English).
QString CurlFailureText(int curlCode);
