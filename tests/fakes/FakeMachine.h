// A machine with fixed identity parts, and a tick source the test moves by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/MachineIdentity.h"
#include "platform/Ticks.h"

namespace qm::testing {

class FakeMachine final : public platform::IMachineIdentity {
 public:
  std::string processor = "BFEBFBFF000906EA";
  std::string volumeSerial = "5E1F2A";
  bool adapterListAvailable = true;
  std::vector<platform::NetworkAdapter> adapterList;

  std::string processorId() const override { return processor; }
  std::string systemVolumeSerial() const override { return volumeSerial; }
  bool adapters(std::vector<platform::NetworkAdapter>* out) const override {
    *out = adapterList;
    return adapterListAvailable;
  }
};

class ManualTicks final : public platform::ITickSource {
 public:
  uint32_t value = 1000;
  uint32_t now() const override { return value; }
};

}  // namespace qm::testing
