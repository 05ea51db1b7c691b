// What the analytics client id is made of: the processor's identification, the serial of
// the system volume and the hardware address of the machine's first physical adapter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::platform {

// One network interface as the client id sees it.
struct NetworkAdapter {
  std::string name;         // the interface name, e.g. "enp3s0"
  std::string description;  // "PCI" when the device sits on the PCI bus, else the bus name or empty
  int type = 0;             // 6 Ethernet, 24 loopback, 71 IEEE 802.11 wireless, 1 other
  std::vector<uint8_t> address;  // hardware address bytes, any length
};

inline constexpr int kAdapterTypeEthernet = 6;
inline constexpr int kAdapterTypeLoopback = 24;
inline constexpr int kAdapterTypeWireless = 71;
inline constexpr int kAdapterTypeOther = 1;

class IMachineIdentity {
 public:
  virtual ~IMachineIdentity() = default;
  // "%08X%08X" of the feature-flags word (EDX) and the signature word (EAX) of leaf 1.
  virtual std::string processorId() const = 0;
  // The serial of the filesystem holding "/" as "%X"; empty when it cannot be read.
  virtual std::string systemVolumeSerial() const = 0;
  // The interfaces in the system's order; false when the list cannot be had.
  virtual bool adapters(std::vector<NetworkAdapter>* out) const = 0;
};

// The running machine.
class MachineIdentity final : public IMachineIdentity {
 public:
  std::string processorId() const override;
  std::string systemVolumeSerial() const override;
  bool adapters(std::vector<NetworkAdapter>* out) const override;
  static const MachineIdentity& system();
};

// The first adapter that is on the PCI bus or wireless and has a 6-byte address, as
// twelve upper-case hexadecimal digits; empty when none qualifies.
std::string physicalAdapterAddress(const std::vector<NetworkAdapter>& adapters);

// The client id: processor id, volume serial, then the physical adapter's address; a
// missing part leaves the others standing alone.
std::string machineClientId(const IMachineIdentity& machine);

}  // namespace qm::platform
