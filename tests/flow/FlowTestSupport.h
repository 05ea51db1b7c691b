// What the flow's tests share: a temporary root with TMPDIR pointed into it, a registry
// store on that root, fakes of the machine's services, an event recorder, a scripted tick
// source and shrunk timings.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CConfigure.h"
#include "DownLoadImpl.h"
#include "Common/InstallFlowEnvironment.h"
#include "RecordingWindow.h"
#include "fakes/FakeDiskSpace.h"
#include "fakes/FakeNetworkState.h"
#include "fakes/FakeProcessList.h"
#include "fakes/FakeServiceManager.h"
#include "platform/DiskSpace.h"
#include "platform/NetworkState.h"
#include "platform/ProcessLaunch.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/Shell.h"
#include "platform/Ticks.h"
#include "reporting/EventSink.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace qm::test {

using qm::testing::ChildProcess;
using qm::testing::readFile;
using qm::testing::TempFolder;
using qm::testing::writeFile;

struct PostedEvent {
  int code;
  std::string action;
  std::string label;
  std::string category;
  bool operator==(const PostedEvent&) const = default;
};

class RecordingEvents : public IEventSink {
 public:
  void postEvent(int code, const std::string& action, const std::string& label,
                 const std::string& category) override {
    std::lock_guard<std::mutex> guard(mutex_);
    events_.push_back({code, action, label, category});
  }
  std::vector<PostedEvent> events() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return events_;
  }
  // "action:label" of every event, in order.
  std::vector<std::string> summary() const {
    std::vector<std::string> out;
    for (const auto& e : events()) out.push_back(e.action + ":" + e.label);
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<PostedEvent> events_;
};

// Answers the given ticks in order, then keeps answering the last one.
class ScriptedTicks : public platform::ITickSource {
 public:
  std::vector<uint32_t> ticks;
  uint32_t now() const override {
    size_t i = next_++;
    if (ticks.empty()) return 0;
    return ticks[i < ticks.size() ? i : ticks.size() - 1];
  }

 private:
  mutable std::atomic<size_t> next_{0};
};

class RecordingUrlOpener : public platform::IUrlOpener {
 public:
  std::vector<std::string> opened;
  bool openUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

inline InstallFlowTimings shrunkTimings() {
  InstallFlowTimings timings;
  timings.speedTestStep = std::chrono::milliseconds(50);
  timings.installerWaitSlice = std::chrono::milliseconds(2);
  timings.installerPause = std::chrono::milliseconds(1);
  timings.serviceStop.pollInterval = std::chrono::milliseconds(1);
  timings.serviceStop.limit = std::chrono::milliseconds(200);
  timings.download.noSpeedReportMs = 100;
  timings.download.stallLimitMs = 600;
  timings.download.transferTimeoutMs = 400;
  timings.download.connectTimeoutMs = 1000;
  timings.download.requestTimeoutMs = 3000;
  timings.download.requestConnectTimeoutMs = 1000;
  return timings;
}

// Polls until the condition holds or the time is up; the condition's last answer.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

inline bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// A temporary root holding the registry hives and the temporary folder, and every
// collaborator of the flow, fakes where the machine would answer.
class FlowFixture {
 public:
  FlowFixture()
      : registry((root / "machine").string(), (root / "user").string()),
        environment{events, registry, processes, diskSpace, services, launcher, urlOpener,
                    network, ticks, shrunkTimings(), true} {
    std::filesystem::create_directories(root / "tmp");
    savedTmpdir_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    tempFolder = std::filesystem::canonical(root / "tmp").string() + "/";
    diskSpace.bytes = uint64_t{1} << 40;
  }
  ~FlowFixture() {
    if (savedTmpdir_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", savedTmpdir_.c_str(), 1);
    }
  }

  // A loaded record as the downloader-information service would give it.
  std::unique_ptr<CConfigure> makeRecord(const std::string& downloadUrl) {
    ConfigureEnvironment configureEnvironment;
    configureEnvironment.isWow64 = [] { return true; };
    auto record = std::make_unique<CConfigure>(96, 1, 2, configureEnvironment);
    record->loadState = Loaded;
    record->loadSource = Xml;
    record->softwareName = "Quillmarsh Kestrelio";
    record->softwareVersion = "5.0.0.0";
    record->processName = "RedUdireRirev.exe";
    record->downloadUrl = downloadUrl;
    record->downloadUrls = {downloadUrl};
    return record;
  }

  TempFolder root;
  std::string tempFolder;
  RecordingEvents events;
  platform::RegistryStore registry;
  platform::FakeProcessList processes;
  platform::FakeDiskSpace diskSpace;
  platform::FakeServiceManager services;
  platform::PosixProcessLauncher launcher;
  RecordingUrlOpener urlOpener;
  platform::FakeNetworkState network;
  ScriptedTicks ticks;
  RecordingWindow window;
  InstallFlowEnvironment environment;
  // The worker's view of the progress page, with the window's template.
  InstallProgress progress{window, window.templateText};

 private:
  std::string savedTmpdir_;
};

// The vendor-service on a free port, serving files from a folder under
// "/downloads/extra/".
class VendorService {
 public:
  bool start(const std::string& filesFolder, uint64_t rateBytesPerSecond = 0) {
    std::vector<std::string> args{"--port", "0", "--quiet", "--files", filesFolder};
    if (rateBytesPerSecond > 0) {
      args.push_back("--rate");
      args.push_back(std::to_string(rateBytesPerSecond));
    }
    process_ = ChildProcess::start(VENDOR_SERVICE_EXE, args);
    if (!process_) return false;
    auto line = process_->readLine(std::chrono::seconds(10));
    const std::string prefix = "listening on ";
    if (!line || line->rfind(prefix, 0) != 0) return false;
    base = line->substr(prefix.size());
    return true;
  }
  ~VendorService() {
    if (process_) process_->terminate();
  }
  std::string fileUrl(const std::string& name) const { return base + "/downloads/extra/" + name; }

  std::string base;

 private:
  std::unique_ptr<ChildProcess> process_;
};

// The sample installer served by a vendor-service of its own, and its digest as the digest
// check computes it.
struct ServedSampleInstaller {
  ServedSampleInstaller() {
    const std::string served = (files.path() / "kestrelio_setup.exe").string();
    std::filesystem::copy_file(KESTRELIO_INSTALLER_EXE, served);
    // The digest check leaves "<version>###<digest>" beside the file it checked.
    TempFolder scratch;
    const std::string copy = (scratch / "copy.exe").string();
    std::filesystem::copy_file(served, copy);
    CDownLoadImpl::checkMD5(copy, "", "", "v");
    md5 = readFile(copy + ".db").substr(4);
    started = service.start(files.path().string());
  }
  std::string url() const { return service.fileUrl("kestrelio_setup.exe"); }

  TempFolder files;
  VendorService service;
  std::string md5;
  bool started = false;
};

}  // namespace qm::test
