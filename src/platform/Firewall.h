// The machine's firewall service, as the Setup asks it to let its own executable through.
// The objects follow the service's own model: a manager with a local policy, the policy's
// current profile, the profile's list of authorised applications, and application
// entries. Every call answers a result code of the service; objects are released when
// their owner lets go of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qm::platform {

// A result code of the firewall service: the high bit marks a failure.
using FirewallResult = uint32_t;
inline constexpr FirewallResult kFirewallOk = 0;
// The thread had already been set up for the service in another mode: usable.
inline constexpr FirewallResult kFirewallChangedMode = 0x80010106;
// No firewall service is registered on this machine.
inline constexpr FirewallResult kFirewallClassNotRegistered = 0x80040154;

inline bool firewallFailed(FirewallResult result) { return (result & 0x80000000u) != 0; }

// An authorised application: an entry of the profile's list or a new one.
class IFirewallApplication {
 public:
  virtual ~IFirewallApplication() = default;
  virtual FirewallResult enabled(bool* value) = 0;
  virtual FirewallResult setProcessImageFileName(const std::string& imagePath) = 0;
  virtual FirewallResult setScopeAllNetworks() = 0;
  virtual FirewallResult setAnyIpVersion() = 0;
  virtual FirewallResult setEnabled(bool enabled) = 0;
  virtual FirewallResult setName(const std::string& name) = 0;
};

class IFirewallApplications {
 public:
  virtual ~IFirewallApplications() = default;
  // The entry of an executable; a failure code when it is not listed.
  virtual FirewallResult item(const std::string& imagePath, std::unique_ptr<IFirewallApplication>* entry) = 0;
  // Adds an entry, replacing one of the same executable.
  virtual FirewallResult add(IFirewallApplication& entry) = 0;
};

class IFirewallProfile {
 public:
  virtual ~IFirewallProfile() = default;
  virtual FirewallResult authorizedApplications(std::unique_ptr<IFirewallApplications>* list) = 0;
};

class IFirewallPolicy {
 public:
  virtual ~IFirewallPolicy() = default;
  virtual FirewallResult currentProfile(std::unique_ptr<IFirewallProfile>* profile) = 0;
};

class IFirewallManager {
 public:
  virtual ~IFirewallManager() = default;
  virtual FirewallResult localPolicy(std::unique_ptr<IFirewallPolicy>* policy) = 0;
};

class IFirewall {
 public:
  virtual ~IFirewall() = default;
  // Prepares the calling thread for the service; a success or kFirewallChangedMode lets
  // the caller go on. Each success is undone by one finishThread.
  virtual FirewallResult initializeThread() = 0;
  virtual void finishThread() = 0;
  virtual FirewallResult createManager(std::unique_ptr<IFirewallManager>* manager) = 0;
  virtual FirewallResult createApplication(std::unique_ptr<IFirewallApplication>* entry) = 0;
};

// This machine's firewall. Linux has no such service: the thread set-up succeeds and
// creating the manager (or an entry) answers kFirewallClassNotRegistered.
IFirewall& systemFirewall();

}  // namespace qm::platform
