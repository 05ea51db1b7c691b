/*
 * Removal errors go into a discarded error_code, so no failure throws.
 */
#include "platform/FileRemoval.h"

#include <filesystem>
#include <system_error>

namespace qm::platform {

void removeFileIfPresent(const std::string& path) {
  if (path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace qm::platform
