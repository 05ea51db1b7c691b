// The window interface of the installation flow: the fields, named controls, operations
// and messages through which the pre-install checks, the install worker and the download
// front end act on the wizard.
//
// Threads. The main window (IInstallMainWindow) is used on the UI thread only: the checks
// and startInstall call it there. The install worker runs on a thread of its own and
// never touches the window or its controls:
// - what it needs from the window (installation folder, language, progress template,
//   product page) is read on the UI thread into an InstallStart when startInstall starts
//   it;
// - every change it asks for goes through a UiThreadWindow, which carries it to the UI
//   thread; changes take effect there one by one in the order issued;
// - a message box it raises is shown by the UI thread while the worker waits for it to
//   close (unless a button of the box ends the process);
// - it deletes its own files itself (the window's clearAppData serves the boxes'
//   UM_CLEAR_DOWNLOAD).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "DownLoadImpl.h"

namespace qm {

// The kinds of message box, with the values the boxes are known by.
enum class MessageBoxKind : int32_t {
  Replace = 0,
  Cancel = 2,
  AppExist = 3,
  PathError = 4,
  InstallRunTimeOut = 6,
  MD5Fail = 7,
  UrlFail = 8,
  InternetFail = 9,
  InternetTimeout = 10,
  NoEnoughSpace = 11,
};

// Messages of the main window; posting one is safe from any thread.
inline constexpr int UM_SHOW_LINKS = 1025;      // show "install_setting" and "license_link" again
inline constexpr int UM_INSTALL_ENDED = 1026;   // restore, shrink to 650 x 360, centre
inline constexpr int UM_QUIT = 1027;            // quit the message loop
inline constexpr int UM_CLEAR_DOWNLOAD = 1028;  // clearAppData

// The slide-show timer, killed when the worker ends.
inline constexpr int SLIDE_TIMER = 2000;

// closePromptKind: closing asks the Cancel question, or quits at once.
inline constexpr int32_t kCloseAsksCancel = 2;
inline constexpr int32_t kCloseQuits = 1;

// Controls the flow finds by name.
namespace controls {
inline constexpr const char* kInstallLabel = "install_label";
inline constexpr const char* kInstallProgress = "install_progress";
inline constexpr const char* kCloseButton = "closebtn";
inline constexpr const char* kMainTabLayout = "main_tablayout";
inline constexpr const char* kPageLayout = "page_layout";
inline constexpr const char* kInstallFilePathEdit = "install_file_path_edit";
inline constexpr const char* kFinishLabel = "finish_label";
inline constexpr const char* kStartApp = "start_app";
}  // namespace controls

// Pages of "main_tablayout" and "page_layout".
inline constexpr int kSettingsPage = 0;
inline constexpr int kProgressPage = 1;
inline constexpr int kFinishRow = 1;

// The one user-visible text the flow holds itself.
inline constexpr const char* kInstallFailedText = "Install failed, please install again!";

// The changes the flow asks of the window. A name the window does not have is ignored.
class IInstallWindow {
 public:
  virtual ~IInstallWindow() = default;

  virtual void setClosePromptKind(int32_t kind) = 0;
  virtual void setControlText(const std::string& name, const std::string& text) = 0;
  virtual void setControlValue(const std::string& name, int value) = 0;
  virtual void enableControl(const std::string& name, bool enabled) = 0;
  virtual void selectPage(const std::string& layoutName, int page) = 0;
  virtual void killTimer(int timerId) = 0;
  virtual void postMessage(int message) = 0;
  // Runs the box modally and returns when it has closed. The box's buttons act by
  // themselves (end the process, post UM_CLEAR_DOWNLOAD, close).
  virtual void showMessageBox(MessageBoxKind kind) = 0;

  // The fixed failure text on the finish page, Start disabled.
  void showInstallFailed();
};

// The main window itself, on the UI thread: the checks and startInstall also read its
// fields and controls, and fix the installation folder.
class IInstallMainWindow : public IInstallWindow {
 public:
  virtual int32_t languageIndex() const = 0;
  virtual std::string progressTemplate() const = 0;
  virtual std::string productFolderName() const = 0;
  virtual std::string installFolder() const = 0;
  virtual void setInstallFolder(const std::string& folder) = 0;
  // True, with its text, when the window has a control of that name.
  virtual bool findControlText(const std::string& name, std::string* text) const = 0;
};

// What the worker takes from the window when it starts.
struct InstallStart {
  std::string installFolder;  // fixed by the checks
  int32_t languageIndex = 0;
  std::string progressTemplate;
  std::string productPageUrl;  // the product's web page for the language; empty for none
};

// Reads the start record from the window, on the UI thread, once the checks have passed.
InstallStart takeInstallStart(const IInstallMainWindow& window);

// The progress page's bar and text: "install_label" shows the template formatted with
// the percentage, "install_progress" the percentage cut to an integer.
class InstallProgress final : public IDownloadProgressReceiver {
 public:
  InstallProgress(IInstallWindow& window, std::string progressTemplate);
  void show(double percent);
  // The download's share of the bar: done / total * 80 + 10 per cent.
  void setDownloadProgress(int64_t done, int64_t total) override;

 private:
  IInstallWindow& window_;
  const std::string template_;
};

// The download's percentage, in single precision: done / total * 80 + 10; 0 when that
// cuts to a negative number. A total that is not positive (size not known yet) counts as
// nothing done.
float downloadPercent(int64_t done, int64_t total);

// The UI thread's queue, as the toolkit's dispatcher offers it.
class IUiThread {
 public:
  virtual ~IUiThread() = default;
  // Runs task on the UI thread after every task posted before it. Safe from any thread;
  // nothing posted is dropped or merged while the message loop runs.
  virtual void post(std::function<void()> task) = 0;
};

// The window as the worker's thread uses it: each change is posted to the UI thread and
// applied there to the main window, in the order issued; showMessageBox waits until the
// UI thread has closed the box.
class UiThreadWindow final : public IInstallWindow {
 public:
  // window is used on the UI thread only and must live as long as the process.
  UiThreadWindow(IInstallWindow& window, IUiThread& uiThread);

  void setClosePromptKind(int32_t kind) override;
  void setControlText(const std::string& name, const std::string& text) override;
  void setControlValue(const std::string& name, int value) override;
  void enableControl(const std::string& name, bool enabled) override;
  void selectPage(const std::string& layoutName, int page) override;
  void killTimer(int timerId) override;
  void postMessage(int message) override;
  void showMessageBox(MessageBoxKind kind) override;

 private:
  void onUiThread(std::function<void(IInstallWindow&)> change);

  IInstallWindow& window_;
  IUiThread& uiThread_;
};

}  // namespace qm
