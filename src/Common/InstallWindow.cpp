#include "Common/InstallWindow.h"

#include <future>
#include <memory>

#include "Common/Languages.h"
#include "Common/ProgressText.h"

namespace qm {

void IInstallWindow::showInstallFailed() {
  setControlText(controls::kFinishLabel, kInstallFailedText);
  enableControl(controls::kStartApp, false);
}

InstallStart takeInstallStart(const IInstallMainWindow& window) {
  InstallStart start;
  start.installFolder = window.installFolder();
  start.languageIndex = window.languageIndex();
  start.progressTemplate = window.progressTemplate();
  if (const Language* language = findLanguage(start.languageIndex)) {
    window.findControlText(language->productPageControl, &start.productPageUrl);
  }
  return start;
}

InstallProgress::InstallProgress(IInstallWindow& window, std::string progressTemplate)
    : window_(window), template_(std::move(progressTemplate)) {}

void InstallProgress::show(double percent) {
  window_.setControlText(controls::kInstallLabel, formatProgressText(template_, percent));
  window_.setControlValue(controls::kInstallProgress, static_cast<int>(percent));
}

void InstallProgress::setDownloadProgress(int64_t done, int64_t total) {
  show(downloadPercent(done, total));
}

float downloadPercent(int64_t done, int64_t total) {
  // Dividing by a zero or negative size would give infinity or NaN, and cutting those to
  // an integer is undefined.
  if (total <= 0) return 10.0f;
  float percent = static_cast<float>(done) / static_cast<float>(total) * 80.0f + 10.0f;
  // A value that cuts to a negative integer shows 0 (compared as a float: cutting a huge
  // negative value to int is undefined).
  if (percent <= -1.0f) percent = 0.0f;
  // More bytes than announced must not push the bar past its end (nor overflow the cut).
  if (percent > 100.0f) percent = 100.0f;
  return percent;
}

UiThreadWindow::UiThreadWindow(IInstallWindow& window, IUiThread& uiThread)
    : window_(window), uiThread_(uiThread) {}

void UiThreadWindow::setClosePromptKind(int32_t kind) {
  onUiThread([kind](IInstallWindow& window) { window.setClosePromptKind(kind); });
}

void UiThreadWindow::setControlText(const std::string& name, const std::string& text) {
  onUiThread([name, text](IInstallWindow& window) { window.setControlText(name, text); });
}

void UiThreadWindow::setControlValue(const std::string& name, int value) {
  onUiThread([name, value](IInstallWindow& window) { window.setControlValue(name, value); });
}

void UiThreadWindow::enableControl(const std::string& name, bool enabled) {
  onUiThread([name, enabled](IInstallWindow& window) { window.enableControl(name, enabled); });
}

void UiThreadWindow::selectPage(const std::string& layoutName, int page) {
  onUiThread([layoutName, page](IInstallWindow& window) { window.selectPage(layoutName, page); });
}

void UiThreadWindow::killTimer(int timerId) {
  onUiThread([timerId](IInstallWindow& window) { window.killTimer(timerId); });
}

void UiThreadWindow::postMessage(int message) {
  // Through the same queue, so the message comes after the changes issued before it.
  onUiThread([message](IInstallWindow& window) { window.postMessage(message); });
}

void UiThreadWindow::showMessageBox(MessageBoxKind kind) {
  auto closed = std::make_shared<std::promise<void>>();
  std::future<void> boxClosed = closed->get_future();
  onUiThread([kind, closed](IInstallWindow& window) {
    window.showMessageBox(kind);
    closed->set_value();
  });
  // A box whose button ends the process never comes back; the worker then ends with it.
  boxClosed.wait();
}

void UiThreadWindow::onUiThread(std::function<void(IInstallWindow&)> change) {
  uiThread_.post([&window = window_, change = std::move(change)] { change(window); });
}

}  // namespace qm
