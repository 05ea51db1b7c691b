/*
 * Builds the fixed answers the service's routes send back: a bounded map from machine GUIDs to
 * user ids, a comma-separated geolocation line, a one-pixel GIF, a download page, a parser for
 * signed decimal ids and a percent-encoder for file names in URL paths. Only UserDirectory holds
 * state; its map and its first-seen queue are always changed together under one mutex.
 */
#include "LogServiceAnswers.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace vendor {

std::string UserDirectory::userIdFor(const std::string& guid) {
  if (guid.empty()) return {};
  std::lock_guard lock(mutex_);
  // try_emplace inserts an empty id only for a new GUID; a GUID already remembered gets its stored
  // id back unchanged.
  auto [it, added] = ids_.try_emplace(guid);
  if (!added) return it->second;
  // Ids count up from 1002: the first new GUID gets "1002", the next "1003". A forgotten GUID that
  // returns gets the next number, not its old one.
  it->second = std::to_string(next_++);
  // Copied before trimming, which with a limit of 0 would erase this very entry.
  const std::string id = it->second;
  // std::map iterators stay valid when other entries are inserted or erased, so the queue can hold
  // them.
  firstSeen_.push_back(it);
  // With a limit of 2 and GUIDs A, B, C in that order, C brings the size to 3 and A is erased.
  while (firstSeen_.size() > maxUsers_) {
    ids_.erase(firstSeen_.front());
    firstSeen_.pop_front();
  }
  return id;
}

std::size_t UserDirectory::size() const {
  std::lock_guard lock(mutex_);
  return ids_.size();
}

std::string geolocationCsv(const std::string& country, const std::string& city,
                           const std::string& ip) {
  // Commas inside a field would shift every later field for the reader.
  auto field = [](std::string text) {
    for (char& c : text) {
      if (c == ',') c = ' ';
    }
    return text;
  };
  // The address is appended as given; only country and city have their commas replaced.
  return "success," + field(country) + ",XX,REG,Region," + field(city) +
         ",0000,0.0,0.0,UTC,Local ISP,Local Org,AS0 Local," + ip;
}

const std::string& trackingGif() {
  // The length is passed explicitly because the bytes contain zeros, which would end a plain
  // C-string constructor early.
  static const std::string gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\x00\x00\x00"
      "!\xF9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
      43);
  return gif;
}

std::string downloadPageHtml(const std::string& installerUrl) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
         "<title>Quillmarsh Kestrelio - Download</title></head>\n<body>\n"
         "<h1>Quillmarsh Kestrelio</h1>\n"
         "<a class=\"download-button\" data-dl-url='" + installerUrl + "' href=\"" +
         installerUrl + "\">Download now</a>\n</body></html>\n";
}

std::optional<std::int32_t> parseId(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "00001033" gives 1033 and "-0000001" gives -1; "12a", "+5", " 5" and values beyond int32 all
  // give nothing.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string urlPathSegment(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      // Each other byte becomes %XX in upper-case hex, so "a b" becomes "a%20b"; hex holds three
      // characters and the terminator.
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace vendor
