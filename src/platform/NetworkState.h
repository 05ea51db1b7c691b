// Whether the machine is on a network at all, as the download watch asks before it blames
// a stall on the server.
#pragma once

#include <string>
#include <vector>

namespace qm::platform {

class INetworkState {
 public:
  virtual ~INetworkState() = default;
  virtual bool isNetworkConnected() const = 0;
};

struct InterfaceInfo {
  std::string name;
  bool up = false;
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address
};

// Connected: some interface is up, is not a loopback and has an address.
bool anyConnectedInterface(const std::vector<InterfaceInfo>& interfaces);

// The interfaces as getifaddrs lists them, one entry per name.
std::vector<InterfaceInfo> listInterfaces();

class IfAddrsNetworkState final : public INetworkState {
 public:
  bool isNetworkConnected() const override { return anyConnectedInterface(listInterfaces()); }
};

}  // namespace qm::platform
