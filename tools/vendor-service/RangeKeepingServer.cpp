#include "RangeKeepingServer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/ConnectionIo.h"

namespace vendor {

namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

// The library refuses header lines longer than this anyway; a longer line is passed on
// without a look.
constexpr std::size_t kLongestLine = 16 * 1024;
constexpr std::size_t kReadSize = 4096;
// More Range lines than any client sends; the rest are dropped.
constexpr std::size_t kMostRanges = 8;
// How often an idle kept-alive connection looks whether the server stopped.
constexpr std::chrono::milliseconds kIdleLook{50};

// A connection's bytes as the library reads them. While a request's head is read, each
// complete "Range:" line (CRLF-terminated, as the library requires of every header line)
// is held back and remembered; everything else passes unchanged, the body untouched.
class RangeHoldingStream : public httplib::Stream {
 public:
  RangeHoldingStream(int socket, microseconds readTimeout, microseconds writeTimeout)
      : socket_(socket), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

  // A new request starts at the next byte: its head is looked at again.
  void startRequest() {
    inHead_ = true;
    onRequestLine_ = true;
    atLineStart_ = true;
    ranges_.clear();
  }

  // Whether a request's first byte is here or arrives within timeout.
  bool requestArrives(microseconds timeout) {
    return !ready_.empty() || !raw_.empty() || qm::platform::waitReadable(socket_, timeout);
  }

  // The Range values held back from the current request, in their order.
  const std::vector<std::string>& ranges() const { return ranges_; }

  bool is_readable() const override {
    return !ready_.empty() || !raw_.empty() || qm::platform::waitReadable(socket_, readTimeout_);
  }
  bool is_writable() const override { return qm::platform::waitWritable(socket_, writeTimeout_); }

  ssize_t read(char* ptr, size_t size) override {
    while (ready_.empty()) {
      if (!inHead_ && !raw_.empty()) return take(raw_, ptr, size);
      if (!inHead_) return receive(ptr, size);
      if (!nextHeadLine()) {
        const ssize_t got = fill();
        if (got <= 0) return got;
      }
    }
    return take(ready_, ptr, size);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    return qm::platform::sendSome(socket_, ptr, size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    const auto end = qm::platform::peerEnd(socket_);
    ip = end.address;
    port = end.port;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    const auto end = qm::platform::localEnd(socket_);
    ip = end.address;
    port = end.port;
  }
  socket_t socket() const override { return socket_; }

 private:
  static ssize_t take(std::string& from, char* ptr, size_t size) {
    const std::size_t n = std::min(size, from.size());
    std::memcpy(ptr, from.data(), n);
    from.erase(0, n);
    return static_cast<ssize_t>(n);
  }

  ssize_t receive(char* ptr, size_t size) {
    if (!qm::platform::waitReadable(socket_, readTimeout_)) return -1;
    return qm::platform::receiveSome(socket_, ptr, size);
  }

  // More raw bytes of the head; 0 when the peer closed, -1 on an error or time-out.
  ssize_t fill() {
    char buffer[kReadSize];
    const ssize_t got = receive(buffer, sizeof buffer);
    if (got > 0) raw_.append(buffer, static_cast<std::size_t>(got));
    return got;
  }

  // Moves one line of the head (or a long piece of one) from raw_ to ready_, holding a
  // Range line back; false when more bytes are needed first.
  bool nextHeadLine() {
    const std::size_t newline = raw_.find('\n');
    if (newline == std::string::npos && raw_.size() < kLongestLine) return false;
    const std::size_t length = newline == std::string::npos ? raw_.size() : newline + 1;
    std::string line = raw_.substr(0, length);
    raw_.erase(0, length);
    const bool lineStart = atLineStart_;
    atLineStart_ = newline != std::string::npos;
    if (!lineStart) {
      ready_ += line;  // the rest of a long line
    } else if (onRequestLine_) {
      onRequestLine_ = !atLineStart_;
      ready_ += line;
    } else if (line == "\r\n") {
      inHead_ = false;
      ready_ += line;
    } else if (!holdRange(line)) {
      ready_ += line;
    }
    return true;
  }

  // A complete "Range:" header line is remembered and kept from the library.
  bool holdRange(const std::string& line) {
    constexpr std::string_view kName = "range:";
    if (line.size() < kName.size() + 2 || line.compare(line.size() - 2, 2, "\r\n") != 0 ||
        !qm::platform::startsWithIgnoringAsciiCase(line, std::string(kName))) {
      return false;
    }
    std::string_view value(line);
    value.remove_prefix(kName.size());
    value.remove_suffix(2);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    if (!value.empty() && ranges_.size() < kMostRanges) ranges_.emplace_back(value);
    return true;
  }

  int socket_;
  microseconds readTimeout_;
  microseconds writeTimeout_;
  std::string raw_;    // received, not yet looked at
  std::string ready_;  // looked at, for the library to read
  bool inHead_ = true;
  bool onRequestLine_ = true;
  bool atLineStart_ = true;
  std::vector<std::string> ranges_;
};

}  // namespace

bool RangeKeepingServer::process_and_close_socket(socket_t sock) {
  RangeHoldingStream stream(sock, seconds(read_timeout_sec_) + microseconds(read_timeout_usec_),
                            seconds(write_timeout_sec_) + microseconds(write_timeout_usec_));
  const auto putRangesBack = [&stream](httplib::Request& req) {
    for (const std::string& value : stream.ranges()) req.headers.emplace("Range", value);
  };
  // Keep-alive as the library does it: up to keep_alive_max_count_ requests, each one
  // within keep_alive_timeout_sec_ of the last; an idle connection notices a stop soon.
  const auto nextRequestArrives = [&] {
    const auto deadline = std::chrono::steady_clock::now() + seconds(keep_alive_timeout_sec_);
    while (svr_sock_ != INVALID_SOCKET) {
      if (stream.requestArrives(kIdleLook)) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
    }
    return false;
  };
  bool ok = false;
  for (std::size_t left = keep_alive_max_count_; left > 0 && nextRequestArrives(); --left) {
    stream.startRequest();
    bool closed = false;
    ok = process_request(stream, left == 1, closed, putRangesBack);
    if (!ok || closed) break;
  }
  qm::platform::closeConnection(sock);
  return ok;
}

}  // namespace vendor
