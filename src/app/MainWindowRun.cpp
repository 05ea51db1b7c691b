#include "app/MainWindowRun.h"

#include <cstdio>
#include <memory>

#include "CConfigure.h"
#include "Common/InstallUIMainWnd.h"
#include "Common/Languages.h"
#include "ProductRecordLoad.h"
#include "app/DiagnosticLogSetup.h"
#include "app/ProcessEnd.h"
#include "platform/DiskSpace.h"
#include "platform/Locale.h"
#include "platform/NetworkState.h"
#include "platform/Paths.h"
#include "platform/ProcessLaunch.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/Shell.h"
#include "platform/Ticks.h"
#include "reporting/CUserLog.h"
#include "toolkit/EmbeddedSkin.h"
#include "toolkit/FontSetup.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/SkinPackage.h"

namespace qm {

namespace {

constexpr const char* kMainWindowTitle = "Quillmarsh Setup";

// The analytics reporter, made on the first event (its sender starts with it).
class ReporterOnFirstUse final : public IEventSink {
 public:
  void postEvent(int code, const std::string& action, const std::string& label,
                 const std::string& category) override {
    CUserLog::instance().postEvent(code, action, label, category);
  }
};

// The machine the installation flow works on. The install worker, the engine's workers
// and the reporter's sender may still use it when the process ends, so it is made once
// and never destroyed.
InstallFlowEnvironment& thisMachine(const SetupTuning& tuning) {
  static auto* processes = new platform::ProcFsProcessList();
  static auto* diskSpace = new platform::StatvfsDiskSpace();
  static auto* services = new platform::SystemctlServiceManager();
  static auto* urlOpener = new platform::XdgUrlOpener(platform::PosixProcessLauncher::instance());
  static auto* network = new platform::IfAddrsNetworkState();
  static auto* reporter = new ReporterOnFirstUse();
  static auto* environment = new InstallFlowEnvironment{
      .events = *reporter,
      .registry = tuning.registry ? *tuning.registry : platform::RegistryStore::system(),
      .processes = *processes,
      .diskSpace = *diskSpace,
      .services = *services,
      .launcher = platform::PosixProcessLauncher::instance(),
      .urlOpener = *urlOpener,
      .network = *network,
      .ticks = platform::SteadyTicks::instance(),
      .timings = tuning.flow,
  };
  return *environment;
}

WizardServices servicesOnThisMachine(std::shared_ptr<const ui::ILayoutSource> skin, const SetupTuning& tuning) {
  WizardServices services{.environment = thisMachine(tuning), .skin = std::move(skin)};
  services.userLanguageId = windowsLanguageId(platform::userMessagesLocale());
  services.loadRecord = [](const ILabelSource& labels) { return loadProductRecord(labels); };
  services.configureLog = [](const CConfigure& record) { return configureDiagnosticLog(record); };
  services.setProductInfo = [](int softwareId, int siteId, int languageId, const std::string& name,
                               const std::string& version) {
    CUserLog::instance().setProductInfo(softwareId, siteId, languageId, name, version);
  };
  services.programFilesFolder = platform::programFilesFolder();
  services.endProcess = [] { endProcessAtOnce(0); };
  services.timings = tuning.wizard;
  services.splash = tuning.splash;
  return services;
}

}  // namespace

void runMainWindow(const SetupTuning& tuning) {
  std::string error;
  std::shared_ptr<const ui::SkinPackage> skin = ui::SkinPackage::open(ui::embeddedSkinArchive(), &error);
  if (!skin) {
    std::fprintf(stderr, "Quillmarsh Setup: the built-in skin cannot be read: %s\n"
                         "The executable is damaged; download the Setup again.\n",
                 error.c_str());
    return;
  }
  // The layouts' faces map onto installed fonts through the skin's font configuration;
  // without it every text still shows, in the system's choice of faces.
  if (!ui::loadSkinFonts(*skin, &error)) std::fprintf(stderr, "Quillmarsh Setup: fonts: %s\n", error.c_str());

  // Watched from here on: a stop signal while the window is being made ends the loop as
  // soon as it runs.
  ui::quitOnStopSignals();
  // The window lives until the process ends: the worker may still act on it then.
  auto* window = new InstallUIMainWnd(servicesOnThisMachine(skin, tuning));
  if (!window->Create(skin, nullptr, kMainWindowTitle, &error)) {
    std::fprintf(stderr, "Quillmarsh Setup: cannot open the main window: %s\n", error.c_str());
    return;
  }
  window->CenterWindow();
  window->ShowWindow(true, true);
  ui::runMessageLoop();
}

}  // namespace qm
