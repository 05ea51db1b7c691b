/*
 * Gathers the parts of the machine's client id on Linux: CPUID leaf 1 for the processor, statvfs
 * of "/" for the volume serial, and the link-layer entries of getifaddrs, with bus and wireless
 * facts read from /sys/class/net, for the adapters. machineClientId asks an IMachineIdentity for
 * all three parts and joins them, picking one adapter through physicalAdapterAddress, so any
 * implementation of the interface can stand in for the running machine. The object returned by
 * system() holds no state, and each call reads the system afresh.
 */
#include "MachineIdentity.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qm::platform {

namespace fs = std::filesystem;

namespace {

// The bus the interface's device sits on, upper-cased ("PCI", "USB"); empty for virtual
// interfaces, which have no device.
std::string busOf(const std::string& interfaceName) {
  std::error_code error;
  // The subsystem link of a bus device ends in the bus name, so ".../bus/pci" gives "pci", which
  // is upper-cased to "PCI" below; an interface with no device link fails the read and gets an
  // empty bus.
  fs::path subsystem = fs::read_symlink("/sys/class/net/" + interfaceName + "/device/subsystem", error);
  if (error) return {};
  std::string bus = subsystem.filename().string();
  std::transform(bus.begin(), bus.end(), bus.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return bus;
}

bool isWireless(const std::string& interfaceName) {
  std::error_code error;
  const std::string base = "/sys/class/net/" + interfaceName;
  // The same error_code is passed to both checks, and a failure only makes that check false, so
  // the second folder is still tried.
  return fs::exists(base + "/wireless", error) || fs::exists(base + "/phy80211", error);
}

int adapterType(const std::string& interfaceName, unsigned short hardwareType) {
  // Loopback is tested first and wireless before Ethernet, because wireless interfaces commonly
  // report ARPHRD_ETHER as their hardware type too.
  if (hardwareType == ARPHRD_LOOPBACK) return kAdapterTypeLoopback;
  if (isWireless(interfaceName)) return kAdapterTypeWireless;
  if (hardwareType == ARPHRD_ETHER) return kAdapterTypeEthernet;
  return kAdapterTypeOther;
}

}  // namespace

std::string MachineIdentity::processorId() const {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
#if defined(__x86_64__) || defined(__i386__)
  // Off x86, or when leaf 1 is unavailable, the processor part is empty, and the client id is
  // built from the other parts alone.
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return {};
#else
  return {};
#endif
  char text[24];
  // Two 8-digit words take 16 characters plus the NUL, which fits in the 24-byte buffer.
  std::snprintf(text, sizeof text, "%08X%08X", edx, eax);
  return text;
}

std::string MachineIdentity::systemVolumeSerial() const {
  struct statvfs info {};
  if (statvfs("/", &info) != 0) return {};
  char text[24];
  // The filesystem id is printed as unpadded upper-case hex: an f_fsid of 0x1a2b gives "1A2B".
  std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(info.f_fsid));
  return text;
}

bool MachineIdentity::adapters(std::vector<NetworkAdapter>* out) const {
  // The output is cleared before the call, so a failed getifaddrs leaves an empty list rather than
  // the caller's earlier entries.
  out->clear();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  // Each interface appears once with its link-layer (AF_PACKET) entry, in index order.
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || !entry->ifa_name) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    NetworkAdapter adapter;
    adapter.name = entry->ifa_name;
    adapter.description = busOf(adapter.name);
    adapter.type = adapterType(adapter.name, link->sll_hatype);
    // The reported address length is clamped to the size of the sll_addr array, so the copy never
    // reads past it.
    size_t length = std::min<size_t>(link->sll_halen, sizeof link->sll_addr);
    adapter.address.assign(link->sll_addr, link->sll_addr + length);
    out->push_back(std::move(adapter));
  }
  freeifaddrs(list);
  return true;
}

const MachineIdentity& MachineIdentity::system() {
  // Never destroyed: reporting threads may still use it while the process exits.
  static const MachineIdentity& machine = *new MachineIdentity;
  return machine;
}

std::string physicalAdapterAddress(const std::vector<NetworkAdapter>& adapters) {
  for (const NetworkAdapter& adapter : adapters) {
    bool physical = adapter.description.find("PCI") != std::string::npos ||
                    adapter.type == kAdapterTypeWireless;
    // Only 6-byte addresses qualify. A "PCI" anywhere in the description counts as physical. For
    // example, bytes 00 1A 2B 3C 4D 5E become "001A2B3C4D5E".
    if (!physical || adapter.address.size() != 6) continue;
    const auto& a = adapter.address;
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
  }
  return {};
}

std::string machineClientId(const IMachineIdentity& machine) {
  std::vector<NetworkAdapter> adapters;
  // A failed adapter listing yields an empty adapter part instead of failing the whole id.
  std::string adapterPart = machine.adapters(&adapters) ? physicalAdapterAddress(adapters) : "";
  return machine.processorId() + machine.systemVolumeSerial() + adapterPart;
}

}  // namespace qm::platform
