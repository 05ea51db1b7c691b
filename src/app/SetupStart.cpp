#include "SetupStart.h"

#include <cstdio>

#include "Common/InstallUIMainWnd.h"
#include "app/FirewallException.h"
#include "app/MainWindowRun.h"
#include "app/ProcessEnd.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "platform/WindowSwitch.h"

namespace qm {

std::string wholeCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

bool wantsConsole(const std::string& commandLine) { return commandLine == "debug"; }

int runSetup(int argc, char** argv, const SetupTuning& tuning) {
  if (!wantsConsole(wholeCommandLine(argc, argv))) platform::discardStandardOutput();
  std::fputs("test", stdout);
  std::fflush(stdout);

  // The main window's class is the only guard: two Setups started at the same moment
  // may both get past it.
  if (platform::switchToWindowOfClass(kMainWindowClassName)) return 0;

  addFirewallException(platform::executablePath());
  std::fflush(stdout);

  runMainWindow(tuning);
  // The install worker, the engine's workers and the reporter's sender may still run:
  // end without destroying what they use, the logs flushed first.
  endProcessAtOnce(0);
}

}  // namespace qm
