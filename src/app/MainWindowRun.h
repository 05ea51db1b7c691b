// The main window's part of the start: build the wizard window on this machine, centre
// and show it, and run the message loop on this thread until the window quits it.
#pragma once

#include "Common/InstallFlowEnvironment.h"
#include "Common/InstallUIMainWnd.h"

namespace qm {

namespace platform {
class RegistryStore;
}

// The waits of the wizard, the flow and the splash, and the registry the flow uses. The
// defaults are the Setup's own; the desktop tests run the same start with shrunk waits
// and a registry in their own folder.
struct SetupTuning {
  InstallFlowTimings flow = {};
  WizardTimings wizard = {};
  SplashTimings splash = {};
  platform::RegistryStore* registry = nullptr;  // null: the machine's
};

// Returns when the message loop has ended, or at once (with a line on standard error)
// when the skin is damaged or no display can be opened.
void runMainWindow(const SetupTuning& tuning = {});

}  // namespace qm
