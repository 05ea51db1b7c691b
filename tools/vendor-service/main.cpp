// vendor-service: serves the maker's services locally for the demo and the tests.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ServiceOptions.h"
#include "VendorServer.h"

// Parses the arguments after the program name, then checks them, the served folder and the socket
// in turn: help exits 0, bad options or a missing folder exit 2, a failed start exits 1, and
// otherwise it serves until run() returns, exiting 0 only if it succeeded.
int main(int argc, char** argv) {
  const auto parsed = vendor::parseServiceOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.help) {
    std::cout << parsed.message;
    return 0;
  }
  if (!parsed.options) {
    std::cerr << "vendor-service: " << parsed.message << "\n" << vendor::usageText();
    return 2;
  }
  if (!std::filesystem::is_directory(parsed.options->filesDir)) {
    std::cerr << "vendor-service: not a folder: " << parsed.options->filesDir << "\n";
    return 2;
  }
  vendor::VendorServer server(*parsed.options);
  if (!server.start()) {
    std::cerr << "vendor-service: " << server.error() << "\n";
    return 1;
  }
  // std::endl flushes, so the address is written out before run() starts serving.
  std::cout << "listening on " << server.baseUrl() << std::endl;
  return server.run() ? 0 : 1;
}
