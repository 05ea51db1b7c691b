// The main window on the shipped skin with no display: the layout built from the
// embedded skin package, the window wired to it as the toolkit would, a fake host, and
// the flow's fakes (TMPDIR, registry, disk space, processes) from the flow tests.
#pragma once

#include <memory>
#include <string>

#include "Common/InstallUIMainWnd.h"
#include "Common/InstallWorker.h"
#include "Common/InstallerDownload.h"
#include "fakes/FakeWizardHost.h"
#include "flow/FlowTestSupport.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/EmbeddedSkin.h"
#include "toolkit/SkinPackage.h"

namespace qm::test {

// Hands the layout's notifications to the window, as the window kit does.
class NotifyToWindow : public ui::INotifyUI {
 public:
  explicit NotifyToWindow(InstallUIMainWnd*& window) : window_(window) {}
  void Notify(ui::TNotifyUI& msg) override {
    if (window_) window_->Notify(msg);
  }

 private:
  InstallUIMainWnd*& window_;
};

class WizardFixture : public FlowFixture {
 public:
  WizardFixture() : skin(ui::SkinPackage::open(ui::embeddedSkinArchive(), nullptr)), notifier(windowPointer) {
    layout.loadLayout(*skin, kMainWindowLayout);
    layout.AddNotifier(&notifier);
  }

  WizardServices services(int32_t userLanguageId) {
    WizardServices services{.environment = environment, .skin = skin};
    services.userLanguageId = userLanguageId;
    services.loadRecord = [this](const ILabelSource& labels) {
      ConfigureEnvironment configure;
      configure.isWow64 = [] { return true; };
      configure.traceFolder = tempFolder;  // the trace stays in the test's own folder
      return loadProductRecord(labels, configure);
    };
    services.setProductInfo = [this](int softwareId, int siteId, int languageId, const std::string& name,
                                     const std::string& version) {
      productInfo = std::to_string(softwareId) + " " + std::to_string(siteId) + " " + std::to_string(languageId) +
                    " " + name + " " + version;
    };
    services.programFilesFolder = tempFolder + "opt";
    services.download = download;
    services.timings.slideInterval = 7000;
    return services;
  }

  // Builds and initialises the window for a user language; posted work is run.
  InstallUIMainWnd& open(int32_t userLanguageId = 1033) {
    window = std::make_unique<InstallUIMainWnd>(services(userLanguageId), &host);
    windowPointer = window.get();
    window->InitWindow(layout);
    host.drain();
    return *window;
  }

  ui::CControlUI* find(const std::string& name) const { return layout.FindControl(name); }
  std::string text(const std::string& name) const {
    const ui::CControlUI* control = find(name);
    return control ? control->GetText() : "<missing " + name + ">";
  }
  void click(const std::string& name) { layout.SendNotify(find(name), "click"); }
  std::vector<std::string> actions() const {
    std::vector<std::string> out;
    for (const auto& e : events.events()) out.push_back(e.action);
    return out;
  }

  std::shared_ptr<ui::SkinPackage> skin;
  ui::CPaintManagerUI layout;
  FakeWizardHost host;
  std::unique_ptr<InstallUIMainWnd> window;
  InstallUIMainWnd* windowPointer = nullptr;
  NotifyToWindow notifier;
  std::string productInfo;
  IInstallerDownload* download = nullptr;
};

inline std::vector<std::string> eventsNamed(const RecordingEvents& events, const std::string& action) {
  std::vector<std::string> labels;
  for (const auto& e : events.events())
    if (e.action == action) labels.push_back(e.label);
  return labels;
}

// A download that ends with a fixed front-end result and a fixed digest verdict.
class ScriptedDownload : public IInstallerDownload {
 public:
  int result = 1;
  bool digestMatches = true;
  std::atomic<int> downloads{0};
  int SuperDownloadFile(const std::string&, const std::string&, const std::string&,
                        IDownloadProgressReceiver& progress) override {
    ++downloads;
    progress.setDownloadProgress(50, 100);
    return result;
  }
  DigestVerdict checkMD5(const std::string&, const std::string&, const std::string&, const std::string&) override {
    return digestMatches ? DigestVerdict::match() : DigestVerdict::mismatch();
  }
};

}  // namespace qm::test
