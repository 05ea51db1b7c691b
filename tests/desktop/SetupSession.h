// One Setup run of a desktop test: a folder of its own (the Setup's temporary folder,
// working folder, registry and the installation folder the test types), the
// vendor-service on a free port serving the sample installer, the proxy that leads the
// Setup's built-in service addresses there, and the Setup under test started on the
// test's desktop.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ServiceProxy.h"
#include "platform/ProcessLaunch.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace qm::testing {

struct SentEvent {
  std::string action;
  std::string label;
};

class SetupSession {
 public:
  struct Options {
    // Bytes per second of each installer download; 0: no limit.
    uint64_t rate = 0;
    // The user's locale (LANG); LC_ALL and LC_MESSAGES are cleared.
    std::string locale = "en_US.UTF-8";
  };

  // Starts the service and the proxy and sets this process's environment for the Setups
  // it starts. Throws when the service does not start.
  explicit SetupSession(Options options);
  ~SetupSession();

  // Starts a Setup (a second one too); null when it could not be started.
  std::unique_ptr<platform::IRunningProcess> startSetup() const;
  // Starts the session's Setup, kept here.
  bool start();
  // Its exit code once it ended within `timeout`.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);
  bool running();

  ServiceProxy& proxy() { return *proxy_; }
  const std::filesystem::path& folder() const { return folder_.path(); }
  // The folder the test types into the wizard, and where the product lands in it.
  std::filesystem::path chosenFolder() const { return folder_ / "install"; }
  std::filesystem::path productFolder() const { return chosenFolder() / "Quillmarsh Kestrelio"; }
  std::filesystem::path productExe() const { return productFolder() / "RedUdireRirev.exe"; }
  std::filesystem::path productMarker() const { return productFolder() / "kestrelio-started.txt"; }

  // The Setup's diagnostic log holds `text`.
  bool logHas(const std::string& text) const;
  std::string log() const;
  // The analytics events the service received, in the order it received them.
  std::vector<SentEvent> events() const;
  std::vector<std::string> actions() const;

 private:
  // Sets (or, for none, removes) a variable of this process until the session ends.
  void setVariable(const std::string& name, const std::optional<std::string>& value);

  std::vector<std::pair<std::string, std::optional<std::string>>> savedVariables_;
  TempFolder folder_;
  std::unique_ptr<ChildProcess> service_;
  std::unique_ptr<ServiceProxy> proxy_;
  std::unique_ptr<platform::IRunningProcess> setup_;
};

}  // namespace qm::testing
