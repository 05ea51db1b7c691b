#include "CUserLog.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "qm/settings.h"

namespace qm {

namespace {

constexpr const char* kAppName = "Downloader";
constexpr const char* kFallbackVersion = "1.0.0";
constexpr int kSiteCom = 101;
constexpr int kSiteSister = 102;
constexpr int kSiteNet = 106;

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

// "major.minor.build" of a four-part version; the revision is not reported.
std::string threePartVersion(const std::string& version) {
  std::vector<std::string> parts = split(version, '.');
  if (parts.size() < 3) return {};
  return parts[0] + "." + parts[1] + "." + parts[2];
}

}  // namespace

UserLogSettings UserLogSettings::fromBuild() {
  UserLogSettings settings;
  settings.propertyId = settings::kAnalyticsPropertyId;
  settings.downloaderVersion = threePartVersion(settings::kSetupVersion);
  // The setting lists the domains for sites 101, 106 and 102, separated by commas.
  std::vector<std::string> domains = split(settings::kCd3Domains, ',');
  domains.resize(3);
  settings.siteDomainCom = domains[0];
  settings.siteDomainNet = domains[1];
  settings.sisterSiteDomain = domains[2];
  return settings;
}

std::string customDimensionsText(const UserLogSettings& settings, int siteId,
                                 const std::string& productVersion) {
  std::string text = "&cd1=";
  text += settings.downloaderVersion.empty() ? kFallbackVersion : settings.downloaderVersion;
  text += "&cd2=-1&";
  const std::string* domain = nullptr;
  if (siteId == kSiteCom) domain = &settings.siteDomainCom;
  if (siteId == kSiteNet) domain = &settings.siteDomainNet;
  if (siteId == kSiteSister) domain = &settings.sisterSiteDomain;
  if (domain) text += "cd3=" + *domain + "&";
  text += "cd4=" + productVersion;
  return text;
}

CUserLog& CUserLog::instance() {
  // Never destroyed: the sender may still be running while the process exits.
  static CUserLog* reporter = [] {
    auto* created = new CUserLog(std::unique_ptr<IWebLog>(CreateExportObj()), UserLogSettings::fromBuild());
    std::atexit([] { CUserLog::instance().shutdown(); });
    return created;
  }();
  return *reporter;
}

CUserLog::CUserLog(std::unique_ptr<IWebLog> client, UserLogSettings settings, UserLogTimings timings)
    : settings_(std::move(settings)), timings_(timings), client_(std::move(client)) {
  sender_ = std::thread(&CUserLog::senderMain, this);
}

CUserLog::~CUserLog() {
  shutdown();
  if (sender_.joinable()) sender_.join();
}

void CUserLog::postEvent(int code, const std::string& action, const std::string& label,
                         const std::string& category) {
  std::unique_lock<std::timed_mutex> lock(queueLock_, timings_.lockWait);
  if (!lock.owns_lock()) return;  // reporting never holds up the caller
  queue_.push_back(UserLogEvent{code, action, label, category});
}

void CUserLog::setProductInfo(int /*softwareId*/, int siteId, int /*languageId*/,
                              const std::string& /*productName*/, const std::string& productVersion) {
  {
    std::lock_guard<std::mutex> guard(stateLock_);
    siteId_ = siteId;
    productVersion_ = productVersion;
    productInfoSet_ = true;
  }
  stateChanged_.notify_all();
}

void CUserLog::shutdown() {
  std::shared_ptr<IWebLog> released;
  {
    std::lock_guard<std::mutex> guard(stateLock_);
    stopRequested_ = true;
    released = std::move(client_);
  }
  stateChanged_.notify_all();
  // When the sender is mid-hit it still holds a reference, and the client goes when that
  // hit returns; otherwise it goes here.
  released.reset();
}

std::shared_ptr<IWebLog> CUserLog::currentClient() {
  std::lock_guard<std::mutex> guard(stateLock_);
  return client_;
}

bool CUserLog::stopRequested() {
  std::lock_guard<std::mutex> guard(stateLock_);
  return stopRequested_;
}

void CUserLog::initializeClient() {
  const char* guid = nullptr;
  const char* userId = nullptr;
  for (int i = 0; i < timings_.initializeTries && !guid && !userId; ++i) {
    std::shared_ptr<IWebLog> client = currentClient();
    if (!client) return;
    client->Initialize(&guid, &userId);
  }
}

CUserLog::Take CUserLog::takeFirst(UserLogEvent* event) {
  std::unique_lock<std::timed_mutex> lock(queueLock_, timings_.lockWait);
  if (!lock.owns_lock()) return Take::Busy;
  if (queue_.empty()) return Take::Empty;
  *event = std::move(queue_.front());
  queue_.pop_front();
  return Take::Taken;
}

void CUserLog::waitForProductInfo() {
  std::unique_lock<std::mutex> lock(stateLock_);
  stateChanged_.wait_for(lock, timings_.productInfoWait,
                         [this] { return productInfoSet_ || stopRequested_; });
}

void CUserLog::sleepWhileIdle() {
  std::unique_lock<std::mutex> lock(stateLock_);
  stateChanged_.wait_for(lock, timings_.idleSleep, [this] { return stopRequested_; });
}

void CUserLog::sendHit(const UserLogEvent& event) {
  std::shared_ptr<IWebLog> client;
  std::string dimensions;
  {
    std::lock_guard<std::mutex> guard(stateLock_);
    if (stopRequested_ || !client_) return;
    client = client_;
    dimensions = customDimensionsText(settings_, siteId_, productVersion_);
  }
  // The version goes in as it is: without one the client refuses the hit.
  client->SendEvent(settings_.propertyId.c_str(), kAppName, settings_.downloaderVersion.c_str(),
                    event.category.c_str(), event.action.c_str(), event.label.c_str(),
                    dimensions.c_str());
}

void CUserLog::senderMain() {
  // The first hit waits for the client to know its server and identity; events posted
  // meanwhile stay ahead of the start event.
  initializeClient();
  post(events::kLaunchDownloader);
  waitForProductInfo();
  while (!stopRequested()) {
    UserLogEvent event;
    switch (takeFirst(&event)) {
      case Take::Taken: sendHit(event); break;
      case Take::Busy: break;  // a poster holds the lock: try again at once
      case Take::Empty: sleepWhileIdle(); break;
    }
  }
}

}  // namespace qm
