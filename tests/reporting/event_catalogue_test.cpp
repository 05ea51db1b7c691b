#include "reporting/EventCatalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace qm::events {
namespace {

TEST(DurationLabel, CutsToTwoDecimalsBeforePrintingOne) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "0.0"},
      {154020, "2.6"},   // 2.567 min -> 2.56 -> 2.6
      {135594, "2.2"},   // 2.2599 min -> 2.25 -> 2.2, where rounding alone would give 2.3
      {59999, "1.0"},    // 0.99998 min -> 0.99 -> 1.0 (printing rounds)
      {2999, "0.0"},     // 0.0499 min -> 0.04
      {60000, "1.0"},
      {3600000, "60.0"},
      {4294967295u, "71582.8"},  // the largest tick difference
  };
  for (const auto& [ms, label] : cases) EXPECT_EQ(durationLabel(ms), label) << ms;
}

TEST(SpeedLabel, PrintsOneDecimalWithTheUnit) {
  EXPECT_EQ(speedLabel(3.96), "4.0 MB/s");
  EXPECT_EQ(speedLabel(102400.0), "102400.0 MB/s");  // the minimum when nothing was sampled
  EXPECT_EQ(speedLabel(0.0), "0.0 MB/s");
  // Uncut values are printed as they are; the average is cut to two decimals first,
  // which can change the printed digit.
  EXPECT_EQ(speedLabel(1.2599), "1.3 MB/s");
  EXPECT_EQ(speedLabel(1.2599, true), "1.2 MB/s");  // 1.25 prints as 1.2
  EXPECT_EQ(speedLabel(0.0999, true), "0.1 MB/s");  // 0.09
  EXPECT_EQ(speedLabel(0.0499, true), "0.0 MB/s");  // 0.04
}

TEST(FailureLabel, NamesTheKnownResultsOnly) {
  for (int result = -5; result <= -1; ++result)
    EXPECT_EQ(failureLabel(result), std::to_string(result));
  EXPECT_EQ(failureLabel(0), "Unknown");
  EXPECT_EQ(failureLabel(1), "Unknown");
  EXPECT_EQ(failureLabel(-6), "Unknown");
}

TEST(UrlUsedLabel, CountsFromTheCharacterOne) {
  EXPECT_EQ(urlUsedLabel(0), "1");
  EXPECT_EQ(urlUsedLabel(1), "2");
  EXPECT_EQ(urlUsedLabel(9), ":");  // the next character code after "9"
}

TEST(EventKinds, EachActionKeepsOneCategory) {
  const EventKind all[] = {kCountry, kLanguageSetting, kLaunchDownloader, kDownloadSetting,
                           kClickBrowse, kDownloadPath, kDisagreeTermsService, kAgreeProxy,
                           kClickInstall, kProcessNeedRestartSign, kBeginDownload, kUrlUsed,
                           kNoDownloadSpeed, kDownloadRate, kTotalRequestTimes, kDownloadRateMin,
                           kDownloadRateMax, kDownloadTime, kDownloaderFailed, kDownloadSuccess,
                           kBeginInstall, kInstallFailed, kInstallFinish, kInstallProgramTime,
                           kStart, kClickHide, kCloseInstallCompleteWindow, kCloseDownloadWindow};
  std::set<std::string> actions;
  for (const EventKind& kind : all) {
    EXPECT_TRUE(actions.insert(kind.action).second) << "duplicate action " << kind.action;
    EXPECT_TRUE(std::string(kind.category) == "DownloaderInfo" ||
                std::string(kind.category) == "DownloaderInfo00")
        << kind.action;
  }
  EXPECT_EQ(actions.size(), 28u);
}

}  // namespace
}  // namespace qm::events
