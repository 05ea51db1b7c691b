/*
 * Adds an executable to the firewall's authorized applications through the platform::IFirewall
 * interfaces, printing each failed step with its name and hex code through the print callback.
 * addFirewallException sets up the thread, walks manager, local policy and current profile in
 * WindowsFirewallInitialize, and hands the profile to authorizeApplication, which adds an entry
 * unless the image is already enabled. It returns -1 when the thread set-up or the profile lookup
 * fails, and 0 once a profile is reached, whatever authorizeApplication returns.
 */
#include "app/FirewallException.h"

#include <cstdio>

namespace qm {

using platform::FirewallResult;
using platform::firewallFailed;

FirewallException::FirewallException(platform::IFirewall& firewall, Print print)
    : firewall_(firewall), print_(std::move(print)) {}

int FirewallException::addFirewallException(const std::string& imagePath) {
  const FirewallResult init = firewall_.initializeThread();
  // A changed-mode result is let through, but because it still counts as failed, the thread's
  // set-up is not undone at the end.
  if (firewallFailed(init) && init != platform::kFirewallChangedMode) {
    printFailure("CoInitializeEx", init);
    return -1;
  }
  int result = -1;
  {
    std::unique_ptr<platform::IFirewallProfile> profile;
    const FirewallResult reached = WindowsFirewallInitialize(&profile);
    if (firewallFailed(reached)) {
      printFailure("WindowsFirewallInitialize", reached);
    } else {
      // Its result is not checked; failures there are only printed.
      authorizeApplication(*profile, imagePath, kFirewallEntryName);
      result = 0;
    }
  }  // the profile is released before the thread's set-up is undone
  if (!firewallFailed(init)) firewall_.finishThread();
  return result;
}

// Manager and policy are released on return; only the profile leaves, and on failure *profile is
// left untouched.
FirewallResult FirewallException::WindowsFirewallInitialize(std::unique_ptr<platform::IFirewallProfile>* profile) {
  std::unique_ptr<platform::IFirewallManager> manager;
  FirewallResult result = firewall_.createManager(&manager);
  if (firewallFailed(result)) {
    printFailure("CoCreateInstance", result);
    return result;
  }
  std::unique_ptr<platform::IFirewallPolicy> policy;
  result = manager->localPolicy(&policy);
  if (firewallFailed(result)) {
    printFailure("get_LocalPolicy", result);
    return result;
  }
  std::unique_ptr<platform::IFirewallProfile> current;
  result = policy->currentProfile(&current);
  if (firewallFailed(result)) {
    printFailure("get_CurrentProfile", result);
    return result;
  }
  *profile = std::move(current);
  return result;
}

FirewallResult FirewallException::WindowsFirewallAppIsEnabled(platform::IFirewallProfile& profile,
                                                              const std::string& imagePath, bool* enabled) {
  *enabled = false;
  std::unique_ptr<platform::IFirewallApplications> list;
  FirewallResult result = profile.authorizedApplications(&list);
  if (firewallFailed(result)) {
    printFailure("get_AuthorizedApplications", result);
    return result;
  }
  std::unique_ptr<platform::IFirewallApplication> entry;
  // An image with no entry counts as disabled and as success, so authorizeApplication goes on to
  // add it.
  if (firewallFailed(list->item(imagePath, &entry))) {
    printState(imagePath, "disabled");
    return platform::kFirewallOk;
  }
  bool listedEnabled = false;
  result = entry->enabled(&listedEnabled);
  if (firewallFailed(result)) {
    printFailure("get_Enabled", result);
    return result;
  }
  *enabled = listedEnabled;
  printState(imagePath, listedEnabled ? "enabled" : "disabled");
  return result;
}

FirewallResult FirewallException::authorizeApplication(platform::IFirewallProfile& profile,
                                                       const std::string& imagePath, const std::string& name) {
  bool enabled = false;
  FirewallResult result = WindowsFirewallAppIsEnabled(profile, imagePath, &enabled);
  if (firewallFailed(result)) {
    printFailure("WindowsFirewallAppIsEnabled", result);
    return result;
  }
  // A listed but disabled image also goes on to the add below.
  if (enabled) return result;

  std::unique_ptr<platform::IFirewallApplications> list;
  result = profile.authorizedApplications(&list);
  if (firewallFailed(result)) {
    printFailure("get_AuthorizedApplications", result);
    return result;
  }
  std::unique_ptr<platform::IFirewallApplication> entry;
  result = firewall_.createApplication(&entry);
  if (firewallFailed(result)) {
    printFailure("CoCreateInstance", result);
    return result;
  }
  result = entry->setProcessImageFileName(imagePath);
  // Scope, IP version and the enabled flag take the service's defaults when refused; only
  // the executable is essential.
  entry->setScopeAllNetworks();
  entry->setAnyIpVersion();
  entry->setEnabled(true);
  // The image name's result is checked only after the optional setters have run, and a refused
  // name stops before put_Name.
  if (firewallFailed(result)) {
    printFailure("put_ProcessImageFileName", result);
    return result;
  }
  result = entry->setName(name);
  if (firewallFailed(result)) {
    printFailure("put_Name", result);
    return result;
  }
  result = list->add(*entry);
  if (firewallFailed(result)) {
    printFailure("Add", result);
    return result;
  }
  printState(imagePath, "now enabled");
  return result;
}

void FirewallException::printFailure(const char* what, FirewallResult result) {
  char line[96];
  // Text longer than the 96-character buffer is cut off; the result prints zero-padded to eight
  // hex digits.
  std::snprintf(line, sizeof line, "%s failed: 0x%08lx\n", what, static_cast<unsigned long>(result));
  print_(line);
}

void FirewallException::printState(const std::string& imagePath, const char* state) {
  print_("Authorized application " + imagePath + " is " + state + " in the firewall.\n");
}

// The free function binds the system firewall and writes each line to stdout.
int addFirewallException(const std::string& imagePath) {
  FirewallException step(platform::systemFirewall(), [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
  });
  return step.addFirewallException(imagePath);
}

}  // namespace qm
