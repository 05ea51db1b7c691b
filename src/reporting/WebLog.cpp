/*
 * Implements the web-log client. Initialize finds the log server, then reads the identity from the
 * registry; when the service does not confirm that identity, it makes and stores a new one. The
 * log, report and query calls then build GET addresses from serverBase_, the identity and the
 * geolocation fields, and SendEvent posts one analytics hit through poster_. Each page GET goes
 * through qm::openUrl with this object's timings and CA file. Text values pass through urlEncode
 * and integers through requestInteger.
 */
#include "WebLog.h"

#include <cstdio>
#include <random>

#include "CurlPoster.h"
#include "OpenUrl.h"

namespace qm {

using platform::Hive;

namespace {

// Tries per GET for the server list, the user query and the two Query calls; the log, report and
// geolocation requests call openUrl directly instead.
constexpr int kTries = 3;
// The geolocation service is asked once and then up to this many times more.
constexpr int kGeolocationRetries = 4;

// A null C string from a caller becomes empty text before it reaches std::string.
std::string text(const char* value) { return value ? value : ""; }

bool isEmpty(const char* value) { return !value || !*value; }

}  // namespace

// Zero-pads to eight characters: 42 gives "00000042" and -5 gives "-0000005". The 16-byte buffer
// holds any int; the longest is INT_MIN at eleven characters.
std::string requestInteger(int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08d", value);
  return digits;
}

std::string urlEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // Reserves the worst case of three output bytes per input byte; "New Zealand & co" becomes
  // "New+Zealand+%26+co".
  encoded.reserve(text.size() * 3);
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      encoded += static_cast<char>(c);
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      // The high nibble comes first, then the low one: byte 0xE9 becomes "%E9".
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

// Sixteen bytes from std::random_device, with the version and variant bits set below. The first
// three groups read bytes 0–3, 4–5 and 6–7 as big-endian numbers, so the text shows all sixteen
// bytes in order.
std::string newGuidText() {
  std::random_device source;
  std::uniform_int_distribution<unsigned> byte(0, 255);
  unsigned char b[16];
  for (auto& value : b) value = static_cast<unsigned char>(byte(source));
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // the standard variant
  unsigned data1 = (unsigned(b[0]) << 24) | (unsigned(b[1]) << 16) | (unsigned(b[2]) << 8) | b[3];
  unsigned data2 = (unsigned(b[4]) << 8) | b[5];
  unsigned data3 = (unsigned(b[6]) << 8) | b[7];
  // 36 characters plus the terminator fit the 40-byte buffer.
  char guid[40];
  std::snprintf(guid, sizeof guid, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", data1,
                data2, data3, b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return guid;
}

// For "a,b,c,d,e,f,g" the location is "b", the city "f" and outIp "g". For "a,b" both fields are
// empty, because no comma closes the second field, but outIp is still "b".
GeolocationFields parseGeolocation(const std::string& answer) {
  // Field n (counted from 1) lies between comma n-1 and comma n; the answer must reach
  // comma n for the field to exist.
  auto field = [&answer](int n) -> std::string {
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
      size_t comma = answer.find(',', start);
      if (comma == std::string::npos) return {};
      start = comma + 1;
    }
    size_t end = answer.find(',', start);
    if (end == std::string::npos) return {};
    return answer.substr(start, end - start);
  };
  GeolocationFields fields;
  fields.location = field(2);
  fields.city = field(6);
  size_t last = answer.rfind(',');
  if (last != std::string::npos) fields.outIp = answer.substr(last + 1);
  return fields;
}

// serverBase_ and poster_ read the settings_ and timings_ members, not the moved-from parameter.
// This works only because those members are declared earlier and so are initialised first.
WebLog::WebLog(platform::RegistryStore& registry, WebLogSettings settings, WebLogTimings timings,
               const platform::IMachineIdentity& machine, const platform::ITickSource& ticks)
    : registry_(registry),
      settings_(std::move(settings)),
      timings_(timings),
      machine_(machine),
      createdTick_(ticks.now()),
      ticks_(ticks),
      serverBase_(settings_.defaultLogServer),
      poster_(std::make_unique<CurlPoster>(settings_.cookieFile(), settings_.caFile, timings_)) {}

WebLog::~WebLog() = default;

int WebLog::openUrl(const std::string& url, std::string* answer) const {
  return qm::openUrl(url, answer, timings_, settings_.caFile);
}

// Clearing before each try drops whatever a failed try appended. With tries at zero nothing is
// fetched and -1 is returned.
int WebLog::getWithTries(const std::string& url, std::string* answer, int tries) const {
  for (int i = 0; i < tries; ++i) {
    answer->clear();
    if (openUrl(url, answer) == 0) return 0;
  }
  return -1;
}

int WebLog::discoverLogServer() {
  std::string answer;
  if (getWithTries(settings_.logServerListUrl, &answer, kTries) != 0) return -1;
  // The file holds the bare address; it is taken exactly as it stands.
  serverBase_ = answer.find("http") == std::string::npos ? settings_.defaultLogServer : answer;
  return 0;
}

int WebLog::lookupUser() {
  std::string storedGuid;
  std::string storedUserId;
  bool haveGuid = registry_.readString(Hive::LocalMachine, kIdentityKey, kGuidValue, &storedGuid);
  bool haveUserId = registry_.readString(Hive::LocalMachine, kIdentityKey, kUserIdValue, &storedUserId);
  // Whatever part of the identity was read is kept, so createUser reuses a stored GUID instead of
  // making a new one.
  if (!haveGuid || !haveUserId) {
    guid_ = storedGuid;
    userId_ = storedUserId;
    return -1;
  }
  std::string answer;
  // A -2 leaves guid_ and userId_ untouched, and Initialize does not call createUser then; on a
  // new object both stay empty.
  if (getWithTries(serverBase_ + "/QueryUser?guid=" + urlEncode(storedGuid), &answer, kTries) != 0) return -2;
  guid_ = storedGuid;
  // An empty answer means the service does not know this GUID. The -1 makes Initialize run
  // createUser, which keeps the GUID but replaces the user id with kNewUserId.
  if (answer.empty()) {
    userId_ = storedUserId;
    return -1;
  }
  userId_ = answer;
  return 0;
}

int WebLog::createUser() {
  // An existing guid_ from lookupUser is kept. The results of both registry writes are ignored, so
  // 0 is returned either way.
  if (guid_.empty()) guid_ = newGuidText();
  geolocateIfUnknown();
  userId_ = kNewUserId;
  // Without a writable key the identity lives in this object only.
  registry_.writeString(Hive::LocalMachine, kIdentityKey, kGuidValue, guid_);
  registry_.writeString(Hive::LocalMachine, kIdentityKey, kUserIdValue, userId_);
  return 0;
}

int WebLog::geolocate() {
  std::string answer;
  // At most five fetches: this one, then up to four in the loop, where retry 4 returns -1 before
  // fetching again. An empty first answer returns 0 and leaves the fields unchanged; an empty
  // retry answer just counts as a failure.
  openUrl(settings_.geolocationUrl, &answer);
  if (answer.empty()) return 0;
  for (int retry = 0; answer.find("success") == std::string::npos; ++retry) {
    if (retry == kGeolocationRetries) return -1;
    answer.clear();
    openUrl(settings_.geolocationUrl, &answer);
  }
  // Fields from an earlier success are overwritten, even by empty ones.
  GeolocationFields fields = parseGeolocation(answer);
  location_ = fields.location;
  city_ = fields.city;
  outIp_ = fields.outIp;
  return 0;
}

void WebLog::geolocateIfUnknown() {
  // Either field being empty triggers a new lookup, so a failed geolocation is repeated on every
  // log and report call; an empty city alone does not trigger one.
  if (outIp_.empty() || location_.empty()) geolocate();
}

int WebLog::Initialize(const char** outGuid, const char** outUserId) {
  // The discovery result is ignored: on failure the default base address stays.
  discoverLogServer();
  if (lookupUser() == -1) createUser();
  // The pointers point into guid_ and userId_ and stay valid until those strings change or the
  // object is destroyed.
  if (outGuid) *outGuid = guid_.c_str();
  if (outUserId) *outUserId = userId_.c_str();
  return 0;
}

int WebLog::AddUserLog(int operationCode, int result, const char* resultData, int softwareId,
                       int languageId, int siteId, const char* currentVersion, const char* email,
                       int activityId, int versionId) {
  // The exit time is measured before the argument checks, so it is recorded even when this call is
  // then rejected. The tick difference is cut to 32 bits before it is divided by 1000.
  if (operationCode == kExitOperationCode)
    useTimeSeconds_ = static_cast<uint32_t>(ticks_.now() - createdTick_) / 1000;
  // With no GUID (Initialize not run, or the service unreachable) nothing is sent.
  if (operationCode == 0 || softwareId == 0 || guid_.empty()) return -1;
  geolocateIfUnknown();
  // Every text value is encoded: a blank (a country such as "New Zealand") or a '&' would
  // otherwise break the address or add a field. The service decodes them.
  std::string url = serverBase_ + "/AddUserLog?USER_ID=" + urlEncode(userId_) +
                    "&OP_ID=" + requestInteger(operationCode) +
                    "&SoftWareID=" + requestInteger(softwareId) + "&RegEmail=" + urlEncode(text(email)) +
                    "&UseTime=" + (useTimeSeconds_ ? std::to_string(useTimeSeconds_) : "") +
                    "&Location=" + urlEncode(location_) + "&City=" + urlEncode(city_) +
                    "&OutIP=" + urlEncode(outIp_) + "&LanguageId=" + requestInteger(languageId) +
                    "&Result=" + requestInteger(result) + "&ResultData=" + urlEncode(text(resultData)) +
                    "&SiteID=" + requestInteger(siteId) + "&CurVersion=" + urlEncode(text(currentVersion)) +
                    "&ActivityID=" + requestInteger(activityId) + "&VersionID=" + requestInteger(versionId);
  std::string answer;
  openUrl(url, &answer);
  // Success here means only that a body came back. openUrl appends nothing for a non-200 status,
  // so such an answer gives -1.
  return answer.empty() ? -1 : 0;
}

int WebLog::ReportLog(int softwareId, const char* email, const char* content, const char* uploadId) {
  // Unlike AddUserLog, no GUID is required, so a report can go out with an empty USER_ID.
  if (softwareId == 0) return -1;
  geolocateIfUnknown();
  std::string url = serverBase_ + "/ReportLog?USER_ID=" + urlEncode(userId_) +
                    "&SoftWareID=" + requestInteger(softwareId) + "&Email=" + urlEncode(text(email)) +
                    "&OutIP=" + urlEncode(outIp_) + "&Content=" + urlEncode(text(content)) +
                    "&UploadID=" + urlEncode(text(uploadId));
  std::string answer;
  openUrl(url, &answer);
  return answer.empty() ? -1 : 0;
}

int WebLog::QueryTools(const char** outAnswer, int softwareId, int languageId) {
  if (softwareId == 0 || languageId == 0) return -1;
  // The old reply is cleared only after the checks pass, so a rejected call leaves the text behind
  // an earlier pointer intact.
  toolsReply_.clear();
  std::string url = serverBase_ + "/QueryTools?LanguageId=" + requestInteger(languageId) +
                    "&SoftWareID=" + requestInteger(softwareId);
  if (getWithTries(url, &toolsReply_, kTries) != 0) return -1;
  // The pointer points into toolsReply_ and is valid until the next QueryTools call or
  // destruction.
  if (outAnswer) *outAnswer = toolsReply_.c_str();
  return 0;
}

int WebLog::QueryDownloader(const char** outAnswer, int downloaderId, int languageId, int siteId) {
  // Here the reply is cleared before the checks, so even a rejected call empties the text an
  // earlier pointer shows.
  downloaderReply_.clear();
  if (downloaderId == 0 || languageId == 0 || siteId == 0) return -1;
  std::string url = serverBase_ + "/QueryDownloader?LanguageId=" + requestInteger(languageId) +
                    "&SoftWareID=" + requestInteger(downloaderId) + "&SiteID=" + requestInteger(siteId);
  if (getWithTries(url, &downloaderReply_, kTries) != 0) return -1;
  if (outAnswer) *outAnswer = downloaderReply_.c_str();
  return 0;
}

int WebLog::SendEvent(const char* propertyId, const char* appName, const char* appVersion,
                      const char* category, const char* action, const char* label,
                      const char* customDimensions) {
  // label is the only optional text. customDimensions is appended as it stands, with no '&' put
  // before it.
  for (const char* required : {propertyId, appName, appVersion, category, action, customDimensions})
    if (isEmpty(required)) return -2;
  // The values go in as they are: the service reads them that way, spaces and slashes
  // included.
  std::string body = std::string("v=1&tid=") + propertyId + "&cid=" + platform::machineClientId(machine_) +
                     "&t=event&ec=" + category + "&ea=" + action + "&el=" + text(label) +
                     "&an=" + appName + "&av=" + appVersion + customDimensions;
  // A transport failure, a status other than 200 or an empty body gives -1; a body that does not
  // start with "GIF" gives -3.
  if (poster_->post(settings_.analyticsCollectUrl, "", body) != 0) return -1;
  if (poster_->status() != 200) return -1;
  const std::string& answer = poster_->answer();
  if (answer.empty()) return -1;
  return answer.compare(0, 3, "GIF") == 0 ? 0 : -3;
}

}  // namespace qm
