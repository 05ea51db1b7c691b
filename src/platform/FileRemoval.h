// Removing the Setup's own leftovers (a speed-test file, a stale task-info file, a used
// digest marker), where a file that is already gone or cannot be removed changes nothing
// about what the caller does next.
#pragma once

#include <string>

namespace qm::platform {

// Removes the file at path; an empty path, a missing file and a failure are all ignored.
void removeFileIfPresent(const std::string& path);

}  // namespace qm::platform
