/*
 * Opens web addresses by starting xdg-open through the given launcher after isWebAddress has
 * checked the scheme, and creates folder trees with std::filesystem.
 */
#include "Shell.h"

#include <filesystem>
#include <system_error>

#include "AsciiCase.h"
#include "ProcessLaunch.h"

namespace fs = std::filesystem;

namespace qm::platform {

bool isWebAddress(const std::string& url) {
  auto startsWithIgnoringCase = [&](const std::string& prefix) {
    return url.size() > prefix.size() && startsWithIgnoringAsciiCase(url, prefix);
  };
  return startsWithIgnoringCase("http://") || startsWithIgnoringCase("https://");
}

XdgUrlOpener::XdgUrlOpener(IProcessLauncher& launcher, std::string program)
    : launcher_(launcher), program_(std::move(program)) {}

bool XdgUrlOpener::openUrl(const std::string& url) {
  if (!isWebAddress(url)) return false;
  LaunchRequest request;
  request.program = program_;
  request.arguments = {url};
  request.searchPath = true;
  int error = 0;
  // The returned process is dropped: it goes on by itself and is collected when it ends.
  return launcher_.start(request, &error) != nullptr;
}

bool createFolderWithParents(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // The error is ignored; the directory check afterwards decides, so a folder that already exists
  // gives true.
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

}  // namespace qm::platform
