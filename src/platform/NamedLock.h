// Process-wide locks looked up by name, standing where the Windows design shares named
// mutexes between the threads of one process.
#pragma once

#include <mutex>
#include <string>

namespace qm::platform {

// The lock of that name; the same object for every caller in the process, for the life
// of the process.
std::timed_mutex& namedLock(const std::string& name);

}  // namespace qm::platform
