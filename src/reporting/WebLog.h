// The maker's web-log client: the machine's identity (a GUID in the registry and the
// user id the service hands out), the user's public address and place, the log server,
// the few GET requests of the web-log service and the analytics hit.
//
// An object is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "IWebLog.h"
#include "WebLogSettings.h"
#include "platform/MachineIdentity.h"
#include "platform/Registry.h"
#include "platform/Ticks.h"

namespace qm {

class CurlPoster;

// Where the identity lives, in the machine hive.
inline constexpr const char* kIdentityKey = "SOFTWARE\\ZodoVozo13";
inline constexpr const char* kGuidValue = "guid";
inline constexpr const char* kUserIdValue = "user_id";
// The user id of an identity the service has not confirmed yet.
inline constexpr const char* kNewUserId = "1001";
// The operation code of leaving; AddUserLog then measures the time since creation.
inline constexpr int kExitOperationCode = 10202;

class WebLog final : public IWebLog {
 public:
  explicit WebLog(platform::RegistryStore& registry,
                  WebLogSettings settings = WebLogSettings::fromBuild(), WebLogTimings timings = {},
                  const platform::IMachineIdentity& machine = platform::MachineIdentity::system(),
                  const platform::ITickSource& ticks = platform::SteadyTicks::instance());
  ~WebLog() override;
  WebLog(const WebLog&) = delete;
  WebLog& operator=(const WebLog&) = delete;

  int AddUserLog(int operationCode, int result, const char* resultData, int softwareId,
                 int languageId, int siteId, const char* currentVersion, const char* email,
                 int activityId, int versionId) override;
  int Initialize(const char** outGuid, const char** outUserId) override;
  int QueryTools(const char** outAnswer, int softwareId, int languageId) override;
  int QueryDownloader(const char** outAnswer, int downloaderId, int languageId, int siteId) override;
  int ReportLog(int softwareId, const char* email, const char* content, const char* uploadId) override;
  int SendEvent(const char* propertyId, const char* appName, const char* appVersion,
                const char* category, const char* action, const char* label,
                const char* customDimensions) override;

  // The steps of Initialize.
  // Takes the log server's base address from the server list file. 0, or -1 when every
  // try failed (the base address then stays).
  int discoverLogServer();
  // Reads the stored identity and asks the service for its user id. 0 found; -1 nothing
  // stored or the service does not know it; -2 the service could not be reached.
  int lookupUser();
  // Makes a GUID when there is none, takes the new user id and stores both. 0.
  int createUser();
  // Fills the public address, country and city from the geolocation service. 0, or -1
  // when five answers in a row did not report success.
  int geolocate();

  // One GET of a page, appended to *answer (0 or -1).
  int openUrl(const std::string& url, std::string* answer) const;

  const std::string& serverBase() const { return serverBase_; }
  const std::string& guid() const { return guid_; }
  const std::string& userId() const { return userId_; }
  const std::string& outIp() const { return outIp_; }
  const std::string& location() const { return location_; }
  const std::string& city() const { return city_; }

 private:
  // GETs url until one try succeeds, each try into an emptied answer. 0 or -1.
  int getWithTries(const std::string& url, std::string* answer, int tries) const;
  void geolocateIfUnknown();

  platform::RegistryStore& registry_;
  const WebLogSettings settings_;
  const WebLogTimings timings_;
  const platform::IMachineIdentity& machine_;

  std::string guid_;
  std::string userId_;
  std::string outIp_;
  std::string location_;
  std::string city_;
  uint32_t useTimeSeconds_ = 0;
  const uint32_t createdTick_;
  const platform::ITickSource& ticks_;
  std::string serverBase_;
  std::string toolsReply_;
  std::string downloaderReply_;
  std::unique_ptr<CurlPoster> poster_;
};

// Percent-encoding of a request value: letters, digits and "-_.~" stay, a blank becomes
// "+", every other byte "%XX" in upper-case hexadecimal.
std::string urlEncode(const std::string& text);

// An integer request value: "%08d" (a minus sign counts as one of the eight).
std::string requestInteger(int value);

// A new GUID as upper-case text without braces.
std::string newGuidText();

// The fields of a geolocation answer: the second field, the sixth field and everything
// after the last comma. A field the answer lacks is empty.
struct GeolocationFields {
  std::string location;
  std::string city;
  std::string outIp;
};
GeolocationFields parseGeolocation(const std::string& answer);

}  // namespace qm
