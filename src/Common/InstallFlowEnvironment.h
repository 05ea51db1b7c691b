// What the installation flow needs from its surroundings: the machine's services, where
// events go, the tick source, and every wait and limit of the flow. The main window hands
// in the real machine; tests hand in fakes, temporary stores and shrunk timings.
#pragma once

#include <chrono>

#include "DownloadSettings.h"
#include "platform/Services.h"
#include "qm/settings.h"

namespace qm {

class IEventSink;

namespace platform {
class RegistryStore;
class IProcessList;
class IDiskSpace;
class IServiceManager;
class IProcessLauncher;
class IUrlOpener;
class INetworkState;
class ITickSource;
}  // namespace platform

struct InstallFlowTimings {
  // Each candidate address is test-downloaded for this many steps of this length.
  int speedTestSteps = 8;
  std::chrono::milliseconds speedTestStep{1000};

  // The product's installer is waited for in slices; after each unsuccessful slice the
  // worker pauses, and once more than installerWaitPasses pauses have been made the next
  // unsuccessful slice ends the wait (242 slices, 241 pauses: about eight minutes).
  std::chrono::milliseconds installerWaitSlice{1000};
  std::chrono::milliseconds installerPause{1000};
  int installerWaitPasses = 240;

  // Stopping the product's background service.
  platform::ServiceStopTiming serviceStop;

  // The download engine's own waits, for the speed tests and the real download.
  DownloadSettings download;
};

struct InstallFlowEnvironment {
  IEventSink& events;
  platform::RegistryStore& registry;
  platform::IProcessList& processes;
  platform::IDiskSpace& diskSpace;
  platform::IServiceManager& services;
  platform::IProcessLauncher& launcher;
  platform::IUrlOpener& urlOpener;
  platform::INetworkState& network;
  const platform::ITickSource& ticks;
  InstallFlowTimings timings = {};
  // The product's installer speaks the Inno Setup switches (else NSIS).
  bool isInnoSetup = settings::kIsInnoSetup;
};

}  // namespace qm
