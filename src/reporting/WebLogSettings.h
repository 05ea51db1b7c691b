// Where the web-log client sends its requests, and how long it waits for them.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace qm {

struct WebLogSettings {
  std::string defaultLogServer;     // base address used until discovery names another
  std::string logServerListUrl;     // ".../downloads/service/softwarelog.txt"
  std::string geolocationUrl;       // ".../csv"
  std::string analyticsCollectUrl;  // ".../collect"
  std::string caFile;               // extra CA bundle for TLS; empty: the system's
  // Folder of the analytics poster's cookie file "cloud"; empty: the current folder, where
  // the Setup keeps it.
  std::string cookieFolder;

  // The cookie file's path: "cloud" inside cookieFolder.
  std::string cookieFile() const;

  // The build's hosts (qm/settings.h).
  static WebLogSettings fromBuild();
  // Every service under one base address, as the tests and the vendor stand-in serve them.
  static WebLogSettings underBase(const std::string& base);
};

// The largest page answer taken: every answer of the services is a few kilobytes, and an
// endless one must not fill the memory.
inline constexpr size_t kMaxPageAnswerBytes = 1 << 20;

struct WebLogTimings {
  // The page requests (GET).
  std::chrono::milliseconds getConnectTimeout{6000};
  // How long a page request may go without receiving anything.
  std::chrono::milliseconds getReceiveTimeout{6000};
  // How long a page request may take in all: a service that trickles a byte now and then
  // would otherwise hold the Setup's start for ever.
  std::chrono::milliseconds getTotalTimeout{30000};
  // The analytics post.
  std::chrono::milliseconds postConnectTimeout{15000};
  std::chrono::milliseconds postTotalTimeout{20000};
};

}  // namespace qm
