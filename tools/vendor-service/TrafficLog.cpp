/*
 * Writes one escaped line per request to standard output, taking a lock so lines from concurrent
 * connections never interleave. Also appends analytics hits to an optional file, one per line, and
 * counts every hit whether or not a file is open.
 */
#include "TrafficLog.h"

#include <cstdio>
#include <iostream>

namespace vendor {

namespace {

std::string escaped(const std::string& text, std::size_t max) {
  std::string out;
  // Looks at most at max input bytes; bytes at or above 0x80 pass unchanged.
  for (std::size_t i = 0; i < text.size() && i < max; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      // Other control characters and DEL become "\xNN", so "\t" shows as "\x09".
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > max) out += "...";
  return out;
}

}  // namespace

std::string describeRequest(const httplib::Request& req, std::size_t maxBody) {
  // The target carries the query string; the path is used only when no target is known.
  std::string text = req.method + " " + escaped(req.target.empty() ? req.path : req.target, 2048);
  if (req.has_header("Range")) text += "  [Range: " + escaped(req.get_header_value("Range"), 64) + "]";
  if (!req.body.empty()) text += "  body: " + escaped(req.body, maxBody);
  return text;
}

void TrafficLog::request(const httplib::Request& req) {
  if (!quiet_) line(describeRequest(req));
}

void TrafficLog::line(const std::string& text) {
  std::lock_guard lock(mutex_);
  // endl flushes, so each line shows as soon as it is written.
  std::cout << text << std::endl;
}

bool HitRecorder::open(const std::string& path) {
  std::lock_guard lock(mutex_);
  out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
  return out_.is_open();
}

bool HitRecorder::record(const std::string& hit) {
  std::string line;
  for (char c : hit) {
    if (c == '\r') {
      line += "%0D";
    } else if (c == '\n') {
      line += "%0A";
    } else {
      line += c;
    }
  }
  std::lock_guard lock(mutex_);
  // Counted before the open check, so hits are counted even without a file, and recording then
  // reports success.
  ++count_;
  if (!out_.is_open()) return true;
  out_ << line << '\n';
  out_.flush();
  // False when the write or the flush failed.
  return static_cast<bool>(out_);
}

std::size_t HitRecorder::count() const {
  std::lock_guard lock(mutex_);
  return count_;
}

}  // namespace vendor
