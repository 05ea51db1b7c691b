/*
 * Derives the Setup's folders and file names from the environment and the download address.
 * prepareWorkFolder joins tempFolder with workFolderName and passes them to privateFolder, which
 * decides whether that folder is used or replaced.
 */
#include "Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "PrivateFolder.h"

namespace fs = std::filesystem;

namespace qm::platform {

namespace {

std::string withTrailingSlash(std::string path) {
  // An empty path becomes "/".
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The text after the last '/' of an address.
std::string lastSegment(const std::string& url) {
  auto slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

}  // namespace

std::string tempFolder() {
  std::error_code ec;
  // TMPDIR is used only when it is set, non-empty and names an existing folder; otherwise, or when
  // it cannot be canonicalised, the code falls back to /tmp.
  if (const char* env = std::getenv("TMPDIR"); env && *env && fs::is_directory(env, ec)) {
    auto canonical = fs::canonical(env, ec);
    if (!ec) return withTrailingSlash(canonical.string());
  }
  auto canonical = fs::canonical("/tmp", ec);
  // If even /tmp cannot be canonicalised, the literal "/tmp/" is returned.
  return withTrailingSlash(ec ? std::string("/tmp") : canonical.string());
}

std::string programFilesFolder() {
  if (geteuid() == 0) return "/opt";
  const char* home = std::getenv("HOME");
  std::string base = (home && *home) ? home : "/tmp";
  return (fs::path(base) / ".local" / "opt").string();
}

std::string workFolderName(const std::string& downloadUrl, const std::string& softwareName) {
  std::string segment = lastSegment(downloadUrl);
  // The name is cut at the first dot, so a last segment "QSetup.1.2.tar" gives "QSetup". A segment
  // that starts with '.', or an address ending in '/', leaves nothing, and the product name is
  // used instead.
  std::string name = segment.substr(0, segment.find('.'));
  return name.empty() ? softwareName : name;
}

std::string prepareWorkFolder(const std::string& downloadUrl, const std::string& softwareName) {
  return privateFolder(tempFolder(), workFolderName(downloadUrl, softwareName));
}

bool isSafeFileName(const std::string& name) {
  constexpr size_t kNameMax = 255;
  // A leading dot also covers "." and "..", and refuses hidden names.
  if (name.empty() || name.size() > kNameMax || name.front() == '.') return false;
  // The string is built with an explicit length of 3 so that the NUL byte is part of the searched
  // set.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string installerFileName(const std::string& downloadUrl, const std::string& softwareVersion) {
  std::string segment = lastSegment(downloadUrl);
  auto dot = segment.rfind('.');
  // The name is cut at the last dot: segment "QSetup.msi" with version "2.1" gives
  // "QSetup2.1.exe"; a segment with no dot is kept whole.
  if (dot != std::string::npos) segment.resize(dot);
  return segment + softwareVersion + ".exe";
}

std::string executablePath() {
  std::error_code ec;
  auto path = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

}  // namespace qm::platform
