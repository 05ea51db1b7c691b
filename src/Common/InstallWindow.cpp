#include "Common/InstallWindow.h"

#include "Common/ProgressText.h"

namespace qm {

void IInstallWindow::showInstallFailed() {
  setControlText(controls::kFinishLabel, kInstallFailedText);
  enableControl(controls::kStartApp, false);
}

void IInstallWindow::showProgress(double percent) {
  setControlText(controls::kInstallLabel, formatProgressText(progressTemplate(), percent));
  setControlValue(controls::kInstallProgress, static_cast<int>(percent));
}

void IInstallWindow::setDownloadProgress(int64_t done, int64_t total) {
  showProgress(downloadPercent(done, total));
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

}  // namespace qm
