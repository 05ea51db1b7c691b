/*
 * Picks the download address in two steps. findPageDownloadUrl fetches the record's page and keeps
 * the address found there only if its headers can be fetched. checkRemotePath test-downloads each
 * candidate for a fixed number of timed steps and keeps the one that delivered the most bytes,
 * moving the progress from 0 to 10 along the way. A counter in the uninstall values, raised by
 * incrementRequestTooMuchTimes, makes isForbidCDN leave delivery hosts out once it reaches
 * kForbidCdnCount.
 */
#include "Common/DownloadSourceSelection.h"

#include <climits>
#include <memory>
#include <thread>

#include "CConfigure.h"
#include "IntegerText.h"
#include "CDownloader.h"
#include "CLibcurlTool.h"
#include "DownLoadImpl.h"
#include "Common/InstallWindow.h"
#include "Common/UninstallValues.h"
#include "logging/DiagnosticLog.h"
#include "platform/FileRemoval.h"
#include "platform/Paths.h"
#include "reporting/EventSink.h"

namespace qm {

namespace {

constexpr const char* kPageMarker = "data-dl-url='";

}  // namespace

std::string pageDownloadAddress(const std::string& pageText) {
  // The page is read as text: it ends at its first zero byte.
  const std::string text = pageText.substr(0, pageText.find('\0'));
  size_t marker = text.find(kPageMarker);
  if (marker == std::string::npos) return {};
  // For the text  x data-dl-url='abc' y  begin lands on a, end on the closing apostrophe, and the
  // result is abc; with no closing apostrophe the rest of the text is returned.
  size_t begin = marker + std::char_traits<char>::length(kPageMarker);
  size_t end = text.find('\'', begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

DownloadSourceSelection::DownloadSourceSelection(const CConfigure& record, IInstallWindow& window,
                                                 InstallProgress& progress,
                                                 InstallFlowEnvironment& environment)
    : record_(record), window_(window), progress_(progress), environment_(environment) {}

std::string DownloadSourceSelection::findPageDownloadUrl() {
  // With no page address in the record there is no extra candidate.
  if (record_.cnetDownloadUrl.empty()) return {};
  std::string page;
  {
    // The tool lives in its own block, so it is destroyed before the probe is created.
    CLibcurlTool tool(environment_.timings.download);
    // Any nonzero result of the fetch drops the page candidate.
    if (tool.httpGetBody(record_.cnetDownloadUrl, page, kPageCapacity) != 0) return {};
  }
  std::string address = pageDownloadAddress(page);
  if (address.empty()) return {};
  // Only an address that answers is worth a test download.
  std::string headers;
  CLibcurlTool probe(environment_.timings.download);
  if (probe.httpGetHeaders(address, headers) != 0) return {};
  return address;
}

std::string DownloadSourceSelection::checkRemotePath(std::vector<std::string> candidates) {
  const int count = static_cast<int>(candidates.size());
  // bestSize starts at 0 and the comparison below is strict, so a candidate that delivered 0 bytes
  // never wins and the earlier of two equal ones stays chosen.
  int64_t bestSize = 0;
  int bestIndex = -1;
  const bool forbidCdn = isForbidCDN();
  QLOG << " isForbidCDN: " << (forbidCdn ? 1 : 0);

  for (int index = 0; index < count; ++index) {
    const std::string& candidate = candidates[index];
    // The work folder is prepared again for each candidate; if it cannot be prepared the selection
    // ends at once, without a message box.
    std::string workFolder = platform::prepareWorkFolder(record_.downloadUrl, record_.softwareName);
    if (workFolder.empty()) return {};
    // A skipped delivery host shows no progress step.
    if (forbidCdn && CDownLoadImpl::isDeliveryHost(candidate)) continue;

    int64_t delivered =
        testDownload(candidate, workFolder + platform::kSpeedTestFileName, index, count);
    // A failed setup also skips the progress update below. Example: with 3 candidates, finishing
    // the second shows 2*10/3, about 6.67.
    if (delivered < 0) continue;
    QLOG << " UrlDownloaded " << index << " " << delivered;
    if (delivered > bestSize) {
      bestSize = delivered;
      bestIndex = index;
    }
    showSelectionProgress(static_cast<double>(index + 1) * 10 / count);
  }

  if (bestIndex < 0) {
    QLOG << " checkRemotePath fail: " << bestIndex;
    window_.showMessageBox(MessageBoxKind::UrlFail);
    return {};
  }
  // The event carries the winner's position in the list, not its address.
  environment_.events.post(events::kUrlUsed, events::urlUsedLabel(bestIndex));
  QLOG << " UrlUsed " << bestIndex << " " << candidates[bestIndex];
  return candidates[bestIndex];
}

int64_t DownloadSourceSelection::testDownload(const std::string& candidate,
                                              const std::string& testFile, int index, int count) {
  // The task-info file sits beside the test file; both are removed on either path below.
  const std::string taskInfo = testFile + platform::kTaskInfoSuffix;
  const InstallFlowTimings& timings = environment_.timings;
  auto downloader = std::make_unique<CDownloader>(candidate, testFile, taskInfo, kTestWorkers,
                                                  timings.download);
  // Setup is told whether the candidate is a delivery host; on failure the partial files are
  // removed, and the downloader is stopped and its control thread waited for before it is
  // destroyed.
  if (downloader->downloadInit(CDownLoadImpl::isDeliveryHost(candidate)) != errorcode::Success) {
    platform::removeFileIfPresent(testFile);
    platform::removeFileIfPresent(taskInfo);
    downloader->stop();
    downloader->waitForControlThread();
    return -1;
  }
  downloader->start();
  // The test lasts speedTestSteps sleeps of speedTestStep. Progress for candidate index moves from
  // index*10/count to (index+1)*10/count; example: count 2, index 1, step 4 of 8 gives 4/8*10/2 +
  // 5 = 7.5.
  for (int step = 1; step <= timings.speedTestSteps; ++step) {
    std::this_thread::sleep_for(timings.speedTestStep);
    showSelectionProgress(static_cast<double>(step) / timings.speedTestSteps * 10 / count +
                          static_cast<double>(index) * 10 / count);
  }
  // Read before stopping, so the figure is what arrived during the timed steps.
  int64_t delivered = downloader->info().downloaded;
  downloader->stop();
  downloader->waitForControlThread();
  // The downloader is destroyed, after its control thread has ended, before its files are removed.
  downloader.reset();
  platform::removeFileIfPresent(testFile);
  platform::removeFileIfPresent(taskInfo);
  return delivered;
}

void DownloadSourceSelection::showSelectionProgress(double percent) {
  progress_.show(static_cast<float>(percent));
}

bool DownloadSourceSelection::isForbidCDN() const {
  std::string text;
  // A missing value counts as no failures.
  if (!readUninstallValue(environment_.registry, record_.softwareName, kRequestTooMuchTimes, &text)) {
    return false;
  }
  // Example: a stored "4" forbids delivery hosts, "3" does not.
  return parseInt32(text) >= kForbidCdnCount;
}

bool DownloadSourceSelection::incrementRequestTooMuchTimes() {
  std::string text;
  int32_t count = 1;
  if (readUninstallValue(environment_.registry, record_.softwareName, kRequestTooMuchTimes, &text)) {
    int32_t current = parseInt32(text);
    // The counter stops at INT32_MAX instead of overflowing; a zero or negative stored value
    // restarts at 1. Example: "5" gives 6, "-2" gives 1.
    if (current > 0) count = current == INT32_MAX ? current : current + 1;
  }
  // Written back as decimal text; the result only tells whether the write succeeded.
  return writeUninstallValue(environment_.registry, record_.softwareName, kRequestTooMuchTimes,
                             std::to_string(count));
}

}  // namespace qm
