// Free space the test sets by hand; it remembers the path it was asked about.
#pragma once

#include <cstdint>
#include <string>

#include "platform/DiskSpace.h"

namespace qm::platform {

class FakeDiskSpace final : public IDiskSpace {
 public:
  bool succeeds = true;
  uint64_t bytes = 0;
  mutable std::string lastPath;
  bool freeBytes(const std::string& path, uint64_t* out) const override {
    lastPath = path;
    if (succeeds) *out = bytes;
    return succeeds;
  }
};

}  // namespace qm::platform
