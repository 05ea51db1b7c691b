// The window interface of the installation flow: the fields, named controls, operations
// and messages through which the pre-install checks, the install worker and the download
// front end act on the wizard. The main window implements it; tests use a recording
// window.
//
// Threads: the checks call it on the UI thread, the worker and the download front end on
// the worker's thread. Every change (texts, values, pages, buttons, timers, fields) must
// take effect on the UI thread in the order issued: an implementation applies a change at
// once when called on the UI thread and otherwise posts it to the UI thread's queue. The
// reading operations may be called from any thread; what they read (the fields, the folder
// text, the product-address labels) does not change while the worker runs.
#pragma once

#include <cstdint>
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

// The window is also the download front end's progress receiver.
class IInstallWindow : public IDownloadProgressReceiver {
 public:
  virtual ~IInstallWindow() = default;

  // Fields.
  virtual int32_t languageIndex() const = 0;
  virtual std::string progressTemplate() const = 0;
  virtual std::string productFolderName() const = 0;
  virtual std::string installFolder() const = 0;
  virtual void setInstallFolder(const std::string& folder) = 0;
  virtual void setClosePromptKind(int32_t kind) = 0;

  // Named controls. A name the window does not have is ignored.
  virtual void setControlText(const std::string& name, const std::string& text) = 0;
  virtual void setControlValue(const std::string& name, int value) = 0;
  virtual void enableControl(const std::string& name, bool enabled) = 0;
  virtual void selectPage(const std::string& layoutName, int page) = 0;
  // True, with its text, when the window has a control of that name.
  virtual bool findControlText(const std::string& name, std::string* text) const = 0;
  virtual void killTimer(int timerId) = 0;
  virtual void postMessage(int message) = 0;

  // Runs the box modally on the calling thread and returns when it has closed. The box's
  // buttons act by themselves (end the process, post UM_CLEAR_DOWNLOAD, close).
  virtual void showMessageBox(MessageBoxKind kind) = 0;
  // Deletes the downloaded installer and its task-info file; missing files are no error.
  virtual void clearAppData() = 0;

  // The fixed failure text on the finish page, Start disabled.
  void showInstallFailed();
  // "install_label" = progressTemplate formatted with percent, "install_progress" = the
  // percentage cut to an integer.
  void showProgress(double percent);
  // The download's share of the bar: done / total * 80 + 10 per cent.
  void setDownloadProgress(int64_t done, int64_t total) final;
};

// The download's percentage, in single precision: done / total * 80 + 10; 0 when that
// cuts to a negative number. A total that is not positive (size not known yet) counts as
// nothing done.
float downloadPercent(int64_t done, int64_t total);

}  // namespace qm
