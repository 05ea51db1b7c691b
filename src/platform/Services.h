// Background services of the product, stopped before its installer runs so that the
// installer can replace their files. The service manager here is systemd, reached through
// the systemctl program.
#pragma once

#include <chrono>
#include <string>

namespace qm::platform {

enum class ServiceState { Running, Stopped, Changing };

class IServiceManager {
 public:
  virtual ~IServiceManager() = default;
  virtual bool available() = 0;
  virtual bool serviceExists(const std::string& name) = 0;
  virtual bool queryState(const std::string& name, ServiceState* out) = 0;
  // Asks the service to stop and returns without waiting for it.
  virtual bool requestStop(const std::string& name) = 0;
};

// The answers of stopService.
enum ServiceStopResult {
  kServiceStopDone = 0,           // stopped, or not running and left alone
  kServiceManagerUnavailable = 1,
  kServiceNotFound = 2,
  kServiceQueryFailed = 3,
  kServiceStopRefused = 4,
};

struct ServiceStopTiming {
  std::chrono::milliseconds pollInterval{500};
  // A service that never reaches the stopped state is not waited for beyond this.
  std::chrono::milliseconds limit{std::chrono::seconds(60)};
};

// Stops the service when it is running and waits, within timing.limit, until it is stopped
// (or a query fails). A service in any other state is left alone.
int stopService(IServiceManager& manager, const std::string& name,
                const ServiceStopTiming& timing = {});

// systemctl run with an argument vector. A name without a unit suffix means "<name>.service".
class SystemctlServiceManager final : public IServiceManager {
 public:
  explicit SystemctlServiceManager(std::string program = "systemctl",
                                   std::chrono::milliseconds commandLimit = std::chrono::seconds(10));
  bool available() override;
  bool serviceExists(const std::string& name) override;
  bool queryState(const std::string& name, ServiceState* out) override;
  bool requestStop(const std::string& name) override;

 private:
  bool showProperty(const std::string& name, const std::string& property, std::string* value);

  std::string program_;
  std::chrono::milliseconds commandLimit_;
};

}  // namespace qm::platform
