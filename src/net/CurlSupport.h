// What every libcurl handle of the process shares, the download engine's and the web-log
// client's: one global set-up per process and the limits that keep a transfer to web
// pages and files over http and https with TLS verification on.
#pragma once

#include <curl/curl.h>

#include <string>

namespace qm {

// Runs libcurl's global set-up once, before the first handle is made on any thread.
void ensureCurlReady();

// Restricts the handle to http and https (redirects included, at most a few hops where the
// caller follows them), keeps
// TLS verification on with the extra CA file when one is given, and keeps timeouts from
// raising signals in a threaded process. CURLE_OK or the first failing option's code.
CURLcode applyTransferLimits(CURL* handle, const std::string& caFile);

}  // namespace qm
