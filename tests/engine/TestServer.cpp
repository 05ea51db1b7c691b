/*
 * A loopback HTTP/1.1 server for engine tests. The constructor binds a free port and starts an
 * accept thread, which gives each connection its own handler thread running serve. serve reads the
 * request head, records it and looks up the Route stored by setRoute. It answers with a redirect,
 * an error, the whole body or a byte range, and streams the body trickled, cut short or gated by
 * release. One mutex guards routes, records, open connections, handler threads and the release
 * allowance; stopped_ wakes pause and awaitRelease, and stop shuts everything down once.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace qm::test {

namespace {

// Only `head` is lowered, so `name` must be given in lower case. The leading "\r\n" keeps the
// request line from matching. The value comes from the original head with leading spaces skipped,
// and is empty when the header is absent: "Range: bytes=5-" gives "bytes=5-".
std::string headerValue(const std::string& head, const std::string& name) {
  std::string lower = head;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string key = "\r\n" + name + ":";
  size_t at = lower.find(key);
  if (at == std::string::npos) return {};
  size_t from = at + key.size();
  while (from < head.size() && head[from] == ' ') ++from;
  size_t end = head.find("\r\n", from);
  return head.substr(from, end - from);
}

// Any status not listed gets the generic phrase "Status".
const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 302: return "Found";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    default: return "Status";
  }
}

}  // namespace

TestServer::TestServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port; getsockname below reads back the one it picked.
  address.sin_port = 0;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 64) != 0) {
    throw std::runtime_error("test server cannot listen");
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

TestServer::~TestServer() { stop(); }

void TestServer::stop() {
  // The exchange makes every call after the first a no-op, including the destructor's after an
  // explicit stop.
  if (stopping_.exchange(true)) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Shutting connections down wakes handlers blocked in recv or send so they return and can be
    // joined.
    for (int connection : connections_) ::shutdown(connection, SHUT_RDWR);
  }
  stopped_.notify_all();
  // The acceptor is joined before the handler list is swapped out, so no handler can be added
  // after the swap.
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> handlers;
  {
    std::lock_guard<std::mutex> guard(lock_);
    handlers.swap(handlers_);
  }
  for (auto& handler : handlers) handler.join();
  ::close(listener_);
}

std::string TestServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestServer::setRoute(const std::string& path, Route route) {
  std::lock_guard<std::mutex> guard(lock_);
  routes_[path] = std::move(route);
}

std::vector<RequestRecord> TestServer::requests() const {
  std::lock_guard<std::mutex> guard(lock_);
  return requests_;
}

std::vector<RequestRecord> TestServer::gets(const std::string& path) const {
  std::vector<RequestRecord> result;
  for (auto& request : requests()) {
    if (request.method == "GET" && request.path == path) result.push_back(request);
  }
  return result;
}

void TestServer::clearRequests() {
  std::lock_guard<std::mutex> guard(lock_);
  requests_.clear();
}

void TestServer::acceptLoop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 20 ms poll timeout lets the loop see stopping_ without a connection arriving.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    std::lock_guard<std::mutex> guard(lock_);
    // Checked again under the lock: a connection accepted after stop has shut the others down
    // would never be shut down itself, so it is closed here instead.
    if (stopping_) {
      ::close(connection);
      break;
    }
    connections_.push_back(connection);
    handlers_.emplace_back([this, connection] { serve(connection); });
  }
}

bool TestServer::pause(int milliseconds) {
  std::unique_lock<std::mutex> guard(lock_);
  // True when the full time passed; false when stop ended the wait early.
  return !stopped_.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return stopping_.load(); });
}

void TestServer::release(int64_t bodyBytes) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // The allowance is a running total of gated body bytes, not an increment: release(100) after
    // 60 gated bytes went out lets 40 more go.
    released_ = bodyBytes;
  }
  stopped_.notify_all();
}

int64_t TestServer::awaitRelease(int64_t wanted) {
  std::unique_lock<std::mutex> guard(lock_);
  // Bounded waits: stop() raises its flag without the lock, so a wake-up can be missed.
  while (!stopping_ && released_ <= gatedSent_) stopped_.wait_for(guard, std::chrono::milliseconds(20));
  if (stopping_) return 0;
  // Taken from the allowance here, under the lock: counted only once sent, the same
  // allowance went out on every connection that woke before the first send finished.
  int64_t granted = std::min(wanted, released_ - gatedSent_);
  gatedSent_ += granted;
  return granted;
}

bool TestServer::sendAll(int connection, const char* data, size_t length) {
  while (length > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; an error or zero
    // bytes sent gives false.
    ssize_t sent = ::send(connection, data, length, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    length -= static_cast<size_t>(sent);
  }
  return true;
}

void TestServer::serve(int connection) {
  std::string head;
  char buffer[4096];
  // Reading stops at the blank line, at end of input or at 64 KiB; any bytes past the head stay in
  // `head` and are ignored.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    head.append(buffer, static_cast<size_t>(got));
  }
  // Every way out of serve goes through finish, which drops the socket from connections_ under the
  // lock, so stop never shuts down an already closed descriptor.
  auto finish = [&] {
    std::lock_guard<std::mutex> guard(lock_);
    connections_.erase(std::find(connections_.begin(), connections_.end(), connection));
    ::close(connection);
  };
  size_t firstBlank = head.find(' ');
  size_t secondBlank = head.find(' ', firstBlank + 1);
  // An incomplete head or a request line without two blanks is closed with no response.
  if (head.find("\r\n\r\n") == std::string::npos || secondBlank == std::string::npos) return finish();

  // The path is the raw request target, so a query string stays part of it and must match the
  // route key exactly.
  RequestRecord record{head.substr(0, firstBlank), head.substr(firstBlank + 1, secondBlank - firstBlank - 1),
                       headerValue(head, "range"), headerValue(head, "user-agent"),
                       headerValue(head, "if-range")};
  Route route;
  bool known = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    requests_.push_back(record);
    auto found = routes_.find(record.path);
    if (found != routes_.end()) {
      route = found->second;
      known = true;
    }
  }
  bool isHead = record.method == "HEAD";
  if (!known) {
    route.status = 404;
    route.body = "no such file";
  }
  // Unavailable affects only GET; a HEAD still sees the route's own status.
  if (!isHead && route.getMode == Route::GetMode::Unavailable) {
    route.status = 503;
    route.body = "busy";
  }

  std::string response;
  std::string body;
  // A location takes precedence over any status or body.
  if (!route.location.empty()) {
    response = "HTTP/1.1 302 Found\r\nLocation: " + route.location + "\r\nContent-Length: 0\r\n";
  } else if (route.status != 200) {
    body = route.body;
    response = "HTTP/1.1 " + std::to_string(route.status) + " " + reason(route.status) +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  } else {
    // Close drops the connection without a response; Stall holds it open until stop.
    if (!isHead && route.getMode == Route::GetMode::Close) return finish();
    if (!isHead && route.getMode == Route::GetMode::Stall) {
      while (pause(50)) {
      }
      return finish();
    }
    int64_t size = static_cast<int64_t>(route.body.size());
    int64_t first = 0, last = size - 1;
    bool ranged = false;
    // An If-Range naming another version than the current one gets the whole file.
    bool current = record.ifRange.empty() || record.ifRange == route.etag || record.ifRange == route.lastModified;
    // "bytes=100-" on a 500-byte body gives 100..499; "bytes=0-9999" is clamped to 0..499.
    if (route.honourRanges && current && record.range.rfind("bytes=", 0) == 0) {
      std::string bounds = record.range.substr(6);
      size_t dash = bounds.find('-');
      first = std::stoll(bounds.substr(0, dash));
      std::string tail = bounds.substr(dash + 1);
      last = tail.empty() ? size - 1 : std::min<int64_t>(std::stoll(tail), size - 1);
      ranged = true;
    }
    if (ranged && first >= size) {
      response = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + std::to_string(size) +
                 "\r\nContent-Length: 0\r\n";
    } else if (ranged) {
      body = route.body.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
      response = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(first) + "-" +
                 std::to_string(last) + "/" + std::to_string(size) +
                 "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    } else {
      body = route.body;
      // headLength lets a HEAD announce a length other than the body's; a GET always announces the
      // real size.
      int64_t announced = isHead && route.headLength >= 0 ? route.headLength : static_cast<int64_t>(body.size());
      response = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(announced) + "\r\n";
    }
    if (!route.contentLocation.empty()) response += "Content-Location: " + route.contentLocation + "\r\n";
    if (!route.etag.empty()) response += "ETag: " + route.etag + "\r\n";
    if (!route.lastModified.empty()) response += "Last-Modified: " + route.lastModified + "\r\n";
  }
  response += "Connection: close\r\n\r\n";
  if (!sendAll(connection, response.data(), response.size()) || isHead) return finish();

  size_t limit = body.size();
  // dropAfterBytes cuts the body short even though the full Content-Length was announced.
  if (route.dropAfterBytes >= 0) limit = std::min(limit, static_cast<size_t>(route.dropAfterBytes));
  // A trickleChunk of 0 sends everything up to the limit as one piece.
  size_t chunk = route.trickleChunk > 0 ? route.trickleChunk : limit;
  for (size_t sent = 0; sent < limit && !stopping_;) {
    size_t piece = std::min(chunk, limit - sent);
    if (route.gated) {
      // A gated piece may come back smaller than asked; 0 means the server is stopping.
      piece = static_cast<size_t>(awaitRelease(static_cast<int64_t>(piece)));
      if (piece == 0) break;
    }
    if (!sendAll(connection, body.data() + sent, piece)) break;
    // This count is shared by every connection.
    bodyBytesSent_ += static_cast<int64_t>(piece);
    sent += piece;
    // The delay falls only between pieces, never after the last; a stop during it ends the
    // transfer.
    if (route.trickleDelayMs > 0 && sent < limit && !pause(route.trickleDelayMs)) break;
  }
  finish();
}

}  // namespace qm::test
