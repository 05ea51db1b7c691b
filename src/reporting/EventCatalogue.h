// The vocabulary of usage events: every action, category and code the installer posts
// lives here, and every caller takes its event from here.
#pragma once

#include <cstdint>
#include <string>

namespace qm::events {

inline constexpr const char* kCategory = "DownloaderInfo";
inline constexpr const char* kCategory00 = "DownloaderInfo00";

// One kind of usage event: what postEvent receives besides the label.
struct EventKind {
  int code;
  const char* action;
  const char* category;
};

inline constexpr EventKind kCountry{11530, "Country", kCategory00};
inline constexpr EventKind kLanguageSetting{0, "LanguageSetting", kCategory00};
inline constexpr EventKind kLaunchDownloader{10201, "launchDownloader001", kCategory00};
inline constexpr EventKind kDownloadSetting{11511, "DownloadSetting", kCategory00};
inline constexpr EventKind kClickBrowse{11518, "ClickBrowse", kCategory};
inline constexpr EventKind kDownloadPath{11505, "DownloadPath", kCategory00};
inline constexpr EventKind kDisagreeTermsService{11510, "DisagreeTermsService", kCategory00};
inline constexpr EventKind kAgreeProxy{11510, "AgreeProxy", kCategory};
inline constexpr EventKind kClickInstall{11501, "ClickInstall001", kCategory00};
inline constexpr EventKind kProcessNeedRestartSign{0, "ProcessNeedRestartSign", kCategory00};
inline constexpr EventKind kBeginDownload{11529, "BeginDownload001", kCategory};
inline constexpr EventKind kUrlUsed{11524, "UrlUsed", kCategory};
inline constexpr EventKind kNoDownloadSpeed{0, "NoDownloadSpeed", kCategory00};
inline constexpr EventKind kDownloadRate{11507, "DownloadRate", kCategory00};
inline constexpr EventKind kTotalRequestTimes{11525, "TotalRequestTimes", kCategory};
inline constexpr EventKind kDownloadRateMin{0, "DownloadRateMin", kCategory00};
inline constexpr EventKind kDownloadRateMax{0, "DownloadRateMax", kCategory00};
inline constexpr EventKind kDownloadTime{11506, "DownloadTime", kCategory00};
inline constexpr EventKind kDownloaderFailed{11524, "DownloaderFailed", kCategory00};
inline constexpr EventKind kDownloadSuccess{11525, "DownloadSuccess001", kCategory00};
inline constexpr EventKind kBeginInstall{11526, "BeginInstall001", kCategory};
inline constexpr EventKind kInstallFailed{11528, "InstallFailed", kCategory};
inline constexpr EventKind kInstallFinish{11527, "InstallFinish001", kCategory00};
inline constexpr EventKind kInstallProgramTime{11506, "InstalllProgramTime", kCategory00};
inline constexpr EventKind kStart{11521, "Start001", kCategory00};
inline constexpr EventKind kClickHide{11520, "ClickHide", kCategory};
inline constexpr EventKind kCloseInstallCompleteWindow{11522, "CloseInstallCompleteWindow", kCategory};
inline constexpr EventKind kCloseDownloadWindow{11508, "CloseDownloadWindow", kCategory};

// Minutes between two tick marks: cut to two decimals, then printed with one.
// A value cut (not rounded) to two decimals, as every label and size text shows it.
double cutToTwoDecimals(double value);

std::string durationLabel(uint32_t elapsedMilliseconds);

// A speed in MB/s ("%.1f MB/s"); cutToTwoDecimals first truncates to two decimals.
std::string speedLabel(double megabytesPerSecond, bool cutToTwoDecimals = false);

// "DownloaderFailed" label for a front-end or digest result: "-1".."-5", else "Unknown".
std::string failureLabel(int result);

// "UrlUsed" label: "1" for the first candidate, the next character for each later one.
std::string urlUsedLabel(int candidateIndex);

}  // namespace qm::events
