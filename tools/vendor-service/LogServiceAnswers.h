// The answers of the maker's web-log, geolocation and analytics services, as the Setup's
// web-log client reads them.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vendor {

// User ids the service hands out for machine GUIDs: the same GUID always gets the same id.
class UserDirectory {
 public:
  // Empty for an empty GUID (the client then makes a new identity).
  std::string userIdFor(const std::string& guid);

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> ids_;
  int next_ = 1002;  // 1001 is what a client calls itself before the service knows it
};

// "success,<country>,...,<city>,...,<ip>": the country is the second field, the city the
// sixth and the caller's address follows the last comma.
std::string geolocationCsv(const std::string& country, const std::string& city,
                           const std::string& ip);

// The 1x1 transparent GIF the analytics collector answers with.
const std::string& trackingGif();

// A product download page carrying the installer's address in "data-dl-url='...'".
std::string downloadPageHtml(const std::string& installerUrl);

// A signed decimal id from a query value ("00001033", "-0000001"); empty when malformed.
std::optional<std::int32_t> parseId(const std::string& text);

// A Host header value fit to build our own addresses from (host name or address, port).
bool isPlainHostHeader(const std::string& host);

// Percent-encodes everything but unreserved URL characters.
std::string urlPathSegment(const std::string& name);

}  // namespace vendor
