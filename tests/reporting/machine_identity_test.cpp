/*
 * Checks how a machine's client id is built. physicalAdapterAddress picks one adapter from a list,
 * and machineClientId joins the fake machine's processor id, system volume serial and that
 * adapter's address into one string. MachineIdentity::system reads the real host. The fake's fixed
 * values let exact ids be compared, while the last test checks only formats, since real values
 * differ from host to host.
 */
#include "platform/MachineIdentity.h"

#include <gtest/gtest.h>

#include <regex>

#include "fakes/FakeMachine.h"

namespace qm::platform {
namespace {

using testing::FakeMachine;

// Every adapter gets the same interface name "if", so only description, type and address vary
// between cases.
NetworkAdapter adapter(const std::string& description, int type, std::vector<uint8_t> address) {
  return NetworkAdapter{"if", description, type, std::move(address)};
}

const std::vector<uint8_t> kMacA{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
const std::vector<uint8_t> kMacB{0xde, 0xad, 0xbe, 0xef, 0x00, 0x01};

TEST(PhysicalAdapterAddress, TakesTheFirstPciOrWirelessAdapterWithSixBytes) {
  struct Case {
    const char* what;
    std::vector<NetworkAdapter> adapters;
    std::string expected;
  };
  // An ethernet adapter described as PCI qualifies, and so does a wireless one even on USB, as
  // long as it has a six-byte address. The address comes out as upper-case hex without separators,
  // so 00 1a 2b 3c 4d 5e gives 001A2B3C4D5E. An empty list or a list with no match gives "".
  const Case cases[] = {
      {"none", {}, ""},
      {"loopback and virtual only",
       {adapter("", kAdapterTypeLoopback, {0, 0, 0, 0, 0, 0}), adapter("", kAdapterTypeEthernet, kMacA)},
       ""},
      {"usb ethernet is not physical enough", {adapter("USB", kAdapterTypeEthernet, kMacA)}, ""},
      {"pci ethernet", {adapter("PCI", kAdapterTypeEthernet, kMacA)}, "001A2B3C4D5E"},
      {"wireless on usb", {adapter("USB", kAdapterTypeWireless, kMacB)}, "DEADBEEF0001"},
      {"first qualifying wins",
       {adapter("", kAdapterTypeEthernet, kMacB), adapter("PCI", kAdapterTypeEthernet, kMacA),
        adapter("PCI", kAdapterTypeWireless, kMacB)},
       "001A2B3C4D5E"},
      {"address of another length is skipped",
       {adapter("PCI", kAdapterTypeOther, {1, 2, 3, 4, 5, 6, 7, 8}), adapter("PCI", kAdapterTypeEthernet, kMacB)},
       "DEADBEEF0001"},
  };
  for (const Case& c : cases) EXPECT_EQ(physicalAdapterAddress(c.adapters), c.expected) << c.what;
}

TEST(MachineClientId, JoinsProcessorVolumeAndAdapter) {
  FakeMachine machine;
  machine.adapterList = {adapter("PCI", kAdapterTypeEthernet, kMacA)};
  // The expected id is 34 characters: processor BFEBFBFF000906EA (16), volume 5E1F2A (6) and
  // address 001A2B3C4D5E (12), as the shortened ids below show.
  EXPECT_EQ(machineClientId(machine), "BFEBFBFF000906EA5E1F2A001A2B3C4D5E");
}

TEST(MachineClientId, MissingPartsLeaveTheOthersStanding) {
  FakeMachine machine;
  machine.adapterList = {adapter("", kAdapterTypeEthernet, kMacA)};  // neither PCI nor wireless
  // A missing part is left out rather than replaced. A non-qualifying adapter, an unavailable
  // adapter list and an empty volume serial each shorten the id by just that part.
  EXPECT_EQ(machineClientId(machine), "BFEBFBFF000906EA5E1F2A");

  machine.adapterList = {adapter("PCI", kAdapterTypeEthernet, kMacA)};
  machine.adapterListAvailable = false;
  EXPECT_EQ(machineClientId(machine), "BFEBFBFF000906EA5E1F2A");

  machine.adapterListAvailable = true;
  machine.volumeSerial.clear();
  EXPECT_EQ(machineClientId(machine), "BFEBFBFF000906EA001A2B3C4D5E");
}

TEST(MachineIdentity, ReadsThisMachine) {
  const MachineIdentity& machine = MachineIdentity::system();
  EXPECT_TRUE(std::regex_match(machine.processorId(), std::regex("[0-9A-F]{16}")));
  EXPECT_TRUE(std::regex_match(machine.systemVolumeSerial(), std::regex("[0-9A-F]+")));

  std::vector<NetworkAdapter> adapters;
  ASSERT_TRUE(machine.adapters(&adapters));
  bool sawLoopback = false;
  for (const auto& a : adapters) {
    EXPECT_FALSE(a.name.empty());
    // Only the loopback interface is checked in detail; other adapters vary by host and need only
    // a name.
    if (a.name == "lo") {
      sawLoopback = true;
      EXPECT_EQ(a.type, kAdapterTypeLoopback);
      EXPECT_TRUE(a.description.empty());  // no device behind it
    }
  }
  EXPECT_TRUE(sawLoopback);
}

}  // namespace
}  // namespace qm::platform
