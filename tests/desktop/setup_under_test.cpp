// The Setup as the desktop tests run it: the real start, windows and installation flow,
// with every wait shrunk so a whole installation takes seconds, and the registry kept in
// the test's folder instead of the machine's.
//   setup_under_test REGISTRY_FOLDER [the Setup's own arguments]
#include <cstdio>
#include <string>

#include "app/SetupStart.h"
#include "platform/Registry.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: setup_under_test REGISTRY_FOLDER [debug]\n");
    return 2;
  }
  const std::string registryFolder = argv[1];
  qm::SetupTuning tuning;
  // Never destroyed, as the machine's own store: late threads may still use it. Held from
  // a global, so the leak check at exit does not count it lost.
  static auto* const registry =
      new qm::platform::RegistryStore(registryFolder + "/machine", registryFolder + "/user");
  tuning.registry = registry;
  tuning.flow.speedTestSteps = 2;
  tuning.flow.speedTestStep = std::chrono::milliseconds(100);
  tuning.flow.installerWaitSlice = std::chrono::milliseconds(100);
  tuning.flow.installerPause = std::chrono::milliseconds(100);
  // A request that stops delivering ends after 2 s (a source test waits for its requests
  // to end), and a download that stops growing gives up after 3 s.
  tuning.flow.download.transferTimeoutMs = 2000;
  tuning.flow.download.noSpeedReportMs = 1000;
  tuning.flow.download.stallLimitMs = 3000;
  tuning.wizard.slideInterval = 400;
  tuning.wizard.slideStep = 10;
  // The splash keeps its own waits: the reporter sends the Start event meanwhile.
  // The Setup's own arguments follow the registry folder.
  argv[1] = argv[0];
  return qm::runSetup(argc - 1, argv + 1, tuning);
}
