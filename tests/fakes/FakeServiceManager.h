// A service manager with the services the test names; a running service stops after a
// given number of queries once a stop was requested.
#pragma once

#include <map>
#include <string>

#include "platform/Services.h"

namespace qm::platform {

class FakeServiceManager final : public IServiceManager {
 public:
  bool managerAvailable = true;
  bool queriesFail = false;
  bool stopFails = false;
  int queriesUntilStopped = 0;  // after a stop request, Running answers before Stopped
  std::map<std::string, ServiceState> services;
  int stopRequests = 0;

  bool available() override { return managerAvailable; }
  bool serviceExists(const std::string& name) override { return services.count(name) > 0; }
  bool queryState(const std::string& name, ServiceState* out) override {
    if (queriesFail || !services.count(name)) return false;
    if (stopRequests > 0 && services[name] == ServiceState::Running && queriesUntilStopped-- <= 0) {
      services[name] = ServiceState::Stopped;
    }
    *out = services[name];
    return true;
  }
  bool requestStop(const std::string& name) override {
    ++stopRequests;
    return !stopFails && services.count(name) > 0;
  }
};

}  // namespace qm::platform
