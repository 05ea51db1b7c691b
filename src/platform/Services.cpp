/*
 * Stops a service through the IServiceManager interface. stopService checks availability,
 * existence and state, asks for a stop, and then polls until the service is stopped, a query fails
 * or the time limit passes. SystemctlServiceManager answers each query by running systemctl show
 * for one property under a command time limit and reading the property=value line from its output.
 * Its stop request runs systemctl stop without waiting for the stop job.
 */
#include "Services.h"

#include <thread>

#include "ProcessLaunch.h"

namespace qm::platform {

namespace {

using Clock = std::chrono::steady_clock;

// A name that contains any dot is taken as a full unit name: foo becomes foo.service, and
// foo.timer stays as it is.
std::string unitName(const std::string& name) {
  return name.find('.') == std::string::npos ? name + ".service" : name;
}

// The value of "property=value" in systemctl show's output.
bool propertyValue(const std::string& output, const std::string& property, std::string* value) {
  const std::string prefix = property + "=";
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    // Only a match at the start of a line counts, and the first one wins; the line
    // ActiveState=active gives active.
    if (output.compare(start, prefix.size(), prefix) == 0) {
      *value = output.substr(start + prefix.size(), end - start - prefix.size());
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

int stopService(IServiceManager& manager, const std::string& name, const ServiceStopTiming& timing) {
  if (!manager.available()) return kServiceManagerUnavailable;
  if (!manager.serviceExists(name)) return kServiceNotFound;
  ServiceState state;
  if (!manager.queryState(name, &state)) return kServiceQueryFailed;
  if (state != ServiceState::Running) return kServiceStopDone;
  if (!manager.requestStop(name)) return kServiceStopRefused;

  // Changing keeps the loop waiting. After the loop the answer is kServiceStopDone whether the
  // service stopped, a query failed or the limit passed.
  const auto deadline = Clock::now() + timing.limit;
  while (manager.queryState(name, &state) && state != ServiceState::Stopped &&
         Clock::now() < deadline) {
    std::this_thread::sleep_for(timing.pollInterval);
  }
  return kServiceStopDone;
}

SystemctlServiceManager::SystemctlServiceManager(std::string program,
                                                 std::chrono::milliseconds commandLimit)
    : program_(std::move(program)), commandLimit_(commandLimit) {}

bool SystemctlServiceManager::showProperty(const std::string& name, const std::string& property,
                                           std::string* value) {
  LaunchRequest request{program_, {"show", "--property=" + property}, "", true};
  if (!name.empty()) {
    // The -- ends the options, so a name that begins with '-' is still passed as a unit name.
    request.arguments.push_back("--");
    request.arguments.push_back(unitName(name));
  }
  CommandResult result = runCommand(request, commandLimit_);
  return result.finished && result.exitCode == 0 && propertyValue(result.output, property, value);
}

bool SystemctlServiceManager::available() {
  // Fails where systemctl is missing or systemd does not run the machine.
  std::string version;
  return showProperty("", "Version", &version);
}

bool SystemctlServiceManager::serviceExists(const std::string& name) {
  std::string loadState;
  return showProperty(name, "LoadState", &loadState) && loadState != "not-found";
}

bool SystemctlServiceManager::queryState(const std::string& name, ServiceState* out) {
  std::string activeState;
  if (!showProperty(name, "ActiveState", &activeState)) return false;
  if (activeState == "active" || activeState == "reloading") {
    *out = ServiceState::Running;
  } else if (activeState == "inactive" || activeState == "failed") {
    *out = ServiceState::Stopped;
  } else if (activeState == "activating" || activeState == "deactivating") {
    *out = ServiceState::Changing;
  } else {
    // Any other active state answers false, which also ends the waiting loop in stopService.
    return false;
  }
  return true;
}

bool SystemctlServiceManager::requestStop(const std::string& name) {
  // --no-block returns once the stop job is queued, and --no-ask-password keeps systemctl from
  // prompting for authorisation.
  LaunchRequest request{program_, {"stop", "--no-block", "--no-ask-password", "--", unitName(name)},
                        "", true};
  CommandResult result = runCommand(request, commandLimit_);
  return result.finished && result.exitCode == 0;
}

}  // namespace qm::platform
