#pragma once

#include <QString>

// Why a transfer failed, in words a shop's staff can act on (libcurl's own texts are English).
QString CurlFailureText(int curlCode);
