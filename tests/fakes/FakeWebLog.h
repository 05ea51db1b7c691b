// A web-log client that records what the reporter asks of it. Initialize can be held
// until the test lets it go, and SendEvent can be held inside a hit.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "reporting/IWebLog.h"

namespace qm::testing {

struct Hit {
  std::string propertyId, appName, appVersion, category, action, label, customDimensions;
};

class FakeWebLog final : public IWebLog {
 public:
  // Shared with the test, so it can be read after the reporter has let the client go.
  struct Record {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Hit> hits;
    std::vector<std::string> userLogs;  // the arguments of each AddUserLog, joined by '|'
    int initializeCalls = 0;
    bool inHit = false;
    bool destroyed = false;
    bool destroyedDuringHit = false;

    // Waits until the predicate holds (over the record, under its lock) or 5 s pass.
    bool waitFor(const std::function<bool()>& condition) {
      std::unique_lock<std::mutex> guard(lock);
      return changed.wait_for(guard, std::chrono::seconds(5), condition);
    }
    std::vector<Hit> copyHits() {
      std::lock_guard<std::mutex> guard(lock);
      return hits;
    }
  };

  explicit FakeWebLog(std::shared_ptr<Record> record) : record_(std::move(record)) {}
  ~FakeWebLog() override {
    std::lock_guard<std::mutex> guard(record_->lock);
    record_->destroyed = true;
    record_->destroyedDuringHit = record_->inHit;
    record_->changed.notify_all();
  }

  // Initialize: whether it names an identity, and a gate it waits at first.
  bool namesIdentity = true;
  std::function<void()> initializeGate;
  // SendEvent waits at this gate while marked as in a hit.
  std::function<void()> hitGate;

  int AddUserLog(int operationCode, int result, const char* resultData, int softwareId,
                 int languageId, int siteId, const char* currentVersion, const char* email,
                 int activityId, int versionId) override {
    std::lock_guard<std::mutex> guard(record_->lock);
    std::string call;
    for (const std::string& part :
         {std::to_string(operationCode), std::to_string(result), std::string(resultData),
          std::to_string(softwareId), std::to_string(languageId), std::to_string(siteId),
          std::string(currentVersion), std::string(email), std::to_string(activityId),
          std::to_string(versionId)})
      call += (call.empty() ? "" : "|") + part;
    record_->userLogs.push_back(call);
    record_->changed.notify_all();
    return 0;
  }
  int Initialize(const char** outGuid, const char** outUserId) override {
    if (initializeGate) initializeGate();
    std::lock_guard<std::mutex> guard(record_->lock);
    ++record_->initializeCalls;
    if (namesIdentity) {
      *outGuid = guid_.c_str();
      *outUserId = userId_.c_str();
    }
    record_->changed.notify_all();
    return 0;
  }
  int QueryTools(const char**, int, int) override { return -1; }
  int QueryDownloader(const char**, int, int, int) override { return -1; }
  int ReportLog(int, const char*, const char*, const char*) override { return -1; }
  int SendEvent(const char* propertyId, const char* appName, const char* appVersion,
                const char* category, const char* action, const char* label,
                const char* customDimensions) override {
    {
      std::lock_guard<std::mutex> guard(record_->lock);
        record_->inHit = true;
      record_->hits.push_back({propertyId, appName, appVersion, category, action, label, customDimensions});
      record_->changed.notify_all();
    }
    if (hitGate) hitGate();
    std::lock_guard<std::mutex> guard(record_->lock);
    record_->inHit = false;
    return 0;
  }

 private:
  std::shared_ptr<Record> record_;
  std::string guid_ = "G";
  std::string userId_ = "1001";
};

// A gate that blocks callers until opened.
class Gate {
 public:
  void open() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      open_ = true;
    }
    changed_.notify_all();
  }
  void pass() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return open_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool open_ = false;
};

}  // namespace qm::testing
