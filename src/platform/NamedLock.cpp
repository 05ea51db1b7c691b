/*
 * Creates each named timed_mutex on first request, in a static map behind a registry mutex;
 * entries are never erased, so the returned references stay valid.
 */
#include "NamedLock.h"

#include <map>
#include <memory>

namespace qm::platform {

std::timed_mutex& namedLock(const std::string& name) {
  static std::mutex registryLock;
  static std::map<std::string, std::unique_ptr<std::timed_mutex>> locks;
  std::lock_guard<std::mutex> guard(registryLock);
  auto& slot = locks[name];
  if (!slot) slot = std::make_unique<std::timed_mutex>();
  return *slot;
}

}  // namespace qm::platform
