// At start the Setup asks the firewall to let its own executable through, enabled for
// every network and both IP versions. The step is best-effort: it reports on standard
// output only (seen with the "debug" console), and its result is ignored.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Firewall.h"

namespace qm {

// The name of the Setup's entry in the firewall's list.
inline constexpr const char* kFirewallEntryName = "Quillmarsh_steup1.0.0.1";

class FirewallException {
 public:
  // print receives each diagnostic line (with its line end).
  using Print = std::function<void(const std::string&)>;
  FirewallException(platform::IFirewall& firewall, Print print);

  // 0 when the firewall's profile could be reached (whatever happened then), -1 otherwise.
  int addFirewallException(const std::string& imagePath);

  // The current profile of the firewall's local policy.
  platform::FirewallResult WindowsFirewallInitialize(std::unique_ptr<platform::IFirewallProfile>* profile);
  // Whether the executable is listed and enabled; not listed is a success (not enabled).
  platform::FirewallResult WindowsFirewallAppIsEnabled(platform::IFirewallProfile& profile,
                                                       const std::string& imagePath, bool* enabled);
  // Lists the executable, enabled, under name, unless it is enabled already.
  platform::FirewallResult authorizeApplication(platform::IFirewallProfile& profile,
                                                const std::string& imagePath, const std::string& name);

 private:
  // "<what> failed: 0x%08lx\n"
  void printFailure(const char* what, platform::FirewallResult result);
  // "Authorized application <path> is <state> in the firewall.\n"
  void printState(const std::string& imagePath, const char* state);

  platform::IFirewall& firewall_;
  Print print_;
};

// The step as the Setup's start runs it: this machine's firewall, lines to standard output.
int addFirewallException(const std::string& imagePath);

}  // namespace qm
