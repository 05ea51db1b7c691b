// The Setup with a stopwatch on its UI thread, for the download rows of bench/ui/run: the
// real start, wizard, slide show and download engine, plus a 10 ms GLib timer on the UI
// thread's main context, and the same 10 ms tick on a thread of its own that does
// nothing else: the peer that shows how late the machine alone makes a tick. The source test is shrunk so the download starts soon, and the
// slides change every 1.5 s instead of 7 s, so a short local download always meets
// transitions (25 steps, 50 ms apart): the UI thread's heaviest work. Every
// tick that comes more than 5 ms late is printed on standard error as
// "late <steady-clock ms> <ms late>", so the runner can take the worst within the download.
//   ui_setup_download_probe REGISTRY_FOLDER
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/SetupStart.h"
#include "platform/Registry.h"

namespace {

constexpr unsigned kTickMs = 10;
constexpr double kReportLateMs = 5.0;

double steadyMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reports how late this tick came after the one before.
void tick(const char* name, double& last) {
  const double now = steadyMs();
  const double late = now - last - kTickMs;
  if (late > kReportLateMs) std::fprintf(stderr, "%s %.1f %.1f\n", name, now, late);
  last = now;
}

gboolean onUiTick(gpointer data) {
  tick("late", *static_cast<double*>(data));
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui_setup_download_probe REGISTRY_FOLDER\n");
    return 2;
  }
  const std::string registryFolder = argv[1];
  qm::SetupTuning tuning;
  tuning.registry = new qm::platform::RegistryStore(registryFolder + "/machine", registryFolder + "/user");
  tuning.flow.speedTestSteps = 2;
  tuning.flow.speedTestStep = std::chrono::milliseconds(250);
  tuning.wizard.slideInterval = 1500;

  // The default main context is the one the Setup's message loop runs.
  static double lastUi = steadyMs();
  g_timeout_add(kTickMs, onUiTick, &lastUi);
  std::thread([] {
    double last = steadyMs();
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
      tick("late-idle", last);
    }
  }).detach();
  char* setupArgs[] = {argv[0], nullptr};
  return qm::runSetup(1, setupArgs, tuning);
}
