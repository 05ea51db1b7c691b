// Free space for the installation folder, which usually does not exist yet.
#pragma once

#include <cstdint>
#include <string>

namespace qm::platform {

class IDiskSpace {
 public:
  virtual ~IDiskSpace() = default;
  // Bytes available to this user on the filesystem that would hold path; false when the
  // query fails.
  virtual bool freeBytes(const std::string& path, uint64_t* out) const = 0;
};

// Asks statvfs about the nearest folder of path that exists (f_bavail * f_frsize).
class StatvfsDiskSpace final : public IDiskSpace {
 public:
  bool freeBytes(const std::string& path, uint64_t* out) const override;
};

}  // namespace qm::platform
