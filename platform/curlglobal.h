#pragma once

// libcurl's global set-up, done once for the program before the first transfer.
void CurlGlobalInit();
