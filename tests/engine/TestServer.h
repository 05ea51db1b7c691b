// A small HTTP/1.1 server on 127.0.0.1 with byte-level control over its answers: it can
// honour or ignore ranges, stall, trickle, drop a connection mid-body, redirect, answer
// errors, and have its files changed between runs or mid-download (with If-Range judged
// against the file's current validators). One request per connection.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::test {

struct Route {
  enum class GetMode { Serve, Close, Stall, Unavailable };

  std::string body;                 // the file (or the error page)
  int status = 200;                 // another status answers with it and the body
  std::string location;             // non-empty: 302 to this address
  std::string contentLocation;      // non-empty: sent beside a 200
  bool honourRanges = true;
  GetMode getMode = GetMode::Serve; // what a GET gets (HEAD is always answered);
                                    // Unavailable: 503 with a short page
  int64_t headLength = -1;          // >= 0: the length a HEAD announces instead
  size_t trickleChunk = 0;          // > 0: send the body in pieces this large...
  int trickleDelayMs = 0;           // ...with this pause after each
  int64_t dropAfterBytes = -1;      // >= 0: close after this many body bytes
  bool gated = false;               // the body goes out only as far as release() allows
  std::string etag;                 // non-empty: sent with every answer of the file
  std::string lastModified;         // likewise
};

// A route that serves body as a file.
inline Route serving(std::string body) {
  Route route;
  route.body = std::move(body);
  return route;
}

struct RequestRecord {
  std::string method;
  std::string path;
  std::string range;  // the Range header's value, empty without one
  std::string userAgent;
  std::string ifRange;
};

class TestServer {
 public:
  TestServer();
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const;
  void setRoute(const std::string& path, Route route);
  std::vector<RequestRecord> requests() const;
  // GET requests for path.
  std::vector<RequestRecord> gets(const std::string& path) const;
  void clearRequests();
  int64_t bodyBytesSent() const { return bodyBytesSent_.load(); }
  // Lets gated answers have sent this many body bytes in all (a total, not an increment),
  // so a test decides exactly how far a download has come when it looks.
  void release(int64_t bodyBytes);
  void stop();

 private:
  void acceptLoop();
  void serve(int connection);
  bool sendAll(int connection, const char* data, size_t length);
  // Sleeps unless the server stops first; false when it stopped.
  bool pause(int milliseconds);
  // Waits until gated answers may send more and takes up to wanted bytes of what is
  // left; how many it took, 0 when the server stops.
  int64_t awaitRelease(int64_t wanted);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int64_t> bodyBytesSent_{0};
  mutable std::mutex lock_;
  std::condition_variable stopped_;
  std::map<std::string, Route> routes_;
  std::vector<RequestRecord> requests_;
  int64_t released_ = 0;   // body bytes gated answers may have sent
  int64_t gatedSent_ = 0;  // body bytes handed to gated answers to send
  std::vector<int> connections_;
  std::vector<std::thread> handlers_;
  std::thread acceptor_;
};

}  // namespace qm::test
