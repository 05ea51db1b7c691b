// The answers of the maker's web-log, geolocation and analytics services, as the Setup's
// web-log client reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vendor {

// User ids the service hands out for machine GUIDs: the same GUID gets the same id while
// it is remembered. Any client can send new GUIDs without end, so at most maxUsers are
// remembered: the one first seen longest ago is forgotten first, and gets a new id if it
// comes back.
class UserDirectory {
 public:
  explicit UserDirectory(std::size_t maxUsers) : maxUsers_(maxUsers) {}

  // Empty for an empty GUID (the client then makes a new identity).
  std::string userIdFor(const std::string& guid);
  std::size_t size() const;

 private:
  const std::size_t maxUsers_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> ids_;
  std::deque<std::map<std::string, std::string>::iterator> firstSeen_;  // oldest first
  std::int64_t next_ = 1002;  // 1001 is what a client calls itself before the service knows it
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

// Percent-encodes everything but unreserved URL characters.
std::string urlPathSegment(const std::string& name);

}  // namespace vendor
