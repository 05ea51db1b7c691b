/*
 * Climbs from the absolute path to its nearest existing folder, then multiplies statvfs's blocks
 * available to unprivileged users by the fragment size.
 */
#include "DiskSpace.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace qm::platform {

bool StatvfsDiskSpace::freeBytes(const std::string& path, uint64_t* out) const {
  if (path.empty()) return false;
  std::error_code ec;
  fs::path folder = fs::absolute(path, ec);
  if (ec) return false;
  // The folder being asked about is normally still to be created.
  while (!fs::exists(folder, ec)) {
    // Example: /opt/q/new climbs to /opt/q, then to /opt. If the root is reached with nothing
    // found, the query fails.
    if (!folder.has_relative_path()) return false;
    folder = folder.parent_path();
  }
  struct statvfs info{};
  if (::statvfs(folder.c_str(), &info) != 0) return false;
  *out = static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
  return true;
}

}  // namespace qm::platform
