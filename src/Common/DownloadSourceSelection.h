// Choosing the address the product's installer is downloaded from: an extra address read
// from the product's web page, then a short test download of every candidate, the one that
// delivered most winning. Also the persistent counter of delivery-host failures that, from
// four on, keeps delivery hosts out of the test. Runs on the install worker's thread.
#pragma once

#include <string>
#include <vector>

#include "Common/InstallFlowEnvironment.h"

namespace qm {

class CConfigure;
class IInstallWindow;
class InstallProgress;

inline constexpr const char* kRequestTooMuchTimes = "RequestTooMuchTimes";

// The address in a page's text: after the first "data-dl-url='" up to the next apostrophe
// (or the end of the text). Empty when there is none.
std::string pageDownloadAddress(const std::string& pageText);

class DownloadSourceSelection {
 public:
  // The part of the page kept for the search.
  static constexpr size_t kPageCapacity = 200000;
  // From this count on, delivery hosts are left out.
  static constexpr int kForbidCdnCount = 4;
  static constexpr int kTestWorkers = 3;

  DownloadSourceSelection(const CConfigure& record, IInstallWindow& window, InstallProgress& progress,
                          InstallFlowEnvironment& environment);

  // The address the record's product page carries, when its headers can be fetched;
  // empty otherwise.
  std::string findPageDownloadUrl();
  // The candidate that delivered the most bytes in its test (the earlier one on a tie);
  // empty, after the UrlFail box, when none delivered anything. Empty without a box when
  // the work folder cannot be prepared.
  std::string checkRemotePath(std::vector<std::string> candidates);
  bool isForbidCDN() const;
  // Raises the counter (to 1 when it is missing or not positive); true when written.
  bool incrementRequestTooMuchTimes();

 private:
  // Bytes one candidate delivered in its test; -1 when its download could not be set up.
  int64_t testDownload(const std::string& candidate, const std::string& testFile, int index,
                       int count);
  void showSelectionProgress(double percent);

  const CConfigure& record_;
  IInstallWindow& window_;
  InstallProgress& progress_;
  InstallFlowEnvironment& environment_;
};

}  // namespace qm
