// The wizard's main window: the settings page (language, folder, licence), the progress
// page with its slide show, the finish page, the close confirmation and the hand-over to
// the launch splash. It owns the product record and starts the install worker, which acts
// on it through IInstallWindow.
//
// Threads: the window lives on the UI thread. The worker acts on it through a
// UiThreadWindow: every change it asks for is posted to the UI thread in the order issued,
// its message boxes are run by the UI thread while it waits, and what it reads (folder,
// language, template, the product page) is its InstallStart, taken when Install starts it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CConfigure.h"
#include "ProductRecordLoad.h"
#include "Common/InstallFlowEnvironment.h"
#include "Common/InstallWindow.h"
#include "Common/WizardHost.h"
#include "toolkit/WindowImplBase.h"
#include "windows/CAlientWnd.h"

namespace qm {

namespace ui {
class CPaintManagerUI;
class CControlUI;
class CButtonUI;
class CCheckBoxUI;
class CComboUI;
class COptionUI;
class CTabLayoutUI;
class ILayoutSource;
}  // namespace ui

class CSlideShow;
class IInstallerDownload;

inline constexpr const char* kMainWindowClassName = "QUILLMARSH_UI_Frame";
inline constexpr const char* kMainWindowLayout = "InstallMainWnd.xml";

inline constexpr int kCollapsedHeight = 360;
inline constexpr int kExpandedHeight = 560;

struct WizardTimings {
  unsigned slideInterval = 7000;  // between two slides
  unsigned slideStep = 50;        // between two steps of a transition
};

// What the window needs from the rest of the Setup; the Setup hands in the real ones,
// tests their own.
struct WizardServices {
  InstallFlowEnvironment& environment;
  std::shared_ptr<const ui::ILayoutSource> skin;
  // The user's language as a Windows language identifier (the country table's key).
  int32_t userLanguageId = 1033;
  // Loads the product record from the configure labels (service first, layout after).
  std::function<ProductRecordLoad(const ILabelSource&)> loadRecord = {};
  // Points the diagnostic log beside the download; answers its path.
  std::function<std::string(const CConfigure&)> configureLog = {};
  // The analytics reporter's product information.
  std::function<void(int softwareId, int siteId, int languageId, const std::string& name,
                     const std::string& version)> setProductInfo = {};
  // The download engine and digest check the worker uses; null: the real engine.
  IInstallerDownload* download = nullptr;
  // The folder the default installation folder goes into.
  std::string programFilesFolder = {};
  // Ends the process at once (the boxes that end it, the splash).
  std::function<void()> endProcess = {};
  WizardTimings timings = {};
  SplashTimings splash = {};
};

class InstallUIMainWnd final : public ui::WindowImplBase, public IInstallMainWindow {
 public:
  // With no host the window is shown through its own native window (GTK).
  InstallUIMainWnd(WizardServices services, IWizardHost* host = nullptr);
  ~InstallUIMainWnd() override;

  // Once the layout is built: finds the controls, loads the product record, sets up the
  // log and the reporter, detects and applies the language, collapses the window.
  void InitWindow(ui::CPaintManagerUI& layout);

  // The toolkit's notifications: "click", "link", "itemselect", "selectchanged".
  void Notify(ui::TNotifyUI& msg) override;

  // WindowImplBase
  std::string GetWindowClassName() const override { return kMainWindowClassName; }
  std::string GetSkinFile() const override { return kMainWindowLayout; }
  void InitWindow() override { InitWindow(m_pm); }
  long HandleMessage(unsigned message, long wParam, long lParam) override;
  long OnSysCommand(unsigned command, bool& handled) override;
  // A window timer fired.
  void onTimer(int id);
  // The window messages UM_SHOW_LINKS .. UM_CLEAR_DOWNLOAD.
  void handleMessage(int message);
  // The system's close command (Alt+F4, the task bar): quits without asking.
  void onSystemClose();

  // --- IInstallWindow ---
  int32_t languageIndex() const override { return languageIndex_.load(); }
  std::string progressTemplate() const override;
  std::string productFolderName() const override;
  std::string installFolder() const override;
  void setInstallFolder(const std::string& folder) override;
  void setClosePromptKind(int32_t kind) override;
  void setControlText(const std::string& name, const std::string& text) override;
  void setControlValue(const std::string& name, int value) override;
  void enableControl(const std::string& name, bool enabled) override;
  void selectPage(const std::string& layoutName, int page) override;
  bool findControlText(const std::string& name, std::string* text) const override;
  void killTimer(int timerId) override;
  void postMessage(int message) override;
  void showMessageBox(MessageBoxKind kind) override;
  // Deletes the downloaded installer and its task-info file (UM_CLEAR_DOWNLOAD).
  void clearAppData();

  // --- Readable state, for the host and for tests. ---
  const CConfigure* record() const { return record_.get(); }
  int32_t closePromptKind() const { return closePromptKind_.load(); }
  bool licensePanelOpen() const { return licensePanelOpen_; }
  bool settingsPanelOpen() const { return settingsPanelOpen_; }
  float freeSpaceGb() const { return freeSpaceGb_; }
  int slideCurrent() const { return slideCurrent_; }
  const std::string& logPath() const { return logPath_; }
  // The product's executable in the installation folder; empty with no loaded record.
  std::string productExePath() const;
  // Answers for the slide show: 0 the number of slides, 1 the width, 2 the height.
  int getSlideMetric(int which) const;
  int32_t getSoftwareId() const;

  // The operations the clicks run.
  void detectUiLanguage();
  void applyLanguage();
  void browseInstallFolder();
  void updateDiskSpace(const std::string& folder);
  void startInstall();
  void confirmClose();
  void launchProduct();

 private:
  void findControls();
  void setExpanded(bool expanded);
  void onClick(ui::CControlUI* sender);
  void toggleSettingsPanel();
  void toggleLicensePanel();
  void onLicenseCheckboxClick();
  void refreshSpaceLabels();
  void startSlideShow();
  void onDotSelected(ui::CControlUI* dot);
  void onSlideTick();
  // Runs a change on the UI thread: at once there, else posted behind earlier changes.
  void onUIThread(std::function<void()> change);
  ui::CControlUI* control(const std::string& name) const;

  std::unique_ptr<IWizardHost> ownHost_;
  IWizardHost& host_;
  WizardServices services_;
  ui::CPaintManagerUI* layout_ = nullptr;

  ui::CButtonUI* installButton_ = nullptr;
  ui::CCheckBoxUI* licenseCheckbox_ = nullptr;
  ui::CTabLayoutUI* setLayout_ = nullptr;
  ui::CComboUI* languageCombo_ = nullptr;
  ui::CControlUI* pathEdit_ = nullptr;
  ui::CControlUI* imagePlay_ = nullptr;
  std::vector<ui::COptionUI*> slideOptions_;

  std::unique_ptr<CConfigure> record_;
  int32_t layoutLanguageId_ = 0;
  std::atomic<int32_t> languageIndex_{0};
  std::atomic<int32_t> closePromptKind_{kCloseAsksCancel};
  std::string spaceNeedTemplate_, spaceFreeTemplate_;
  float freeSpaceGb_ = 0.0f;
  std::string logPath_;
  bool licensePanelOpen_ = false;
  bool settingsPanelOpen_ = false;

  // Fields the worker reads from its own thread.
  mutable std::mutex fieldsLock_;
  std::string progressTemplate_;
  std::string productFolderName_;
  std::string installFolder_;

  std::unique_ptr<CSlideShow> slideShow_;
  int slideCurrent_ = 0;
};

}  // namespace qm
