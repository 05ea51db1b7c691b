#include "ServiceProxy.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace qm::testing {

namespace {

// What follows the scheme and authority of an absolute request target ("http://a:1/x?y"
// gives "/x?y"); an origin-form target is kept as it is.
std::string originForm(const std::string& target) {
  const size_t scheme = target.find("://");
  if (scheme == std::string::npos) return target;
  const size_t path = target.find('/', scheme + 3);
  return path == std::string::npos ? "/" : target.substr(path);
}

// Headers that describe one hop, not the message: each side sets its own.
bool isHopHeader(const std::string& name) {
  for (const char* hop : {"Connection", "Proxy-Connection", "Keep-Alive", "Transfer-Encoding", "Content-Length"}) {
    if (strcasecmp(name.c_str(), hop) == 0) return true;
  }
  return false;
}

httplib::Headers passedHeaders(const httplib::Headers& headers) {
  httplib::Headers out;
  for (const auto& [name, value] : headers) {
    if (!isHopHeader(name) && strcasecmp(name.c_str(), "REMOTE_ADDR") != 0 &&
        strcasecmp(name.c_str(), "REMOTE_PORT") != 0 && strcasecmp(name.c_str(), "LOCAL_ADDR") != 0 &&
        strcasecmp(name.c_str(), "LOCAL_PORT") != 0) {
      out.emplace(name, value);
    }
  }
  return out;
}

// A download passed on while it arrives, so a client that stops reading (a speed test
// that has measured enough) stops the service's transfer too.
struct PassedDownload {
  std::mutex lock;
  std::condition_variable changed;
  bool headersIn = false;
  bool ended = false;
  bool abandoned = false;
  int status = 0;
  httplib::Headers headers;
  std::deque<std::string> chunks;
};

void fetchDownload(const std::shared_ptr<PassedDownload>& download, const std::string& serviceBase,
                   const std::string& target, const httplib::Headers& headers, bool corrupt) {
  httplib::Client client(serviceBase);
  client.set_read_timeout(60, 0);
  bool first = true;
  client.Get(
      target.c_str(), headers,
      [&](const httplib::Response& answer) {
        std::lock_guard<std::mutex> guard(download->lock);
        download->status = answer.status;
        download->headers = answer.headers;
        download->headersIn = true;
        download->changed.notify_all();
        return !download->abandoned;
      },
      [&](const char* data, size_t size) {
        std::lock_guard<std::mutex> guard(download->lock);
        if (download->abandoned) return false;
        download->chunks.emplace_back(data, size);
        if (corrupt && first && size > 0) download->chunks.back()[0] ^= 0x5A;
        first = false;
        download->changed.notify_all();
        return true;
      });
  std::lock_guard<std::mutex> guard(download->lock);
  download->ended = true;
  download->changed.notify_all();
}

void copyAnswerHeaders(const httplib::Headers& from, httplib::Response& res) {
  for (const auto& [name, value] : passedHeaders(from)) {
    if (strcasecmp(name.c_str(), "Content-Type") != 0) res.headers.emplace(name, value);
  }
}

std::string typeOf(const httplib::Headers& headers) {
  const auto type = headers.find("Content-Type");
  return type == headers.end() ? "application/octet-stream" : type->second;
}

// Holds a request until the client gives up or the proxy stops.
bool holdUntil(const std::shared_ptr<PassedDownload>& download, const std::shared_ptr<std::atomic<bool>>& stopping) {
  std::unique_lock<std::mutex> guard(download->lock);
  while (!download->abandoned && !*stopping) download->changed.wait_for(guard, std::chrono::milliseconds(50));
  return false;
}

// The first byte a "Range: bytes=N-..." request asks for; 0 without one.
uint64_t rangeStart(const httplib::Headers& headers) {
  const auto range = headers.find("Range");
  if (range == headers.end()) return 0;
  const size_t equals = range->second.find('=');
  return equals == std::string::npos ? 0 : std::strtoull(range->second.c_str() + equals + 1, nullptr, 10);
}

void passDownload(const std::string& serviceBase, const std::string& target, const httplib::Headers& headers,
                  ServiceProxy::Fault fault, const std::shared_ptr<std::atomic<bool>>& stopping,
                  httplib::Response& res) {
  const bool corrupt = fault == ServiceProxy::Fault::Corrupt;
  const bool stall = fault == ServiceProxy::Fault::Stall;
  const uint64_t first = rangeStart(headers);
  auto download = std::make_shared<PassedDownload>();
  if (stall && first >= ServiceProxy::kStallAfter) {
    // No answer at all, until the proxy stops (the client gives up long before).
    while (!*stopping) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    res.status = 502;
    return;
  }
  std::thread(fetchDownload, download, serviceBase, target, headers, corrupt).detach();
  std::unique_lock<std::mutex> guard(download->lock);
  download->changed.wait(guard, [&] { return download->headersIn || download->ended; });
  if (!download->headersIn) {
    res.status = 502;
    return;
  }
  res.status = download->status;
  copyAnswerHeaders(download->headers, res);
  const auto length = download->headers.find("Content-Length");
  if (length == download->headers.end()) {
    // No announced length: the whole answer, once it is in.
    download->changed.wait(guard, [&] { return download->ended; });
    std::string body;
    for (const std::string& chunk : download->chunks) body += chunk;
    res.set_content(body, typeOf(download->headers).c_str());
    return;
  }
  const uint64_t passed = stall ? ServiceProxy::kStallAfter - first : UINT64_MAX;
  res.set_content_provider(
      std::stoull(length->second), typeOf(download->headers).c_str(),
      [download, stopping, passed](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset >= passed) return holdUntil(download, stopping);
        std::unique_lock<std::mutex> guard(download->lock);
        download->changed.wait(guard, [&] { return !download->chunks.empty() || download->ended; });
        if (download->chunks.empty()) return false;  // the service ended early
        std::string chunk = std::move(download->chunks.front());
        download->chunks.pop_front();
        guard.unlock();
        if (chunk.size() > passed - offset) chunk.resize(passed - offset);
        return sink.write(chunk.data(), chunk.size());
      },
      [download](bool) {
        std::lock_guard<std::mutex> guard(download->lock);
        download->abandoned = true;
      });
}

}  // namespace

ServiceProxy::ServiceProxy(std::string serviceBase)
    : serviceBase_(std::move(serviceBase)), server_(std::make_unique<httplib::Server>()) {
  auto forward = [this](const httplib::Request& req, httplib::Response& res) {
    // The service answers ranges itself; the library must not cut its answer again.
    const_cast<httplib::Request&>(req).ranges.clear();
    const std::string target = originForm(req.target);
    const Fault fault = faultFor(target);
    if (fault == Fault::Refuse) {
      res.status = 502;
      return;
    }
    const httplib::Headers headers = passedHeaders(req.headers);
    if (req.method == "GET") return passDownload(serviceBase_, target, headers, fault, stopping_, res);

    httplib::Client client(serviceBase_);
    client.set_read_timeout(30, 0);
    httplib::Result answer = req.method == "HEAD"
                                 ? client.Head(target.c_str(), headers)
                                 : client.Post(target.c_str(), headers, req.body,
                                               req.get_header_value("Content-Type").c_str());
    if (!answer) {
      res.status = 502;
      return;
    }
    res.status = answer->status;
    copyAnswerHeaders(answer->headers, res);
    if (req.method == "HEAD") {
      // The length the service announced, with no body.
      res.set_content_provider(answer->get_header_value<uint64_t>("Content-Length"), typeOf(answer->headers).c_str(),
                               [](size_t, size_t, httplib::DataSink&) { return false; });
    } else {
      res.set_content(answer->body, typeOf(answer->headers).c_str());
    }
  };
  // Enough threads that requests the Setup gave up on (a speed test's, say), still being
  // fetched from a slow service, never hold up its next ones.
  server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
  server_->Get(".*", forward);
  server_->Post(".*", forward);
  // Bound is listening: requests made before the loop runs wait in the backlog.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the proxy could not take a port on 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

ServiceProxy::~ServiceProxy() {
  *stopping_ = true;
  server_->stop();
  thread_.join();
}

void ServiceProxy::setFault(const std::string& targetPart, Fault fault) {
  std::lock_guard<std::mutex> guard(faultLock_);
  faultPart_ = targetPart;
  fault_ = fault;
}

ServiceProxy::Fault ServiceProxy::faultFor(const std::string& path) const {
  std::lock_guard<std::mutex> guard(faultLock_);
  return !faultPart_.empty() && path.find(faultPart_) != std::string::npos ? fault_ : Fault::None;
}

std::string ServiceProxy::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace qm::testing
