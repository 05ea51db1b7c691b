#include "Firewall.h"

namespace qm::platform {

namespace {

// Linux's firewalls (netfilter and the daemons over it) filter ports and addresses, not
// executables: there is no list of authorised programs to join.
class NoFirewallService final : public IFirewall {
 public:
  FirewallResult initializeThread() override { return kFirewallOk; }
  void finishThread() override {}
  FirewallResult createManager(std::unique_ptr<IFirewallManager>*) override {
    return kFirewallClassNotRegistered;
  }
  FirewallResult createApplication(std::unique_ptr<IFirewallApplication>*) override {
    return kFirewallClassNotRegistered;
  }
};

}  // namespace

IFirewall& systemFirewall() {
  static NoFirewallService firewall;
  return firewall;
}

}  // namespace qm::platform
