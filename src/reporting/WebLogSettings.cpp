/*
 * Builds the client's service addresses. fromBuild takes each host from qm/settings.h, while
 * underBase puts every service under one base; both append the same fixed paths and take the CA
 * file from the build settings.
 */
#include "WebLogSettings.h"

#include "qm/settings.h"

namespace qm {

namespace {
constexpr const char* kServerListPath = "/downloads/service/softwarelog.txt";
constexpr const char* kGeolocationPath = "/csv";
constexpr const char* kCollectPath = "/collect";
constexpr const char* kCookieFileName = "cloud";
}  // namespace

std::string WebLogSettings::cookieFile() const {
  if (cookieFolder.empty()) return kCookieFileName;
  // A trailing slash is not doubled: "/tmp" and "/tmp/" both give "/tmp/cloud", and an empty
  // folder gives the bare name.
  return cookieFolder + (cookieFolder.back() == '/' ? "" : "/") + kCookieFileName;
}

WebLogSettings WebLogSettings::fromBuild() {
  WebLogSettings settings;
  settings.defaultLogServer = settings::kWebLogHost;
  settings.logServerListUrl = std::string(settings::kWebLogServerListHost) + kServerListPath;
  settings.geolocationUrl = std::string(settings::kGeolocationHost) + kGeolocationPath;
  settings.analyticsCollectUrl = std::string(settings::kAnalyticsHost) + kCollectPath;
  settings.caFile = settings::kCaFile;
  return settings;
}

WebLogSettings WebLogSettings::underBase(const std::string& base) {
  WebLogSettings settings;
  settings.defaultLogServer = base;
  settings.logServerListUrl = base + kServerListPath;
  settings.geolocationUrl = base + kGeolocationPath;
  settings.analyticsCollectUrl = base + kCollectPath;
  settings.caFile = settings::kCaFile;
  return settings;
}

}  // namespace qm
