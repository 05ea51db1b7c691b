// An HTTP server on 127.0.0.1 and a free port, recording every request before its handler
// answers, so a test can look at what its client sent as soon as the client returns.
// Requests with a body must be served through post(), which records them with the body
// (the server reads a body only after routing).
#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::testing {

struct RecordedRequest {
  std::string method;
  std::string target;  // path and query exactly as sent
  std::string body;
  httplib::Headers headers;

  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

class TestServer {
 public:
  TestServer() {
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
      if (request.method != "POST") record(request);
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }

  void post(const std::string& path, httplib::Server::Handler handler) {
    server_.Post(path, [this, handler](const httplib::Request& request, httplib::Response& response) {
      record(request);
      handler(request, response);
    });
  }
  ~TestServer() { stop(); }

  httplib::Server& server() { return server_; }

  // Binds and serves; the handlers must be in place before.
  void start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void stop() {
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  std::vector<RecordedRequest> requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
  }

  std::vector<std::string> targets() const {
    std::vector<std::string> result;
    for (const auto& request : requests()) result.push_back(request.target);
    return result;
  }

  // Requests whose target starts with the given path.
  std::vector<RecordedRequest> requestsTo(const std::string& path) const {
    std::vector<RecordedRequest> result;
    for (const auto& request : requests())
      if (request.target.rfind(path, 0) == 0) result.push_back(request);
    return result;
  }

 private:
  void record(const httplib::Request& request) {
    std::lock_guard<std::mutex> guard(lock_);
    requests_.push_back({request.method, request.target, request.body, request.headers});
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex lock_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace qm::testing
