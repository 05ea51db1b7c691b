// What the vendor-service tells the person watching it: one line per request received,
// and the analytics hits kept in a file, one hit per line.
#pragma once

#include <cstddef>
#include <fstream>
#include <mutex>
#include <string>

#include <httplib.h>

namespace vendor {

// "GET /path?query" with the start of the body, control characters escaped.
std::string describeRequest(const httplib::Request& req, std::size_t maxBody = 120);

// Lines to standard output, whole lines only when several connections talk at once.
class TrafficLog {
 public:
  explicit TrafficLog(bool quiet) : quiet_(quiet) {}
  void request(const httplib::Request& req);
  void line(const std::string& text);

 private:
  bool quiet_;
  std::mutex mutex_;
};

// Appends every hit to a file. A line break inside a hit is written as %0D / %0A (its form
// in a form-encoded body), so each line stays exactly one hit.
class HitRecorder {
 public:
  bool open(const std::string& path);
  bool record(const std::string& hit);
  std::size_t count() const;

 private:
  mutable std::mutex mutex_;
  std::ofstream out_;
  std::size_t count_ = 0;
};

}  // namespace vendor
