/*
 * Decides connectivity from getifaddrs: listInterfaces folds the per-address records into one
 * InterfaceInfo per name, and anyConnectedInterface looks for one that is up, not loopback and has
 * an IPv4 or IPv6 address.
 */
#include "NetworkState.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace qm::platform {

bool anyConnectedInterface(const std::vector<InterfaceInfo>& interfaces) {
  for (const auto& entry : interfaces) {
    if (entry.up && !entry.loopback && entry.hasAddress) return true;
  }
  return false;
}

std::vector<InterfaceInfo> listInterfaces() {
  std::vector<InterfaceInfo> interfaces;
  ifaddrs* first = nullptr;
  // A failed getifaddrs gives an empty list, which reads as not connected.
  if (::getifaddrs(&first) != 0) return interfaces;
  // getifaddrs gives one record per address (and one for the link); merge them by name.
  for (ifaddrs* record = first; record; record = record->ifa_next) {
    InterfaceInfo* entry = nullptr;
    for (auto& known : interfaces) {
      if (known.name == record->ifa_name) entry = &known;
    }
    if (!entry) {
      interfaces.push_back({record->ifa_name, false, false, false});
      entry = &interfaces.back();
    }
    // Flags are OR-ed across all records of a name, so one record carrying IFF_UP is enough; a
    // link-only AF_PACKET record never sets hasAddress.
    entry->up = entry->up || (record->ifa_flags & IFF_UP);
    entry->loopback = entry->loopback || (record->ifa_flags & IFF_LOOPBACK);
    if (record->ifa_addr) {
      int family = record->ifa_addr->sa_family;
      entry->hasAddress = entry->hasAddress || family == AF_INET || family == AF_INET6;
    }
  }
  ::freeifaddrs(first);
  return interfaces;
}

}  // namespace qm::platform
