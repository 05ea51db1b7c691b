// A scripted firewall: every step can fail with its own code, and executables may be
// listed enabled or disabled. It counts the objects it hands out while they live.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Firewall.h"

namespace qm::platform {

// Result codes a test can place in `failures` to make a step fail.
inline constexpr FirewallResult kDenied = 0x80070005;
inline constexpr FirewallResult kUnexpected = 0x8000FFFF;

// Scripted firewall. A step fails with the code in `failures` under its name, or under
// "name#n" on its n-th call only. Every object it hands out is counted while alive.
class FakeFirewall final : public IFirewall {
 public:
  // Keys are either a step name, which fails every call, or "name#n", which fails only the n-th
  // call.
  std::map<std::string, FirewallResult> failures;
  std::map<std::string, bool> listed;  // executable -> enabled
  struct Added {
    std::string image, name;
    bool allNetworks = false, anyIpVersion = false, enabled = false;
  };
  // Holds a copy of each application taken at the moment a successful add recorded it.
  std::vector<Added> added;
  int liveObjects = 0;
  int threadSetUps = 0;

  // Each name keeps its own call count, and the "#n" key is checked before the plain name. For
  // example, with {"add#2": kDenied}, the first add looks up "add#1" and then "add", finds neither
  // and succeeds; the second add finds "add#2" and returns kDenied.
  FirewallResult step(const std::string& name) {
    const int call = ++calls_[name];
    for (const std::string& key : {name + "#" + std::to_string(call), name}) {
      if (auto it = failures.find(key); it != failures.end()) return it->second;
    }
    return kFirewallOk;
  }

  // A step that hands out an object: made from (*this, args...) unless the step fails.
  template <typename Object, typename Interface, typename... Args>
  FirewallResult handOut(const std::string& name, std::unique_ptr<Interface>* out, Args... args) {
    // The object is made only when the step succeeds; on failure `*out` is left as it was.
    const FirewallResult result = step(name);
    if (!firewallFailed(result)) *out = std::make_unique<Object>(*this, args...);
    return result;
  }

  FirewallResult initializeThread() override {
    // Only successful set-ups are counted, so tests can check that set-ups and finishThread calls
    // pair off.
    FirewallResult result = step("initializeThread");
    if (!firewallFailed(result)) ++threadSetUps;
    return result;
  }
  void finishThread() override { --threadSetUps; }
  FirewallResult createManager(std::unique_ptr<IFirewallManager>* manager) override;
  FirewallResult createApplication(std::unique_ptr<IFirewallApplication>* entry) override;

 private:
  std::map<std::string, int> calls_;
};

// Every handed-out object raises liveObjects while it exists, so a test can check the count is
// back at zero once the code under test has released everything.
struct Counted {
  explicit Counted(FakeFirewall& owner) : fake(owner) { ++fake.liveObjects; }
  ~Counted() { --fake.liveObjects; }
  FakeFirewall& fake;
};

struct FakeApplication final : IFirewallApplication, Counted {
  FakeApplication(FakeFirewall& owner, bool isEnabled) : Counted(owner) { entry.enabled = isEnabled; }
  // The value is written before the scripted step, so the caller gets it even when the step fails.
  // setProcessImageFileName and setName likewise record their value first.
  FirewallResult enabled(bool* value) override {
    *value = entry.enabled;
    return fake.step("enabled");
  }
  FirewallResult setProcessImageFileName(const std::string& path) override {
    entry.image = path;
    return fake.step("setProcessImageFileName");
  }
  // The scope, IP-version and enabled setters never go through step, so they cannot be made to
  // fail.
  FirewallResult setScopeAllNetworks() override {
    entry.allNetworks = true;
    return kFirewallOk;
  }
  FirewallResult setAnyIpVersion() override {
    entry.anyIpVersion = true;
    return kFirewallOk;
  }
  FirewallResult setEnabled(bool value) override {
    entry.enabled = value;
    return kFirewallOk;
  }
  FirewallResult setName(const std::string& name) override {
    entry.name = name;
    return fake.step("setName");
  }
  FakeFirewall::Added entry;
};

struct FakeApplications final : IFirewallApplications, Counted {
  using Counted::Counted;
  FirewallResult item(const std::string& path, std::unique_ptr<IFirewallApplication>* out) override {
    auto it = fake.listed.find(path);
    // Lookup is not scripted through step; only `listed` decides whether an entry exists and
    // whether it is enabled.
    if (it == fake.listed.end()) return 0x80070002;  // not found
    *out = std::make_unique<FakeApplication>(fake, it->second);
    return kFirewallOk;
  }
  FirewallResult add(IFirewallApplication& entry) override {
    FirewallResult result = fake.step("add");
    // Assumes the entry is a FakeApplication. Its fields are copied at this moment, so later
    // setters on the entry do not change `added`.
    if (!firewallFailed(result)) fake.added.push_back(static_cast<FakeApplication&>(entry).entry);
    return result;
  }
};

struct FakeProfile final : IFirewallProfile, Counted {
  using Counted::Counted;
  FirewallResult authorizedApplications(std::unique_ptr<IFirewallApplications>* out) override {
    // Each link of the chain (createManager, localPolicy, currentProfile, authorizedApplications)
    // is its own step name and can be failed on its own.
    return fake.handOut<FakeApplications>("authorizedApplications", out);
  }
};

struct FakePolicy final : IFirewallPolicy, Counted {
  using Counted::Counted;
  FirewallResult currentProfile(std::unique_ptr<IFirewallProfile>* out) override {
    return fake.handOut<FakeProfile>("currentProfile", out);
  }
};

struct FakeManager final : IFirewallManager, Counted {
  using Counted::Counted;
  FirewallResult localPolicy(std::unique_ptr<IFirewallPolicy>* out) override {
    return fake.handOut<FakePolicy>("localPolicy", out);
  }
};

inline FirewallResult FakeFirewall::createManager(std::unique_ptr<IFirewallManager>* manager) {
  return handOut<FakeManager>("createManager", manager);
}

inline FirewallResult FakeFirewall::createApplication(std::unique_ptr<IFirewallApplication>* entry) {
  // An application made here starts disabled until setEnabled is called.
  return handOut<FakeApplication>("createApplication", entry, false);
}

}  // namespace qm::platform
