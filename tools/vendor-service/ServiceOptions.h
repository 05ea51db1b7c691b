// Command-line options of the vendor-service.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendor {

struct ServiceOptions {
  std::string host = "127.0.0.1";
  int port = 18080;                       // 0: the system picks a free port
  std::string filesDir = ".";             // installers served under "/downloads/extra/"
  std::string installerName = "kestrelio_setup.exe";  // the file the product record names
  std::uint64_t rateBytesPerSecond = 0;   // per response body of a served file; 0: no limit
  std::string hitsFile;                   // where analytics hits are appended; empty: none
  std::string country = "New Zealand";    // what the geolocation answers
  std::string city = "Auckland";
  int threads = 32;                       // enough for a ten-worker download plus probes
  bool quiet = false;
};

struct OptionsResult {
  std::optional<ServiceOptions> options;  // empty when the command line is wrong or --help
  std::string message;                    // the error, or the usage text for --help
  bool help = false;
};

OptionsResult parseServiceOptions(const std::vector<std::string>& args);

std::string usageText();

}  // namespace vendor
