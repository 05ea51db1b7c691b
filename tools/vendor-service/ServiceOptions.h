// Command-line options of the vendor-service.
#pragma once

#include <cstddef>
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
  // The address the service's answers point clients at ("http://name:port", no trailing
  // slash); empty: the bound address (127.0.0.1 when bound to every interface). Never
  // taken from a request, whose Host header any client can write.
  std::string publicBase;
  std::uint64_t maxBodyBytes = 1024 * 1024;  // a larger request body is answered 413
  std::size_t maxUsers = 10000;              // user ids remembered; the oldest go first
  bool quiet = false;
};

struct OptionsResult {
  std::optional<ServiceOptions> options;  // empty when the command line is wrong or --help
  std::string message;                    // the error, or the usage text for --help
  bool help = false;
};

OptionsResult parseServiceOptions(const std::vector<std::string>& args);

// An http or https address fit to put before our paths in an answer (XML, HTML, plain
// text): a host after the scheme, no blank, control character, quote, angle bracket,
// backslash, query or fragment, no trailing slash.
bool isPublicBase(const std::string& base);

std::string usageText();

}  // namespace vendor
