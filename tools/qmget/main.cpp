// qmget URL OUTPUT: downloads one file with the Setup's download engine (ten workers,
// 1 MiB ranges), resuming from OUTPUT.xml when run again, with a one-line progress
// display on standard error.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CDownloader.h"
#include "DownLoadImpl.h"
#include "logging/DiagnosticLog.h"
#include "platform/StopSignals.h"

namespace {

// Exit codes, one per kind of failure.
enum ExitCode {
  // A successful download, and a digest that matches, both give 0.
  kExitSuccess = 0,
  kExitUsage = 2,
  kExitSetUpFailed = 3,
  kExitOffline = 4,
  kExitStalled = 5,
  kExitTooManyRequests = 6,
  kExitDigestMismatch = 7,
  kExitStopped = 8,
  kExitDigestError = 9,
};

// Printed to standard output for -h or --help, and to standard error after a bad command line.
constexpr const char* kUsage =
    "usage: qmget [--log FILE] [--ignore-network-state] [--md5 HEX] [--ca-file FILE]\n"
    "             [--no-connection-sharing] URL OUTPUT\n"
    "  Downloads URL to OUTPUT with ten workers in 1 MiB ranges; running it again resumes\n"
    "  from OUTPUT.xml. SIGINT or SIGTERM stops the download and saves OUTPUT.xml.\n"
    "  --log FILE              write the engine's diagnostic lines to FILE\n"
    "  --ignore-network-state  do not give up when the machine reports no network\n"
    "                          (for servers on this machine)\n"
    "  --md5 HEX               check the finished file against this MD5 digest\n"
    "                          (32 hexadecimal digits); a mismatch keeps the file\n"
    "  --ca-file FILE          also trust the certificates in FILE (PEM) for https\n"
    "  --no-connection-sharing every request on a connection of its own (to compare)\n"
    "exit codes: 0 done, 2 usage, 3 set-up failed or file incomplete, 4 offline,\n"
    "  5 stalled (no progress for 30 s), 6 delivery host needed too many requests,\n"
    "  7 digest mismatch, 8 stopped by SIGINT or SIGTERM, 9 digest check failed\n";

// "\r 42.17%  12.5M / 29.6M  3.21M/S", redrawn at most a few times a second.
class ProgressLine : public qm::IDownloadProgressReceiver {
 public:
  // Redraws at most every 250 ms; the first call always draws. The speed is recomputed once a
  // sample is at least a second old. For example, 3 MiB more after 1.5 s gives 2 MiB/s, and the
  // shown speed stays the same between samples.
  void setDownloadProgress(int64_t done, int64_t total) override {
    auto now = Clock::now();
    if (started_ && now - lastDraw_ < std::chrono::milliseconds(250)) return;
    if (!started_) {
      started_ = true;
      sampleTime_ = now;
      sampleBytes_ = done;
    }
    double seconds = std::chrono::duration<double>(now - sampleTime_).count();
    if (seconds >= 1.0) {
      speed_ = static_cast<int64_t>((done - sampleBytes_) / seconds);
      sampleTime_ = now;
      sampleBytes_ = done;
    }
    lastDraw_ = now;
    // done is capped at total so the line never shows over 100%. An unknown total (0 or less)
    // shows 0%.
    double percent = total > 0 ? 100.0 * static_cast<double>(std::min(done, total)) / total : 0;
    // The carriage return redraws over the same line. The trailing spaces blank out what is left
    // of a longer previous line.
    std::fprintf(stderr, "\r%6.2f%%  %s / %s  %s/S     ", percent,
                 qm::sizeToText(std::min(done, total)).c_str(), qm::sizeToText(total).c_str(),
                 qm::sizeToText(speed_).c_str());
    std::fflush(stderr);
  }

  // Ends the progress line only if one was drawn, so the messages that follow start on a line of
  // their own.
  void finish() {
    if (started_) std::fputc('\n', stderr);
  }

 private:
  using Clock = std::chrono::steady_clock;
  // Set on the first call. Until then the 250 ms limit does not apply.
  bool started_ = false;
  Clock::time_point lastDraw_;
  // sampleTime_ and sampleBytes_ mark where the current speed measurement began.
  Clock::time_point sampleTime_;
  int64_t sampleBytes_ = 0;
  int64_t speed_ = 0;
};

// Keeps the summary figures the front end reports at the end of a download.
class SummarySink : public qm::IEventSink {
 public:
  // Only the rate and request-count events are kept, each as its label; a later event of the same
  // action replaces the earlier one.
  void postEvent(int, const std::string& action, const std::string& label, const std::string&) override {
    if (action == qm::events::kDownloadRate.action) averageSpeed = label;
    if (action == qm::events::kTotalRequestTimes.action) requests = label;
  }
  std::string averageSpeed;
  std::string requests;
};

// Standard output is always off so log lines cannot break into the progress line. Without a file
// the default logger is disabled entirely; with one, Info lines go to that file in the given
// format.
void configureLog(const std::string& logFile) {
  el::Configurations config;
  config.setToDefault();
  config.set(el::Level::Global, el::ConfigurationType::ToStandardOutput, "false");
  if (logFile.empty()) {
    config.set(el::Level::Global, el::ConfigurationType::Enabled, "false");
    config.set(el::Level::Global, el::ConfigurationType::ToFile, "false");
  } else {
    config.set(el::Level::Info, el::ConfigurationType::Format, "%datetime--[Thread](%thread) %msg");
    config.set(el::Level::Info, el::ConfigurationType::ToFile, "true");
    config.set(el::Level::Info, el::ConfigurationType::Filename, logFile);
  }
  // Fetching "default" first makes sure the logger exists before it is reconfigured.
  el::Loggers::getLogger("default");
  el::Loggers::reconfigureLogger("default", config);
}

// Every result other than the named ones falls to set-up failure (exit 3). Its message tells apart
// a server that answered outside 2xx, say 404, from other causes.
int exitCodeFor(int result, const qm::CDownLoadImpl::Report& report) {
  switch (result) {
    case qm::CDownLoadImpl::kComplete: return kExitSuccess;
    case qm::CDownLoadImpl::kStopRequested:
      std::fprintf(stderr, "qmget: stopped; running it again resumes the download\n");
      return kExitStopped;
    case qm::CDownLoadImpl::kOffline:
      std::fprintf(stderr, "qmget: the machine reports no network connection\n");
      return kExitOffline;
    case qm::CDownLoadImpl::kStalled:
      std::fprintf(stderr, "qmget: the download made no progress for 30 seconds\n");
      return kExitStalled;
    case qm::CDownLoadImpl::kTooManyRequests:
      std::fprintf(stderr, "qmget: the delivery host needed more than three requests per range\n");
      return kExitTooManyRequests;
    default:
      // A probeStatus of 0 means no answer was recorded, so only a non-zero status outside 200 to
      // 299 is reported as the server's.
      if (report.probeStatus != 0 && (report.probeStatus < 200 || report.probeStatus >= 300)) {
        std::fprintf(stderr, "qmget: the server answered HTTP %ld for %s\n", report.probeStatus,
                     report.probeAddress.c_str());
      } else {
        std::fprintf(stderr,
                     "qmget: the download could not be set up (no size from the server, or the "
                     "output cannot be written) or ended incomplete\n");
      }
      return kExitSetUpFailed;
  }
}

// The digest in the form the engine's check compares: 32 lower-case hexadecimal digits;
// empty when text is not a digest.
std::string digestArgument(std::string text) {
  // For example, 32 digits in upper case come back in lower case. A wrong length, or any character
  // outside 0-9 and a-f after lowering, gives empty.
  if (text.size() != 32) return {};
  for (char& c : text) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  }
  return text;
}

// Runs after a complete download. Its exit code replaces success, telling a match, a mismatch (the
// file stays) and a failure to compute apart.
int checkDigest(const std::string& path, const std::string& md5) {
  qm::DigestVerdict verdict = qm::CDownLoadImpl::checkMD5(path, md5, "", "qmget");
  switch (verdict.kind()) {
    case qm::DigestVerdict::Kind::Match: return kExitSuccess;
    case qm::DigestVerdict::Kind::Mismatch:
      std::fprintf(stderr, "qmget: %s does not have the MD5 digest %s (the file is kept; %s.db holds its digest)\n",
                   path.c_str(), md5.c_str(), path.c_str());
      return kExitDigestMismatch;
    // An error leaves the switch and reaches the shared message below.
    case qm::DigestVerdict::Kind::Error: break;
  }
  std::fprintf(stderr, "qmget: the digest of %s could not be computed (%s)\n", path.c_str(),
               qm::toText(verdict).c_str());
  return kExitDigestError;
}

}  // namespace

// Parses the options, then runs a single download and turns its result, and optionally a digest
// check, into the exit code.
int main(int argc, char** argv) {
  std::string logFile;
  bool ignoreNetworkState = false;
  std::string md5;
  qm::DownloadSettings settings;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // Options taking a value only match when a value follows. A trailing "--log" therefore falls
    // through to the unknown-option branch and ends with the usage text.
    if (argument == "--log" && i + 1 < argc) {
      logFile = argv[++i];
    } else if (argument == "--ignore-network-state") {
      ignoreNetworkState = true;
    } else if (argument == "--md5" && i + 1 < argc) {
      // The value is normalised here, so the later check compares lower-case digits.
      md5 = digestArgument(argv[++i]);
      if (md5.empty()) {
        std::fprintf(stderr, "qmget: --md5 wants 32 hexadecimal digits, not %s\n", argv[i]);
        return kExitUsage;
      }
    } else if (argument == "--ca-file" && i + 1 < argc) {
      settings.caFile = argv[++i];
    } else if (argument == "--no-connection-sharing") {
      settings.shareConnections = false;
    } else if (argument == "-h" || argument == "--help") {
      std::fputs(kUsage, stdout);
      return kExitSuccess;
    } else if (!argument.empty() && argument[0] == '-' && argument != "-") {
      std::fprintf(stderr, "qmget: unknown option %s\n%s", argument.c_str(), kUsage);
      return kExitUsage;
    } else {
      positional.push_back(argument);
    }
  }
  // Exactly two non-empty positional arguments are needed: the URL and then the output path.
  if (positional.size() != 2 || positional[0].empty() || positional[1].empty()) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  // Logging and signal catching are set up before the engine starts, so its first lines and an
  // early SIGINT are both handled.
  configureLog(logFile);
  qm::platform::catchStopSignals();

  ProgressLine progress;
  SummarySink summary;
  // online stays empty unless --ignore-network-state is given, in which case it always reports a
  // connection.
  std::function<bool()> online;
  if (ignoreNetworkState) online = [] { return true; };
  qm::CDownLoadImpl frontEnd(summary, &progress, settings, online);
  // The engine gets a stop condition that turns true once SIGINT or SIGTERM has been caught.
  frontEnd.stopWhen([] { return qm::platform::stopSignal() != 0; });
  int result = frontEnd.SuperDownloadFile(positional[0], positional[1]);
  // The progress line is ended before any summary or error message is printed.
  progress.finish();
  const qm::CDownLoadImpl::Report& report = frontEnd.lastReport();
  if (report.restarts > 0) {
    std::fprintf(stderr, "qmget: the file changed on the server; the download started over %d time(s)\n",
                 report.restarts);
  }
  // A complete result with no rate event reported prints "already complete" instead of the
  // averages.
  if (result == qm::CDownLoadImpl::kComplete && !summary.averageSpeed.empty()) {
    std::fprintf(stderr, "qmget: done, average %s, %s requests\n", summary.averageSpeed.c_str(),
                 summary.requests.c_str());
  } else if (result == qm::CDownLoadImpl::kComplete) {
    std::fprintf(stderr, "qmget: already complete\n");
  }
  // The digest is checked only after a complete download; every other result goes through
  // exitCodeFor.
  if (result == qm::CDownLoadImpl::kComplete && !md5.empty()) return checkDigest(positional[1], md5);
  return exitCodeFor(result, report);
}
