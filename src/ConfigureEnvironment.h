// What the product record needs from its surroundings: the machine's architecture, the
// built-in installer hosts, its web-log object and the folder of its trace.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qm {

class IWebLog;

// Hosts of the built-in addresses that replace the layout's on a 64-bit machine.
struct BuiltInInstallerHosts {
  std::string mirror;      // plain HTTP, the "dl." mirror
  std::string main;        // HTTPS download host of the maker's main domain
  std::string second;      // ... of the maker's second domain
  std::string otherProduct;  // ... of the other product's own domain
  static BuiltInInstallerHosts fromSettings();
};

// What the record needs from its surroundings; the defaults are the real machine and the
// build's settings, tests hand in their own.
struct ConfigureEnvironment {
  std::function<bool()> isWow64;
  BuiltInInstallerHosts hosts = BuiltInInstallerHosts::fromSettings();
  // Makes the record's own web-log object (the downloader-information query goes through
  // it). Null: the record has no service to ask.
  std::function<std::unique_ptr<IWebLog>()> makeWebLog;
  // Folder of the downloader-information trace (the user's temporary folder).
  std::string traceFolder;
  static ConfigureEnvironment defaults();
};

}  // namespace qm
