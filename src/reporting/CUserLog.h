// The process's analytics reporter: any thread posts usage events into its queue, and one
// sender thread delivers them, one hit at a time, through its own web-log client.
//
// Posting waits at most lockWait for the queue and drops the event rather than wait
// longer; the sender never holds the queue lock while it talks to the network.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "EventSink.h"
#include "IWebLog.h"

namespace qm {

struct UserLogEvent {
  int code = 0;  // travels with the event, not part of the hit
  std::string action;
  std::string label;
  std::string category;
};

struct UserLogTimings {
  // How long a poster or the sender waits for the queue lock.
  std::chrono::milliseconds lockWait{200};
  // How long an idle sender sleeps before it looks at the queue again.
  std::chrono::milliseconds idleSleep{500};
  // How many times the sender asks the client to initialise.
  int initializeTries = 3;
  // How long the first hit waits for setProductInfo: the main window calls it right after
  // creating the reporter, so this is only a bound for processes that never do.
  std::chrono::milliseconds productInfoWait{10000};
};

struct UserLogSettings {
  std::string propertyId;          // sent as tid
  std::string downloaderVersion;   // "major.minor.build" of the Setup; empty if unknown
  std::string siteDomainCom;       // cd3 for site 101
  std::string siteDomainNet;       // cd3 for site 106
  std::string sisterSiteDomain;    // cd3 for site 102

  // The build's property id, cd3 domains and version (qm/settings.h).
  static UserLogSettings fromBuild();
};

// The custom-dimension text of every hit: cd1 (the version, "1.0.0" when unknown), cd2,
// cd3 for the known sites, cd4 (the product version).
std::string customDimensionsText(const UserLogSettings& settings, int siteId,
                                 const std::string& productVersion);

class CUserLog final : public IEventSink {
 public:
  // The process's reporter, made on first use with a client from CreateExportObj and the
  // build's settings; shut down by a process-exit handler.
  static CUserLog& instance();

  // Starts the sender thread at once.
  CUserLog(std::unique_ptr<IWebLog> client, UserLogSettings settings, UserLogTimings timings = {});
  // Shuts down and waits for the sender.
  ~CUserLog() override;
  CUserLog(const CUserLog&) = delete;
  CUserLog& operator=(const CUserLog&) = delete;

  // Queues a copy of the event, or drops it when the queue lock is not free in time.
  void postEvent(int code, const std::string& action, const std::string& label,
                 const std::string& category) override;

  // The site id and product version every later hit carries. The other values are
  // accepted for the callers' sake and not used.
  void setProductInfo(int softwareId, int siteId, int languageId, const std::string& productName,
                      const std::string& productVersion);

  // Stops the sender and releases the client. Does not wait: a hit in flight finishes on
  // the sender's own reference, which is released when it returns.
  void shutdown();

 private:
  void senderMain();
  void initializeClient();
  enum class Take { Taken, Empty, Busy };
  Take takeFirst(UserLogEvent* event);
  void waitForProductInfo();
  void sleepWhileIdle();
  void sendHit(const UserLogEvent& event);
  std::shared_ptr<IWebLog> currentClient();
  bool stopRequested();

  const UserLogSettings settings_;
  const UserLogTimings timings_;

  std::timed_mutex queueLock_;
  std::deque<UserLogEvent> queue_;

  // Guards the client, the stop flag and the product values.
  std::mutex stateLock_;
  std::condition_variable stateChanged_;
  std::shared_ptr<IWebLog> client_;
  bool stopRequested_ = false;
  bool productInfoSet_ = false;
  int siteId_ = 0;
  std::string productVersion_;

  std::thread sender_;
};

}  // namespace qm
